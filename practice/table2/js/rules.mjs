// The second table's rules, written as words in the page's address (`?rules=1D+H17+NDAS+LS`).
//
// Words the table plays: 1D..8D (decks), S17 | H17 (dealer stands or hits soft 17), DAS | NDAS
// (double after split or not), NS | LS (no or late surrender), PEEK | ENHC (the dealer checks a
// hole card under an ace or a ten, or takes no hole card at all), 3:2 | 6:5 (blackjack pays).
// Also accepted because the table always plays them: DOA (double on any two cards) and SP4
// (a pair splits into up to four hands). Defaults: 6D S17 DAS NS PEEK 3:2.
//
// Words are separated by spaces, '+' (a space in a query) or commas, case-insensitive. A word
// the table does not know, or two words for the same rule that disagree, is an error naming the
// word: the page shows it rather than play a game nobody asked for.

export const DEFAULT_RULES = Object.freeze({
  decks: 6,
  h17: false,
  das: true,
  surrender: false,
  peek: true,
  payout: '3:2',
});

/** Each rule word: which rule it sets and to what. */
const WORDS = {
  S17: ['h17', false],
  H17: ['h17', true],
  DAS: ['das', true],
  NDAS: ['das', false],
  NS: ['surrender', false],
  LS: ['surrender', true],
  PEEK: ['peek', true],
  ENHC: ['peek', false],
  '3:2': ['payout', '3:2'],
  '6:5': ['payout', '6:5'],
  DOA: null,
  SP4: null,
};

export const KNOWN_WORDS = ['1D..8D', ...Object.keys(WORDS)];

export class RulesError extends Error {
  constructor(message, word) {
    super(message);
    this.word = word;
  }
}

/**
 * Parses rule words into { decks, h17, das, surrender, peek, payout, words }; `words` is the
 * canonical spelling of the whole rule set (e.g. "1D H17 NDAS LS ENHC 6:5"). Throws RulesError.
 */
export function parseRules(text = '') {
  const rules = { ...DEFAULT_RULES };
  const setBy = {};
  for (const raw of String(text).split(/[\s+,]+/).filter(Boolean)) {
    const word = raw.toUpperCase();
    let key;
    let value;
    const decks = /^([1-8])D$/.exec(word);
    if (decks) {
      key = 'decks';
      value = Number(decks[1]);
    } else if (Object.hasOwn(WORDS, word)) {
      if (WORDS[word] === null) continue;
      [key, value] = WORDS[word];
    } else {
      throw new RulesError(`Unknown rule word "${raw}". This table knows ${KNOWN_WORDS.join(' ')}.`, raw);
    }
    if (key in setBy && rules[key] !== value)
      throw new RulesError(`Rule words "${setBy[key]}" and "${raw}" disagree.`, raw);
    setBy[key] = raw;
    rules[key] = value;
  }
  rules.words = rulesWords(rules);
  return rules;
}

/** The canonical words of a rule set. */
export function rulesWords(r) {
  return [
    `${r.decks}D`,
    r.h17 ? 'H17' : 'S17',
    r.das ? 'DAS' : 'NDAS',
    r.surrender ? 'LS' : 'NS',
    r.peek ? 'PEEK' : 'ENHC',
    r.payout,
  ].join(' ');
}

/** The lines printed on the felt. */
export function feltLines(r) {
  return {
    payout: r.payout === '6:5' ? 'BLACKJACK PAYS 6 TO 5' : 'BLACKJACK PAYS 3 TO 2',
    dealer: r.h17 ? 'DEALER HITS SOFT 17' : 'DEALER STANDS ON ALL 17s',
    insurance: 'INSURANCE PAYS 2 TO 1',
  };
}

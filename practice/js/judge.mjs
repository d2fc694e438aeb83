// Judges a hand log against the assistant's plan: every action must be the one the plan makes for
// the cards that were in view, every bet must follow the Bet Value setting, insurance must be
// answered by its rule, and no click may hit nothing. With Card Count on (settings.cardCount) the
// bet is one to five base units and a move off the chart may be a count deviation: it is listed
// as a warning with the true count at the deal instead of failing, since the page does not know
// the count table.

import { allowedBets, expectedPlay, expectInsurance } from './plan.mjs';
import { cardText } from './cards.mjs';

const handText = (cards) => cards.map(cardText).join(' ');

/**
 * log: the page's log (HandLog.toJSON()). settings: { betValue, useWild, splitAAOnly,
 * buyInsurance, cardCount, baseBet } as in the assistant's settings file (flags 0/1 or booleans;
 * baseBet is value1: 0 for 5, 1 for 10).
 * Returns { violations: [text], warnings: [text], actions, hands }.
 */
export function judgeLog(log, settings) {
  const options = { useWild: Boolean(settings.useWild ?? 1), splitAAOnly: Boolean(settings.splitAAOnly ?? 0) };
  const violations = [];
  const warnings = [];
  let actions = 0;
  const counting = Boolean(settings.cardCount);
  const base = settings.baseBet ? 10 : 5;
  const allowed = counting ? [1, 2, 3, 4, 5].map((u) => u * base) : allowedBets(settings.betValue ?? 0);

  for (const hand of log.hands) {
    const where = `hand ${hand.seq} (game ${hand.game}, hand ${hand.hand})`;
    if (allowed === null) {
      if (hand.bet !== hand.startBet || hand.betClicks.length > 0)
        violations.push(`${where}: bet changed from ${hand.startBet} to ${hand.bet} with Bet Value "Current"`);
    } else if (!allowed.includes(hand.bet)) {
      violations.push(`${where}: bet ${hand.bet}, settings allow ${allowed.join('/')}`);
    }

    if (hand.insurance && hand.insurance.taken !== null) {
      const tc = hand.insurance.trueCount;
      const want = expectInsurance(settings.buyInsurance, tc);
      if (want !== hand.insurance.taken) {
        const text = `${where}: insurance ${hand.insurance.taken ? 'bought' : 'declined'} at true count ${tc}`;
        // One card the assistant did not see moves its count by one: at 2 and 3 the answer
        // may rightly differ from the table's own count.
        if (!settings.buyInsurance && (tc === 2 || tc === 3)) warnings.push(`${text} (at the rule's edge)`);
        else violations.push(text);
      }
    }

    for (const act of hand.actions) {
      actions += 1;
      const want = expectedPlay(act.view, options);
      if (want !== act.action) {
        const v = act.view;
        (counting ? warnings : violations).push(
          `${where}: ${act.action} with [${handText(v.hand)}] against [${handText(v.dealer)}]` +
            `${v.sleeve ? ` sleeve ${cardText(v.sleeve)}` : ''}; the plan says ${want ?? 'nothing'}` +
            (counting ? ` (a count deviation? true count ${hand.trueCountAtDeal ?? '?'} at the deal)` : ''),
        );
      }
    }
  }
  for (const miss of log.misses)
    violations.push(`click at (${miss.x}, ${miss.y}) hit nothing (${miss.phase ?? ''}${miss.prompt ? `, prompt ${miss.prompt}` : ''})`);
  return { violations, warnings, actions, hands: log.hands.length };
}

// Table states for pictures and pixel comparisons, set up on the page's live game through
// window.practice (run inside the page). Each leaves the table waiting, with no timer pending.

export const STATES = ['seat', 'betting', 'player', 'split', 'insurance', 'result', 'newshoe', 'ok', 'oklower', 'shuffle', 'badge', 'panel'];

/** Runs in the page: puts the game into state `name`. */
export async function setState(page, name) {
  await page.evaluate(async (state) => {
    const { parseCards } = await import('./js/cards.mjs');
    const g = window.practice.game;
    const stack = (text) => g.shoe.stack(parseCards(text));
    const toBetting = () => {
      if (g.prompt === 'seat') g.press('sit');
    };
    const deal = (cards) => {
      toBetting();
      stack(cards);
      g.press('deal');
    };
    const finish = () => {
      // Runs the timed steps except the last pause, so the table stays on the result.
      while (g.auto && g.phase !== 'result') g.step();
    };
    switch (state) {
      case 'seat':
        break;
      case 'betting':
        toBetting();
        g.press('betUp');
        g.press('betUp');
        break;
      case 'player':
        g.sleeve = parseCards('4h')[0];
        deal('10h 9s 5c Kd 6d 3h Qs 7c 2c');
        g.runAuto();
        break;
      case 'split':
        deal('10h 8s 5c 9d 6d 8d Qs 7c 3h 2s');
        g.runAuto();
        g.press('split');
        break;
      case 'insurance':
        deal('10h Js 5c Ad 6d 7h Qs 9c');
        break;
      case 'result':
        deal('10h 10s 5c 9d 6d 6h Qs 8c 9h 9c');
        g.runAuto(2);
        g.press('hit');
        finish();
        break;
      case 'newshoe':
        toBetting();
        g.shoe.cutCardOut = true;
        g.startBetting();
        g.press('shuffleOk');
        break;
      case 'ok':
        deal('10h 10s 5c 9d 6d 7h Qs 8c 9h 9c');
        g.runAuto(2);
        g.press('stand');
        finish();
        g.auto = null;
        g.pendingSleeve = parseCards('7d')[0];
        g.afterRound = ['ok'];
        g.continueAfterRound();
        break;
      case 'oklower':
        deal('10h As 5c 9d 6d Kh Qs 8c 9h 9c');
        finish();
        g.auto = null;
        g.afterRound = ['okLower'];
        g.continueAfterRound();
        break;
      case 'shuffle':
        toBetting();
        g.shoe.cutCardOut = true;
        g.startBetting();
        break;
      case 'badge':
      case 'panel':
        g.handNo = g.handsPerGame - 1;
        deal('10h 10s 5c 9d 6d Kh Qs 8c 9h 9c');
        g.runAuto(2);
        g.press('stand');
        finish();
        g.auto = null;
        g.afterRound = [];
        g.continueAfterRound();
        if (state === 'panel') g.step();
        break;
      default:
        throw new Error(`no state ${state}`);
    }
    g.auto = null;
    window.dispatchEvent(new Event('practice-redraw'));
  }, name);
}

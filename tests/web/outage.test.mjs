// The storage service goes away while the phone plays: the save that can't reach it fails as
// it does on the desktop (a log line and the not-connected overlay, no beacon sent behind the
// game's back), the game plays on, and once the service is back the next save goes through, the
// overlay goes and the farm is there after a reload.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {beds, buyAndPlaceBed, loaded, openGame, shared, waitFor} from './phone.mjs';

const the = shared();

// The phone shows another app for a moment: the game goes to the background, which saves.
async function sendToBackground(page) {
  const other = await the.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', {timeout: 5000});
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => document.visibilityState === 'visible', {timeout: 5000});
}

const saves = (requests) => requests.filter((r) => r.path === '/api/user_storage/write_data');

// Waits for `test()` on what the test has seen outside the page (the service's log).
async function until(what, test, ms) {
  const end = Date.now() + ms;
  while (!test()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

test('an outage during play shows the not-connected overlay, and the next save goes through',
     async () => {
  const storageLines = [];
  const {page, problems} = await openGame(the.browser, the.service.url, (fresh) => {
    fresh.on('console', (m) => {
      if (m.text().startsWith('Storage: ')) storageLines.push(m.text());
    });
  });
  let state = await waitFor(page, 'the game to load', loaded, 60000);
  assert.equal(state.hud.notConnected, false);

  // The service goes while the player buys and places a bed, and the game goes to the
  // background, which saves.
  await the.service.halt();
  state = await buyAndPlaceBed(page);
  const bed = beds(state)[0];
  await sendToBackground(page);
  state = await waitFor(page, 'the not-connected overlay', (s) => s.hud?.notConnected === true);
  assert.equal(await page.evaluate(() => window.farmFailure), undefined, 'the game plays on');
  assert.equal(state.player.Money, 480);
  const failed = storageLines.filter((line) => /save/.test(line));
  assert.ok(failed.length > 0, `the failed save has its log line: ${storageLines}`);
  for (const line of failed) {
    assert.match(line, /^Storage: no answer to the save \(\/api\/user_storage\/write_data: .+\)$/);
  }
  assert.ok(storageLines.every((line) => !/beacon/.test(line)),
            `a page that stays open sends no beacon: ${storageLines}`);

  // The game tries the save again on its own, within seconds: the player need not leave it.
  const before = the.service.log().length;
  await the.service.resume();
  await until('the save to go through',
              () => saves(the.service.requests(before)).some((r) => r.status === 200),
              30000);
  assert.equal(the.service.requests(before).filter((r) => r.status !== 200).length, 0,
               the.service.log().slice(before));

  state = await waitFor(page, 'the overlay gone', (s) => s.hud?.notConnected === false);
  await page.reload({waitUntil: 'load'});
  state = await waitFor(page, 'the saved game', loaded, 60000);
  assert.equal(state.player.Money, 480, 'the money spent during the outage was saved');
  assert.deepEqual(beds(state).map((b) => b.position.slice(0, 2)), [bed.position.slice(0, 2)]);
  // The browser notes each request the stopped service refused; nothing else went wrong.
  const refused = /^Failed to load resource: net::ERR_CONNECTION_REFUSED$/;
  assert.deepEqual(problems.filter((p) => !refused.test(p)), [], 'no console errors');
});

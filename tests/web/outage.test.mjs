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

async function until(what, test, ms = 15000) {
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
  state = await buyAndPlaceBed(page);
  const bed = beds(state)[0];

  await the.service.halt();
  const linesBefore = storageLines.length;
  await sendToBackground(page);
  await until('the failed save\'s log line', () => storageLines.length > linesBefore);
  const failed = storageLines.slice(linesBefore);
  assert.match(failed[0], /^Storage: .*(save|key).*\(.*api\/user_storage\/.*\)$/,
               'the save is reported as a request that did not get through');
  assert.ok(failed.every((line) => !/beacon/.test(line)),
            `a page that stays open sends no beacon: ${failed}`);
  state = await waitFor(page, 'the not-connected overlay', (s) => s.hud?.notConnected === true);
  assert.equal(await page.evaluate(() => window.farmFailure), undefined, 'the game plays on');
  assert.equal(state.player.Money, 480);

  const before = the.service.log().length;
  await the.service.resume();
  await sendToBackground(page);
  await until('the save to go through',
              () => saves(the.service.requests(before)).some((r) => r.status === 200));
  assert.equal(the.service.requests(before).filter((r) => r.status !== 200).length, 0,
               the.service.log().slice(before));

  state = await waitFor(page, 'the overlay gone', (s) => s.hud?.notConnected === false);
  await page.reload({waitUntil: 'load'});
  state = await waitFor(page, 'the saved game', loaded, 60000);
  assert.equal(state.player.Money, 480, 'the money spent before the outage was saved');
  assert.deepEqual(beds(state).map((b) => b.position.slice(0, 2)), [bed.position.slice(0, 2)]);
  // The browser notes each request the stopped service refused; nothing else went wrong.
  const refused = /^Failed to load resource: net::ERR_CONNECTION_REFUSED$/;
  assert.deepEqual(problems.filter((p) => !refused.test(p)), [], 'no console errors');
});

// The storage service goes away while the phone plays: the save that can't reach it shows the
// not-connected overlay instead of waiting silently, the game plays on, and once the service
// is back the save goes through and the farm is there after a reload.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {beds, buyAndPlaceBed, dump, loaded, openGame, shared, waitFor} from './phone.mjs';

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

test('an outage during play shows the not-connected overlay, and the save goes through after',
     async () => {
  const {page, problems} = await openGame(the.browser, the.service.url);
  let state = await waitFor(page, 'the game to load', loaded, 60000);
  assert.equal(state.hud.notConnected, false);
  state = await buyAndPlaceBed(page);
  const bed = beds(state)[0];

  await the.service.halt();
  await sendToBackground(page);
  state = await waitFor(page, 'the not-connected overlay', (s) => s.hud?.notConnected === true,
                        15000);
  assert.equal(await page.evaluate(() => window.farmFailure), undefined, 'the game plays on');
  assert.equal(state.player.Money, 480);

  const before = the.service.log().length;
  await the.service.resume();
  state = await waitFor(page, 'the save to go through', (s) => s.hud?.notConnected === false,
                        30000);
  assert.ok(saves(the.service.requests(before)).some((r) => r.status === 200),
            `the game saved to the service once it was back: ${the.service.log().slice(before)}`);

  await page.reload({waitUntil: 'load'});
  state = await waitFor(page, 'the saved game', loaded, 60000);
  assert.equal(state.player.Money, 480, 'the money spent during the outage was saved');
  assert.deepEqual(beds(state).map((b) => b.position.slice(0, 2)), [bed.position.slice(0, 2)]);
  // The browser notes each request the stopped service refused; nothing else went wrong.
  const refused = /^Failed to load resource: net::ERR_CONNECTION_REFUSED$/;
  assert.deepEqual(problems.filter((p) => !refused.test(p)), [], 'no console errors');
  const dumped = await dump(page);
  assert.equal(dumped.hud.notConnected, false);
});

// A page reloaded in the middle of a purchase: a bed bought and left waiting for its tick when
// the page reloads comes back as its price, and a second reload after the bed is placed keeps
// it paid for once.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {beds, buyBed, loaded, openGame, shared, tapAndWait, waitFor} from './phone.mjs';

const the = shared();

test('a reload during a placement gives its price back and a later one keeps the bed',
     async () => {
  const {page, problems} = await openGame(the.browser, the.service.url);
  let state = await waitFor(page, 'the game to load', loaded, 60000);
  const money = state.player.Money;
  state = await buyBed(page);
  assert.equal(state.placement.current, 'Bed');
  const price = money - state.player.Money;
  assert.ok(price > 0, 'the bed was paid for');

  await page.reload({waitUntil: 'load'});
  state = await waitFor(page, 'the saved game to load', loaded, 60000);
  assert.equal(state.player.Money, money, 'the unconfirmed bed came back as its price');
  assert.equal(beds(state).length, 0);

  await buyBed(page);
  state = await tapAndWait(page, 'ConfirmBuild', 'the bed confirmed', (s) => beds(s).length === 1);
  assert.equal(state.player.Money, money - price);
  await page.reload({waitUntil: 'load'});
  state = await waitFor(page, 'the saved game to load', loaded, 60000);
  assert.equal(beds(state).length, 1);
  assert.equal(state.player.Money, money - price, 'paid for once');
  assert.deepEqual(problems, []);
  await page.close();
});

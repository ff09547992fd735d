// One game per player in the browser: a second tab of the page, opened while the first plays,
// says the game is already open and neither loads nor saves; once the first tab is closed, a
// reload of the second plays the farm.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {loaded, openGame, screenshot, shared, waitFor} from './phone.mjs';

const the = shared();

const shows = (state, text) => (state.widgets || []).some((w) => w.text === text);

test('a second tab waits while the first plays, and takes over after a reload', async () => {
  const first = await openGame(the.browser, the.service.url);
  let state = await waitFor(first.page, 'the first tab to load', loaded, 60000);
  assert.equal(state.persistence?.otherGame, false);

  const second = await openGame(the.browser, the.service.url);
  state = await waitFor(second.page, 'the second tab to see the first',
                        (s) => s.persistence?.otherGame === true, 30000);
  assert.equal(state.hud?.otherGame, true, 'the overlay shows');
  assert.ok(shows(state, 'Игра уже открыта в другой вкладке'), 'and says why');
  assert.equal(state.persistence.loaded, false, 'nothing was loaded');
  assert.equal(state.persistence.uploads, 0, 'nothing was saved');
  assert.equal(state.persistence.token, false);
  await screenshot(second.page, process.env.FARM_KEEP_WEB_SHOTS ? 'web_other_tab.png' : undefined);

  await first.page.close();
  await second.page.reload({waitUntil: 'load'});
  state = await waitFor(second.page, 'the second tab to load after the first went', loaded, 60000);
  assert.equal(state.persistence?.otherGame, false);
  assert.equal(state.persistence?.loaded, true);
  assert.deepEqual([...first.problems, ...second.problems], [], 'no console errors');
});

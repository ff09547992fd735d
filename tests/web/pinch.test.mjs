// Two fingers on the phone's screen zoom the plot about the point between them, as on the
// desktop, and the zoom comes back after a reload (it is kept in the page's preferences).
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {loaded, openGame, phone, shared, waitFor} from './phone.mjs';

const the = shared();

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Both fingers side by side about (x, y) in CSS pixels, `apart` pixels from each other.
function fingers(x, y, apart) {
  return [{x: x - apart / 2, y, id: 0}, {x: x + apart / 2, y, id: 1}];
}

test('two fingers zoom the plot about them and the zoom is kept across a reload', async () => {
  const {page, problems} = await openGame(the.browser, the.service.url);
  let state = await waitFor(page, 'the game to load', loaded, 60000);
  assert.equal(state.camera.zoom, 1, 'the whole plot at the start');
  const [cx, cy] = [phone.viewport.width / 2, phone.viewport.height / 2];
  const size = state.camera.orthographicSize;

  const touch = await page.target().createCDPSession();
  await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(cx, cy, 60)});
  await pause(100);
  for (let apart = 70; apart <= 120; apart += 10) {
    await touch.send('Input.dispatchTouchEvent',
                     {type: 'touchMove', touchPoints: fingers(cx, cy, apart)});
    await pause(50);
  }
  await pause(100);
  await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  state = await waitFor(page, 'the zoom', (s) => !s.pointer.held && s.camera.zoom > 1.5, 10000);
  assert.ok(Math.abs(state.camera.zoom - 2) < 0.05, `twice as near, not ${state.camera.zoom}`);
  assert.ok(Math.abs(state.camera.orthographicSize - size / 2) < 0.05 * size);
  // The plot point between the fingers (the middle of the screen) stayed there: the view did
  // not jump sideways.
  const [x, y] = state.camera.position;
  assert.ok(Math.abs(x - 0) < 0.05 && Math.abs(y - 4.5) < 0.05, `still over the middle: ${[x, y]}`);
  assert.equal(state.ring.open, false, 'the fingers opened no ring');

  await page.reload({waitUntil: 'load'});
  state = await waitFor(page, 'the saved game to load', loaded, 60000);
  assert.ok(Math.abs(state.camera.zoom - 2) < 0.05, `the zoom came back, not ${state.camera.zoom}`);
  assert.deepEqual(problems, [], 'no console errors');
});

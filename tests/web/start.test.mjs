// How long a returning player waits: from the navigation to the loading screen gone, in the
// the browser and in the native program on the same scene at the same size, beside the waits the
// game itself makes (a second before the start routine, half a second and the fade).
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {loaded, loadedAt, openGame, root, shared, waitFor} from './phone.mjs';

// One second, the fade's half second and its 38 frames at 60 a second.
const gameWaits = 1 + 0.5 + 38 / 60;
const seconds = (ms) => (ms / 1000).toFixed(2) + ' s';

const the = shared();

// The native program's start on a data folder that already has a saved game: the wall time
// until its loading screen has gone, and the game time of that moment (from its first frame).
function nativeStart() {
  const farm = process.env.FARM_PROGRAM || path.join(root, 'build/release/app/farm');
  const dir = mkdtempSync(path.join(os.tmpdir(), 'farm-native-start-'));
  try {
    const script = path.join(dir, 'start.json');
    writeFileSync(script, JSON.stringify({steps: [
      {do: 'wait', until: 'loaded', seconds: 30},
      {do: 'dump', file: 'loaded.json'},
      {do: 'quit'},
    ]}));
    const run = (clock) => {
      const started = process.hrtime.bigint();
      const result = spawnSync(farm, ['--headless', ...clock, '--size', '2400x1080', '--script',
                                      script, '--out', dir, '--data-dir', path.join(dir, 'data')],
                               {stdio: ['ignore', 'ignore', 'pipe'], encoding: 'utf8'});
      assert.equal(result.status, 0, result.stderr);
      return Number(process.hrtime.bigint() - started) / 1e6;
    };
    run(['--sim-clock']);  // the first start, which makes the saved game
    const wall = run([]);
    const gameTime = JSON.parse(readFileSync(path.join(dir, 'loaded.json'), 'utf8')).time * 1000;
    return {wall, firstFrame: wall - gameTime};
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

test('a returning player\'s start, in the browser beside the native program', async () => {
  const {page, problems} = await openGame(the.browser, the.service.url);
  await waitFor(page, 'the first start', loaded, 60000);
  await page.evaluate(() => navigator.serviceWorker.ready);

  const starts = [];
  for (let i = 0; i < 3; ++i) {
    await page.goto('about:blank');  // the game goes to the background and saves
    await page.goto(the.service.url, {waitUntil: 'domcontentloaded'});
    const gone = await loadedAt(page);
    const times = await page.evaluate(() => window.farmTimes);
    assert.ok(times.firstFrame < gone, JSON.stringify(times));
    starts.push({gone, ...times});
  }
  const state = await waitFor(page, 'the saved game', loaded);
  assert.equal(state.persistence?.loaded, true);
  assert.deepEqual(problems, [], 'no console errors');

  const native = nativeStart();
  for (const [i, s] of starts.entries()) {
    console.log(`browser start ${i + 2}: loading screen gone after ${seconds(s.gone)} ` +
                `(files ${seconds(s.downloaded)}, wasm compiled ${seconds(s.compiled)}, ` +
                `runtime ${seconds(s.runtime)}, first frame ${seconds(s.firstFrame)})`);
  }
  console.log(`native start: loading screen gone after ${seconds(native.wall)} ` +
              `(first frame ${seconds(native.firstFrame)}); the game's own waits ` +
              `${seconds(gameWaits * 1000)}, so the browser's best start is ` +
              `${seconds(Math.min(...starts.map((s) => s.gone)) - gameWaits * 1000)} over them`);
});

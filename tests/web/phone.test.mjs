// The browser build on a phone: the page loads and shows the plot, a bed is bought in the shop
// and placed with taps, and after a reload the bed comes back from the save.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {beds, buyAndPlaceBed, dump, loaded, openGame, root, screenshot, shared,
        waitFor} from './phone.mjs';

const the = shared();

// The desktop program's frame of the same scene at the same size, headless: the time of 600
// frames less that of 60 (the start), over the 540 between.
function nativeFrameMs() {
  const farm = process.env.FARM_PROGRAM || path.join(root, 'build/release/app/farm');
  const run = (frames) => {
    const data = mkdtempSync(path.join(os.tmpdir(), 'farm-native-'));
    const start = process.hrtime.bigint();
    spawnSync(farm, ['--headless', '--sim-clock', '--size', '2400x1080', '--frames', `${frames}`,
                     '--data-dir', data], {stdio: 'ignore'});
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    rmSync(data, {recursive: true, force: true});
    return ms;
  };
  return (run(600) - run(60)) / 540;
}

test('a phone plays the game: the plot, the shop, a bed placed and kept across a reload',
     async () => {
  const saveLines = [];
  const {page, problems} = await openGame(the.browser, the.service.url, (fresh) => {
    fresh.on('console', (m) => {
      if (/^Storage: .*save/.test(m.text())) saveLines.push(m.text());
    });
  });
  let state = await waitFor(page, 'the game to load', loaded, 60000);
  assert.equal(state.persistence?.loaded, true, 'the game-loaded event came');
  assert.deepEqual([state.player.Money, state.player.Level], [500, 1], 'a fresh game');
  assert.equal(beds(state).length, 0);

  // The frame fills the phone's screen: 2400 x 1080 device pixels of grass and HUD.
  let shot = await screenshot(page, process.env.FARM_KEEP_WEB_SHOTS ? 'web_plot.png' : undefined);
  assert.deepEqual([shot.width, shot.height], [2400, 1080]);
  const [r, g, b] = shot.at(1200, 560);  // the middle of the plot: grass
  assert.ok(g > r && g > b && g > 120, `grass in the middle of the plot, not ${[r, g, b]}`);

  state = await buyAndPlaceBed(page);
  const bed = beds(state)[0];
  assert.equal(state.player.Money, 500 - 20, 'the bed was paid for');

  // The bed is drawn where the dump says it is: brown soil, not grass.
  const entry = (await dump(page)).objects.find((o) => o.path === bed.path);
  assert.ok(entry.screen, 'the dump gives the bed\'s point on the screen');
  shot = await screenshot(page, process.env.FARM_KEEP_WEB_SHOTS ? 'web_bed.png' : undefined);
  const [br, bg] = shot.at(entry.screen[0], entry.screen[1]);
  assert.ok(br > bg, `soil under the bed, not ${shot.at(entry.screen[0], entry.screen[1])}`);

  const frameMs = await page.evaluate(() => Module._farm_frame_ms());
  console.log(`browser frame of the game's scene at 2400x1080: ${frameMs.toFixed(2)} ms; ` +
              `the native program's headless frame: ${nativeFrameMs().toFixed(2)} ms`);

  // Reloading hides the page (the game saves) and starts it again from the save.
  const beforeReload = the.service.log().length;
  await page.reload({waitUntil: 'load'});
  state = await waitFor(page, 'the saved game to load', loaded, 60000);
  // The closing page's save went out as a beacon, and its log line says no more than that: it
  // arrived, before the new page asked for it.
  const posts = the.service.requests(beforeReload).filter((r) => r.method === 'POST')
                   .map((r) => `${r.path} ${r.status}`);
  const download = posts.indexOf('/api/user_storage/get_data 200');
  assert.ok(download > 0, posts.join(', '));
  assert.deepEqual(new Set(posts.slice(0, download)), new Set(['/api/user_storage/write_data 200']),
                   posts.join(', '));
  for (const line of saveLines) {
    assert.match(line, new RegExp('^Storage: no answer to the save \\(.*' +
                                  "sent again as a beacon, whose answer can't be read\\)\\)$"));
  }
  assert.equal(state.persistence?.loaded, true);
  assert.equal(beds(state).length, 1, 'the bed came back from the save');
  assert.deepEqual(beds(state)[0].position.slice(0, 2), bed.position.slice(0, 2), 'in its place');
  assert.equal(state.player.Money, 480, 'the money came back');
  assert.deepEqual(problems, [], 'no console errors');
});

// The browser build on a phone: the page loads and shows the plot, a bed is bought in the shop
// and placed with taps, and after a reload the bed comes back from the save.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {beds, buyAndPlaceBed, dump, loaded, openGame, phone, root, screenshot, shared,
        storeGame, waitFor, withPreferences} from './phone.mjs';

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

const crops = (state) => state.objects.filter((o) => o.kind === 'Plant' && o.placed);

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's frame times since the last call: those that drew and those that found nothing
// changed (the frame that was shown stays).
async function frameTimes(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._farm_frame_times())));
}

function median(values) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// A finger dragging across the plot for about `ms`, moving a little every animation frame, so
// that every frame pans the camera and draws everything again.
async function pan(page, ms) {
  const scale = phone.viewport.deviceScaleFactor;
  const [x, y] = [1200 / scale, 560 / scale];
  await page.touchscreen.touchStart(x, y);
  const steps = Math.round(ms / 16);
  for (let i = 1; i <= steps; ++i) {
    const t = (i / steps) * Math.PI * 2;
    await page.touchscreen.touchMove(x + Math.sin(t) * 60, y + Math.sin(2 * t) * 20);
    await pause(16);
  }
  await page.touchscreen.touchEnd();
}

const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;

// From now on the page times each animation-frame callback whole: the game's frame with the
// browser's main-loop work around it and its request for the next frame. Returns the times
// since the last call.
async function callbackTimes(page) {
  return page.evaluate(() => {
    if (!window.callbackMs) {
      window.callbackMs = [];
      const request = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => request((at) => {
        const start = performance.now();
        callback(at);
        window.callbackMs.push(performance.now() - start);
      });
    }
    return window.callbackMs.splice(0);
  });
}

// The game's frames while the view pans and then while it is left alone: the medians of the
// frames that drew and of those that did not, as a line for the test's output. The browser
// times to a tenth of a millisecond (less a random part), so the idle frames' mean is given
// too, and the browser's own share of an idle animation frame (its callback less the game's
// frame).
async function frameFigures(page) {
  await frameTimes(page);
  await pan(page, 1500);
  const panned = await frameTimes(page);
  // The camera glides to rest after the finger lifts; then nothing changes.
  await pause(3000);
  await frameTimes(page);
  await callbackTimes(page);
  await pause(1000);
  const idle = await frameTimes(page);
  const callbacks = await callbackTimes(page);
  // The same frames back to back, timed together: the idle frame's own work, which an
  // animation frame does on caches the browser's work since the last one has left cold.
  const backToBack = await page.evaluate(() => Module._farm_idle_frames_ms(1000));
  assert.ok(backToBack >= 0, 'none of 1000 frames with nothing changed drew');
  const [drawnMs, idleMs] = [median(panned.drawn), median(idle.idle)];
  return `${drawnMs.toFixed(2)} ms a drawn frame (median of ${panned.drawn.length} ` +
      `while panning), ${idleMs.toFixed(3)} ms a frame with nothing changed ` +
      `(median of ${idle.idle.length}, ${(idleMs / drawnMs).toFixed(2)}x; mean ` +
      `${mean(idle.idle).toFixed(3)} ms, ${(mean(idle.idle) / drawnMs).toFixed(2)}x; back to ` +
      `back ${(backToBack * 1000).toFixed(1)} µs, ${(backToBack / drawnMs).toFixed(3)}x), ` +
      `the browser's own share of an idle animation frame ` +
      `${(mean(callbacks) - mean(idle.idle)).toFixed(3)} ms (mean of ${callbacks.length})`;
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
  assert.equal(state.drawing.accelerated, true,
               `drawn by the browser's WebGL, not ${JSON.stringify(state.drawing)}`);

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
  console.log(`browser frame of the game's scene at 2400x1080: ${frameMs.toFixed(2)} ms on ` +
              `average; the native program's headless frame: ${nativeFrameMs().toFixed(2)} ms`);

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
  assert.ok(saveLines.length > 0, 'the closing page logged how its save went');
  for (const line of saveLines) {
    assert.match(line, new RegExp('^Storage: no answer to the save \\(.*' +
                                  "sent again as a beacon, whose answer can't be read\\)\\)$"));
  }
  assert.equal(state.persistence?.loaded, true);
  assert.equal(beds(state).length, 1, 'the bed came back from the save');
  assert.deepEqual(beds(state)[0].position.slice(0, 2), bed.position.slice(0, 2), 'in its place');
  assert.equal(state.player.Money, 480, 'the money came back');
  console.log(`browser frame of the plot at 2400x1080: ${await frameFigures(page)}`);
  assert.deepEqual(problems, [], 'no console errors');
});

// 100 beds on the plot's tiles, each with wheat that sprouted an hour ago and is ripe in ten,
// as the game saves them (its times in the round-trip form, which every culture reads).
function farmOf200() {
  const now = Date.now();
  const at = (hours) => new Date(now + hours * 3600e3).toISOString();
  let text = '<DATA>\n  <PlayerStats Money="500" Exp="0" Crystals="10" Level="1" />\n' +
      '  <CScaFact>0</CScaFact>\n';
  for (let i = 0; i < 10; ++i) {
    for (let j = 0; j < 10; ++j) {
      const [x, y] = [i - j, (i + j) / 2];
      text += `  <BuildableObject BuildableObject="BedEntry" X="${x}" Y="${y}" />\n`;
      text += `  <Plant BuildableObject="WheatEntry" PlantedTime="${at(-2)}" EndTime="${at(10)}" ` +
          `TimeLeftDT="0001-01-01T10:00:00" SproutTime="${at(-1)}" MatureTime="${at(10)}" ` +
          `DryTime="${at(20)}" PX="${x}" PY="${y}" />\n`;
    }
  }
  return text + '</DATA>\n';
}

test('a farm of 200 objects comes back from the save and is drawn on the device', async () => {
  const context = await the.browser.createBrowserContext();
  const token = await storeGame(the.service.url, farmOf200());
  const {page, problems} = await openGame(context, the.service.url, withPreferences({Token: token}));
  const state = await waitFor(page, 'the farm to load', loaded, 90000);
  assert.equal(beds(state).length, 100);
  assert.equal(crops(state).length, 100, 'a crop on every bed');
  console.log(`browser frame of the game's scene at 2400x1080 with 200 objects: ` +
              `${await frameFigures(page)}`);
  assert.deepEqual(problems, [], 'no console errors');
  await context.close();
});

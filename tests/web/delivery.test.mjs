// How the page reaches a phone: compressed, kept by the browser, installable and still opening
// without network. The bytes moved are the service's own count of the bodies it sent.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {PNG} from 'pngjs';

import {copyOfWeb, loaded, openGame, packagedNames, root, shared, startService, waitFor,
        webDir} from './phone.mjs';

const programFiles = ['farm.js', 'farm.wasm', 'farm.data'];
const megabytes = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
const sum = (requests) => requests.reduce((total, r) => total + r.bytes, 0);
const pageFiles = (requests) => requests.filter((r) => r.method === 'GET');

// The packaged name of one of the program's files ("farm.<hash>.wasm").
function packaged(dir, name) {
  const found = packagedNames(dir, name);
  assert.equal(found.length, 1, `one packaged ${name} in ${dir}: ${found}`);
  return found[0];
}

const the = shared({service: false});

test('a first visit moves the compressed files, a reload nothing but answers without a body',
     async () => {
  const service = await startService();
  try {
    const answers = new Map();
    const {page, problems} = await openGame(the.browser, service.url, (fresh) => {
      fresh.on('response', (r) => answers.set(new URL(r.url()).pathname, r));
    });
    await waitFor(page, 'the game to load', loaded, 60000);
    // The service worker takes the files it keeps from the browser's cache, not the network.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise((r) => setTimeout(r, 1000));

    for (const name of programFiles) {
      const file = '/' + packaged(webDir, name);
      const answer = answers.get(file);
      assert.ok(answer, `${file} was fetched`);
      const headers = answer.headers();
      assert.equal(headers['content-encoding'], 'br', `${name} came compressed with brotli`);
      assert.equal(headers['cache-control'], 'public, max-age=31536000, immutable', name);
      assert.match(headers.vary, /Accept-Encoding/, name);
    }
    const index = answers.get('/');
    assert.equal(index.headers()['cache-control'], 'no-cache');
    assert.match(index.headers().etag, /^"[^"]+"$/);

    const first = pageFiles(service.requests());
    const plain = programFiles.reduce((total, name) =>
        total + readFileSync(path.join(webDir, packaged(webDir, name))).length, 0);
    console.log(`first visit: ${first.length} files, ${megabytes(sum(first))} moved ` +
                `(the program's three files are ${megabytes(plain)} uncompressed)`);
    // Each file once: the worker's copies came from the browser's cache.
    const counts = {};
    for (const r of first.filter((r) => r.status === 200)) {
      counts[r.path] = (counts[r.path] || 0) + 1;
    }
    for (const name of programFiles) {
      assert.equal(counts['/' + packaged(webDir, name)], 1, `${name} downloaded once`);
    }
    assert.ok(sum(first) < plain / 3, `compressed: ${sum(first)} of ${plain} bytes`);

    const before = service.log().length;
    await page.reload({waitUntil: 'load'});
    await waitFor(page, 'the game to load again', loaded, 60000);
    const again = pageFiles(service.requests(before));
    console.log(`reload: ${again.map((r) => `${r.path} ${r.status}`).join(', ')}; ` +
                `${sum(again)} bytes moved`);
    assert.ok(again.some((r) => r.path === '/' && r.status === 304), 'the page was revalidated');
    assert.deepEqual(again.filter((r) => r.status !== 304), [], 'nothing but 304s');
    assert.equal(sum(again), 0);
    assert.deepEqual(problems, [], 'no console errors');
  } finally {
    await service.stop();
  }
});

test('a bar shows the download from the first moment, then the game shows its loading screen',
     async () => {
  const service = await startService();
  try {
    // A slow phone network: about a second and a half for the compressed files.
    const {page} = await openGame(the.browser, service.url, async (fresh) => {
      await fresh.emulateNetworkConditions({download: 800 * 1024, upload: 800 * 1024, latency: 20});
      await fresh.evaluateOnNewDocument(() => {
        window.farmBar = [];
        const look = () => {
          const fill = document.getElementById('fill');
          if (fill) {
            window.farmBar.push({
              width: parseFloat(fill.style.width) || 0,
              label: document.getElementById('label').textContent,
              figures: document.getElementById('figures').textContent,
              shown: !document.getElementById('status').hidden,
              programRuns: typeof Module !== 'undefined' && Module.calledRun === true,
            });
          }
          if (!window.farmTimes?.firstFrame) setTimeout(look, 50);
        };
        document.addEventListener('DOMContentLoaded', look);
      });
    });
    const state = await waitFor(page, 'the game\'s loading screen', (s) => s.hud?.loading > 0.99);
    assert.equal(state.hud.loadingCatchesInput, true);
    const bar = await page.evaluate(() => window.farmBar);
    const downloading =
        bar.filter((b) => b.shown && !b.programRuns && b.label === 'Загрузка...');
    assert.ok(downloading.length >= 5,
              `the bar was seen during the download: ${JSON.stringify(bar)}`);
    assert.equal(downloading[0].width, 0, 'it starts empty, before any byte');
    const total = await page.evaluate(() =>
        Object.values(window.farmFiles).reduce((sum, file) => sum + file.size, 0));
    assert.equal(downloading[0].figures, `0,0 из ${(total / 1e6).toFixed(1).replace('.', ',')} МБ`);
    const widths = downloading.map((b) => b.width);
    assert.ok(widths.every((w, i) => i === 0 || w >= widths[i - 1]), `it only grows: ${widths}`);
    assert.ok(new Set(widths.filter((w) => w > 0 && w < 100)).size >= 3,
              `it moves through the download: ${widths}`);
    assert.ok(bar.some((b) => b.width === 100), 'it fills');
    assert.equal(await page.evaluate(() => document.getElementById('status').hidden), true,
                 'the page\'s bar has made way for the game\'s own loading screen');
  } finally {
    await service.stop();
  }
});

test('the manifest makes the page an installable app with icons drawn from the game', async () => {
  const service = await startService();
  try {
    const {page} = await openGame(the.browser, service.url);
    const head = await page.evaluate(() => ({
      manifest: document.querySelector('link[rel=manifest]')?.href,
      icon: document.querySelector('link[rel=icon]')?.href,
      theme: document.querySelector('meta[name=theme-color]')?.content,
    }));
    assert.ok(head.manifest && head.icon && head.theme, JSON.stringify(head));
    const answer = await fetch(head.manifest);
    assert.equal(answer.headers.get('content-type'), 'application/manifest+json');
    assert.equal(answer.headers.get('cache-control'), 'no-cache');
    assert.ok(answer.headers.get('etag'));
    const manifest = await answer.json();
    assert.equal(manifest.name, 'Ферма');
    assert.ok(manifest.short_name);
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    assert.equal(manifest.orientation, 'landscape');
    assert.equal(manifest.theme_color, head.theme);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);

    const sizes = manifest.icons.map((icon) => icon.sizes).sort();
    assert.deepEqual(sizes, ['192x192', '512x512']);
    for (const icon of manifest.icons) {
      const png = PNG.sync.read(Buffer.from(
          await (await fetch(new URL(icon.src, head.manifest))).arrayBuffer()));
      const side = Number(icon.sizes.split('x')[0]);
      assert.deepEqual([png.width, png.height], [side, side], icon.src);
      // The game's art: the grass of its plot and the gold of its wheat are in the picture.
      const colours = new Set();
      for (let i = 0; i < png.data.length; i += 4) {
        const [r, g, b] = png.data.subarray(i, i + 3);
        colours.add((r >> 4) * 256 + (g >> 4) * 16 + (b >> 4));
      }
      const has = (r, g, b) => colours.has((r >> 4) * 256 + (g >> 4) * 16 + (b >> 4));
      assert.ok(has(0x7c, 0xc2, 0x57), `${icon.src} shows the plot's grass`);
      assert.ok(has(0xf2, 0xc9, 0x4c), `${icon.src} shows the wheat`);
    }
    assert.ok(manifest.icons.some((icon) => head.icon.endsWith(icon.src)), 'the page icon is one');
  } finally {
    await service.stop();
  }
});

test('without network the kept page opens the game, which says it is not connected', async () => {
  const service = await startService();
  try {
    const {page, problems} = await openGame(the.browser, service.url);
    await waitFor(page, 'the game to load', loaded, 60000);
    await page.evaluate(() => navigator.serviceWorker.ready);

    await page.setOfflineMode(true);
    await page.reload({waitUntil: 'load'});
    const state = await waitFor(page, 'the not-connected overlay',
                                (s) => s.hud?.notConnected === true, 30000);
    assert.equal(state.hud.loadingCatchesInput, true, 'the loading screen stays up meanwhile');
    assert.equal(await page.evaluate(() => window.farmFailure), undefined, 'no failure page');

    await page.setOfflineMode(false);
    await waitFor(page, 'the game to load once the network is back',
                  (s) => loaded(s) && s.hud.notConnected === false, 30000);
    // The browser notes each request the missing network refused; nothing else went wrong.
    const refused = /^Failed to load resource: net::ERR_INTERNET_DISCONNECTED$/;
    assert.deepEqual(problems.filter((p) => !refused.test(p)), [], 'no console errors');
  } finally {
    await service.stop();
  }
});

// A new build: the same program with a changed script, packaged again into the served folder.
function packageNewBuild(web) {
  const program = mkdtempSync(path.join(os.tmpdir(), 'farm-program-'));
  for (const name of programFiles) {
    copyFileSync(path.join(web, packaged(web, name)), path.join(program, name));
  }
  writeFileSync(path.join(program, 'farm.js'),
                readFileSync(path.join(program, 'farm.js'), 'utf8') + '\n// the next build\n');
  const run = spawnSync('python3', [path.join(root, 'scripts/package-web.py'), program, web],
                        {env: {...process.env, BROTLI_QUALITY: '1'}, encoding: 'utf8'});
  rmSync(program, {recursive: true, force: true});
  assert.equal(run.status, 0, run.stderr);
}

test('a new build replaces the kept one at the next start', async () => {
  const files = copyOfWeb();
  const service = await startService({web: files.dir});
  try {
    const {page} = await openGame(the.browser, service.url);
    await waitFor(page, 'the game to load', loaded, 60000);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const oldScript = packaged(files.dir, 'farm.js');
    const oldCaches = await page.evaluate(() => caches.keys());
    assert.equal(oldCaches.length, 1);

    packageNewBuild(files.dir);
    const newScript = packaged(files.dir, 'farm.js');
    assert.notEqual(newScript, oldScript);

    await page.goto(service.url, {waitUntil: 'load'});
    await waitFor(page, 'the new build to load', loaded, 60000);
    const shown = await page.evaluate(() => window.farmFiles['farm.js'].name);
    assert.equal(shown, newScript, 'the page runs the new build');
    // The new worker takes over and drops what the old one kept.
    const kept = await page.evaluate(async (old) => {
      for (let i = 0; i < 100; ++i) {
        const names = await caches.keys();
        if (names.length === 1 && names[0] !== old) {
          const cache = await caches.open(names[0]);
          return {names, files: (await cache.keys()).map((r) => new URL(r.url).pathname)};
        }
        await new Promise((r) => setTimeout(r, 100));
      }
      return {names: await caches.keys(), files: []};
    }, oldCaches[0]);
    assert.equal(kept.names.length, 1, `one build kept: ${kept.names}`);
    assert.notDeepEqual(kept.names, oldCaches);
    assert.ok(kept.files.includes('/' + newScript), `the new script is kept: ${kept.files}`);
    assert.ok(!kept.files.includes('/' + oldScript), 'the old script is not');

    // And it is the new build that opens without network.
    await page.setOfflineMode(true);
    await page.reload({waitUntil: 'load'});
    await waitFor(page, 'the game without network', (s) => s.hud?.notConnected === true, 30000);
    assert.equal(await page.evaluate(() => window.farmFiles['farm.js'].name), newScript);
    await page.setOfflineMode(false);
  } finally {
    await service.stop();
    files.remove();
  }
});

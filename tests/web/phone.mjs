// What the browser tests share: the storage service serving the page, headless Chromium in the
// emulation of a 20:9 phone held in landscape, and the game's own state dump read from the page.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync, existsSync} from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.FARM_WEB_DIR || path.join(root, 'build/web');
export const storageProgram =
    process.env.FARM_STORAGE || path.join(root, 'build/release/server/farm-storage');

// 2400 x 1080 device pixels: a 20:9 phone, landscape, three device pixels to a CSS pixel.
export const phone = {
  viewport: {width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
             isLandscape: true},
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/120.0 Mobile Safari/537.36',
};

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, child, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (child.exitCode !== null) throw new Error(`farm-storage exited with ${child.exitCode}`);
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.once('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('farm-storage did not start listening');
}

// The storage service with a database of its own, also serving the page's files.
export async function startService() {
  for (const needed of [path.join(webDir, 'index.html'), storageProgram]) {
    if (!existsSync(needed)) throw new Error(`${needed} is missing: run make web and make test`);
  }
  const dir = mkdtempSync(path.join(os.tmpdir(), 'farm-web-'));
  const port = await freePort();
  const child = spawn(storageProgram, ['--listen', `127.0.0.1:${port}`,
                                       '--db', `sqlite:${path.join(dir, 'storage.sqlite')}`,
                                       '--web', webDir],
                      {stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  child.stderr.on('data', (chunk) => { log += chunk; });
  await waitForPort(port, child, 10000);
  return {
    url: `http://127.0.0.1:${port}/`,
    log: () => log,
    async stop() {
      child.kill('SIGTERM');
      await new Promise((r) => child.exitCode !== null ? r() : child.once('exit', r));
      rmSync(dir, {recursive: true, force: true});
    },
  };
}

// Debian's Chromium, or the one CHROMIUM names.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const candidate of ['/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (existsSync(candidate)) return candidate;
  }
  throw new Error('no Chromium found: install the chromium package or set CHROMIUM');
}

export async function launchBrowser() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
                           userDataDir: mkdtempSync(path.join(os.tmpdir(), 'farm-chromium-'))});
}

// A page of the game in phone emulation; `problems` collects console errors and page errors.
// `preferences` (the game's preferences store, such as {Token: ...}) are in the page's local
// storage before it starts.
export async function openGame(browser, url, preferences) {
  const page = await browser.newPage();
  await page.emulate(phone);
  if (preferences) {
    await page.evaluateOnNewDocument((text) => {
      window.localStorage.setItem('farm.preferences', text);
    }, JSON.stringify(preferences));
  }
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(url, {waitUntil: 'load'});
  return {page, problems};
}

// A new player's token on the service at `url`, with `document` as the player's saved game.
export async function storeGame(url, document) {
  const post = async (path, form) => {
    const answer = await fetch(new URL(`api/user_storage/${path}`, url),
                               {method: 'POST', body: new URLSearchParams(form)});
    if (!answer.ok) throw new Error(`${path}: ${answer.status}`);
    return answer.text();
  };
  const token = await post('new_user', {});
  await post('new_key', {token, key: 'Data'});
  await post('write_data', {token, key: 'Data', data: document});
  return token;
}

// The game's state dump, as the scripted runs of the desktop program write it.
export async function dump(page) {
  return page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module.calledRun) return null;
    return JSON.parse(Module.UTF8ToString(Module._farm_dump()));
  });
}

export async function waitFor(page, what, test, ms = 30000) {
  const until = Date.now() + ms;
  let last = null;
  while (Date.now() < until) {
    last = await dump(page);
    if (last !== null && test(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; last dump: ${JSON.stringify(last)?.slice(0, 2000)}`);
}

// The game has loaded and its loading screen has faded.
export function loaded(state) {
  return state.hud && state.hud.loading < 0.01 && !state.hud.loadingCatchesInput;
}

export function widget(state, name) {
  return (state.widgets || []).find((w) => w.name === name || w.path.endsWith('/' + name));
}

// A finger's tap on a widget's centre or on a point of the frame (in device pixels).
export async function tapAt(page, x, y) {
  const scale = phone.viewport.deviceScaleFactor;
  await page.touchscreen.tap(x / scale, y / scale);
}

export async function tapWidget(page, name) {
  const state = await dump(page);
  const found = widget(state, name);
  if (!found) throw new Error(`no widget ${name} on screen`);
  const [x, y, w, h] = found.rect;
  await tapAt(page, x + w / 2, y + h / 2);
}

// The page as the phone shows it, decoded, with a reader of one pixel in device pixels.
export async function screenshot(page, file) {
  const png = PNG.sync.read(Buffer.from(await page.screenshot(file ? {path: file} : {})));
  return {
    width: png.width,
    height: png.height,
    at(x, y) {
      const i = (png.width * Math.round(y) + Math.round(x)) * 4;
      return [png.data[i], png.data[i + 1], png.data[i + 2]];
    },
  };
}

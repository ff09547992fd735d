// What the browser tests share: the storage service serving the page, headless Chromium in the
// emulation of a 20:9 phone held in landscape, and the game's own state dump read from the page.
import {spawn} from 'node:child_process';
import {cpSync, existsSync, mkdtempSync, readdirSync, rmSync} from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';
import {after, before} from 'node:test';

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

// The same phone held upright: 1080 x 2400 device pixels.
export const portraitPhone = {
  viewport: {...phone.viewport, width: phone.viewport.height, height: phone.viewport.width,
             isLandscape: false},
  userAgent: phone.userAgent,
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

// The storage service with a database of its own, also serving the page's files (those of
// `web`, build/web unless given). `halt()` stops it and `resume()` starts it again on the same
// port and database, as a service that goes away and comes back.
export async function startService({web = webDir} = {}) {
  for (const needed of [path.join(web, 'index.html'), storageProgram]) {
    if (!existsSync(needed)) throw new Error(`${needed} is missing: run make web and make test`);
  }
  const dir = mkdtempSync(path.join(os.tmpdir(), 'farm-web-'));
  const port = await freePort();
  let child = null;
  let log = '';
  const launch = async () => {
    child = spawn(storageProgram, ['--listen', `127.0.0.1:${port}`,
                                   '--db', `sqlite:${path.join(dir, 'storage.sqlite')}`,
                                   '--web', web],
                  {stdio: ['ignore', 'ignore', 'pipe']});
    child.stderr.on('data', (chunk) => { log += chunk; });
    await waitForPort(port, child, 10000);
  };
  const halt = async () => {
    if (child === null || child.exitCode !== null) return;
    const running = child;
    running.kill('SIGTERM');
    await new Promise((r) => running.exitCode !== null ? r() : running.once('exit', r));
  };
  await launch();
  return {
    url: `http://127.0.0.1:${port}/`,
    log: () => log,
    // The requests answered since `from` (a length of the log): method, path, status and
    // the bytes of the body sent.
    requests(from = 0) {
      return log.slice(from).split('\n').map((line) => line.match(
          /^(\w+) (\S+) status=(\d+) in=\d+ out=(\d+)/)).filter(Boolean).map((m) => (
          {method: m[1], path: m[2], status: Number(m[3]), bytes: Number(m[4])}));
    },
    halt,
    resume: launch,
    async stop() {
      await halt();
      rmSync(dir, {recursive: true, force: true});
    },
  };
}

// The files of `dir` that stand for the program's `name` ("farm.wasm"): its packaged name with
// the content hash ("farm.<hash>.wasm") and, when `copies`, its compressed copies too.
export function packagedNames(dir, name, {copies = false} = {}) {
  const [stem, ext] = name.split('.');
  const pattern = new RegExp(`^${stem}\\.[0-9a-f]{16}\\.${ext}${copies ? '(\\.br|\\.gz)?' : ''}$`);
  return readdirSync(dir).filter((f) => pattern.test(f));
}

// A copy of the page's files that a test may change; removed with `remove()`.
export function copyOfWeb() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'farm-web-files-'));
  cpSync(webDir, dir, {recursive: true});
  return {dir, remove: () => rmSync(dir, {recursive: true, force: true})};
}

// The browser, and unless `service` is false a storage service serving the page, that the
// tests of one file share: started before them and stopped after them.
export function shared({service = true} = {}) {
  const it = {service: null, browser: null};
  before(async () => {
    if (service) it.service = await startService();
    it.browser = await launchBrowser();
  });
  after(async () => {
    await it.browser?.close();
    await it.service?.stop();
  });
  return it;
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
// `prepare` may set the page up before it goes to `url` (see withPreferences).
export async function openGame(browser, url, prepare = async () => {}) {
  const page = await browser.newPage();
  await page.emulate(phone);
  await prepare(page);
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(url, {waitUntil: 'load'});
  return {page, problems};
}

// An openGame preparation that puts `preferences` (the game's preferences store, such as
// {Token: ...}) in the page's local storage before it starts.
export function withPreferences(preferences) {
  return (page) => page.evaluateOnNewDocument((text) => {
    window.localStorage.setItem('farm.preferences', text);
  }, JSON.stringify(preferences));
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
  const shown = JSON.stringify(last)?.slice(0, 2000);
  throw new Error(`timed out waiting for ${what}; last dump: ${shown}`);
}

// The game has loaded and its loading screen has faded.
export function loaded(state) {
  return state.hud && state.hud.loading < 0.01 && !state.hud.loadingCatchesInput;
}

// Waits inside the page, frame by frame, until the loading screen has gone; returns when that
// was, in milliseconds since the navigation began.
export async function loadedAt(page, ms = 60000) {
  return page.evaluate((ms) => new Promise((resolve, reject) => {
    const until = performance.now() + ms;
    const look = () => {
      if (typeof Module !== 'undefined' && Module.calledRun && Module._farm_dump) {
        const hud = JSON.parse(Module.UTF8ToString(Module._farm_dump())).hud;
        if (hud && hud.loading < 0.01 && !hud.loadingCatchesInput) {
          resolve(performance.now());
          return;
        }
      }
      if (performance.now() > until) reject(new Error('the loading screen did not go'));
      else requestAnimationFrame(look);
    };
    look();
  }), ms);
}

export function widget(state, name) {
  return (state.widgets || []).find((w) => w.name === name || w.path.endsWith('/' + name));
}

// A finger's tap on a widget's centre or on a point of the frame (in device pixels of the
// game's canvas, which sits inside the screen's safe area).
export async function tapAt(page, x, y) {
  const scale = phone.viewport.deviceScaleFactor;
  const canvas = await page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return {left: box.left, top: box.top};
  });
  await page.touchscreen.tap(canvas.left + x / scale, canvas.top + y / scale);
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

// Windows and buttons open with a short animation: the tap comes once it has played.
export async function tapAndWait(page, name, what, test) {
  await new Promise((r) => setTimeout(r, 500));
  await tapWidget(page, name);
  return waitFor(page, what, test, 10000);
}

// The beds placed on the plot.
export const beds = (state) => state.objects.filter((o) => o.kind === 'PlantBase' && o.placed);

// Buys a bed in the shop; the state once it waits to be placed.
export async function buyBed(page) {
  await tapAndWait(page, 'ShopB', 'the shop to open', (s) => s.shop?.open);
  await tapAndWait(page, 'SubBeds', 'the beds tab', (s) => widget(s, 'BuyBedEntry'));
  await tapAndWait(page, 'BuyBedEntry', 'the buy window', (s) => widget(s, 'OkB'));
  return tapAndWait(page, 'OkB', 'the bed to be placed', (s) => widget(s, 'ConfirmBuild'));
}

// Buys a bed in the shop and places it where the placement puts it; the state after.
export async function buyAndPlaceBed(page) {
  const before = beds(await dump(page)).length;
  await buyBed(page);
  return tapAndWait(page, 'ConfirmBuild', 'the bed confirmed',
                    (s) => beds(s).length === before + 1);
}

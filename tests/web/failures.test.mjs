// When the program can't start or stops, the page says what happened in Russian, in place of
// its loading bar, with a button that tries again; what the program said reaches the console
// as errors.
import assert from 'node:assert/strict';
import {renameSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {copyOfWeb, loaded, openGame, packagedNames, shared, startService,
        waitFor} from './phone.mjs';

const the = shared({service: false});

// What the page shows once it has given up: the message, its detail and the button.
async function failurePage(page) {
  await page.waitForFunction(() => window.farmFailure !== undefined, {timeout: 60000});
  return page.evaluate(() => {
    const shown = (id) => {
      const element = document.getElementById(id);
      return element && element.checkVisibility() ? element.textContent : null;
    };
    return {what: shown('what'), detail: shown('detail'), button: shown('retry'),
            loading: shown('status')};
  });
}

// Moves the packaged file of `name` (and its compressed copies) out of the served folder, and
// back again.
function hide(dir, name) {
  const moved = packagedNames(dir, name, {copies: true});
  assert.ok(moved.length > 0, `${name} is in ${dir}`);
  const move = (from, to) => {
    for (const f of moved) renameSync(path.join(dir, f + from), path.join(dir, f + to));
  };
  move('', '.away');
  return () => move('.away', '');
}

const failures = [
  {what: 'farm.wasm missing', hide: 'farm.wasm',
   says: /не отдал файл farm\.wasm \(ответ 404\)/},
  {what: 'farm.data missing', hide: 'farm.data',
   says: /не отдал файл farm\.data \(ответ 404\)/},
  {what: 'no WebAssembly', says: /нет WebAssembly/,
   before: () => { delete window.WebAssembly; }},
  // Every request for more memory refused, as on a phone that has none to give.
  {what: 'out of memory', says: /не хватило памяти/,
   consoleSays: /^farm: .*[Oo]ut of memory/,
   before: () => {
     WebAssembly.Memory.prototype.grow = () => {
       throw new RangeError('WebAssembly.Memory.grow(): Maximum memory size exceeded');
     };
   }},
];

for (const failure of failures) {
  test(`the page says what keeps the game from starting: ${failure.what}`, async () => {
    const files = copyOfWeb();
    const service = await startService({web: files.dir});
    try {
      const restore = failure.hide ? hide(files.dir, failure.hide) : () => {};
      const {page, problems} = await openGame(the.browser, service.url, async (fresh) => {
        if (failure.before) await fresh.evaluateOnNewDocument(failure.before);
      });
      const shown = await failurePage(page);
      assert.match(shown.what, failure.says);
      assert.equal(shown.button, 'Попробовать снова');
      assert.equal(shown.loading, null, '"Загрузка..." has gone');
      if (failure.consoleSays) {
        assert.ok(problems.some((p) => failure.consoleSays.test(p)),
                  `the program's own words reach the console as errors: ${problems}`);
      }
      if (!failure.before) {
        // Once the file is back, the button starts the game.
        restore();
        await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#retry')]);
        await waitFor(page, 'the game after trying again', loaded, 60000);
        assert.equal(await page.evaluate(() => window.farmFailure), undefined);
      }
    } finally {
      await service.stop();
      files.remove();
    }
  });
}

test('a crash during play replaces the frozen game with the failure page', async () => {
  const service = await startService();
  try {
    const {page, problems} = await openGame(the.browser, service.url);
    await waitFor(page, 'the game to load', loaded, 60000);
    assert.equal(await page.evaluate(() => window.farmFailure), undefined);
    // The next frame's drawing fails inside the program, as a lost graphics device does.
    await page.evaluate(() => {
      const broken = () => { throw new Error('the graphics device is gone'); };
      for (const kind of [window.WebGLRenderingContext, window.WebGL2RenderingContext,
                          window.CanvasRenderingContext2D]) {
        if (!kind) continue;
        for (const name of ['drawArrays', 'drawElements', 'putImageData', 'drawImage']) {
          if (kind.prototype[name]) kind.prototype[name] = broken;
        }
      }
    });
    // A frame in which nothing changed draws nothing: a finger moving the view makes the next
    // frame draw.
    await page.touchscreen.touchStart(400, 180);
    await page.touchscreen.touchMove(440, 190);
    await page.touchscreen.touchEnd();
    const shown = await failurePage(page);
    assert.match(shown.what, /Игра остановилась из-за ошибки/);
    assert.match(shown.detail, /the graphics device is gone/);
    assert.equal(shown.button, 'Попробовать снова');
    assert.ok(problems.some((p) => /the graphics device is gone/.test(p)), `${problems}`);

    // Trying again starts the game afresh from the save.
    await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#retry')]);
    await waitFor(page, 'the game after trying again', loaded, 60000);
  } finally {
    await service.stop();
  }
});

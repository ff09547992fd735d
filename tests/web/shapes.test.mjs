// The page on every shape a phone takes: held upright, turned mid-game, with a notch and
// rounded corners, and in full screen from the first tap.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {beds, buyAndPlaceBed, dump, loaded, openGame, phone, portraitPhone, screenshot, shared,
        tapWidget, waitFor} from './phone.mjs';

const the = shared();

// The plot point at the middle of the frame, worked out from where two of the dump's objects
// are and where they are drawn (the camera looks straight down the z axis, y up).
function pointAtMiddle(state, frame) {
  const drawn = state.objects.filter((o) => o.screen && o.active);
  let a = null;
  let b = null;
  for (const first of drawn) {
    b = drawn.find((o) => Math.abs(o.position[0] - first.position[0]) > 1);
    if (b) { a = first; break; }
  }
  assert.ok(a && b, 'two objects apart on the plot');
  const pixelsPerUnit = (b.screen[0] - a.screen[0]) / (b.position[0] - a.position[0]);
  return {
    x: a.position[0] + (frame.width / 2 - a.screen[0]) / pixelsPerUnit,
    y: a.position[1] - (frame.height / 2 - a.screen[1]) / pixelsPerUnit,
    pixelsPerUnit,
  };
}

async function frameSize(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return {width: canvas.width, height: canvas.height};
  });
}

// A finger's drag across the screen, in CSS pixels.
async function drag(page, from, to) {
  await page.touchscreen.touchStart(from[0], from[1]);
  for (let i = 1; i <= 10; ++i) {
    await page.touchscreen.touchMove(from[0] + (to[0] - from[0]) * i / 10,
                                     from[1] + (to[1] - from[1]) * i / 10);
    await new Promise((r) => setTimeout(r, 16));
  }
  await page.touchscreen.touchEnd();
}

async function turn(page, shape) {
  await page.setViewport(shape.viewport);
  await page.waitForFunction((w, h) => {
    const canvas = document.getElementById('canvas');
    return canvas.width === w && canvas.height === h;
  }, {timeout: 10000}, shape.viewport.width * 3, shape.viewport.height * 3);
  // A few frames for the game to lay itself out at the new size.
  await new Promise((r) => setTimeout(r, 500));
}

test('held upright, the phone plays the game: the plot, the shop and a bed placed', async () => {
  const {page, problems} =
      await openGame(the.browser, the.service.url, (fresh) => fresh.emulate(portraitPhone));
  let state = await waitFor(page, 'the game to load', loaded, 60000);
  assert.deepEqual(await frameSize(page), {width: 1080, height: 2400});
  const shot = await screenshot(page);
  const [r, g, b] = shot.at(540, 1200);
  assert.ok(g > r && g > b && g > 120,
            `grass in the middle of the upright frame, not ${[r, g, b]}`);
  const shop = state.widgets.find((w) => w.name === 'ShopB');
  assert.ok(shop.rect[0] + shop.rect[2] <= 1080 && shop.rect[1] + shop.rect[3] <= 2400,
            `the shop button is on the upright screen: ${shop.rect}`);

  const count = beds(state).length;
  state = await buyAndPlaceBed(page);
  assert.equal(beds(state).length, count + 1);
  assert.deepEqual(problems, [], 'no console errors');
  await page.close();
});

test('turning the phone mid-game keeps the view on what was in the middle of it', async () => {
  const {page, problems} = await openGame(the.browser, the.service.url);
  await waitFor(page, 'the game to load', loaded, 60000);
  const start = pointAtMiddle(await dump(page), await frameSize(page));
  // The player has looked away from where the game started.
  await drag(page, [500, 220], [380, 170]);
  await new Promise((r) => setTimeout(r, 500));
  const landscape = pointAtMiddle(await dump(page), await frameSize(page));
  const moved = Math.hypot(landscape.x - start.x, landscape.y - start.y) * landscape.pixelsPerUnit;
  assert.ok(moved > 100,
            `the drag moved the view: ${JSON.stringify(start)} to ${JSON.stringify(landscape)}`);

  await turn(page, portraitPhone);
  const upright = pointAtMiddle(await dump(page), await frameSize(page));
  await turn(page, phone);
  const back = pointAtMiddle(await dump(page), await frameSize(page));

  // Within a few pixels of the frame.
  for (const [what, seen] of [['upright', upright], ['turned back', back]]) {
    const off = Math.hypot(seen.x - landscape.x, seen.y - landscape.y) * seen.pixelsPerUnit;
    assert.ok(off < 4, `${what}: the middle moved by ${off.toFixed(1)} px ` +
                       `(${JSON.stringify(landscape)} then ${JSON.stringify(seen)})`);
  }
  assert.deepEqual(problems, [], 'no console errors');
  await page.close();
});

test('no control sits under a notch or the rounded corners, and the first tap goes full screen',
     async () => {
  const insets = {top: 0, left: 48, right: 48, bottom: 21};  // CSS pixels of a 20:9 phone
  const {page, problems} = await openGame(the.browser, the.service.url, async (fresh) => {
    const cdp = await fresh.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets});
  });
  const state = await waitFor(page, 'the game to load', loaded, 60000);
  const scale = phone.viewport.deviceScaleFactor;
  const frame = await frameSize(page);
  assert.deepEqual(frame, {width: (800 - insets.left - insets.right) * scale,
                           height: (360 - insets.top - insets.bottom) * scale},
                   'the game\'s frame is the safe area');
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  assert.deepEqual(box, [insets.left, insets.top, frame.width / scale, frame.height / scale]);
  for (const w of state.widgets.filter((w) => w.interactable)) {
    const [x, y, width, height] = w.rect;
    const inside = x >= 0 && y >= 0 && x + width <= frame.width + 0.5 &&
                   y + height <= frame.height + 0.5;
    assert.ok(inside,
              `${w.path} lies inside the safe area: ${w.rect}`);
  }
  // The insets show the page, not the game: the notch's side is plain page green.
  const shot = await screenshot(page);
  assert.deepEqual(shot.at(10, 540), [0x6b, 0xa8, 0x5c]);

  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  await new Promise((r) => setTimeout(r, 500));
  await tapWidget(page, 'ShopB');
  await waitFor(page, 'the shop to open', (s) => s.shop?.open, 10000);
  assert.equal(await page.evaluate(() => document.fullscreenElement?.tagName), 'HTML',
               'the tap that opened the shop also took the page to full screen');
  assert.deepEqual(problems, [], 'no console errors');
  await page.close();
});

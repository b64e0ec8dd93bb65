// The sparks round the main button: canvas placement and bitmap size, bursts,
// reduced motion and the pause while the button is not shown. The page runs
// on a paused fake clock, so every animation frame is stepped by the test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { stillClock } from '../support/clock.mjs';
import { useBrowserAndServer } from '../support/page-env.mjs';

const FRAME = 16;
const env = useBrowserAndServer();

// Counts, per cleared frame, the circles the canvas draws; the real drawing still happens.
function countDrawing() {
  const draw = (window.__draw = { frames: [] });
  const proto = CanvasRenderingContext2D.prototype;
  const { clearRect, arc } = proto;
  proto.clearRect = function (...args) {
    draw.frames.push(0);
    return clearRect.apply(this, args);
  };
  proto.arc = function (...args) {
    if (draw.frames.length) draw.frames[draw.frames.length - 1]++;
    return arc.apply(this, args);
  };
}

async function openPage(contextOptions = {}) {
  const context = await env.browser.newContext(contextOptions);
  await stillClock(context);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.addInitScript(countDrawing);
  await page.goto(`${env.server.url}/pelmora-publish/index.html`);
  return { context, page, errors };
}

const frames = (page) => page.evaluate(() => window.__draw.frames.slice());
const lastFrame = async (page) => (await frames(page)).at(-1);
// Waits until the canvas has a bitmap again: the engine's next rendering sizes it, however long
// a busy machine takes for that. Playwright polls on the real clock, not on the page's.
const canvasSized = (page) =>
  page.waitForFunction(() => document.getElementById('postBtn').parentElement.firstElementChild.width > 0);

for (const { dpr, factor } of [
  { dpr: 1, factor: 1 },
  { dpr: 3, factor: 2 },
]) {
  test(`canvas sits behind the main button, bitmap at ${factor}x for device pixel ratio ${dpr}`, async () => {
    const { context, page, errors } = await openPage({ deviceScaleFactor: dpr, viewport: { width: 900, height: 1400 } });
    const got = await page.evaluate(() => {
      const btn = document.getElementById('postBtn');
      const wrap = btn.parentElement;
      const cv = wrap.firstElementChild;
      const w = wrap.getBoundingClientRect();
      const c = cv.getBoundingClientRect();
      const style = getComputedStyle(cv);
      return {
        tag: cv.tagName,
        canvases: wrap.querySelectorAll('canvas').length,
        offsets: [c.left - w.left, c.top - w.top, c.width - w.width, c.height - w.height],
        css: [c.width, c.height],
        bitmap: [cv.width, cv.height],
        scale: [cv.getContext('2d').getTransform().a, cv.getContext('2d').getTransform().d],
        pointerEvents: style.pointerEvents,
        zIndex: style.zIndex,
        hit: document.elementFromPoint(w.left + w.width / 2, w.top + w.height / 2) === btn,
      };
    });
    assert.equal(got.tag, 'CANVAS');
    assert.equal(got.canvases, 1);
    assert.deepEqual(got.offsets, [-30, -40, 60, 80]);
    assert.deepEqual(got.bitmap, got.css.map((v) => Math.floor(v * factor)));
    assert.deepEqual(got.scale, [factor, factor], 'drawing is in CSS pixels');
    assert.equal(got.pointerEvents, 'none');
    assert.equal(got.zIndex, '-1');
    assert.ok(got.hit, 'the button, not the canvas, takes the click');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('canvas follows the wrapper when the window is resized', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1000, height: 1200 } });
  const page = await context.newPage();
  await page.goto(`${env.server.url}/pelmora-publish/index.html`);
  const size = () =>
    page.evaluate(() => {
      const cv = document.querySelector('.magic canvas');
      const box = cv.getBoundingClientRect();
      return { css: box.width, bitmap: cv.width, wrap: cv.parentElement.getBoundingClientRect().width };
    });
  const wide = await size();
  await page.setViewportSize({ width: 360, height: 1200 });
  await page.waitForFunction((w) => document.querySelector('.magic canvas').width < w, wide.bitmap);
  const narrow = await size();
  assert.ok(narrow.wrap < wide.wrap);
  assert.equal(narrow.css, narrow.wrap + 60);
  assert.equal(narrow.bitmap, Math.floor(narrow.css));
  await context.close();
});

test('a burst adds 40 sparks, from ppBurst and from a click alike', async () => {
  const { context, page, errors } = await openPage();
  await page.clock.runFor(FRAME);
  const before = await lastFrame(page);
  await page.evaluate(() => window.ppBurst());
  await page.clock.runFor(FRAME);
  const afterBurst = await lastFrame(page);
  // With 26 or more sparks alive no ambient spark joins, and none of them dies this soon.
  assert.ok(afterBurst - before === 40 || afterBurst - before === 41, `${before} -> ${afterBurst}`);
  await page.click('#postBtn');
  await page.clock.runFor(FRAME);
  assert.equal((await lastFrame(page)) - afterBurst, 40);
  assert.deepEqual(errors, []);
  await context.close();
});

test('ambient sparks stay below 26 and a burst is gone within a second', async () => {
  const { context, page } = await openPage();
  await page.clock.runFor(FRAME * 400);
  const quiet = await frames(page);
  assert.ok(Math.max(...quiet) <= 26, `at most 26 sparks: ${Math.max(...quiet)}`);
  assert.ok(quiet.at(-1) > 0, 'ambient sparks rise without a click');
  await page.evaluate(() => window.ppBurst());
  await page.clock.runFor(FRAME);
  const peak = await lastFrame(page);
  await page.clock.runFor(FRAME * 56);
  assert.ok((await lastFrame(page)) <= peak - 40 + 1, 'burst sparks live at most 56 frames');
  await context.close();
});

test('under reduced motion the canvas stays empty and ppBurst still exists', async () => {
  const { context, page, errors } = await openPage({ reducedMotion: 'reduce' });
  assert.equal(await page.evaluate(() => typeof window.ppBurst), 'function');
  assert.equal(await page.evaluate(() => document.querySelector('.magic').firstElementChild.tagName), 'CANVAS');
  await page.evaluate(() => window.ppBurst());
  await page.click('#postBtn');
  await page.clock.runFor(FRAME * 60);
  assert.deepEqual(await frames(page), [], 'nothing cleared, nothing drawn');
  assert.deepEqual(errors, []);
  await context.close();
});

test('reduced motion asked for later leaves the running sparks alone', async () => {
  const { context, page } = await openPage();
  await page.emulateMedia({ reducedMotion: 'reduce' });
  await page.evaluate(() => window.ppBurst());
  await page.clock.runFor(FRAME);
  assert.ok((await lastFrame(page)) >= 40);
  await context.close();
});

test('sparks wait where they are while the button is not shown', async () => {
  const { context, page } = await openPage();
  await page.evaluate(() => window.ppBurst());
  await page.clock.runFor(FRAME);
  const shown = await frames(page);
  await page.evaluate(() => (document.querySelector('.btns').style.display = 'none'));
  await page.clock.runFor(3000);
  assert.deepEqual(await frames(page), shown, 'no frame cleared or drawn while hidden');
  await page.evaluate(() => (document.querySelector('.btns').style.display = ''));
  // The canvas learns its size again from the resize observer, which follows the engine's real
  // rendering and not the paused clock: the 250 ms count from when the page can know it is shown.
  await canvasSized(page);
  await page.clock.runFor(250 + FRAME);
  const resumed = await frames(page);
  assert.ok(resumed.length > shown.length, 'drawing resumes within 250 ms and a frame');
  // 3 s of frames would have burnt every burst spark; they come back as they were.
  assert.ok(resumed[shown.length] >= 40, `burst sparks still alive: ${resumed[shown.length]}`);
  await context.close();
});

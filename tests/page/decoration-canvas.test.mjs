// The sparks round the main button: canvas placement and bitmap size, bursts,
// reduced motion and the pause while the button is not shown. The page runs
// on a paused fake clock, so every animation frame is stepped by the test, and
// on a seeded Math.random, so spark lifetimes and ambient joins are the same
// in every run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { seededRandom, stillClock } from '../support/clock.mjs';
import { useBrowserAndServer } from '../support/page-env.mjs';

const FRAME = 16;
// With this seed the burst holds a spark of the longest life the page gives one, 55 frames, so
// a longer life would show.
const SEED = 3;
const env = useBrowserAndServer();

// Keeps, per cleared frame, the radius of each circle the canvas draws; the real drawing still
// happens. A spark keeps its radius for life, so the radii also tell one spark from another.
function recordDrawing() {
  const draw = (window.__draw = { frames: [] });
  const proto = CanvasRenderingContext2D.prototype;
  const { clearRect, arc } = proto;
  proto.clearRect = function (...args) {
    draw.frames.push([]);
    return clearRect.apply(this, args);
  };
  proto.arc = function (...args) {
    if (draw.frames.length) draw.frames[draw.frames.length - 1].push(args[2]);
    return arc.apply(this, args);
  };
}

async function openPage(contextOptions = {}) {
  const context = await env.browser.newContext(contextOptions);
  await stillClock(context);
  await seededRandom(context, SEED);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.addInitScript(recordDrawing);
  await page.goto(`${env.server.url}/pelmora-publish/index.html`);
  await readyToStep(page);
  return { context, page, errors };
}

const radii = (page) => page.evaluate(() => window.__draw.frames);
const frames = async (page) => (await radii(page)).map((frame) => frame.length);
const lastFrame = async (page) => (await frames(page)).at(-1);
// What the step looks at before it draws: without a visible page, a sized canvas and a shown
// button it waits 250 ms instead, and the frames stepped meanwhile draw nothing.
const stepState = (page) =>
  page.evaluate(() => {
    const btn = document.getElementById('postBtn');
    const cv = btn.parentElement.firstElementChild;
    return { hidden: document.hidden, canvas: [cv.width, cv.height], shown: !!btn.offsetParent };
  });
// Waits until a stepped frame can draw. The canvas size comes from the resize observer, which
// follows the engine's real rendering and not the paused clock, however long a busy machine
// takes for it; Playwright polls on the real clock, not on the page's.
const readyToStep = (page) =>
  page.waitForFunction(() => {
    const btn = document.getElementById('postBtn');
    return !document.hidden && !!btn.offsetParent && btn.parentElement.firstElementChild.width > 0;
  });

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
  await page.clock.runFor(FRAME * 56);
  // From the last quiet frame on: counts and the step's view, for the messages.
  const drawn = (await radii(page)).slice(quiet.length - 1);
  const seen = `${drawn.map((frame) => frame.length).join(' ')}; ${JSON.stringify(await stepState(page))}`;
  assert.equal(drawn.length, 1 + 1 + 56, `every stepped frame draws: ${seen}`);
  const [before, atBurst, ...later] = drawn;
  const peak = atBurst.length;
  // The burst's sparks are the radii new in its first frame. Once it has thinned out below 26
  // ambient sparks join again, so the count alone does not tell them from the burst's.
  const burst = atBurst.filter((r) => !before.includes(r));
  assert.equal(burst.length, 40, seen);
  assert.ok(later.at(-1).length <= peak - 40 + 1, `burst sparks live at most 56 frames: ${seen}`);
  const longest = Math.max(...burst.map((r) => drawn.filter((frame) => frame.includes(r)).length));
  assert.ok(longest <= 56, `burst sparks live at most 56 frames, the longest drew ${longest}: ${seen}`);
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
  // The canvas learns its size again from the resize observer: the 250 ms count from when the
  // page can know it is shown.
  await readyToStep(page);
  await page.clock.runFor(250 + FRAME);
  const resumed = await frames(page);
  assert.ok(resumed.length > shown.length, 'drawing resumes within 250 ms and a frame');
  // 3 s of frames would have burnt every burst spark; they come back as they were.
  assert.ok(resumed[shown.length] >= 40, `burst sparks still alive: ${resumed[shown.length]}`);
  await context.close();
});

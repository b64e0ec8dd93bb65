// The zoom indicator of the shared asset folder in headless Chromium: when it sets itself up,
// the level it shows for a zoom ratio, its timer and its size under a zoomed root.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFile, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from '../support/browser.mjs';
import { stillClock } from '../support/clock.mjs';
import { startStaticServer } from '../support/static-server.mjs';
import { DIST } from '../support/paths.mjs';

const SCRIPT = '<script src="zn-zoomhud.js"></script>';
const PAGES = {
  'end-of-body.html': `<!DOCTYPE html><html><head></head><body><p>x</p>${SCRIPT}</body></html>`,
  'in-head.html': `<!DOCTYPE html><html><head>${SCRIPT}</head><body><p>x</p></body></html>`,
  'existing.html': `<!DOCTYPE html><html><head></head><body><div class="zn-zoomhud" id="mine"></div>${SCRIPT}</body></html>`,
  'root-zoom.html': `<!DOCTYPE html><html style="zoom:2"><head></head><body>${SCRIPT}</body></html>`,
};

const env = { browser: null, server: null, dir: null };
before(async () => {
  env.dir = await mkdtemp(join(tmpdir(), 'zoomhud-'));
  await copyFile(join(DIST, 'assets', 'zn-zoomhud.js'), join(env.dir, 'zn-zoomhud.js'));
  for (const [name, html] of Object.entries(PAGES)) await writeFile(join(env.dir, name), html);
  env.server = await startStaticServer(env.dir);
  env.browser = await launchBrowser();
});
after(async () => {
  await env.browser?.close();
  await env.server?.close();
  await rm(env.dir, { recursive: true, force: true });
});

// The window's outer width is what zooming changes for the script; the test sets it and
// fires the resize that the browser would fire. `ratio` is the zoom at set-up.
async function open(name, { width = 1280, ratio = 1, fine = true, clock = false } = {}) {
  const context = await env.browser.newContext({ viewport: { width, height: 720 } });
  await context.addInitScript(
    ({ ratio, fine }) => {
      window.__outer = Math.round(window.innerWidth * ratio);
      Object.defineProperty(window, 'outerWidth', { configurable: true, get: () => window.__outer });
      const original = window.matchMedia.bind(window);
      window.matchMedia = (query) =>
        query === '(pointer:fine)' ? { matches: fine, media: query } : original(query);
    },
    { ratio, fine },
  );
  // Time stands still unless the test moves it, however slow the machine is.
  if (clock) await stillClock(context, 10_000);
  const page = await context.newPage();
  await page.goto(`${env.server.url}/${name}`);
  return { context, page };
}

function zoomTo(page, ratio) {
  return page.evaluate((r) => {
    window.__outer = window.innerWidth * r;
    window.dispatchEvent(new Event('resize'));
  }, ratio);
}

function pill(page) {
  return page.evaluate(() => {
    const all = document.querySelectorAll('.zn-zoomhud');
    const el = document.getElementById('zn-zoomhud');
    if (!el) return { count: all.length };
    return {
      count: all.length,
      on: el.classList.contains('on'),
      level: el.querySelector('span').textContent,
      word: el.querySelector('small').textContent,
      zoom: el.style.zoom,
    };
  });
}

test('sets itself up only with a fine pointer, a viewport wider than 900 and no pill yet', async () => {
  const cases = [
    { name: 'end-of-body.html', options: {}, pills: 1 },
    { name: 'in-head.html', options: {}, pills: 1 },  // waits for DOMContentLoaded
    { name: 'end-of-body.html', options: { width: 900 }, pills: 0 },
    { name: 'end-of-body.html', options: { width: 901 }, pills: 1 },
    { name: 'end-of-body.html', options: { fine: false }, pills: 0 },
    { name: 'existing.html', options: {}, pills: 1 },  // the page's own, untouched
  ];
  for (const { name, options, pills } of cases) {
    const { context, page } = await open(name, options);
    const got = await page.evaluate(() => ({
      count: document.querySelectorAll('.zn-zoomhud').length,
      ours: document.getElementById('zn-zoomhud') !== null,
      styles: document.head.querySelectorAll('style').length,
    }));
    const label = `${name} ${JSON.stringify(options)}`;
    assert.equal(got.count, pills, label);
    assert.equal(got.ours, pills === 1 && name !== 'existing.html', label);
    assert.equal(got.styles, got.ours ? 1 : 0, label);
    await context.close();
  }
});

test('the pill has its parts, is hidden at first and shows nothing until the zoom changes', async () => {
  const { context, page } = await open('end-of-body.html');
  const got = await page.evaluate(() => {
    const el = document.getElementById('zn-zoomhud');
    const style = getComputedStyle(el);
    return {
      className: el.className,
      live: el.getAttribute('aria-live'),
      children: [...el.children].map((c) => c.tagName + ':' + c.textContent),
      parent: el.parentElement.tagName,
      position: style.position,
      zIndex: style.zIndex,
      top: style.top,
      right: style.right,
      opacity: style.opacity,
      pointerEvents: style.pointerEvents,
      dot: getComputedStyle(el.querySelector('i')).backgroundColor,
    };
  });
  assert.deepEqual(got, {
    className: 'zn-zoomhud',
    live: 'polite',
    children: ['I:', 'SPAN:', 'SMALL:'],
    parent: 'BODY',
    position: 'fixed',
    zIndex: '100000',
    top: '14px',
    right: '16px',
    opacity: '0',
    pointerEvents: 'none',
    dot: 'rgb(133, 103, 171)',
  });
  await zoomTo(page, 1);  // a resize without a new level
  assert.equal((await pill(page)).on, false);
  await context.close();
});

test('shows the nearest level with its word; ties go to 100, else to the smaller level', async () => {
  const { context, page } = await open('end-of-body.html');
  const cases = [
    [1.1, '110 %', 'größer'],
    [0.9, '90 %', 'kleiner'],
    [1.0, '100 %', 'Standard'],
    [1.33, '125 %', 'größer'],
    [0.65, '63 %', 'kleiner'],   // 63 and 67 equally near
    [0.95, '100 %', 'Standard'], // 90 and 100 equally near
    [1.125, '110 %', 'größer'],  // 110 and 115 have no tie here: 112.5 is nearer 110
    [1.05, '100 %', 'Standard'], // 100 and 110 equally near
    [1.625, '150 %', 'größer'],  // 150 and 175 equally near
    [0.1, '25 %', 'kleiner'],
    [9, '500 %', 'größer'],
    [0.34, '33 %', 'kleiner'],
  ];
  for (const [ratio, level, word] of cases) {
    await zoomTo(page, ratio);
    const got = await pill(page);
    assert.deepEqual([got.level, got.word, got.on], [level, word, true], `ratio ${ratio}`);
  }
  await context.close();
});

test('the zoom at set-up is the starting point, not a change', async () => {
  const { context, page } = await open('end-of-body.html', { ratio: 1.5 });
  assert.equal((await pill(page)).on, false);
  await zoomTo(page, 1.5);
  assert.equal((await pill(page)).on, false);
  await zoomTo(page, 1);
  assert.deepEqual(await pill(page), { count: 1, on: true, level: '100 %', word: 'Standard', zoom: '' });
  await context.close();
});

test('hides 1800 ms after the last change; each change restarts the timer', async () => {
  const { context, page } = await open('end-of-body.html', { clock: true });
  await zoomTo(page, 1.25);
  await page.clock.runFor(1799);
  assert.equal((await pill(page)).on, true);
  await zoomTo(page, 1.5);
  await page.clock.runFor(1799);
  assert.equal((await pill(page)).on, true);
  await zoomTo(page, 1.5);  // same level: not a change, the timer runs on
  await page.clock.runFor(1);
  assert.equal((await pill(page)).on, false);
  await zoomTo(page, 1);
  await page.clock.runFor(1800);
  assert.equal((await pill(page)).on, false);
  await context.close();
});

test('keeps its size under a zoomed root element', async () => {
  const zoomed = await open('root-zoom.html');
  assert.equal((await pill(zoomed.page)).zoom, '0.5');
  await zoomed.context.close();
  const plain = await open('end-of-body.html');
  assert.equal((await pill(plain.page)).zoom, '');
  await plain.context.close();
});

// The main window of the real program: title, maximized start, restored and minimum sizes, the
// composer from the application's own origin, the page working in this engine, the command
// bridge, and the window's own background where the page paints none.
import { before, test } from 'node:test';
import assert from 'node:assert/strict';
import { isDeepStrictEqual } from 'node:util';
import {
  useDesktop, COMPOSER, screenshot, pixel, findWindows, windowGeometry, xdotool, waitFor, settle,
} from './support/index.mjs';

const BACKGROUND = [0x1c, 0x1c, 0x1e];
const desk = useDesktop();
let app;
let windowId;

before(async () => {
  app = await desk.openComposer();
  windowId = await waitFor('the window', async () => (await findWindows(desk.screen, 'Pelmora Publish'))[0]);
});

test('the window is titled with the product name and shows the composer of the own origin', async () => {
  assert.equal(await app.title(), 'Pelmora Publish');
  assert.equal(await app.url(), COMPOSER);
  assert.equal(await app.execute('return location.origin;'), 'pelmora://localhost');
  assert.equal(await app.execute('return window.isSecureContext;'), true);
  assert.deepEqual(await findWindows(desk.screen, 'Pelmora Publish'), [windowId]);
});

// The window's and the page's sizes as [width, height]. The page learns a new size a moment
// after the window has it.
const windowSize = async () => {
  const { width, height } = await windowGeometry(desk.screen, windowId);
  return [width, height];
};
const viewport = () => app.execute('return [innerWidth, innerHeight];');
// The first value of `probe` that is not `old` (or `old` again after a while).
const changedFrom = (old, probe) => settle(probe, (now) => !isDeepStrictEqual(now, old));

test('it opens maximized, restores to 1440 x 900 and cannot shrink below 960 x 600', async () => {
  await screenshot(desk.screen, 'shell-window-maximized');
  const maximized = await windowGeometry(desk.screen, windowId);
  assert.equal(maximized.width, desk.display.width);
  assert.ok(maximized.height > desk.display.height - 60, `height ${maximized.height}`);

  // A double click on the title bar is how a user restores a maximized window in openbox.
  await xdotool(desk.screen, ['mousemove', String(desk.display.width / 2), '5', 'click', '--repeat', '2', '--delay', '80', '1']);
  await waitFor('the restored size', async () => (await windowGeometry(desk.screen, windowId)).width === 1440);
  const restored = [1440, 900];
  assert.deepEqual(await settle(viewport, (now) => isDeepStrictEqual(now, restored)), restored);
  await screenshot(desk.screen, 'shell-window-restored');

  await xdotool(desk.screen, ['windowsize', windowId, '500', '300']);
  assert.deepEqual(await changedFrom(restored, windowSize), [960, 600]);
  assert.deepEqual(await changedFrom(restored, viewport), [960, 600]);

  await xdotool(desk.screen, ['windowsize', windowId, '1440', '900']);
  await waitFor('the size back', async () => (await windowGeometry(desk.screen, windowId)).width === 1440);
});

test('chips, segments and the preview dialog answer real clicks', async () => {
  const pressed = (css) => app.execute(`return document.querySelector(${JSON.stringify(css)}).getAttribute('aria-pressed');`);
  const before = await pressed('#channels [data-id="tiktok"]');
  await app.click('#channels [data-id="tiktok"]');
  assert.notEqual(await pressed('#channels [data-id="tiktok"]'), before);

  await app.click('#ptype [data-v="story"]');
  assert.equal(await pressed('#ptype [data-v="story"]'), 'true');
  assert.equal(await app.execute('return S.ptype;'), 'story');

  await app.click('#previewBtn');
  assert.equal(await app.execute("return document.getElementById('modal').hidden;"), false);
  assert.equal(await app.execute("return document.getElementById('mLabel').textContent;"), 'VORSCHAU');
  await screenshot(desk.screen, 'shell-window-preview');
  await app.click('#mBtns button');
  assert.equal(await app.execute("return document.getElementById('modal').hidden;"), true);
});

test('invoke reaches the command bridge; an unknown command rejects with a plain string', async () => {
  assert.deepEqual(await app.invoke('no_such_command', { a: 1 }), { error: 'Command no_such_command not found' });
});

test('the page paints its own background; where it paints none the window shows #1C1C1E', async () => {
  const geometry = await windowGeometry(desk.screen, windowId);
  const probe = async (name, x, y) => pixel(await screenshot(desk.screen, name), x, y);
  const corner = [geometry.x + 5, geometry.y + geometry.height - 5];
  // Painting under Xvfb is software rendering: poll the screen rather than guess a delay.
  await waitFor('the page\'s own background', async () => {
    const rgb = await probe('shell-window-page', ...corner);
    return !rgb.every((c, i) => c === BACKGROUND[i]) && rgb.every((c) => c < 128);
  });

  // A document without a background of its own, in the same window.
  await app.execute("location.href = 'about:blank';");
  await waitFor('the blank document', async () => (await app.url()) === 'about:blank');
  const centre = [geometry.x + geometry.width / 2, geometry.y + geometry.height / 2];
  await waitFor('the window\'s background', async () => {
    const rgb = await probe('shell-window-bare', ...centre);
    return rgb.every((c, i) => c === BACKGROUND[i]);
  });
});

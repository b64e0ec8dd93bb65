// A file dragged from outside the program (here from a stand-in for the file manager, driven
// with xdotool) is the window's own business: the page sees no drag or drop event, does not
// take the file and does not navigate to it. The same drag onto a bare web view does reach its
// page, which shows that the drag itself works.
import { before, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  useDesktop, COMPOSER, DRAG_SOURCE, MINIMAL_HOST, stopProcess, findWindows, windowGeometry,
  screenshot, xdotool, waitFor, sleep,
} from './support/index.mjs';

const desk = useDesktop();
let app;
let file;

before(async () => {
  app = await desk.openComposer();
  file = join(desk.sandbox.root, 'clip.mp4');
  await writeFile(file, Buffer.alloc(1024));
});

// True when the window titled `name` is shown and covers the screen point (x, y).
async function covers(name, x, y) {
  const [id] = await findWindows(desk.screen, name);
  if (!id) return false;
  const box = await windowGeometry(desk.screen, id);
  return box.x <= x && x < box.x + box.width && box.y <= y && y < box.y + box.height;
}

// Drags the file from the drag source at the top-left corner to (x, y) on the screen and lets go
// once `taken()` says the target has the drag. A target that must see nothing gives no such sign:
// without `taken` the drag rests there a moment before it is let go.
async function dragFileTo(x, y, shotName, taken) {
  const source = desk.start(DRAG_SOURCE, [file]);
  await waitFor('the drag source under the pointer', () => covers('drag-source', 100, 100));
  await xdotool(desk.screen, ['mousemove', '--sync', '100', '100', 'mousedown', '1']);
  for (let step = 1; step <= 12; step += 1) {
    const px = Math.round(100 + ((x - 100) * step) / 12);
    const py = Math.round(100 + ((y - 100) * step) / 12);
    await xdotool(desk.screen, ['mousemove', '--sync', String(px), String(py)]);
    await sleep(60);
  }
  if (taken) {
    // A drag moves on only when the pointer does: nudge it until the target answers.
    let nudge = 1;
    await waitFor('the target to take the drag', async () => {
      if (taken()) return true;
      nudge = -nudge;
      await xdotool(desk.screen, ['mousemove_relative', '--sync', '--', String(nudge), '0']);
      return false;
    });
  } else {
    await sleep(300);
  }
  await screenshot(desk.screen, shotName);
  await xdotool(desk.screen, ['mouseup', '1']);
  await waitFor('the end of the drag', () => source.stdout.includes('drag-end'), 10000);
  assert.match(source.stdout, /drag-begin/);
  await stopProcess(source);
}

test('a video dragged from outside onto the media area never reaches the page', async () => {
  await app.execute(`window.__seen = [];
    for (const type of ['dragenter', 'dragover', 'dragleave', 'drop']) {
      window.addEventListener(type, () => window.__seen.push(type), true);
    }`);
  const look = await app.execute("return document.getElementById('drop').className;");
  const [windowId] = await findWindows(desk.screen, 'Pelmora Publish');
  const content = await windowGeometry(desk.screen, windowId);
  const area = await app.execute(`const r = document.getElementById('drop').getBoundingClientRect();
    return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`);

  await dragFileTo(content.x + area.x, content.y + area.y, 'shell-file-drop-over');

  assert.deepEqual(await app.execute('return window.__seen;'), []);
  assert.equal(await app.url(), COMPOSER);
  assert.equal(await app.execute("return document.getElementById('drop').className;"), look);
  assert.equal(await app.execute("return document.getElementById('mName').textContent;"), '');
});

test('the same drag onto a bare web view reaches its page', async () => {
  const page = join(desk.sandbox.root, 'drop.html');
  await writeFile(page, `<!doctype html><body style="height:100vh;margin:0"><script>
    const count = {};
    for (const type of ['dragenter', 'dragover', 'drop']) {
      addEventListener(type, (e) => { e.preventDefault(); document.title = type + ' ' + (count[type] = (count[type] || 0) + 1); }, true);
    }
    document.title = 'ready';
  </script></body>`);
  const host = desk.start(MINIMAL_HOST, [pathToFileURL(page).href]);
  await waitFor('the bare web view', () => host.stdout.includes('title ready'), 40000);
  const [centreX, centreY] = [desk.display.width / 2, desk.display.height / 2];
  await waitFor('the bare web view under the pointer', () => covers('minimal-host', centreX, centreY));

  // The source sends a new position only once the target has answered the last one: a second
  // dragover means the source has the page's yes, and lets go with a drop.
  const dragovers = () => [...host.stdout.matchAll(/^title dragover (\d+)$/gm)].map((m) => Number(m[1]));
  await dragFileTo(centreX, centreY, 'shell-file-drop-control', () => dragovers().some((n) => n >= 2));

  await waitFor('the drop in the bare page', () => /title drop \d+/.test(host.stdout), 5000);
  assert.match(host.stdout, /title dragenter/);
  await stopProcess(host);
});

// The program as a process: arguments change nothing, two starts are two programs, closing the
// window ends the process with status 0, and the window is never white before the page paints.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import {
  useDesktop, PROGRAM, stopProcess, waitForExit, findWindows, windowPid, windowGeometry, screenshot,
  pixel, xdotool, waitFor,
} from './support/index.mjs';

const desk = useDesktop();
const start = (args = []) => desk.start(PROGRAM, args);

async function windowOf(program) {
  return waitFor('the program\'s window', async () => {
    for (const id of await findWindows(desk.screen, 'Pelmora Publish')) {
      if ((await windowPid(desk.screen, id)) === program.child.pid) return id;
    }
    return null;
  });
}

// Closes the window as the user does, with Alt+F4 through the window manager. A key press that
// reaches the screen before the window manager has made the window active is lost, so the press
// is repeated while the window is still there and its process still runs.
async function closeLikeTheUser(program, windowId) {
  for (let attempt = 0; attempt < 5 && !program.exit; attempt += 1) {
    try {
      await xdotool(desk.screen, ['windowactivate', '--sync', windowId]);
    } catch {
      break; // the window has gone meanwhile
    }
    await xdotool(desk.screen, ['key', '--clearmodifiers', 'alt+F4']);
    const exit = await waitForExit(program, 3000);
    if (exit) return exit;
  }
  return waitForExit(program, 10000);
}

test('two starts give two independent windows, arguments change nothing, closing ends with 0', async () => {
  // The second start comes once the first program is up, as a user's second start does. Two
  // engines started in the same instant race to create the engine's own HSTS database in the
  // shared data folder, and the loser's network process prints the lost race; the program never
  // uses that store, as the web view itself loads nothing over the network.
  const first = start();
  const firstWindow = await windowOf(first);
  await waitFor('the first engine\'s HSTS database', () => existsSync(join(desk.sandbox.dataDir, 'hsts-storage.sqlite')));
  const second = start(['--display=:999', '--help', '--class=Other', 'pelmora://localhost/x']);
  const secondWindow = await windowOf(second);
  assert.notEqual(firstWindow, secondWindow);
  assert.equal(second.exit, null, second.stderr);
  // The second one opened maximized as usual, on this display, under its own title.
  const geometry = await windowGeometry(desk.screen, secondWindow);
  assert.equal(geometry.width, desk.display.width);

  // Closing one window (as the user does, through the window manager) ends that process only.
  assert.deepEqual(await closeLikeTheUser(second, secondWindow), { code: 0, signal: null });
  assert.equal(second.stderr, '');
  assert.equal(first.exit, null);

  assert.deepEqual(await closeLikeTheUser(first, firstWindow), { code: 0, signal: null });
  assert.deepEqual(await findWindows(desk.screen, 'Pelmora Publish'), []);
});

test('from the first frame on the window is #1C1C1E or the page, never white', async () => {
  const program = start();
  const id = await windowOf(program);
  const geometry = await windowGeometry(desk.screen, id);
  const seen = [];
  for (let frame = 0; frame < 12; frame += 1) {
    const shot = await screenshot(desk.screen, `shell-startup-frame-${frame}`);
    seen.push(await pixel(shot, geometry.x + geometry.width / 2, geometry.y + geometry.height / 2));
  }
  assert.ok(seen.every((rgb) => !rgb.every((c) => c > 200)), JSON.stringify(seen));
  assert.deepEqual(seen[0], [0x1c, 0x1c, 0x1e]);
  await stopProcess(program);
});

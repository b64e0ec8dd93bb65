// Start-up failures that need a display, in the test build of the program (its seams are asked
// for through PELMORA_TEST_FAIL and PELMORA_TEST_ENGINE_DIR): a failing setup hook leaves no
// window, and a missing web engine shows its dialog first.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  useDesktop, SEAMS_PROGRAM, waitForExit, findWindows, screenshot, xdotool, waitFor, sleep,
} from './support/index.mjs';

const SETUP_FAILURE = 'Failed to setup app: error encountered during setup hook: ';
const desk = useDesktop();
const start = (extra) => desk.start(SEAMS_PROGRAM, [], extra);

// The message is the last line; the line before names the thread and the place.
function assertFatal(program, exit, message) {
  assert.deepEqual(exit, { code: null, signal: 'SIGABRT' }, program.stderr);
  const lines = program.stderr.trimEnd().split('\n');
  assert.equal(lines.at(-1), message);
  assert.match(lines.at(-2), /^thread '.+' failed at .+:\d+:$/);
}

test('a failing setup hook ends the program with its message and leaves no window', async () => {
  const program = start({ PELMORA_TEST_FAIL: 'setup' });
  const exit = await waitForExit(program, 20000);
  assertFatal(program, exit, `${SETUP_FAILURE}the window could not be made (test)`);
  assert.deepEqual(await findWindows(desk.screen, 'Pelmora Publish'), []);
});

test('without the engine\'s helper programs a dialog explains it, then start-up fails', async () => {
  const program = start({ PELMORA_TEST_ENGINE_DIR: '/nonexistent/webkit' });
  const [dialog] = await waitFor('the dialog', async () => {
    const found = await findWindows(desk.screen, 'Error');
    return found.length ? found : null;
  });
  await sleep(300);
  await screenshot(desk.screen, 'shell-missing-engine-dialog');
  assert.deepEqual(await findWindows(desk.screen, 'Pelmora Publish'), []);
  assert.equal(program.exit, null, 'the dialog blocks until it is closed');

  // The link goes to the default browser.
  await xdotool(desk.screen, ['windowactivate', '--sync', dialog]);
  await xdotool(desk.screen, ['key', 'Tab', 'Return']);
  await waitFor('the download page in the browser', async () => (await desk.sandbox.opened()).length > 0, 10000);
  assert.deepEqual(await desk.sandbox.opened(), ['https://packages.debian.org/bookworm/libwebkit2gtk-4.1-0']);

  await xdotool(desk.screen, ['windowactivate', '--sync', dialog]);
  await xdotool(desk.screen, ['key', 'Escape']);
  const exit = await waitForExit(program, 10000);
  assertFatal(program, exit, `${SETUP_FAILURE}the web engine's helper programs were not found`);
  assert.deepEqual(await findWindows(desk.screen, 'Pelmora Publish'), []);
});

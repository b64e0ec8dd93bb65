// Start-up failures that need a display, in the test build of the program (its seams are asked
// for through PELMORA_TEST_FAIL and PELMORA_TEST_ENGINE_DIR): a failing setup hook leaves no
// window, and a missing web engine shows its dialog first.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  startDisplay, makeSandbox, SEAMS_PROGRAM, startProgram, stopProcess, waitForExit, findWindows,
  screenshot, xdotool, waitFor, sleep,
} from './support/index.mjs';

const SETUP_FAILURE = 'Failed to setup app: error encountered during setup hook: ';
let display;
let sandbox;
const started = [];

before(async () => {
  display = await startDisplay();
  sandbox = await makeSandbox();
});

after(async () => {
  for (const program of started) await stopProcess(program);
  await sandbox?.remove();
  await display?.stop();
});

function start(extra) {
  const program = startProgram(SEAMS_PROGRAM, sandbox.env(display.display, extra));
  started.push(program);
  return program;
}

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
  assert.deepEqual(await findWindows(display.display, 'Pelmora Publish'), []);
});

test('without the engine\'s helper programs a dialog explains it, then start-up fails', async () => {
  const program = start({ PELMORA_TEST_ENGINE_DIR: '/nonexistent/webkit' });
  const [dialog] = await waitFor('the dialog', async () => {
    const found = await findWindows(display.display, 'Error');
    return found.length ? found : null;
  });
  await sleep(300);
  await screenshot(display.display, 'shell-missing-engine-dialog');
  assert.deepEqual(await findWindows(display.display, 'Pelmora Publish'), []);
  assert.equal(program.exit, null, 'the dialog blocks until it is closed');

  // The link goes to the default browser.
  await xdotool(display.display, ['windowactivate', '--sync', dialog]);
  await xdotool(display.display, ['key', 'Tab', 'Return']);
  await waitFor('the download page in the browser', async () => (await sandbox.opened()).length > 0, 10000);
  assert.deepEqual(await sandbox.opened(), ['https://packages.debian.org/bookworm/libwebkit2gtk-4.1-0']);

  await xdotool(display.display, ['windowactivate', '--sync', dialog]);
  await xdotool(display.display, ['key', 'Escape']);
  const exit = await waitForExit(program, 10000);
  assertFatal(program, exit, `${SETUP_FAILURE}the web engine's helper programs were not found`);
  assert.deepEqual(await findWindows(display.display, 'Pelmora Publish'), []);
});

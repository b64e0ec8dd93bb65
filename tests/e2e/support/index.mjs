// End-to-end harness: the real program under Xvfb + openbox, in a throw-away home, with a
// recording stand-in for the default browser, driven through WebKitGTK's WebDriver.
//
//   import { startDisplay, makeSandbox, startSession, PROGRAM, screenshot } from './support/index.mjs';
//
//   const display = await startDisplay();             // Xvfb 1920x1080x24 + openbox
//   const sandbox = await makeSandbox();              // temporary HOME and XDG_* folders
//   const app = await startSession({ binary: PROGRAM, env: sandbox.env(display.display) });
//   await app.waitForPage('the composer', "document.getElementById('postBtn')");
//   await app.click('#postBtn');                      // real clicks; execute() runs page code
//   await sandbox.opened();                           // addresses "the default browser" got
//   await screenshot(display.display, 'my-test');     // tests/e2e/output/my-test.png
//   await app.close(); await sandbox.remove(); await display.stop();
//
// startProgram(binary, env, args) starts a binary directly (no WebDriver) when a test needs the
// bare process: PROGRAM; SEAMS_PROGRAM (start-up failures on request: PELMORA_TEST_FAIL=context,
// thread or setup, PELMORA_TEST_ENGINE_DIR=/nowhere); DRAG_SOURCE FILE (a window at the top-left
// corner to drag FILE from with xdotool); MINIMAL_HOST URL (a bare WebKitGTK window). The last
// three come from the ctest build in build/. Set PELMORA_E2E_BINARY etc. to use other builds.
export { startDisplay } from './display.mjs';
export { makeSandbox } from './sandbox.mjs';
export { startSession, BROWSER_NAME } from './webdriver.mjs';
export { PROGRAM, SEAMS_PROGRAM, DRAG_SOURCE, MINIMAL_HOST, requireBinary, startProgram } from './program.mjs';
export { screenshot, pixel, findWindows, windowGeometry, windowPid, xdotool, OUTPUT_DIR } from './screen.mjs';
export { startProcess, stopProcess, waitForExit, waitFor, sleep, run } from './processes.mjs';

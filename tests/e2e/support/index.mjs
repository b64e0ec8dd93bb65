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
// startProgram() starts the program directly (no WebDriver) when a test needs the bare process.
export { startDisplay } from './display.mjs';
export { makeSandbox } from './sandbox.mjs';
export { startSession, BROWSER_NAME } from './webdriver.mjs';
export { PROGRAM, SEAMS_PROGRAM, DRAG_SOURCE, MINIMAL_HOST, requireBinary, startProgram } from './program.mjs';
export { screenshot, pixel, findWindows, windowGeometry, windowPid, xdotool, OUTPUT_DIR } from './screen.mjs';
export { startProcess, stopProcess, waitForExit, waitFor, sleep, run } from './processes.mjs';

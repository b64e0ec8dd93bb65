// End-to-end harness: the real program under Xvfb + openbox, in a throw-away home, with a
// recording stand-in for the default browser, driven through WebKitGTK's WebDriver.
//
//   import { useDesktop, screenshot } from './support/index.mjs';
//
//   const desk = useDesktop();                        // per file: Xvfb 1920x1080x24 + openbox,
//                                                     // temporary HOME and XDG_* folders
//                                                     // (useDesktop({ xvfbArgs }): more for Xvfb)
//   const app = await desk.openComposer();            // in a test or hook: the program, driven
//   await app.click('#postBtn');                      // real clicks; execute() runs page code
//   await app.invoke('window|title');                 // the command bridge: { ok } or { error }
//   await desk.sandbox.opened();                      // addresses "the default browser" got
//   await screenshot(desk.screen, 'my-test');         // tests/e2e/output/my-test.png
//
// Everything started through `desk` is stopped after the file's tests. desk.start(binary, args,
// env) starts a binary directly (no WebDriver) when a test needs the bare process: PROGRAM;
// SEAMS_PROGRAM (start-up failures on request: PELMORA_TEST_FAIL=context, thread or setup,
// PELMORA_TEST_ENGINE_DIR=/nowhere); DRAG_SOURCE FILE (a window at the top-left corner to drag
// FILE from with xdotool); MINIMAL_HOST URL (a bare WebKitGTK window). The last three come from
// the ctest build in build/. Set PELMORA_E2E_BINARY etc. to use other builds. A test that looks
// at the program's processes finds them below the driver (app.driver.child.pid) with the /proc
// readers: descendantsNamed, threadNames, environment, sharedMemorySegments, residentMemory.
// startLatencyProxy(display, ms, { listen }) serves a second display name for `display` (":N"
// or "host:N") whose every round trip takes 2 x ms, on a Unix socket or, with listen: 'tcp', on
// TCP ("127.0.0.1:M"), and counts the requests that pass.
export { useDesktop, COMPOSER } from './desktop.mjs';
export { PROGRAM, SEAMS_PROGRAM, DRAG_SOURCE, MINIMAL_HOST } from './program.mjs';
export { screenshot, pixel, findWindows, windowGeometry, windowPid, xdotool } from './screen.mjs';
export { stopProcess, waitForExit, waitFor, settle, sleep } from './processes.mjs';
export {
  processTree, descendantsNamed, threadNames, environment, sharedMemorySegments, residentMemory,
} from './proc.mjs';
export { startLatencyProxy } from './x-latency-proxy.mjs';

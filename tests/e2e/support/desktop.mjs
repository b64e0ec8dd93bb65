// One display and one throw-away home for the tests of a file or of a describe block: set up
// before its first test (or at the first program started from a hook) and taken down after its
// last, once every program and driven session started through it has been stopped (the newest
// first). Set-up happens once, whichever asks first: Node starts a file's own top-level `before`
// hooks side by side, so a hook cannot count on another hook having finished. `display` holds
// startDisplay's options.
import { after, before } from 'node:test';
import { startDisplay } from './display.mjs';
import { stopProcess } from './processes.mjs';
import { PROGRAM, startProgram } from './program.mjs';
import { makeSandbox } from './sandbox.mjs';
import { startSession } from './webdriver.mjs';

// The document the program's window shows.
export const COMPOSER = 'pelmora://localhost/pelmora-publish/index.html';

export function useDesktop(display = {}) {
  const stops = [];
  let setUp;
  const ready = () => {
    setUp ??= (async () => {
      desk.display = await startDisplay(display);
      desk.sandbox = await makeSandbox();
    })();
    return setUp;
  };
  const desk = {
    display: undefined,
    sandbox: undefined,
    // The display's name, as DISPLAY takes it.
    get screen() {
      return desk.display.display;
    },
    // The program's environment on this display in this home; `extra` is added on top.
    env: (extra = {}) => desk.sandbox.env(desk.screen, extra),
    // Starts `binary` directly, without WebDriver.
    start(binary, args = [], extra = {}) {
      const program = startProgram(binary, desk.env(extra), args);
      stops.push(() => stopProcess(program));
      return program;
    },
    // Starts the drivable program and waits until its window shows the composer, loaded.
    async openComposer(extra = {}) {
      await ready();
      const session = await startSession({ binary: PROGRAM, env: desk.env(extra) });
      stops.push(() => session.close());
      await session.waitForPage('the post composer',
        `location.href === '${COMPOSER}' && document.readyState === 'complete'`, 30000);
      return session;
    },
  };

  before(ready);

  after(async () => {
    await setUp?.catch(() => {});
    for (const stop of stops.reverse()) await stop();
    await desk.sandbox?.remove();
    await desk.display?.stop();
  });

  return desk;
}

// Drives the real program through WebKitGTK's WebDriver (the program must be built with
// -DPELMORA_WEBDRIVER=ON). One driver per session: the driver starts the program with its own
// environment, so the driver gets the display and the sandbox's folders.
import { createServer } from 'node:net';
import { startProcess, stopProcess, waitFor, waitForExit } from './processes.mjs';

// The name the drivable build reports for itself.
export const BROWSER_NAME = 'pelmora-publish';
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecc';

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const data = await response.json();
  if (!response.ok || (data.value && data.value.error)) {
    const error = new Error(`${method} ${path}: ${data.value?.error}: ${data.value?.message}`);
    error.webdriver = data.value;
    throw error;
  }
  return data.value;
}

// Starts WebKitWebDriver and, through it, the program at `binary`.
export async function startSession({ binary, env, args = [] }) {
  const port = await freePort();
  const driver = startProcess('WebKitWebDriver', [`--port=${port}`], { env });
  const base = `http://127.0.0.1:${port}`;
  await waitFor('WebKitWebDriver to listen', async () => {
    if (driver.exit) throw new Error(`WebKitWebDriver ended: ${driver.stderr}`);
    try {
      return (await request(base, 'GET', '/status')).ready !== undefined;
    } catch {
      return false;
    }
  }, 10000, 50);

  let created;
  const launchedAt = Date.now();
  try {
    created = await request(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: BROWSER_NAME,
          'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
        },
      },
    });
  } catch (error) {
    await stopProcess(driver);
    throw error;
  }
  const path = `/session/${created.sessionId}`;
  const call = (method, sub, body) => request(base, method, path + sub, body);

  const session = {
    driver,
    // When the driver was asked to start the program (ms since the epoch).
    launchedAt,
    capabilities: created.capabilities,
    call,
    title: () => call('GET', '/title'),
    url: () => call('GET', '/url'),
    // Runs `script` (a function body) in the page with `args`; returns its value.
    execute: (script, args = []) => call('POST', '/execute/sync', { script, args }),
    // Like execute, but the script may return a promise: resolves to { ok: value } or, when
    // the promise rejects, { error: reason }. (The driver takes an "error" member of the page's
    // answer for its own failure, so the page answers under other names.)
    executeAsync: async (script, args = []) => {
      const outcome = await call('POST', '/execute/async', {
        script: `const done = arguments[arguments.length - 1];
                 Promise.resolve((async () => { ${script} })(...Array.from(arguments).slice(0, -1)))
                   .then((v) => done({ resolved: v }), (e) => done({ rejected: e }));`,
        args,
      });
      return 'rejected' in outcome ? { error: outcome.rejected } : { ok: outcome.resolved };
    },
    // Calls the command bridge from the page, as the page's own scripts do.
    invoke: (command, args = {}) =>
      session.executeAsync('return window.__pelmoraBridge.invoke(arguments[0], arguments[1]);', [command, args]),
    find: async (css) => {
      const found = await call('POST', '/element', { using: 'css selector', value: css });
      return found[ELEMENT] ?? found.ELEMENT ?? Object.values(found)[0];
    },
    click: async (css) => call('POST', `/element/${await session.find(css)}/click`, {}),
    type: async (css, text) =>
      call('POST', `/element/${await session.find(css)}/value`, { text }),
    windowRect: () => call('GET', '/window/rect'),
    setWindowRect: (rect) => call('POST', '/window/rect', rect),
    maximize: () => call('POST', '/window/maximize', {}),
    screenshot: async () => Buffer.from(await call('GET', '/screenshot'), 'base64'),
    // Waits until the page's `expression` is truthy.
    waitForPage: (what, expression, ms = 15000) =>
      waitFor(what, async () => {
        try {
          return await session.execute(`return (${expression});`);
        } catch {
          return false;
        }
      }, ms),
    // Ends the session; the driver closes the program's window, which ends the program.
    async close() {
      try {
        await request(base, 'DELETE', path);
      } catch {
        // the program may already have gone
      }
      await waitForExit(driver, 100);
      await stopProcess(driver);
    },
  };
  return session;
}

// One headless Chromium and one static server per test file, started before its first test and
// stopped after its last; each test opens its own browser context on `env.browser`.
import { after, before } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { startStaticServer } from './static-server.mjs';
import { DIST } from './paths.mjs';

export function useBrowserAndServer(root = DIST) {
  const env = { browser: null, server: null };
  before(async () => {
    env.server = await startStaticServer(root);
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.close();
  });
  return env;
}

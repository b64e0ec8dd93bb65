// Headless Debian Chromium through playwright-core: no browser download, no network chatter.
import { chromium } from 'playwright-core';

export const CHROMIUM = process.env.PELMORA_CHROMIUM ?? '/usr/bin/chromium';

export function launchBrowser(options = {}) {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // Nothing in the page tests may reach outside this machine, not even a name lookup.
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost',
    ],
    ...options,
  });
}

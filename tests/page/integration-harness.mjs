// Shared set-up of the page-integration tests: headless Chromium, fixture pages served by request
// interception under an origin whose host ends in ".localhost" (as the program's own origin does),
// the scripts injected at document creation and a recording stand-in for the shell's bridge.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from '../support/browser.mjs';
import { stillClock } from '../support/clock.mjs';
import { NATIVE, ROOT } from '../support/paths.mjs';

export const ORIGIN = 'http://pelmora.localhost';
export const SITE = 'https://zanthiro.example/';

// The build fills in the backend origin from this cache variable's default; so do the tests.
export const QF = /set\(PELMORA_BACKEND_ORIGIN\s+"([^"]+)"/.exec(
  readFileSync(join(ROOT, 'CMakeLists.txt'), 'utf8'),
)[1];
export const INTEGRATION = readFileSync(join(NATIVE, 'src/app/page_scripts/page_integration.js'), 'utf8').replaceAll(
  '@PELMORA_BACKEND_ORIGIN@',
  QF,
);
export const LINK_OPENER = readFileSync(join(NATIVE, 'src/app/page_scripts/link_opener.js'), 'utf8');

// Records every call in window.__calls; answers with window.__answer(cmd, args) when a test set
// one, else resolves with null. Like the shell's bridge it returns a promise.
export const BRIDGE = `(() => {
  window.__calls = [];
  window.__pelmoraBridge = {
    invoke(cmd, args) {
      window.__calls.push({ cmd, args: JSON.parse(JSON.stringify(args)) });
      return window.__answer ? window.__answer(cmd, args) : Promise.resolve(null);
    },
  };
})();`;

// Stand-ins for the page's own fetch and window.open, installed before the script keeps them.
export const PAGE_FUNCTIONS = `(() => {
  window.__pageFetches = [];
  window.__pageOpens = [];
  window.fetch = function (...args) {
    window.__pageFetches.push({ self: this === window || this === undefined, args });
    return Promise.resolve(new Response('from the page'));
  };
  window.open = function (...args) {
    window.__pageOpens.push(args);
    return 'page-open';
  };
})();`;

export async function startBrowser() {
  return launchBrowser();
}

// Opens `path` of `fixtures` ({path: html}) with the given init scripts, in a fresh context.
// Everything else that the page requests is answered with a small text and recorded. With
// `clock` the page's timers stand still until the test moves them with page.clock.
export async function openFixture(browser, fixtures, { init = [BRIDGE, INTEGRATION], path = '/', clock = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  // The fixtures come from this process and nothing else is fetched, so a slow load says only
  // that the machine is busy: with eight copies of a file side by side it takes longer than
  // Playwright's 30 s now and then, and nothing the tests check depends on how long it takes.
  context.setDefaultNavigationTimeout(0);
  if (clock) await stillClock(context);
  const outside = [];
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.origin === ORIGIN && fixtures[url.pathname] !== undefined) {
      return route.fulfill({ contentType: 'text/html; charset=utf-8', body: fixtures[url.pathname] });
    }
    if (url.origin === ORIGIN) return route.fulfill({ status: 404, body: "" });
    outside.push(route.request().url());
    return route.fulfill({ contentType: "text/plain", body: "outside" });
  });
  const page = await context.newPage();
  for (const script of init) await page.addInitScript({ content: script });
  await page.goto(ORIGIN + path);
  return { page, context, outside };
}

export const calls = (page) => page.evaluate(() => window.__calls);

// From here on keeps every click that reaches the document, after the page-integration script's
// listener has had it. The web view opens a window or navigates for a click only when its default
// went through; clicksPrevented tells, per click, whether it was cancelled.
export const watchClicks = (page) =>
  page.evaluate(() => document.addEventListener('click', (e) => (window.__clicks ??= []).push(e), true));
export const clicksPrevented = (page) => page.evaluate(() => window.__clicks.map((e) => e.defaultPrevented));
export const opened = async (page) =>
  (await calls(page)).filter((c) => c.cmd === 'opener|open_url').map((c) => c.args.url);

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function html(body, head = '') {
  return `<!doctype html><html lang="de"><head><meta charset="utf-8">${head}</head><body>${body}</body></html>`;
}

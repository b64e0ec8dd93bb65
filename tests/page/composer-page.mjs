// Shared set-up of the post-composer tests: one Chromium and one static server per test file,
// a fresh browser context (and so an empty local storage) per test.
import { useBrowserAndServer } from '../support/page-env.mjs';

export const COMPOSER_PATH = '/pelmora-publish/index.html';

export function useComposer() {
  const env = useBrowserAndServer();

  // Opens the composer in a new context. `storage` pre-fills local storage before the page's
  // script runs; `script: false` shows the markup as served, before any script has touched it;
  // `time` fixes the clock (in Berlin time) before the page starts; `init` runs before the page.
  async function open({ width = 440, height = 1400, storage = null, script = true, init = null, time = null } = {}) {
    const context = await env.browser.newContext({
      viewport: { width, height },
      javaScriptEnabled: script,
      reducedMotion: 'reduce',
      timezoneId: 'Europe/Berlin',
      locale: 'de-DE',
    });
    if (time) await context.clock.setFixedTime(time);
    if (storage) {
      await context.addInitScript((entries) => {
        if (sessionStorage.getItem('__seeded')) return;
        sessionStorage.setItem('__seeded', '1');
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      }, storage);
    }
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error));
    await page.goto(env.server.url + COMPOSER_PATH);
    return { context, page, errors, url: env.server.url + COMPOSER_PATH };
  }

  return { env, open };
}

// Reads what the rules show, in one go.
export function readOut(page) {
  return page.evaluate(() => ({
    route: [...document.querySelectorAll('#route > div')].map((d) => ({ skip: d.classList.contains('skip'), text: d.textContent })),
    count: document.getElementById('chCount').textContent,
    button: document.getElementById('postBtn').textContent,
    hint: document.getElementById('fmtHint').textContent,
    ratio: S.ratio,
    enabledRatios: [...document.querySelectorAll('#ratio button')].filter((b) => !b.disabled).map((b) => b.dataset.v),
    pressedRatio: [...document.querySelectorAll('#ratio button[aria-pressed="true"]')].map((b) => b.dataset.v),
    limits: [...document.querySelectorAll('#limits > span')].map((s) => (s.classList.contains('over') ? '!' : '') + s.textContent),
    yt: document.getElementById('ytLine').hidden ? null : document.getElementById('ytLine').textContent,
    notes: [...document.querySelectorAll('#notes > div')].map((d) => d.textContent),
  }));
}

// Selects exactly the given channels by clicking their chips, as a user would; a hidden chip
// (the job-only one outside job advertisements) cannot be clicked and keeps its state.
export async function selectOnly(page, ids) {
  const chips = await page.evaluate(() =>
    [...document.querySelectorAll('#channels button')].map((c) => ({ id: c.dataset.id, on: c.getAttribute('aria-pressed') === 'true', hidden: c.hidden })),
  );
  for (const chip of chips) {
    if (!chip.hidden && chip.on !== ids.includes(chip.id)) await page.click(`#channels button[data-id="${chip.id}"]`);
  }
}

export async function clickSeg(page, id, value) {
  await page.click(`#${id} button[data-v="${value}"]`);
}

// A file for the page's file inputs, made by the test: `size` bytes of the given type.
export function fileOf(name, mimeType, size = 64) {
  return { name, mimeType, buffer: Buffer.alloc(size, 7) };
}

export function stored(page) {
  return page.evaluate(() => ({ profiles: localStorage.getItem('pp_profiles'), current: localStorage.getItem('pp_current') }));
}

export function statusLine(page) {
  return page.evaluate(() => [document.getElementById('status').textContent, document.getElementById('status').className]);
}

export function dialog(page) {
  return page.evaluate(() => ({
    shown: !document.getElementById('modal').hidden,
    label: document.getElementById('mLabel').textContent,
    title: document.getElementById('mTitle').textContent,
    body: document.getElementById('mBody').innerText,
    buttons: [...document.querySelectorAll('#mBtns button')].map((b) => b.textContent),
    focus: document.activeElement.id || document.activeElement.textContent,
  }));
}

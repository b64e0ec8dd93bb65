// The post composer as the desktop program shows it: the page-integration script and the link-
// opening facility's script over the real page from the web content.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { DIST } from '../support/paths.mjs';
import { stillClock } from '../support/clock.mjs';
import {
  BRIDGE, INTEGRATION, LINK_OPENER, ORIGIN, SITE, clicksPrevented, opened, startBrowser, watchClicks,
} from './integration-harness.mjs';

const COMPOSER = join(DIST, 'pelmora-publish', 'index.html');
const TYPES = { '.html': 'text/html; charset=utf-8', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser?.close(); });

async function openComposer() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await stillClock(context);
  const outside = [];
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    const file = normalize(join(DIST, decodeURIComponent(url.pathname)));
    if (url.origin === ORIGIN && file.startsWith(DIST) && existsSync(file)) {
      return route.fulfill({ contentType: TYPES[extname(file)] ?? 'application/octet-stream', body: readFileSync(file) });
    }
    if (url.origin !== ORIGIN) outside.push(url.href);
    return route.fulfill({ status: 404, body: '' });
  });
  const page = await context.newPage();
  for (const script of [BRIDGE, INTEGRATION, LINK_OPENER]) await page.addInitScript({ content: script });
  await page.goto(`${ORIGIN}/pelmora-publish/index.html`);
  // Past the script's last timed run: the page has loaded its images, the runs found the word mark.
  await page.clock.runFor(2500);
  assert.notEqual(await page.$('.head .znl'), null);
  return { page, context, outside };
}

describe('the post composer', { skip: !existsSync(COMPOSER) && 'the post composer is not there yet' }, () => {
  test('fills the window without corners, shadow or dots, and reads for Windows', async () => {
    const { page, context } = await openComposer();
    const got = await page.evaluate(() => {
      const win = document.querySelector('.win');
      const cs = getComputedStyle(win);
      return {
        width: win.offsetWidth === innerWidth,
        corners: [cs.borderTopLeftRadius, cs.boxShadow],
        background: getComputedStyle(document.body).backgroundColor,
        lights: getComputedStyle(document.querySelector('.lights')).display,
        back: getComputedStyle(document.querySelector('.back')).display,
        footer: [...document.querySelectorAll('.foot span')].map((s) => s.textContent)[0],
      };
    });
    assert.deepEqual(got, {
      width: true,
      corners: ['0px', 'none'],
      background: 'rgb(28, 28, 30)',
      lights: 'none',
      back: 'none',
      footer: 'Version 1.0.0 \u00b7 Windows',
    });
    await context.close();
  });

  test('wraps the title-bar word mark, not the footer copy', async () => {
    const { page, context } = await openComposer();
    const got = await page.evaluate(() => {
      const mark = document.querySelector('.znl .mark');
      return {
        wrappers: document.querySelectorAll('.znl').length,
        inCoin: !!document.querySelector('.head .coin .znl .word.front'),
        footer: !!document.querySelector('.foot .znl'),
        mark: [mark.getAttribute('src'), mark.style.height],
        word: document.querySelector('.znl .word').style.height,
      };
    });
    assert.deepEqual(got, {
      wrappers: 1, inCoin: true, footer: false, mark: ['/assets/logo-mark-white.png', '11.52px'], word: '16px',
    });
    await context.close();
  });

  test('the word mark and "Konten verbinden" each open once, and the window stays', async () => {
    const { page, context, outside } = await openComposer();
    await watchClicks(page);
    await page.click('.head .znl');
    const connect = page.getByText('Konten verbinden');
    const href = await connect.getAttribute('href');
    await connect.click();
    // Each click asks for another wrapping run 300 ms later.
    await page.clock.runFor(300);
    assert.deepEqual(await opened(page), [SITE, href]);
    assert.deepEqual(await clicksPrevented(page), [true, true], 'no new window for either link');
    assert.equal(page.url(), `${ORIGIN}/pelmora-publish/index.html`);
    assert.equal(context.pages().length, 1);
    assert.deepEqual(outside, []);
    await context.close();
  });

  test('a confirmed post says it is the Windows version', async () => {
    const { page, context } = await openComposer();
    // An image post without YouTube, which wants a video: nothing left for the page to object to.
    await page.setInputFiles('#file', join(DIST, 'assets', 'appicons', 'pelmora-publish-180.png'));
    await page.click('#ptype [data-v=post]');
    await page.locator('#channels').getByText('YouTube').click();
    await page.click('#postBtn');
    await page.click('#mBtns .primary');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('Version'));
    assert.equal(await page.textContent('#status'),
      'Windows-Version: Hier wird nichts gepostet. Echtes Posten macht die macOS-App.');
    await context.close();
  });
});

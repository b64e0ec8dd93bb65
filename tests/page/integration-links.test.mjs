// External links and window.open go to the default browser through the open-URL command; the
// link-opening facility's own script and the logo wrapper never open an address twice.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  BRIDGE, INTEGRATION, LINK_OPENER, ORIGIN, PAGE_FUNCTIONS, SITE,
  clicksPrevented, html, openFixture, opened, startBrowser, watchClicks,
} from './integration-harness.mjs';

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser?.close(); });

// Which link clicks leave the page for the default browser, and with which address.
const LINK_CASES = [
  ['https://example.com/a?b=1#frag', 'https://example.com/a?b=1#frag'],
  ['HTTP://Example.COM', 'http://example.com/'],
  ['//example.org/x', 'http://example.org/x'],
  ['https://localhost.example.com/', 'https://localhost.example.com/'],
  ['https://mylocalhost/', 'https://mylocalhost/'],
  ['http://localhostx.de/', 'http://localhostx.de/'],
  ['/relative', null],
  ['relative/path', null],
  ['#top', null],
  [`${ORIGIN}/own`, null],
  ['http://localhost:8080/x', null],
  ['https://app.localhost/', null],
  ['https://a.b.LOCALHOST/', null],
  ['mailto:team@example.com', null],
  ['tel:+4930123', null],
  ['ftp://example.com/file', null],
  ['javascript:void 0', null],
  ['http://[oops', null],
];

function linksPage() {
  const links = LINK_CASES.map(([href], i) => `<p><a id="l${i}" href="${href}">link ${i}</a></p>`);
  // The page's own handler keeps the fixture in place and reports what it saw.
  const script = `<script>
    window.__seen = [];
    window.addEventListener('click', (e) => { window.__seen.push(e.defaultPrevented); e.preventDefault(); });
  </script>`;
  return html(links.join('') + script);
}

describe('external links', { concurrency: 4 }, () => {
  test('only http and https links to hosts outside localhost are opened, in full form', async () => {
    const { page, context } = await openFixture(browser, { '/': linksPage() });
    for (const [i, [href, expected]] of LINK_CASES.entries()) {
      await page.evaluate(() => { window.__calls.length = 0; window.__seen.length = 0; });
      await page.click(`#l${i}`);
      const seen = await page.evaluate(() => window.__seen);
      assert.deepEqual(await opened(page), expected ? [expected] : [], href);
      assert.deepEqual(seen, [expected !== null], `cancelled: ${href}`);
    }
    await context.close();
  });

  test('a click on text inside an external link opens it once and the window stays', async () => {
    const page1 = html('<a href="https://example.com/deep"><span><b id="t">tief</b> drin</span></a>');
    const { page, context, outside } = await openFixture(browser, { '/': page1 }, { clock: true });
    // The click returns once a navigation it started has gone somewhere; the page's timers
    // after it run here.
    await page.click('#t');
    await page.clock.runFor(300);
    assert.deepEqual(await opened(page), ['https://example.com/deep']);
    assert.equal(page.url(), `${ORIGIN}/`);
    assert.deepEqual(outside, []);
    await context.close();
  });

  test('an external link with a download attribute is left to the web view', async () => {
    const page1 = html('<a id="d" download href="https://example.com/file.zip">zip</a>' +
      '<script>addEventListener("click", (e) => { window.__prevented = e.defaultPrevented; e.preventDefault(); })</script>');
    const { page, context } = await openFixture(browser, { '/': page1 });
    await page.click('#d');
    assert.deepEqual(await opened(page), []);
    assert.equal(await page.evaluate(() => window.__prevented), false);
    await context.close();
  });

  test('without a bridge an external click is cancelled and nothing opens', async () => {
    const page1 = html('<a id="x" href="https://example.com/">x</a>');
    const { page, context, outside } = await openFixture(browser, { '/': page1 }, { init: [INTEGRATION], clock: true });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e));
    await page.click('#x');
    await page.clock.runFor(300);
    assert.equal(page.url(), `${ORIGIN}/`);
    assert.deepEqual(outside, []);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('window.open', { concurrency: 4 }, () => {
  test('external addresses give null and go to the browser, others reach the page own open', async () => {
    const { page, context } = await openFixture(browser, { '/': html('') }, {
      init: [BRIDGE, PAGE_FUNCTIONS, INTEGRATION],
    });
    const results = await page.evaluate(() => [
      window.open('https://example.com/w', '_blank', 'noopener'),
      window.open('/local', 'named', 'popup'),
      window.open(),
      window.open('mailto:a@example.com'),
    ]);
    assert.deepEqual(results, [null, 'page-open', 'page-open', 'page-open']);
    assert.deepEqual(await opened(page), ['https://example.com/w']);
    assert.deepEqual(await page.evaluate(() => window.__pageOpens), [
      ['/local', 'named', 'popup'],
      [],
      ['mailto:a@example.com'],
    ]);
    await context.close();
  });

  test('a throwing bridge is swallowed: window.open still gives null', async () => {
    const { page, context } = await openFixture(browser, { '/': html('') }, { init: [INTEGRATION] });
    assert.equal(await page.evaluate(() => window.open('https://example.com/')), null);
    await context.close();
  });
});

// The post composer's title bar: a word mark inside a link to the maker's site, opening in a new
// browsing context, like the footer's copy.
const WORD = `data:image/svg+xml,${encodeURIComponent(
  '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="81"><rect width="400" height="81" fill="white"/></svg>')}`;
const LOGO_PAGE = html(`
  <div class="head"><a id="logoLink" class="znlink" href="${SITE}" target="_blank" rel="noopener">
    <img id="word" src="${WORD}" alt="Zanthiro" style="height:16px"></a></div>
  <p><a id="ext" href="https://example.com/plain">plain</a>
     <a id="blank" href="https://example.com/blank" target="_blank">blank</a>
     <a id="mail" href="mailto:team@example.com" target="_blank">mail</a>
     <a id="own" href="/own">own</a></p>
  <script>
    window.__pageClicks = 0;
    document.addEventListener('click', () => window.__pageClicks++);
    document.getElementById('logoLink').addEventListener('click', () => window.__pageClicks++);
  </script>`);

describe('together with the link-opening facility', { concurrency: 4 }, () => {
  const CLICKS = [
    ['#ext', [], ['https://example.com/plain']],
    ['#ext', ['Control'], ['https://example.com/plain']],
    ['#ext', ['Shift'], ['https://example.com/plain']],
    ['#blank', [], ['https://example.com/blank']],
    ['#blank', ['Control'], ['https://example.com/blank']],
    ['#mail', [], ['mailto:team@example.com']],
    ['#mail', ['Alt'], []],
    ['#mail', ['Meta'], []],
    ['#own', ['Control'], [`${ORIGIN}/own`]],
  ];
  test('each click opens its address once, whatever the modifiers', async () => {
    const { page, context } = await openFixture(browser, { '/': LOGO_PAGE }, {
      init: [BRIDGE, INTEGRATION, LINK_OPENER],
    });
    for (const [selector, modifiers, expected] of CLICKS) {
      await page.goto(`${ORIGIN}/`);
      // Keep the fixture in place whatever the web view would do with the click.
      await page.evaluate(() => addEventListener('click', (e) => e.preventDefault()));
      await page.click(selector, { modifiers });
      assert.deepEqual(await opened(page), expected, `${selector} with [${modifiers}]`);
    }
    await context.close();
  });

  test('a click on the wrapped word mark opens the site once and nobody else sees it', async () => {
    const { page, context, outside } = await openFixture(browser, { '/': LOGO_PAGE }, {
      init: [BRIDGE, INTEGRATION, LINK_OPENER],
      clock: true,
    });
    await page.clock.runFor(2500);
    assert.notEqual(await page.$('.znl #word'), null);
    await watchClicks(page);
    await page.click('#word');
    await page.click('#word', { modifiers: ['Control'] });
    // Each click asks for another wrapping run 300 ms later.
    await page.clock.runFor(400);
    assert.deepEqual(await opened(page), [SITE, SITE]);
    assert.deepEqual(await clicksPrevented(page), [true, true], 'no new window for the link');
    assert.equal(await page.evaluate(() => window.__pageClicks), 0);
    assert.equal(page.url(), `${ORIGIN}/`);
    assert.deepEqual(outside, []);
    assert.equal(context.pages().length, 1);
    await context.close();
  });
});

describe('the link-opening facility alone', { concurrency: 4 }, () => {
  const FACILITY = html(`
    <a id="blank" href="https://example.com/b" target="_blank">b</a>
    <a id="tel" href="tel:+4930123" target="_blank">tel</a>
    <a id="ftp" href="ftp://example.com/f" target="_blank">ftp</a>
    <a id="plain" href="https://example.com/p">p</a>
    <a id="nohref" target="_blank">none</a>
    <a id="cancelled" href="https://example.com/c" target="_blank">c</a>
    <div id="host"></div>
    <script>
      document.getElementById('host').attachShadow({ mode: 'open' }).innerHTML =
        '<a id="inner" href="https://example.com/shadow" target="_blank"><span>shadow</span></a>';
      document.getElementById('cancelled').addEventListener('click', (e) => e.preventDefault());
      window.__prevented = [];
      addEventListener('click', (e) => { window.__prevented.push(e.defaultPrevented); e.preventDefault(); });
    </script>`);
  const CASES = [
    ['#blank', [], ['https://example.com/b'], true],
    ['#tel', [], ['tel:+4930123'], true],
    ['#ftp', [], [], false],
    ['#plain', [], [], false],
    ['#plain', ['Shift'], ['https://example.com/p'], true],
    ['#nohref', [], [], false],
    ['#cancelled', [], [], true],
    ['#host >> #inner span', [], ['https://example.com/shadow'], true],
  ];
  test('bubbling primary clicks on links for a new window go to the open-URL command', async () => {
    const { page, context } = await openFixture(browser, { '/': FACILITY }, { init: [BRIDGE, LINK_OPENER] });
    for (const [selector, modifiers, expected, prevented] of CASES) {
      await page.goto(`${ORIGIN}/`);
      await page.locator(selector).click({ modifiers });
      const name = `${selector} with [${modifiers}]`;
      assert.deepEqual(await opened(page), expected, name);
      assert.deepEqual(await page.evaluate(() => window.__prevented), [prevented], name);
    }
    await context.close();
  });
});

describe('a second run in the same document', { concurrency: 4 }, () => {
  test('installs nothing twice', async () => {
    const { page, context } = await openFixture(browser, { '/': LOGO_PAGE }, {
      init: [BRIDGE, INTEGRATION, INTEGRATION],
      clock: true,
    });
    await page.clock.runFor(2500);
    await page.evaluate(() => addEventListener('click', (e) => e.preventDefault()));
    await page.click('#ext');
    await page.click('#word');
    await page.evaluate(() => window.open('https://example.com/o'));
    assert.deepEqual(await opened(page), ['https://example.com/plain', SITE, 'https://example.com/o']);
    const counts = await page.evaluate(() => ({
      styles: [...document.querySelectorAll('style')].filter((s) => s.textContent.includes('znspin')).length,
      wrappers: document.querySelectorAll('.znl').length,
      guard: window.__pelmoraWin,
    }));
    assert.deepEqual(counts, { styles: 1, wrappers: 1, guard: 1 });
    await context.close();
  });
});

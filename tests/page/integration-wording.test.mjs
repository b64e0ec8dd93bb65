// The Windows wording: the thirteen text rules over the page's text, what the page adds later,
// the "Webversion" chips, and the opt-out of canvas applications.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { BRIDGE, INTEGRATION, html, openFixture, opened, startBrowser } from './integration-harness.mjs';

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser?.close(); });

const DOT = '\u00b7';
// Texts as a browser edition of the maker's pages writes them, and as they must read afterwards.
const TEXTS = [
  [`Version 1.0.0 ${DOT} Browser`, `Version 1.0.0 ${DOT} Windows`],
  [`Version 1.0.1 ${DOT} Web`, `Version 1.0.0 ${DOT} Windows`],
  ['Version 1.0', 'Version 1.0.0'],
  ['Version 1.0.2', 'Version 1.0.2'],
  ['Version 1.01', 'Version 1.01'],
  ['Version 1.0.1.4', 'Version 1.0.1.4'],
  [`Version 2.5 ${DOT} Browser`, `Version 2.5 ${DOT} Windows`],
  [`Version 1.0.0 ${DOT} Webshop`, `Version 1.0.0 ${DOT} Webshop`],
  ['Webversion: Alles bereit.', 'Alles bereit.'],
  ['Webversion.   Danach', 'Danach'],
  ['Die Webversion ist da', 'Die Webversion ist da'],
  ['Fertig. Die Mac-App kann mehr. Weiter so.', 'Fertig. Weiter so.'],
  ['Läuft in diesem Browser und in deinem Browser.', 'Läuft auf diesem PC und auf diesem PC.'],
  ['Öffne es im Browser.', 'Öffne es in der App.'],
  ['Fehler (Internet oder Browser blockiert die Anfrage)', 'Fehler (bitte Internet prüfen)'],
  ['Bitte anmelden und Chrome oder Safari nutzen.', 'Bitte anmelden.'],
  [`Pelmora ${DOT} Windows ${DOT} macOS`, `Pelmora ${DOT} Windows`],
  [`Pelmora ${DOT} macOS ${DOT} Windows`, `Pelmora ${DOT} Windows`],
  [`  Browser ${DOT} 2.3  `, `  Windows ${DOT} 1.0.0  `],
  [`\n\tmacOS ${DOT} 4.5.6\n`, `\n\tWindows ${DOT} 1.0.0\n`],
  [`Web ${DOT} 2`, `Web ${DOT} 2`],
  [`Neu: Browser ${DOT} 2.3`, `Neu: Browser ${DOT} 2.3`],
  [
    'Browser-Version: Hier wird nichts gepostet. Echtes Posten macht die macOS-App.',
    'Windows-Version: Hier wird nichts gepostet. Echtes Posten macht die macOS-App.',
  ],
  ['Gut gemacht. Hol dir die Mac-App!', 'Gut gemacht.'],
  ['Super!\n  Gibt es die Mac-App auch? Ja.', 'Super! Ja.'],
  ['Erste Zeile\nDie neue Mac-App ist da? Ja.', 'Erste Zeile Ja.'],
  ['Die Mac-App ohne Satzende', 'Die Mac-App ohne Satzende'],
];

function textsPage() {
  const cells = TEXTS.map(([from], i) => `<div id="t${i}"></div>`).join('');
  // Set through the DOM so that every white space character arrives as written.
  const fill = `<script>
    const texts = ${JSON.stringify(TEXTS.map(([from]) => from))};
    texts.forEach((t, i) => document.getElementById('t' + i).appendChild(document.createTextNode(t)));
  </script>`;
  return html(cells + fill);
}

const texts = (page) => page.evaluate((n) =>
  Array.from({ length: n }, (_, i) => document.getElementById('t' + i).textContent), TEXTS.length);

describe('text rules', { concurrency: 2 }, () => {
  test('the page text reads for Windows once the document is parsed', async () => {
    const { page, context } = await openFixture(browser, { '/': textsPage() });
    const got = await texts(page);
    TEXTS.forEach(([from, to], i) => assert.equal(got[i], to, JSON.stringify(from)));
    await context.close();
  });

  test('what the page adds later is rewritten; a text changed in place is not', async () => {
    const { page, context } = await openFixture(browser, {
      '/': html('<div id="box"></div><p id="status">x</p><p id="inplace">x</p><p id="plain"></p>'),
    });
    const got = await page.evaluate(async (all) => {
      const box = document.getElementById('box');
      all.forEach(([from], i) => {
        const div = document.createElement('div');
        div.id = 'n' + i;
        div.innerHTML = '<span></span>';
        div.firstChild.textContent = from;
        box.appendChild(div);
      });
      document.getElementById('status').textContent = 'Browser-Version: neu';
      document.getElementById('inplace').firstChild.nodeValue = 'Browser-Version: neu';
      document.getElementById('plain').appendChild(document.createTextNode('Öffne es im Browser.'));
      await new Promise((r) => setTimeout(r, 0));
      return {
        added: all.map((_, i) => document.getElementById('n' + i).textContent),
        status: document.getElementById('status').textContent,
        inplace: document.getElementById('inplace').textContent,
        plain: document.getElementById('plain').textContent,
      };
    }, TEXTS);
    TEXTS.forEach(([from, to], i) => assert.equal(got.added[i], to, JSON.stringify(from)));
    assert.equal(got.status, 'Windows-Version: neu');
    assert.equal(got.inplace, 'Browser-Version: neu');
    assert.equal(got.plain, 'Öffne es in der App.');
    await context.close();
  });

  test('script, style and text-area text is rewritten, attributes and head text are not', async () => {
    const body = `
      <textarea id="ta">Öffne es im Browser.</textarea>
      <script id="sc" type="text/plain">Browser-Version</script>
      <style id="st">/* Browser-Version */</style>
      <input id="in" placeholder="Öffne es im Browser." title="Browser-Version" value="Browser-Version">`;
    const { page, context } = await openFixture(browser, {
      '/': html(body, '<title>Browser-Version</title>'),
    });
    const got = await page.evaluate(() => ({
      ta: document.getElementById('ta').value,
      sc: document.getElementById('sc').textContent,
      st: document.getElementById('st').textContent,
      placeholder: document.getElementById('in').placeholder,
      title: document.getElementById('in').title,
      value: document.getElementById('in').value,
      docTitle: document.title,
    }));
    assert.deepEqual(got, {
      ta: 'Öffne es in der App.',
      sc: 'Windows-Version',
      st: '/* Windows-Version */',
      placeholder: 'Öffne es im Browser.',
      title: 'Browser-Version',
      value: 'Browser-Version',
      docTitle: 'Browser-Version',
    });
    await context.close();
  });
});

describe('chips and opting out', { concurrency: 3 }, () => {
  test('a .chip.b naming the Webversion reads "Windows · 1.0.0"; later chips keep their text', async () => {
    const body = `
      <span id="c1" class="chip b">Webversion</span>
      <span id="c2" class="b chip x">Die <i>Webversion</i> 2.0 ist da</span>
      <span id="c3" class="chip">Webversion 2.0</span>
      <span id="c4" class="chip b">Desktop</span>
      <div id="later"></div>`;
    const { page, context } = await openFixture(browser, { '/': html(body) });
    const got = await page.evaluate(async () => {
      const later = document.getElementById('later');
      later.innerHTML = '<span id="c5" class="chip b">Webversion 3</span><span id="c6" class="chip b">Webversion: neu</span>';
      await new Promise((r) => setTimeout(r, 0));
      return ['c1', 'c2', 'c3', 'c4', 'c5', 'c6'].map((id) => document.getElementById(id).textContent);
    });
    assert.deepEqual(got, [
      `Windows ${DOT} 1.0.0`, `Windows ${DOT} 1.0.0`, 'Webversion 2.0', 'Desktop', 'Webversion 3', 'neu',
    ]);
    await context.close();
  });

  test('a canvas application keeps its look and wording; links and relay still work', async () => {
    const body = `<p id="f">Version 1.0.0 ${DOT} Browser</p><a id="x" href="https://example.com/c">x</a>
      <span class="back" id="back">back</span>`;
    const { page, context } = await openFixture(browser, {
      '/': html(body, '<script>window.__pelmoraCanvasApp = true</script>'),
    });
    await page.evaluate(() => addEventListener('click', (e) => e.preventDefault()));
    await page.click('#x');
    const got = await page.evaluate(async () => {
      window.__answer = () => Promise.resolve({ status: 200, headers: {}, body: btoa('ok') });
      return {
        footer: document.getElementById('f').textContent,
        styles: document.querySelectorAll('style').length,
        back: getComputedStyle(document.getElementById('back')).display,
        relayed: await (await fetch('/api/c')).text(),
      };
    });
    assert.deepEqual(got, { footer: `Version 1.0.0 ${DOT} Browser`, styles: 0, back: 'inline', relayed: 'ok' });
    assert.deepEqual(await opened(page), ['https://example.com/c']);
    await context.close();
  });

  test('a script that arrives after parsing starts the desktop look at once', async () => {
    const body = `<p id="f">Version 1.0.0 ${DOT} Browser</p>`;
    const { page, context } = await openFixture(browser, { '/': html(body) }, { init: [BRIDGE] });
    await page.evaluate(() => new Promise((r) => (document.readyState === 'loading'
      ? addEventListener('DOMContentLoaded', r) : r())));
    await page.addScriptTag({ content: INTEGRATION });
    assert.equal(await page.textContent('#f'), `Version 1.0.0 ${DOT} Windows`);
    await context.close();
  });
});

// The desktop look: the style block, the removal of a browser page's window decoration, the
// turning logo wrapper and single playback of audio and video.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { html, openFixture, startBrowser } from './integration-harness.mjs';

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser?.close(); });

const svg = (w, h) => `data:image/svg+xml,${encodeURIComponent(
  `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}"><rect width="${w}" height="${h}" fill="white"/></svg>`)}`;
const WORD = svg(400, 81);
const SQUARE = svg(64, 64);

describe('style block', () => {
  test('flattens the page and the window, hides back faces and title-bar dots', async () => {
    const body = `
      <div class="win" id="win" style="max-width:440px;border-radius:12px;box-shadow:0 30px 70px #000">
        <div class="tb"><span class="l" id="l">dots</span></div><div class="body" id="wb">b</div>
      </div>
      <span class="back" id="b1">x</span><span class="zn-back" id="b2">x</span><span class="zn-wa" id="b3">x</span>`;
    const head = '<style>body{padding:32px;background:radial-gradient(#2a1a4f,#141416);display:flex}</style>';
    const { page, context } = await openFixture(browser, { '/': html(body, head) });
    const got = await page.evaluate(() => {
      const cs = (id) => getComputedStyle(document.getElementById(id));
      const b = getComputedStyle(document.body);
      const win = cs('win');
      const sheet = [...document.styleSheets].at(-1);
      return {
        body: [b.backgroundColor, b.backgroundImage, b.paddingTop, b.display],
        win: [win.borderTopLeftRadius, win.boxShadow, win.display, win.flexDirection, win.maxWidth],
        winWidth: document.getElementById('win').offsetWidth === innerWidth,
        minHeight: document.getElementById('win').offsetHeight >= innerHeight,
        grow: cs('wb').flexGrow,
        hidden: ['l', 'b1', 'b2', 'b3'].map((id) => cs(id).display),
        keyframes: [...sheet.cssRules].filter((r) => r instanceof CSSKeyframesRule).map((r) => r.name),
        lastInHead: document.head.lastElementChild.tagName,
      };
    });
    assert.deepEqual(got, {
      body: ['rgb(28, 28, 30)', 'none', '0px', 'block'],
      win: ['0px', 'none', 'flex', 'column', 'none'],
      winWidth: true,
      minHeight: true,
      grow: '1',
      hidden: ['none', 'none', 'none', 'none'],
      keyframes: ['znspin', 'znspinBack', 'znhideA', 'znshowA', 'znhideB', 'znshowB'],
      lastInHead: 'STYLE',
    });
    await context.close();
  });
});

describe('window decoration', () => {
  test('dot rows disappear and wide framed ancestors are flattened, in both passes', async () => {
    const dot = (colour, extra = '') =>
      `<span style="display:inline-block;width:12px;height:12px;border-radius:50%;background:${colour}" ${extra}></span>`;
    const card = (id) => `
      <div id="${id}" style="width:700px;border-radius:12px;box-shadow:0 30px 70px #000;margin:20px">
        <div id="${id}-bar"><div id="${id}-lights">${dot('#ff5f57')}${dot('#febc2e')}${dot('#28c840')}</div></div>
        <div id="${id}-small" style="width:300px;border-radius:8px">
          <div id="${id}-row">${dot('#ff5f57')}<i>1</i><i>2</i><i>3</i><i>4</i></div>
        </div>
        <div id="${id}-wide" style="background:#ff5f57;width:40px;height:10px"></div>
      </div>`;
    const body = `${card('a')}
      <div id="plain" style="width:700px;border-radius:12px"><div id="plain-wide" style="background:#ff5f57;width:40px;height:8px"></div></div>
      <script>
        setTimeout(() => document.body.insertAdjacentHTML('beforeend', ${JSON.stringify(card('late'))}), 100);
        setTimeout(() => document.body.insertAdjacentHTML('beforeend', ${JSON.stringify(card('later'))}), 1000);
      </script>`;
    const { page, context } = await openFixture(browser, { '/': html(body, '<style>body{margin:8px;padding:10px}</style>') },
      { clock: true });
    // The second pass comes 600 ms after the first: after the card at 100 ms, before the one at 1000 ms.
    await page.clock.runFor(1000);
    const got = await page.evaluate(() => {
      const st = (id) => {
        const s = document.getElementById(id).style;
        return ['display', 'border-radius', 'box-shadow', 'max-width', 'width', 'margin']
          .filter((k) => s.getPropertyValue(k)).map((k) => `${k}:${s.getPropertyValue(k)}!${s.getPropertyPriority(k)}`);
      };
      const ids = ['a', 'a-lights', 'a-small', 'a-row', 'plain', 'late', 'late-lights', 'later', 'later-lights'];
      return { ...Object.fromEntries(ids.map((id) => [id, st(id)])), body: document.body.getAttribute('style') };
    });
    const flat = ['border-radius:0px!important', 'box-shadow:none!important', 'max-width:none!important',
      'width:100%!important', 'margin:0px!important'];
    assert.deepEqual(got, {
      a: flat,
      'a-lights': ['display:none!important'],
      'a-small': ['border-radius:8px!', 'width:300px!'],
      'a-row': [],
      plain: ['border-radius:12px!', 'width:700px!'],
      late: flat,
      'late-lights': ['display:none!important'],
      later: ['border-radius:12px!', 'box-shadow:rgb(0, 0, 0) 0px 30px 70px!', 'width:700px!', 'margin:20px!'],
      'later-lights': [],
      body: 'padding: 0px !important; margin: 0px !important;',
    });
    await context.close();
  });
});

// Candidate images and which one becomes the word mark; `top` pushes an image down the page.
const LOGO_CASES = [
  {
    name: 'the title bar word mark is wrapped, not the footer copy',
    body: `<a href="https://zanthiro.example/"><img id="head" src="${WORD}" style="height:16px"></a>
      <div class="foot"><a href="https://zanthiro.example/"><img id="foot" src="${WORD}" style="height:11px"></a></div>`,
    wrapped: 'head', height: '16px', mark: ['/assets/logo-mark-white.png', '11.52px'],
  },
  {
    name: 'footer, .f, hidden, square and low images are passed over',
    body: `<footer><img src="${WORD}" style="height:16px"></footer><div class="f"><img src="${WORD}" style="height:16px"></div>
      <img src="${WORD}" style="display:none"><img src="${SQUARE}" style="height:16px">
      <div style="height:140px"></div><img id="low" src="${WORD}" style="height:16px">`,
    wrapped: null,
  },
  {
    name: 'an image named logo-word-white is wrapped whatever its shape, with the named mark',
    body: `<img src="${SQUARE}" style="height:20px"><img id="named" src="/x/logo-word-white.png?logo-word-white" style="width:20px;height:20px">`,
    wrapped: 'named', height: '20px', mark: ['/x/logo-mark-white.png?logo-word-white', '14.4px'],
  },
  {
    name: 'a non-inline image of word-mark shape is not a word mark',
    body: `<img id="wide" src="/wide.png" style="width:400px;height:20px">`,
    wrapped: null,
  },
];

describe('logo wrapper', { concurrency: 4 }, () => {
  for (const c of LOGO_CASES) {
    test(c.name, async () => {
      const { page, context } = await openFixture(browser, { '/': html(c.body) }, { clock: true });
      // The image may still be decoding at the first run; the page has loaded it by now, and the
      // timed runs at 800 and 2500 ms find it. Every page is looked at after the last timed run.
      await page.clock.runFor(2500);
      const got = await page.evaluate(() => {
        const wraps = document.querySelectorAll('.znl');
        if (wraps.length === 0) return null;
        const [wrap] = wraps;
        const flip = wrap.firstElementChild;
        const [word, mark] = flip.children;
        return {
          count: wraps.length,
          shape: [wrap.tagName, wrap.className, wrap.childElementCount, flip.tagName, flip.className, flip.childElementCount],
          word: [word.id, word.className.split(' ').filter((k) => k === 'face' || k === 'word').join(' '), word.style.height],
          mark: [mark.tagName, mark.className, mark.getAttribute('alt'), mark.getAttribute('src'), mark.style.height],
        };
      });
      if (c.wrapped === null) {
        assert.equal(got, null);
      } else {
        assert.deepEqual(got, {
          count: 1,
          shape: ['SPAN', 'znl', 1, 'SPAN', 'flip', 2],
          word: [c.wrapped, 'face word', c.height],
          mark: ['IMG', 'face mark', '', ...c.mark],
        });
      }
      await context.close();
    });
  }

  test('a word mark that appears later is wrapped by a later run, and again after removal', async () => {
    const body = `<div id="bar"></div><button id="btn">x</button>
      <script>setTimeout(() => { document.getElementById('bar').innerHTML = '<img id="w" src="${WORD}" style="height:16px">'; }, 1000)</script>`;
    const { page, context } = await openFixture(browser, { '/': html(body) }, { clock: true });
    // Appears after the run at 800 ms, so the run at 2500 ms wraps it, once it has loaded; no
    // timed run follows.
    await page.clock.runFor(1000);
    await page.evaluate(() => document.getElementById('w').decode());
    await page.clock.runFor(1500);
    assert.notEqual(await page.$('.znl #w'), null);
    await page.evaluate(() => {
      const img = document.getElementById('w');
      document.querySelector('.znl').replaceWith(img);
    });
    assert.equal(await page.$('.znl'), null);
    await page.click('#btn');
    // A click asks for a run 300 ms later.
    await page.clock.runFor(300);
    assert.notEqual(await page.$('.znl #w'), null);
    await context.close();
  });

  test('the pointer turns the wrapper to the mark and back', async () => {
    const body = `<img id="w" src="${WORD}" style="height:16px"><p id="away" style="margin-top:200px">away</p>`;
    const { page, context } = await openFixture(browser, { '/': html(body) }, { clock: true });
    await page.clock.runFor(2500);
    assert.notEqual(await page.$('.znl'), null);
    const anims = () => page.evaluate(() => {
      const w = document.querySelector('.znl');
      const name = (sel) => getComputedStyle(w.querySelector(sel)).animationName;
      return [w.className, name('.flip'), name('.word'), name('.mark')];
    });
    assert.deepEqual(await anims(), ['znl', 'none', 'none', 'none']);
    await page.hover('#w');
    assert.deepEqual(await anims(), ['znl zn-spin', 'znspin', 'znhideA', 'znshowA']);
    await page.hover('#away');
    assert.deepEqual(await anims(), ['znl zn-unspin', 'znspinBack', 'znshowB', 'znhideB']);
    await context.close();
  });
});

// One second of silence, short enough to play anywhere, long enough to stay playing.
function silentWav() {
  const rate = 8000;
  const data = Buffer.alloc(rate, 128);
  const head = Buffer.alloc(44);
  head.write('RIFF', 0); head.writeUInt32LE(36 + data.length, 4); head.write('WAVE', 8);
  head.write('fmt ', 12); head.writeUInt32LE(16, 16); head.writeUInt16LE(1, 20); head.writeUInt16LE(1, 22);
  head.writeUInt32LE(rate, 24); head.writeUInt32LE(rate, 28); head.writeUInt16LE(1, 32); head.writeUInt16LE(8, 34);
  head.write('data', 36); head.writeUInt32LE(data.length, 40);
  return `data:audio/wav;base64,${Buffer.concat([head, data]).toString('base64')}`;
}

describe('single playback', () => {
  test('each play event pauses every other playing medium', async () => {
    const src = silentWav();
    const body = `<video id="v" muted loop src="${src}"></video><audio id="a" muted loop src="${src}"></audio>
      <audio id="c" muted loop src="${src}"></audio><div id="d"></div>`;
    const { page, context } = await openFixture(browser, { '/': html(body) });
    const got = await page.evaluate(async () => {
      const [v, a, c] = ['v', 'a', 'c'].map((id) => document.getElementById(id));
      const state = () => [v, a, c].map((m) => (m.paused ? 'paused' : 'playing')).join(' ');
      // Starts the media at once. Settles when their play calls have settled and the play event
      // of each paused one has reached it, after the document's capturing handlers.
      const start = (...media) => {
        const events = media.filter((m) => m.paused)
          .map((m) => new Promise((r) => m.addEventListener('play', r, { once: true })));
        return Promise.all([...events, Promise.allSettled(media.map((m) => m.play()))]);
      };
      const out = {};
      await start(v);
      out.one = state();
      await start(a);
      out.second = state();
      document.getElementById('d').dispatchEvent(new Event('play'));
      out.foreign = state();
      a.pause();
      // Both start before either play event is handled: each event pauses the other one.
      await start(v, c);
      out.together = state();
      return out;
    });
    assert.deepEqual(got, {
      one: 'playing paused paused',
      second: 'paused playing paused',
      foreign: 'paused playing paused',
      together: 'paused paused paused',
    });
    await context.close();
  });
});

// The page's shared functions, segment controls, modal dialog and the parts of its look
// that the rules rely on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { useComposer } from './composer-page.mjs';
import { ROOT } from '../support/paths.mjs';

const OUTPUT = join(ROOT, 'tests', 'page', 'output');

const { open } = useComposer();
const TEXT_NODE = 3;

test('esc replaces the four markup characters and keeps everything else', async () => {
  const { context, page } = await open();
  const cases = [
    ['Tom & Jerry', 'Tom &amp; Jerry'],
    ['<b>"fett"</b>', '&lt;b&gt;&quot;fett&quot;&lt;/b&gt;'],
    ["It's", "It's"],
    ['&amp;', '&amp;amp;'],
    ['Ä 🎬 „x“', 'Ä 🎬 „x“'],
    [42, '42'],
    [null, 'null'],
  ];
  const got = await page.evaluate((inputs) => inputs.map((v) => esc(v)), cases.map(([v]) => v));
  assert.deepEqual(got, cases.map(([, want]) => want));
  await context.close();
});

test('status shows plain text with its class and replaces the line with a new text node', async () => {
  const { context, page } = await open();
  const cases = [
    [['<b>fett</b> & "so"'], 'status', 'rgb(161, 161, 166)'],
    [['Gespeichert.', 'ok'], 'status ok', 'rgb(212, 181, 254)'],
    [['Geht nicht.', 'err'], 'status err', 'rgb(255, 115, 115)'],
    [['Wieder neutral.'], 'status', 'rgb(161, 161, 166)'],
  ];
  for (const [args, className, colour] of cases) {
    const got = await page.evaluate((a) => {
      const line = document.getElementById('status');
      const before = line.firstChild;
      const seen = [];
      const watch = new MutationObserver(() => {});
      watch.observe(line, { childList: true, characterData: true, subtree: true });
      status(...a);
      const records = watch.takeRecords();
      watch.disconnect();
      for (const r of records) for (const n of r.addedNodes) seen.push(n.nodeType);
      return {
        text: line.textContent,
        children: line.children.length,
        className: line.className,
        colour: getComputedStyle(line).color,
        added: seen,
        edited: records.some((r) => r.type === 'characterData'),
        sameNode: line.firstChild === before,
      };
    }, args);
    assert.deepEqual(got, {
      text: args[0], children: 0, className, colour,
      added: [TEXT_NODE], edited: false, sameNode: false,
    });
  }
  await context.close();
});

test('setSeg stores the value and presses the matching button, or none for an unknown value', async () => {
  const { context, page } = await open();
  const cases = [
    ['music', 'own', 'own'],
    ['when', 'later', 'later'],
    ['ratio', '1/1', '1/1'],
    ['ptype', 'carousel', null],
    ['music', '', null],
  ];
  for (const [id, value, pressed] of cases) {
    const got = await page.evaluate(([i, v]) => {
      const button = document.getElementById('postBtn').textContent;
      setSeg(i, v);
      return {
        stored: S[i],
        pressed: [...document.querySelectorAll(`#${i} [aria-pressed="true"]`)].map((b) => b.dataset.v),
        states: [...document.querySelectorAll(`#${i} button`)].map((b) => b.getAttribute('aria-pressed')).filter((s) => s !== 'true' && s !== 'false').length,
        refreshed: document.getElementById('postBtn').textContent !== button,
      };
    }, [id, value]);
    assert.deepEqual(got, { stored: value, pressed: pressed ? [pressed] : [], states: 0, refreshed: false }, `${id}=${value}`);
  }
  await context.close();
});

test('a click on a disabled format button changes neither the state nor the pressed states', async () => {
  const { context, page } = await open();
  // The first preset is a reel: only 9:16 is enabled.
  for (const value of ['4/5', '1/1', '16/9']) {
    await page.click(`#ratio button[data-v="${value}"]`, { force: true });
    const got = await page.evaluate(() => ({
      ratio: S.ratio,
      pressed: [...document.querySelectorAll('#ratio button')].map((b) => b.getAttribute('aria-pressed')),
    }));
    assert.deepEqual(got, { ratio: '9/16', pressed: ['true', 'false', 'false', 'false'] });
  }
  // An enabled button does change it.
  await page.click('#ptype button[data-v="post"]');
  await page.click('#ratio button[data-v="16/9"]');
  assert.equal(await page.evaluate(() => S.ratio), '16/9');
  await context.close();
});

const DIALOGS = [
  // label, title, body, buttons (text, class), expected focus
  ['BESTÄTIGEN', 'Sind Sie sicher?', '<p class="muted">Text</p>', [['Abbrechen', ''], ['Posten', 'primary']], 'Posten'],
  ['VORSCHAU', 'A & <B>', '<div class="pv"><b>X</b></div>', [['Fertig', 'primary']], 'Fertig'],
  ['NEUER KUNDE', 'Kunde anlegen', '<div class="field"><input id="newName"></div>', [['Abbrechen', ''], ['Anlegen', 'primary']], 'outside'],
];

test('openModal fills the dialog and focuses the last button unless the body has an input', async () => {
  const { context, page } = await open();
  for (const [label, title, body, buttons, focus] of DIALOGS) {
    await page.focus('#loc');
    const got = await page.evaluate(([l, t, b, list]) => {
      openModal(l, t, b, list.map(([text, cls]) => [text, cls, () => {}]));
      const row = document.getElementById('mBtns');
      return {
        shown: !document.getElementById('modal').hidden,
        label: document.getElementById('mLabel').textContent,
        title: document.getElementById('mTitle').textContent,
        titleHtml: document.getElementById('mTitle').innerHTML,
        body: document.getElementById('mBody').innerHTML,
        buttons: [...row.children].map((x) => [x.textContent, x.className, x.type, x.getBoundingClientRect().width]),
        focus: document.activeElement.closest('#mBtns') ? document.activeElement.textContent : 'outside',
      };
    }, [label, title, body, buttons]);
    assert.equal(got.shown, true);
    assert.equal(got.label, label);
    assert.equal(got.title, title);
    assert.equal(got.titleHtml.includes('<B>'), false);
    assert.equal(got.body, body);
    assert.deepEqual(got.buttons, buttons.map(([t, c]) => [t, c ? `btn ${c}` : 'btn', 'button', 130]));
    assert.equal(got.focus, focus);
  }
  await context.close();
});

// Opens a dialog whose two buttons count their clicks.
async function openCounting(page) {
  await page.evaluate(() => {
    window.runs = [];
    openModal('KUNDE LÖSCHEN', 'Sind Sie sicher?', '<div class="muted">„x“ wird entfernt.</div>', [
      ['Abbrechen', '', () => { window.runs.push('cancel'); close(); }],
      ['Löschen', 'primary', () => { window.runs.push('delete'); close(); }],
    ]);
  });
}

const CLOSINGS = [
  ['Escape', async (page) => page.keyboard.press('Escape'), true],
  ['a click on the backdrop', async (page) => page.mouse.click(5, 5), true],
  ['a click on the box padding', async (page) => {
    const box = await page.locator('.modal .box').boundingBox();
    await page.mouse.click(box.x + 4, box.y + 4);
  }, false],
  ['a click on the title', async (page) => page.click('#mTitle'), false],
  ['another key', async (page) => page.keyboard.press('a'), false],
];

test('Escape and the backdrop close the dialog without running an action; the box does not', async () => {
  for (const [name, act, closes] of CLOSINGS) {
    const { context, page } = await open({ height: 800 });
    await openCounting(page);
    await act(page);
    const got = await page.evaluate(() => ({ hidden: document.getElementById('modal').hidden, runs: window.runs }));
    assert.deepEqual(got, { hidden: closes, runs: [] }, name);
    await context.close();
  }
});

test('closing keeps the contents; the primary button runs its action; Escape without a dialog does nothing', async () => {
  const { context, page } = await open();
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.getElementById('modal').hidden), true);
  await openCounting(page);
  await page.keyboard.press('Enter');
  const got = await page.evaluate(() => ({
    hidden: document.getElementById('modal').hidden,
    runs: window.runs,
    kept: [document.getElementById('mLabel').textContent, document.getElementById('mBtns').children.length],
  }));
  assert.deepEqual(got, { hidden: true, runs: ['delete'], kept: ['KUNDE LÖSCHEN', 2] });
  // A second opening replaces the buttons instead of adding to them.
  await openCounting(page);
  assert.equal(await page.locator('#mBtns button').count(), 2);
  await context.close();
});

test('the hidden attribute wins over a flex display', async () => {
  const { context, page } = await open();
  const got = await page.evaluate(() =>
    ['mediaCard', 'musicCard', 'laterField', 'modal', 'ytLine'].map((id) => {
      const el = document.getElementById(id);
      el.hidden = true;
      const hidden = getComputedStyle(el).display;
      el.hidden = false;
      return [id, hidden, getComputedStyle(el).display];
    }));
  assert.deepEqual(got, [
    ['mediaCard', 'none', 'flex'], ['musicCard', 'none', 'flex'], ['laterField', 'none', 'flex'],
    ['modal', 'none', 'flex'], ['ytLine', 'none', 'block'],
  ]);
  await context.close();
});

test('single-span label rows are unspaced at weight 400, two-span rows spaced at 600', async () => {
  const { context, page } = await open();
  const got = await page.evaluate(() =>
    [...document.querySelectorAll('.lbl')].map((row) => {
      const first = getComputedStyle(row.firstElementChild);
      return [row.firstElementChild.textContent, first.letterSpacing, first.fontWeight];
    }));
  const spaced = ['1.4px', '600'];
  const plain = ['normal', '400'];
  assert.deepEqual(got, [
    ['KUNDE', ...spaced], ['KANÄLE', ...spaced], ['MEDIEN', ...plain], ['ART', ...plain],
    ['FORMAT', ...spaced], ['TEXT', ...plain], ['STANDORT', ...spaced], ['MUSIK', ...plain],
    ['ZEITPUNKT', ...plain], ['VORSCHAU', ...plain],
  ]);
  await context.close();
});

test('the footer narrows its text, gaps and padding at 420 px and below', async () => {
  const cases = [[440, ['9px', '8px', '16px']], [421, ['9px', '8px', '16px']], [420, ['8px', '6px', '10px']], [360, ['8px', '6px', '10px']]];
  for (const [width, want] of cases) {
    const { context, page } = await open({ width, height: 600 });
    const got = await page.evaluate(() => {
      const s = getComputedStyle(document.querySelector('.foot'));
      return [s.fontSize, s.columnGap, s.paddingLeft];
    });
    assert.deepEqual(got, want, `${width} px`);
    await context.close();
  }
});

test('the look: window, colours, chips, segments and the main button', async () => {
  const { context, page } = await open();
  const got = await page.evaluate(() => {
    const cs = (sel) => getComputedStyle(document.querySelector(sel));
    const win = cs('.win');
    const chipOn = cs('#channels button[aria-pressed="true"]');
    const segOn = cs('#ptype [aria-pressed="true"]');
    const segOff = cs('#ratio button:disabled');
    const rect = document.querySelector('.win').getBoundingClientRect();
    return {
      body: [cs('body').backgroundColor, cs('body').fontSize, cs('body').paddingTop, cs('body').color],
      win: [win.backgroundColor, win.borderTopLeftRadius, win.maxWidth, win.boxShadow, rect.width, rect.top],
      head: [cs('.head').height, cs('.head img').height],
      chipOn: [chipOn.backgroundColor, chipOn.color, chipOn.fontWeight, chipOn.height],
      segOn: [segOn.backgroundColor, segOn.color, segOn.fontWeight],
      segOff: [segOff.opacity, segOff.cursor],
      mbtn: [cs('#postBtn').fontSize, cs('#postBtn').borderTopLeftRadius, cs('#postBtn').backgroundImage],
      status: cs('#status').textAlign,
    };
  });
  assert.deepEqual(got.body, ['rgb(20, 20, 22)', '13px', '32px', 'rgb(245, 245, 247)']);
  assert.deepEqual(got.win.slice(0, 3), ['rgb(28, 28, 31)', '12px', '440px']);
  assert.equal(got.win[3], 'rgba(0, 0, 0, 0.55) 0px 30px 70px 0px');
  assert.equal(got.win[4], 408); // 440 px viewport minus 16 px either side
  assert.equal(got.win[5], 32);
  assert.deepEqual(got.head, ['52px', '16px']);
  assert.deepEqual(got.chipOn, ['rgba(143, 91, 234, 0.28)', 'rgb(212, 181, 254)', '600', '24px']);
  assert.deepEqual(got.segOn, ['rgb(58, 58, 64)', 'rgb(255, 255, 255)', '600']);
  assert.deepEqual(got.segOff, ['0.35', 'not-allowed']);
  assert.deepEqual(got.mbtn, ['14px', '11px', 'linear-gradient(rgb(180, 138, 247), rgb(143, 91, 234))']);
  assert.equal(got.status, 'center');
  await context.close();
});

test('at 440 px the window fills the width without overflow; a screenshot is kept for review', async () => {
  const { context, page } = await open({ width: 440, height: 900 });
  const got = await page.evaluate(() => ({
    overflow: document.documentElement.scrollWidth - innerWidth,
    win: document.querySelector('.win').getBoundingClientRect().width,
    chipRows: new Set([...document.querySelectorAll('#channels button:not([hidden])')].map((c) => c.getBoundingClientRect().top)).size,
  }));
  assert.deepEqual(got, { overflow: 0, win: 408, chipRows: 2 });
  await mkdir(OUTPUT, { recursive: true });
  await page.screenshot({ path: join(OUTPUT, 'composer-440.png'), fullPage: true });
  await context.close();
});

test('keyboard focus on the invisible file input rings its drop zone', async () => {
  const { context, page } = await open();
  await page.focus('#profDel');
  const ring = () => page.evaluate(() => {
    const s = getComputedStyle(document.getElementById('drop'));
    return [document.activeElement.id, s.outlineStyle, s.outlineWidth, s.outlineColor, s.outlineOffset];
  });
  assert.equal((await ring())[1], 'none');
  // Tab on through the chips and the connect link until the file input has the focus.
  for (let i = 0; i < 20 && (await ring())[0] !== 'file'; i++) await page.keyboard.press('Tab');
  assert.deepEqual(await ring(), ['file', 'solid', '2px', 'rgb(180, 138, 247)', '2px']);
  await context.close();
});

// Customer presets: loading from local storage with its fallbacks, and the preset bar's operations.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useComposer, stored, statusLine, dialog, clickSeg } from './composer-page.mjs';

const { open } = useComposer();

const BUILT_IN = ['Zanthiro', 'Beispielkunde (Restaurant)'];

function preset(name, extra = {}) {
  return { name, on: ['x'], caption: `Text von ${name}`, loc: '', ptype: 'post', ratio: '1/1', music: 'orig', musVol: 50, origVol: 50, ...extra };
}

function shown(page) {
  return page.evaluate(() => ({
    options: [...document.querySelectorAll('#profile option')].map((o) => o.textContent),
    selected: document.getElementById('profile').value,
    hint: document.getElementById('profHint').textContent,
    cur,
    caption: document.getElementById('caption').value,
    loc: document.getElementById('loc').value,
    on: [...S.on],
    pressed: [...document.querySelectorAll('#channels [aria-pressed="true"]')].map((c) => c.dataset.id),
    kind: S.ptype,
    ratio: S.ratio,
    music: S.music,
    vols: [document.getElementById('musVol').value, document.getElementById('origVol').value],
  }));
}

const MALFORMED = [
  ['an empty array', '[]', null],
  ['an object', '{"name":"Solo"}', null],
  ['the JSON null', 'null', null],
  ['text that is no JSON', '[{"name":', null],
  ['a JSON text', '"Zanthiro"', null],
  ['only entries that are not records', '[1,"x",null,[],true]', null],
  ['an empty array, index 1', '[]', '1'],
];

test('malformed stored lists give the two built-in presets and stay stored as they are', async () => {
  for (const [name, list, index] of MALFORMED) {
    const storage = { pp_profiles: list, ...(index === null ? {} : { pp_current: index }) };
    const { context, page, errors } = await open({ storage });
    const got = await shown(page);
    assert.deepEqual(got.options, BUILT_IN, name);
    assert.equal(got.cur, index === null ? 0 : 1, name);
    assert.equal(got.caption, index === null ? 'Neues Multicam-Set ist online 🎬 Drei Kameras, ein Abend, voller Sound. Jetzt ansehen!\n\n#zanthiro #djset #musterstadt'
      : 'Heute frisch auf dem Tisch 🍝 Reservierung über den Link in der Bio.\n\n#food #musterstadt', name);
    assert.deepEqual(await stored(page), { profiles: list, current: index }, name);
    assert.deepEqual(errors, [], name);
    await context.close();
  }
});

test('entries that are not records are left out of a stored list', async () => {
  const list = JSON.stringify([7, preset('Echt'), 'Text', null, preset('Auch echt'), []]);
  const { context, page } = await open({ storage: { pp_profiles: list, pp_current: '1' } });
  const got = await shown(page);
  assert.deepEqual(got.options, ['Echt', 'Auch echt']);
  assert.equal(got.cur, 1);
  assert.equal(got.caption, 'Text von Auch echt');
  await context.close();
});

const INDEXES = [['5', 1], ['-1', 0], ['1', 1], ['0', 0], ['abc', 0], ['', 0], [null, 0], ['1.7', 1], [' 1 ', 1]];

test('the stored index is read as a number and held within the list', async () => {
  const list = JSON.stringify([preset('Erster'), preset('Zweiter')]);
  for (const [index, want] of INDEXES) {
    const { context, page } = await open({ storage: { pp_profiles: list, ...(index === null ? {} : { pp_current: index }) } });
    const got = await shown(page);
    assert.deepEqual([got.cur, got.selected, got.caption], [want, String(want), want ? 'Text von Zweiter' : 'Text von Erster'], `index ${index}`);
    await context.close();
  }
});

test('a stored preset is applied with the fallbacks for missing keys', async () => {
  const list = JSON.stringify([
    preset('Stumm', { musVol: 0, origVol: 0, on: ['indeed', 'x'], ptype: 'job', ratio: '16/9', music: 'none', loc: ' @ort ' }),
    { name: 'Leer' },
    { on: 'instagram', caption: '', ptype: '', ratio: '', music: '', musVol: null },
  ]);
  const cases = [
    [0, { on: ['indeed', 'x'], pressed: ['x', 'indeed'], kind: 'job', ratio: '16/9', music: 'none', vols: ['0', '0'], loc: ' @ort ' }],
    [1, { on: [], pressed: [], kind: 'post', ratio: '4/5', music: 'orig', vols: ['80', '20'], loc: '', caption: '' }],
    [2, { on: [], kind: 'post', ratio: '4/5', music: 'orig', vols: ['80', '20'], caption: '' }],
  ];
  for (const [index, want] of cases) {
    const { context, page, errors } = await open({ storage: { pp_profiles: list, pp_current: String(index) } });
    const got = await shown(page);
    assert.deepEqual(Object.fromEntries(Object.keys(want).map((k) => [k, got[k]])), want, `preset ${index}`);
    assert.deepEqual(errors, []);
    if (index === 2) assert.deepEqual(got.options, ['Stumm', 'Leer', '']);
    await context.close();
  }
});

test('choosing a preset applies it, stores the list and the index, and says so', async () => {
  const { context, page } = await open();
  await page.selectOption('#profile', '1');
  const got = await shown(page);
  assert.deepEqual(
    [got.cur, got.kind, got.ratio, got.music, got.vols, got.on],
    [1, 'post', '4/5', 'own', ['70', '30'], ['instagram', 'facebook', 'tiktok']],
  );
  assert.deepEqual(await statusLine(page), ['Kunde „Beispielkunde (Restaurant)“ geladen.', 'status ok']);
  const saved = await stored(page);
  assert.equal(saved.current, '1');
  assert.deepEqual(JSON.parse(saved.profiles).map((p) => p.name), BUILT_IN);
  await context.close();
});

test('"Speichern" stores the page in the current preset, compact and with its characters as they are', async () => {
  const { context, page } = await open();
  await clickSeg(page, 'ptype', 'job');
  await page.click('#channels [data-id="tiktok"]');
  await clickSeg(page, 'ptype', 'post');
  await clickSeg(page, 'ratio', '1/1');
  await clickSeg(page, 'music', 'own');
  await page.fill('#origVol', '0');
  await clickSeg(page, 'music', 'none');
  await page.fill('#caption', 'Grüße „aus“ 🎉\nZeile 2');
  await page.fill('#loc', ' @musterstadt ');
  await page.click('#profSave');
  assert.deepEqual(await statusLine(page), ['Kunde „Zanthiro“ gespeichert.', 'status ok']);
  const saved = await stored(page);
  assert.equal(saved.current, '0');
  assert.equal(saved.profiles, JSON.stringify(JSON.parse(saved.profiles)));
  assert.ok(saved.profiles.includes('Grüße „aus“ 🎉'));
  const list = JSON.parse(saved.profiles);
  assert.deepEqual(list[0], {
    name: 'Zanthiro',
    on: ['instagram', 'x', 'facebook', 'linkedin', 'youtube', 'threads', 'whatsapp', 'indeed'],
    caption: 'Grüße „aus“ 🎉\nZeile 2',
    loc: ' @musterstadt ',
    ptype: 'post',
    ratio: '1/1',
    music: 'none',
    musVol: 80,
    origVol: 0,
  });
  assert.equal(list[1].name, 'Beispielkunde (Restaurant)');
  // The stored list comes back after a reload, the stored volume of 0 as 0.
  await page.reload();
  const got = await shown(page);
  assert.deepEqual([got.options, got.kind, got.ratio, got.vols, got.loc], [BUILT_IN, 'post', '1/1', ['80', '0'], ' @musterstadt ']);
  await context.close();
});

test('"Neu" refuses a blank name, then creates a trimmed one by Enter and keeps it over a reload', async () => {
  const { context, page, url } = await open();
  await page.click('#profNew');
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'newName');
  let d = await dialog(page);
  assert.deepEqual([d.label, d.title, d.buttons], ['NEUER KUNDE', 'Kunde anlegen', ['Abbrechen', 'Anlegen']]);
  assert.ok(d.body.includes('Name des Kunden'));
  assert.ok(d.body.includes('Gespeichert werden die aktuellen Kanäle, Text und Hashtags, Standort, Art, Format und Musik.'));
  assert.deepEqual(await page.evaluate(() => [document.getElementById('newName').placeholder, document.getElementById('newName').autocomplete,
    document.getElementById('newErr').hidden, document.getElementById('newErr').className]), ['z. B. Musterbistro', 'off', true, 'status err']);

  await page.fill('#newName', '   ');
  await page.click('#mBtns button:last-child');
  d = await dialog(page);
  assert.equal(d.shown, true);
  assert.equal(d.focus, 'newName');
  assert.deepEqual(await page.evaluate(() => [document.getElementById('newErr').hidden, document.getElementById('newErr').textContent]), [false, 'Gib einen Namen ein.']);
  await page.keyboard.type('  Musterbistro ');
  assert.equal(await page.evaluate(() => document.getElementById('newErr').hidden), true);
  await page.keyboard.press('Enter');

  assert.equal((await dialog(page)).shown, false);
  assert.deepEqual(await statusLine(page), ['Kunde „Musterbistro“ angelegt.', 'status ok']);
  let got = await shown(page);
  assert.deepEqual([got.options, got.selected, got.hint], [[...BUILT_IN, 'Musterbistro'], '2', '3 gespeichert']);
  assert.equal((await stored(page)).current, '2');

  await page.goto(url);
  got = await shown(page);
  assert.deepEqual([got.options, got.cur, got.kind], [[...BUILT_IN, 'Musterbistro'], 2, 'reel']);
  await context.close();
});

test('"Neu" with a name in use creates a second preset of that name', async () => {
  const { context, page } = await open();
  await page.click('#profNew');
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'newName');
  await page.keyboard.type('Zanthiro');
  await page.click('#mBtns button:last-child');
  const got = await shown(page);
  assert.deepEqual([got.options, got.cur], [[...BUILT_IN, 'Zanthiro'], 2]);
  await context.close();
});

const DELETIONS = [
  {
    name: 'the second of three',
    list: [preset('A'), preset('B'), preset('C')],
    current: '1',
    want: { options: ['A', 'C'], caption: 'Text von A', gone: 'B', hint: '2 gespeichert' },
  },
  {
    name: 'the only preset',
    list: [preset('Allein')],
    current: '0',
    want: { options: ['Zanthiro'], caption: 'Neues Multicam-Set ist online 🎬 Drei Kameras, ein Abend, voller Sound. Jetzt ansehen!\n\n#zanthiro #djset #musterstadt', gone: 'Allein', hint: '1 gespeichert' },
  },
  {
    name: 'the one the dialog names after the select moved on by keyboard',
    list: [preset('A'), preset('B'), preset('C')],
    current: '0',
    keyboard: true,
    want: { options: ['B', 'C'], caption: 'Text von B', gone: 'A', hint: '2 gespeichert' },
  },
];

test('"×" deletes the preset its dialog names and applies the first one', async () => {
  for (const c of DELETIONS) {
    const { context, page } = await open({ storage: { pp_profiles: JSON.stringify(c.list), pp_current: c.current } });
    await page.click('#profDel');
    const d = await dialog(page);
    assert.deepEqual([d.label, d.title, d.body, d.buttons, d.focus],
      ['KUNDE LÖSCHEN', 'Sind Sie sicher?', `„${c.want.gone}“ wird aus Pelmora Publish entfernt.`, ['Abbrechen', 'Löschen'], 'Löschen'], c.name);
    if (c.keyboard) {
      await page.focus('#profile');
      await page.keyboard.press('ArrowDown');
      assert.equal(await page.evaluate(() => cur), 1, c.name);
    }
    await page.click('#mBtns button:last-child');
    const got = await shown(page);
    assert.deepEqual([got.options, got.cur, got.selected, got.caption, got.hint],
      [c.want.options, 0, '0', c.want.caption, c.want.hint], c.name);
    assert.deepEqual(await statusLine(page), [`„${c.want.gone}“ gelöscht.`, 'status ok'], c.name);
    assert.equal((await dialog(page)).shown, false);
    const saved = await stored(page);
    assert.deepEqual([JSON.parse(saved.profiles).map((p) => p.name), saved.current], [c.want.options, '0'], c.name);
    await context.close();
  }
});

const DISMISSALS = [
  ['Escape', (page) => page.keyboard.press('Escape')],
  ['the backdrop', (page) => page.mouse.click(3, 3)],
  ['Abbrechen', (page) => page.click('#mBtns button:first-child')],
];

test('Escape, the backdrop and "Abbrechen" create and delete nothing', async () => {
  for (const [how, dismiss] of DISMISSALS) {
    for (const button of ['#profNew', '#profDel']) {
      const { context, page } = await open({ height: 800 });
      await page.click(button);
      if (button === '#profNew') {
        await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'newName');
        await page.keyboard.type('Neuer Kunde');
      }
      await dismiss(page);
      assert.equal((await dialog(page)).shown, false, `${how} ${button}`);
      assert.deepEqual((await shown(page)).options, BUILT_IN, `${how} ${button}`);
      assert.deepEqual(await stored(page), { profiles: null, current: null }, `${how} ${button}`);
      assert.deepEqual(await statusLine(page), ['Einmal einfügen, überall posten.', 'status'], `${how} ${button}`);
      await context.close();
    }
  }
});

// Local storage that refuses access altogether, or refuses only writes.
const BROKEN_STORAGE = [
  ['refused access', () => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('Zugriff verweigert', 'SecurityError'); } });
  }],
  ['a full quota', () => {
    Storage.prototype.setItem = function setItem() { throw new DOMException('voll', 'QuotaExceededError'); };
  }],
];

test('storage that throws leaves the built-in presets and every operation reporting success', async () => {
  for (const [name, init] of BROKEN_STORAGE) {
    const { context, page, errors } = await open({ init });
    assert.deepEqual((await shown(page)).options, BUILT_IN, name);
    await page.selectOption('#profile', '1');
    assert.deepEqual(await statusLine(page), ['Kunde „Beispielkunde (Restaurant)“ geladen.', 'status ok'], name);
    await page.click('#profSave');
    assert.deepEqual(await statusLine(page), ['Kunde „Beispielkunde (Restaurant)“ gespeichert.', 'status ok'], name);
    await page.click('#profNew');
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'newName');
    await page.keyboard.type('Nur im Speicher');
    await page.keyboard.press('Enter');
    assert.deepEqual(await statusLine(page), ['Kunde „Nur im Speicher“ angelegt.', 'status ok'], name);
    assert.deepEqual((await shown(page)).options, [...BUILT_IN, 'Nur im Speicher'], name);
    await page.click('#profDel');
    await page.click('#mBtns button:last-child');
    assert.deepEqual(await statusLine(page), ['„Nur im Speicher“ gelöscht.', 'status ok'], name);
    assert.deepEqual((await shown(page)).options, BUILT_IN, name);
    assert.deepEqual(errors, [], name);
    // Nothing survives: a reload starts from the built-in presets again.
    await page.reload();
    assert.deepEqual((await shown(page)).cur, 0, name);
    await context.close();
  }
});

test('a name with markup characters shows literally in the select, status and delete dialog', async () => {
  const name = '<b>Bäcker & "Söhne"</b>';
  const { context, page } = await open({ storage: { pp_profiles: JSON.stringify([preset('A'), preset(name)]) } });
  await page.selectOption('#profile', '1');
  assert.equal((await shown(page)).options[1], name);
  assert.deepEqual(await statusLine(page), [`Kunde „${name}“ geladen.`, 'status ok']);
  await page.click('#profDel');
  assert.equal((await dialog(page)).body, `„${name}“ wird aus Pelmora Publish entfernt.`);
  assert.equal(await page.evaluate(() => document.querySelector('#mBody b')), null);
  await context.close();
});

// The import dialog in the page: the file goes through the real file input and
// FileReader; presets, status line, error line and local storage are checked.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowserAndServer } from '../support/page-env.mjs';
import { mkdtemp, rm, unlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const env = useBrowserAndServer();

async function openPage(contextOptions = {}) {
  const context = await env.browser.newContext(contextOptions);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${env.server.url}/pelmora-publish/index.html`);
  return { context, page, errors };
}

const NO_CUSTOMERS = 'Keine Kunden gefunden. Jeder Kunde braucht eine Zeile \u201EKunde: Name\u201C.';

const state = (page) =>
  page.evaluate(() => ({
    names: profiles.map((p) => p.name),
    cur,
    select: document.getElementById('profile').value,
    caption: document.getElementById('caption').value,
    status: document.getElementById('status').textContent,
    statusClass: document.getElementById('status').className,
    modalHidden: document.getElementById('modal').hidden,
    label: document.getElementById('mLabel').textContent,
    stored: localStorage.getItem('pp_profiles'),
    storedCur: localStorage.getItem('pp_current'),
    profilesJson: JSON.stringify(profiles),
  }));

async function chooseFile(page, content, name = 'kunden.txt') {
  const buffer = Buffer.isBuffer(content) ? content : Buffer.from(content, 'utf8');
  await page.setInputFiles('#impFile', { name, mimeType: 'text/plain', buffer });
}

const openImport = (page) => page.click('#profImp');
const template = (page) => page.evaluate(() => IMPORT_TEMPLATE);

test('the dialog is built afresh with its texts, template box and hidden error line', async () => {
  const { context, page, errors } = await openPage();
  await openImport(page);
  await chooseFile(page, '');
  await page.waitForFunction(() => !document.getElementById('impErr').hidden);
  await page.keyboard.press('Escape');
  await openImport(page);
  const got = await page.evaluate(() => ({
    label: document.getElementById('mLabel').textContent,
    title: document.getElementById('mTitle').textContent,
    buttons: [...document.querySelectorAll('#mBtns button')].map((b) => [b.textContent, b.classList.contains('primary')]),
    errHidden: document.getElementById('impErr').hidden,
    errClass: document.getElementById('impErr').className,
    files: document.getElementById('impFile').files.length,
    accept: document.getElementById('impFile').accept,
    pick: document.getElementById('impFile').closest('label').className,
    tpl: document.getElementById('tplText').textContent,
    tplClass: document.getElementById('tplText').className,
    focusInDialog: document.getElementById('modal').contains(document.activeElement),
    body: document.getElementById('mBody').textContent,
  }));
  assert.equal(got.label, 'KUNDEN IMPORTIEREN');
  assert.equal(got.title, 'Kunden aus Textdatei');
  assert.deepEqual(got.buttons, [
    ['Vorlage kopieren', false],
    ['Fertig', true],
  ]);
  assert.equal(got.errHidden, true);
  assert.equal(got.errClass, 'status err');
  assert.equal(got.files, 0);
  assert.equal(got.accept, '.txt,.md,text/plain');
  assert.equal(got.pick, 'pick');
  assert.equal(got.tpl, await template(page));
  assert.equal(got.tplClass, 'tpl');
  assert.equal(got.focusInDialog, false, 'no button takes the focus');
  assert.ok(
    got.body.includes(
      'Pro Kunde ein Block mit \u201EKunde: Name\u201C. Passw\u00F6rter werden ignoriert und nie gespeichert \u2013 die Konten verbindest du \u00FCber \u201EKonten verbinden\u201C.',
    ),
  );
  assert.ok(got.body.includes('Textdatei w\u00E4hlen \u2026'));
  assert.ok(got.body.includes('VORLAGE'));
  await page.click('#mBtns button.primary');
  assert.equal((await state(page)).modalHidden, true, '"Fertig" closes');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the template imported twice: added 2, then updated 2', async () => {
  const { context, page, errors } = await openPage();
  const start = await state(page);
  const text = await template(page);

  await openImport(page);
  await chooseFile(page, text);
  await page.waitForFunction(() => document.getElementById('modal').hidden);
  const first = await state(page);
  assert.equal(first.status, '2 Kunden angelegt.');
  assert.equal(first.statusClass, 'status ok');
  assert.deepEqual(first.names, [...start.names, 'Musterstudio', 'Musterbistro']);
  assert.equal(first.cur, start.names.length);
  assert.equal(first.select, String(start.names.length));
  assert.equal(first.caption, 'Unser neues Video ist online \u{1F3A5} Reinschauen lohnt sich!\n\n#musterstudio #video #musterstadt');
  assert.equal(first.stored, first.profilesJson);
  assert.equal(first.storedCur, String(start.names.length));

  await openImport(page);
  await chooseFile(page, text.replace('Kunde: Musterstudio', 'kunde: MUSTERSTUDIO'));
  await page.waitForFunction(() => document.getElementById('modal').hidden);
  const second = await state(page);
  assert.equal(second.status, '0 Kunden angelegt, 2 aktualisiert.');
  assert.deepEqual(second.names, [...start.names, 'MUSTERSTUDIO', 'Musterbistro']);
  assert.equal(second.cur, start.names.length);
  assert.equal(second.stored, second.profilesJson);
  assert.deepEqual(errors, []);
  await context.close();
});

test('status texts for the merge counts and the credential note', async () => {
  const cases = [
    { text: 'Kunde: Neu A', status: '1 Kunde angelegt.' },
    { text: 'Kunde: Neu B\nArt: Reel\nkunde: NEU b\nArt: Story', status: '1 Kunde angelegt, 1 aktualisiert.', last: ['NEU b', 'story'] },
    { text: 'Kunde: Neu A\nKunde: Neu C\nKunde: Neu D', status: '2 Kunden angelegt, 1 aktualisiert.' },
    { text: 'Kunde: Neu E\nPasswort: ', status: '1 Kunde angelegt.' },
    { text: 'Kunde: Neu E\nLogin: chef', status: '0 Kunden angelegt, 1 aktualisiert. Passw\u00F6rter wurden ignoriert.' },
  ];
  const { context, page, errors } = await openPage();
  for (const c of cases) {
    await openImport(page);
    await chooseFile(page, c.text);
    await page.waitForFunction(() => document.getElementById('modal').hidden);
    const got = await state(page);
    assert.equal(got.status, c.status, c.text);
    if (c.last) {
      const p = await page.evaluate(() => profiles[cur]);
      assert.deepEqual([p.name, p.ptype], c.last);
    }
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('a file without customers shows the error line and changes nothing', async () => {
  const { context, page, errors } = await openPage();
  const start = await state(page);
  await openImport(page);
  for (const text of ['', '# nur Kommentare\n#', 'Kanäle: Instagram\nText: ohne Namen\nPasswort: geheim']) {
    await page.evaluate(() => {
      const err = document.getElementById('impErr');
      err.textContent = '';
    });
    await chooseFile(page, text);
    await page.waitForFunction(() => document.getElementById('impErr').textContent !== '');
    const got = await page.evaluate(() => ({
      err: document.getElementById('impErr').textContent,
      hidden: document.getElementById('impErr').hidden,
    }));
    assert.deepEqual(got, { err: NO_CUSTOMERS, hidden: false }, JSON.stringify(text));
    const now = await state(page);
    assert.equal(now.modalHidden, false);
    assert.deepEqual([now.names, now.cur, now.status, now.stored, now.storedCur], [start.names, start.cur, start.status, null, null]);
  }
  // The same dialog then takes a good file.
  await chooseFile(page, 'Kunde: Zweiter Versuch');
  await page.waitForFunction(() => document.getElementById('modal').hidden);
  assert.equal((await state(page)).status, '1 Kunde angelegt.');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a file that cannot be read shows its error line; a later error replaces it', async () => {
  const { context, page, errors } = await openPage();
  const start = await state(page);
  // The browser takes the file from disk; it is gone by the time the page reads it.
  const dir = await mkdtemp(join(tmpdir(), 'pelmora-import-'));
  const path = join(dir, 'kunden.txt');
  await writeFile(path, 'Kunde: Verschwunden');
  await page.evaluate(() => {
    const holder = Object.assign(document.createElement('input'), { type: 'file', id: 'holder', hidden: true });
    document.body.append(holder);
  });
  await page.setInputFiles('#holder', path);
  await unlink(path);
  await rm(dir, { recursive: true });
  await openImport(page);
  await page.evaluate(() => {
    const input = document.getElementById('impFile');
    input.files = document.getElementById('holder').files;
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
  await page.waitForFunction(() => !document.getElementById('impErr').hidden);
  assert.equal(await page.evaluate(() => document.getElementById('impErr').textContent), 'Die Datei konnte nicht gelesen werden.');
  const now = await state(page);
  assert.deepEqual([now.modalHidden, now.names, now.status, now.stored], [false, start.names, start.status, null]);
  await chooseFile(page, '# leer');
  await page.waitForFunction((t) => document.getElementById('impErr').textContent === t, NO_CUSTOMERS);
  assert.deepEqual(errors, []);
  await context.close();
});

test('encodings: byte-order marks pick UTF-16 or UTF-8, other bytes become U+FFFD', async () => {
  const text = 'Kunde: B\u00E4ckerei \u00D6z\nKan\u00E4le: Insta, FB\nText: Fr\u00FChst\u00FCck \u{1F950}';
  const utf16be = Buffer.from(text, 'utf16le').swap16();
  const cases = [
    { name: 'UTF-16LE', bytes: Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]) },
    { name: 'UTF-16BE', bytes: Buffer.concat([Buffer.from([0xfe, 0xff]), utf16be]) },
    { name: 'UTF-8 with mark', bytes: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(text, 'utf8')]) },
  ];
  const { context, page, errors } = await openPage();
  for (const c of cases) {
    await openImport(page);
    await chooseFile(page, c.bytes);
    await page.waitForFunction(() => document.getElementById('modal').hidden);
    const p = await page.evaluate(() => profiles[cur]);
    assert.deepEqual([p.name, p.on, p.caption], ['B\u00E4ckerei \u00D6z', ['instagram', 'facebook'], 'Fr\u00FChst\u00FCck \u{1F950}'], c.name);
  }
  await openImport(page);
  await chooseFile(page, Buffer.from('Kunde: Caf\u00E9\nKan\u00E4le: TikTok\nKunde: Bar\nKanal: X', 'latin1'));
  await page.waitForFunction(() => document.getElementById('modal').hidden);
  const got = await page.evaluate(() => profiles.slice(-2).map((p) => [p.name, p.on.length]));
  assert.deepEqual(got, [
    ['Caf\uFFFD', 8],
    ['Bar', 1],
  ]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('credential values are stored nowhere', async () => {
  const { context, page } = await openPage();
  await openImport(page);
  await chooseFile(page, 'Kunde: Geheim GmbH\nPasswort: Sesam-\u00F6ffne-dich-42\nText: Hallo\nE-Mail: chef@geheim.example\nBenutzer: Hausmeister99');
  await page.waitForFunction(() => document.getElementById('modal').hidden);
  const got = await page.evaluate(() => ({
    status: document.getElementById('status').textContent,
    everything: JSON.stringify(profiles) + Object.keys(localStorage).map((k) => k + localStorage.getItem(k)).join(''),
    caption: profiles[cur].caption,
  }));
  assert.equal(got.status, '1 Kunde angelegt. Passw\u00F6rter wurden ignoriert.');
  assert.equal(got.caption, 'Hallo');
  for (const secret of ['Sesam', 'chef@geheim', 'Hausmeister99']) assert.ok(!got.everything.includes(secret), secret);
  await context.close();
});

test('"Vorlage kopieren" writes the clipboard when allowed', async () => {
  const { context, page } = await openPage();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: env.server.url });
  await openImport(page);
  await page.click('#mBtns button:not(.primary)');
  await page.waitForFunction(() => document.getElementById('status').classList.contains('ok'));
  const got = await page.evaluate(async () => ({
    status: document.getElementById('status').textContent,
    clip: await navigator.clipboard.readText(),
    open: !document.getElementById('modal').hidden,
  }));
  assert.equal(got.status, 'Vorlage kopiert. In eine Textdatei einf\u00FCgen, ausf\u00FCllen, importieren.');
  assert.equal(got.clip, await template(page));
  assert.equal(got.open, true);
  await context.close();
});

test('"Vorlage kopieren" selects the template when the clipboard refuses', async () => {
  const { context, page } = await openPage();
  // An explicit permission list without clipboard-write: the browser refuses the write.
  await context.grantPermissions([], { origin: env.server.url });
  assert.equal(await page.evaluate(async () => (await navigator.permissions.query({ name: 'clipboard-write' })).state), 'denied');
  await openImport(page);
  const before = await page.evaluate(() => document.getElementById('status').textContent);
  await page.click('#mBtns button:not(.primary)');
  await page.waitForFunction(() => String(window.getSelection()) !== '');
  const got = await page.evaluate(() => ({
    selected: String(window.getSelection()),
    inBox: document.getElementById('tplText').contains(window.getSelection().anchorNode),
    status: document.getElementById('status').textContent,
    open: !document.getElementById('modal').hidden,
  }));
  assert.equal(got.selected, await template(page));
  assert.equal(got.inBox, true);
  assert.equal(got.status, before, 'no message');
  assert.equal(got.open, true);
  await context.close();
});

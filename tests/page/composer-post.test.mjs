// The preview, the post button's refusals and the confirmation.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useComposer, selectOnly, clickSeg, statusLine, dialog, fileOf } from './composer-page.mjs';

const { open } = useComposer();

const NO_CHANNEL = 'Wähl mindestens einen passenden Kanal.';
const NOTHING = 'Füg zuerst einen Text oder ein Medium ein.';
const NOTES = 'Bitte zuerst die gelben Hinweise klären.';
const NO_TIME = 'Wähl zuerst Datum und Uhrzeit für den geplanten Beitrag.';
const DONE = 'Browser-Version: Hier wird nichts gepostet. Echtes Posten macht die macOS-App.';

// A post the rules let through: an image to Instagram and X with a short caption.
async function postable(page) {
  await clickSeg(page, 'ptype', 'job');
  await selectOnly(page, ['instagram', 'x']);
  await clickSeg(page, 'ptype', 'post');
  await page.fill('#caption', 'Hallo Welt');
  await page.setInputFiles('#file', fileOf('bild.png', 'image/png'));
}

function cards(page) {
  return page.evaluate(() => [...document.querySelectorAll('#mBody .pv')].map((card) => ({
    head: card.querySelector('b').textContent,
    text: card.querySelector('p').textContent,
    over: [...card.querySelectorAll('span')].filter((s) => !s.classList.contains('muted')).map((s) => s.textContent),
    summary: card.querySelector('span.muted').textContent,
  })));
}

test('the preview shows one card per fitting channel with caption, surplus and summary', async () => {
  const { context, page } = await open();
  await clickSeg(page, 'ptype', 'job');
  await selectOnly(page, ['instagram', 'x', 'youtube', 'linkedin', 'indeed']);
  await clickSeg(page, 'ptype', 'post');
  await clickSeg(page, 'ratio', '1/1');
  const first = '  Titel <Teil 1> & "mehr"  ';
  const caption = `${first}\n${'ä'.repeat(300)}`;
  await page.fill('#caption', caption);
  await page.fill('#loc', '  @musterstadt  ');
  await page.evaluate(() => status('unverändert'));
  await page.click('#previewBtn');
  const d = await dialog(page);
  assert.deepEqual([d.shown, d.label, d.title, d.buttons, d.focus], [true, 'VORSCHAU', 'Zanthiro', ['Fertig'], 'Fertig']);
  const L = [...caption].length; // 328
  const summary = 'Format 1:1 · Standort: @musterstadt · Ton aus Video';
  assert.deepEqual(await cards(page), [
    { head: 'Instagram · Beitrag', text: caption, over: [], summary },
    { head: 'X · Beitrag', text: caption, over: [`${L - 280} Zeichen zu viel`], summary: summary + ' (Standort hier nicht möglich)' },
    { head: 'LinkedIn · Beitrag', text: caption, over: [], summary: summary + ' (Standort hier nicht möglich)' },
    { head: 'YouTube · Video', text: `Titel <Teil 1> & "mehr"\n\n${caption}`, over: [], summary: summary + ' (Standort hier nicht möglich)' },
  ]);
  assert.deepEqual(await statusLine(page), ['unverändert', 'status']);
  await page.click('#mBtns button');
  assert.equal((await dialog(page)).shown, false);
  await context.close();
});

test('the YouTube card counts the surplus of the caption alone', async () => {
  const { context, page } = await open();
  await clickSeg(page, 'ptype', 'job');
  await selectOnly(page, ['youtube', 'facebook']);
  await clickSeg(page, 'ptype', 'post');
  await page.fill('#caption', 'y'.repeat(5001));
  await page.click('#previewBtn');
  const got = await cards(page);
  assert.deepEqual(got.map((c) => [c.head, c.over]), [['Facebook · Beitrag', []], ['YouTube · Video', ['1 Zeichen zu viel']]]);
  assert.equal(got[1].text, 'y'.repeat(100) + '\n\n' + 'y'.repeat(5001));
  await context.close();
});

const SUMMARIES = [
  ['own music without a file', { music: 'own' }, 'Format 9:16 · Musik: –'],
  ['own music with a file', { music: 'own', song: 'Mix & <Remix>.mp3' }, 'Format 9:16 · Musik: Mix & <Remix>.mp3'],
  ['no sound', { music: 'none' }, 'Format 9:16 · Ohne Ton'],
  ['a location of blanks', { loc: '    ' }, 'Format 9:16 · Ton aus Video'],
];

test('the summary line names format, location and sound', async () => {
  for (const [name, c, want] of SUMMARIES) {
    const { context, page } = await open();
    await selectOnly(page, ['instagram']);
    if (c.music) await clickSeg(page, 'music', c.music);
    if (c.song) await page.setInputFiles('#musFile', fileOf(c.song, 'audio/mpeg'));
    if (c.loc) await page.fill('#loc', c.loc);
    await page.click('#previewBtn');
    assert.deepEqual((await cards(page)).map((card) => card.summary), [want], name);
    await context.close();
  }
});

const REFUSALS = [
  {
    name: 'no fitting channel wins over an empty caption',
    arrange: async (page) => {
      await selectOnly(page, ['tiktok']);
      await clickSeg(page, 'ptype', 'story');
      await page.fill('#caption', ' \n ');
    },
    want: NO_CHANNEL,
  },
  {
    name: 'no channel at all',
    arrange: async (page) => selectOnly(page, []),
    want: NO_CHANNEL,
  },
  {
    name: 'neither text nor medium',
    arrange: async (page) => {
      await postable(page);
      await page.click('#mClear');
      await page.fill('#caption', '   ');
    },
    want: NOTHING,
  },
  {
    name: 'open notes',
    arrange: async (page) => {
      await postable(page);
      await page.fill('#caption', 'x'.repeat(281));
    },
    want: NOTES,
  },
  {
    name: 'a planned post without a date and time',
    arrange: async (page) => {
      await postable(page);
      await clickSeg(page, 'when', 'later');
      await page.fill('#laterAt', '');
    },
    want: NO_TIME,
  },
];

test('the post button refuses in its order and opens no dialog', async () => {
  for (const c of REFUSALS) {
    const { context, page } = await open();
    await c.arrange(page);
    await page.click('#postBtn');
    assert.deepEqual(await statusLine(page), [c.want, 'status err'], c.name);
    assert.equal((await dialog(page)).shown, false, c.name);
    await context.close();
  }
});

test('the preview refuses without a fitting channel but not for notes or an empty post', async () => {
  const { context, page } = await open();
  await selectOnly(page, ['tiktok']);
  await clickSeg(page, 'ptype', 'story');
  await page.click('#previewBtn');
  assert.deepEqual(await statusLine(page), [NO_CHANNEL, 'status err']);
  assert.equal((await dialog(page)).shown, false);
  await clickSeg(page, 'ptype', 'reel');
  await page.fill('#caption', '');
  await page.click('#previewBtn');
  assert.deepEqual(await cards(page), [{ head: 'TikTok · Video', text: '', over: [], summary: 'Format 9:16 · Ton aus Video' }]);
  await context.close();
});

test('confirming now: the dialog, the burst, the final status line, and again', async () => {
  const { context, page } = await open();
  await postable(page);
  await page.fill('#loc', '@ort');
  await page.evaluate(() => {
    window.bursts = 0;
    // eslint-disable-next-line no-global-assign
    ppBurst = () => { window.bursts += 1; };
  });
  for (const round of [1, 2]) {
    await page.click('#postBtn');
    const d = await dialog(page);
    assert.deepEqual([d.label, d.title, d.buttons, d.focus], ['BESTÄTIGEN', 'Sind Sie sicher?', ['Abbrechen', 'Posten'], 'Posten'], `round ${round}`);
    assert.equal(d.body, 'Für Zanthiro geht der Beitrag jetzt sofort raus auf:\nInstagram (Beitrag), X (Beitrag)\nFormat 9:16 · Standort: @ort · Ton aus Video');
    await page.keyboard.press('Enter');
    assert.equal((await dialog(page)).shown, false);
    assert.deepEqual(await statusLine(page), [DONE, 'status err']);
    assert.equal(await page.evaluate(() => window.bursts), round);
  }
  assert.deepEqual(await page.evaluate(() => [document.getElementById('caption').value, media.name]), ['Hallo Welt', 'bild.png']);
  await context.close();
});

// The field takes any year from 0001 up to 275760 and writes at least four digits; the date
// shows the year with as many. The page runs in Europe/Berlin: 2:30 on the last Sunday of March
// does not exist there, and the clock's 3:30 is shown.
const PLANNED = [
  ['2026-03-05T09:00', 'am 5.3.2026 um 09:00 Uhr'],
  ['2026-12-24T18:05', 'am 24.12.2026 um 18:05 Uhr'],
  ['2025-01-01T00:00', 'am 1.1.2025 um 00:00 Uhr'],
  ['0999-03-05T09:00', 'am 5.3.0999 um 09:00 Uhr'],
  ['0099-10-31T23:59', 'am 31.10.0099 um 23:59 Uhr'],
  ['0001-01-01T00:00', 'am 1.1.0001 um 00:00 Uhr'],
  ['10000-03-05T09:00', 'am 5.3.10000 um 09:00 Uhr'],
  ['275760-09-13T00:00', 'am 13.9.275760 um 00:00 Uhr'],
  ['2026-03-29T02:30', 'am 29.3.2026 um 03:30 Uhr'],
];

test('confirming a planned post names its local date and time', async () => {
  for (const [value, text] of PLANNED) {
    const { context, page } = await open();
    await postable(page);
    await clickSeg(page, 'when', 'later');
    await page.fill('#laterAt', value);
    await page.click('#postBtn');
    const d = await dialog(page);
    assert.deepEqual([d.buttons, d.focus], [['Abbrechen', 'Einplanen'], 'Einplanen'], value);
    assert.equal(d.body.split('\n')[0], `Für Zanthiro geht der Beitrag ${text} raus auf:`, value);
    await page.click('#mBtns button:last-child');
    assert.deepEqual(await statusLine(page), [DONE, 'status err'], value);
    await context.close();
  }
});

const CANCELS = [
  ['Abbrechen', (page) => page.click('#mBtns button:first-child')],
  ['Escape', (page) => page.keyboard.press('Escape')],
  ['the backdrop', (page) => page.mouse.click(3, 3)],
];

test('cancelling the confirmation changes nothing', async () => {
  for (const [name, cancel] of CANCELS) {
    const { context, page } = await open({ height: 800 });
    await postable(page);
    await page.click('#postBtn');
    await cancel(page);
    assert.equal((await dialog(page)).shown, false, name);
    assert.deepEqual(await statusLine(page), ['Einmal einfügen, überall posten.', 'status'], name);
    await context.close();
  }
});

test('a preset name with markup characters shows literally in the preview and the confirmation', async () => {
  const name = '<i>Café & "Bar"</i>';
  const list = [{ name, on: ['x'], caption: 'Text', loc: '<b>Ort</b>', ptype: 'post', ratio: '4/5', music: 'orig', musVol: 80, origVol: 20 }];
  const { context, page } = await open({ storage: { pp_profiles: JSON.stringify(list) } });
  await page.click('#previewBtn');
  assert.equal((await dialog(page)).title, name);
  assert.equal((await cards(page))[0].summary, 'Format 4:5 · Standort: <b>Ort</b> · Ton aus Video (Standort hier nicht möglich)');
  await page.keyboard.press('Escape');
  await page.click('#postBtn');
  const d = await dialog(page);
  assert.ok(d.body.startsWith(`Für ${name} geht der Beitrag jetzt sofort raus auf:`), d.body);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#mBody i, #mBody b').length), 0);
  await context.close();
});

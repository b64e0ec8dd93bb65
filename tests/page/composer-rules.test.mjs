// The channel rules as the user meets them: chips, kinds, formats, caption, medium and sound.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useComposer, readOut, selectOnly, clickSeg } from './composer-page.mjs';

const { open } = useComposer();

const ALL = ['instagram', 'tiktok', 'x', 'facebook', 'linkedin', 'youtube', 'threads', 'whatsapp', 'indeed'];
const VISIBLE = ALL.slice(0, 8);
const PRESET_CAPTION = 'Neues Multicam-Set ist online 🎬 Drei Kameras, ein Abend, voller Sound. Jetzt ansehen!\n\n#zanthiro #djset #musterstadt';
const L0 = [...PRESET_CAPTION].length;
const VIDEO = { kind: 'video', url: '', name: 'clip.mp4', size: 1 };
const IMAGE = { kind: 'image', url: '', name: 'bild.png', size: 1 };

const NOTE = {
  reel: 'Reels und Shorts brauchen ein Video.',
  story: 'Für eine Story brauchst du ein Bild oder Video.',
  instagram: 'Instagram braucht ein Bild oder Video.',
  tiktok: 'TikTok braucht ein Video oder Foto.',
  youtube: 'YouTube braucht ein Video.',
  wide: '16:9 wird auf TikTok mit schwarzen Balken gezeigt. Besser 9:16.',
  long: (name) => `Text ist für ${name} zu lang – bitte kürzen.`,
  music: 'Wähl eine Musik-Datei aus.',
  image: 'Musik geht nur bei Videos.',
  none: (pl) => `Keiner der gewählten Kanäle kann ${pl}.`,
};

// Brings the page into a case's state the way a user would; a medium and a music file, which
// need the file dialogs, are set through the page's variables.
async function arrange(page, c) {
  const channels = c.channels ?? ALL;
  // The preset at start has every channel; the job-only chip can be clicked only while shown.
  if (!channels.includes('indeed')) await clickSeg(page, 'ptype', 'job');
  await selectOnly(page, channels);
  // A format other than 9:16 can be chosen only outside stories and reels.
  if (c.ratio) {
    await clickSeg(page, 'ptype', 'post');
    await clickSeg(page, 'ratio', c.ratio);
  }
  await clickSeg(page, 'ptype', c.kind ?? 'post');
  if (c.music) await clickSeg(page, 'music', c.music);
  if (c.when) await clickSeg(page, 'when', c.when);
  if (c.caption !== undefined) await page.fill('#caption', c.caption);
  if (c.media || c.musFile) {
    await page.evaluate(([m, f]) => {
      media = m;
      musFile = f;
      refresh();
    }, [c.media ?? null, c.musFile ?? null]);
  }
}

const CASES = [
  {
    name: 'all nine as a reel without a medium',
    kind: 'reel',
    want: {
      route: [{ skip: false, text: 'Instagram als Reel · TikTok als Video · X als Video · Facebook als Reel · LinkedIn als Video · YouTube als Short · Threads als Video · WhatsApp als Video-Broadcast' }],
      count: '8 aktiv',
      button: 'Überall posten',
      enabledRatios: ['9/16'],
      pressedRatio: ['9/16'],
      hint: 'Story und Reel sind immer 9:16',
      yt: 'YouTube-Titel (erste Zeile): Neues Multicam-Set ist online 🎬 Drei Kameras, ein Abend, voller Sound. Jetzt ansehen!',
      limits: ['Instagram', 'TikTok', 'X', 'LinkedIn', 'YouTube', 'Threads', 'WhatsApp'].map((n, i) =>
        `${n} ${L0} / ${[2200, 2200, 280, 3000, 5000, 500, 4096][i]}`),
      notes: [NOTE.reel],
    },
  },
  {
    name: 'all nine as a post: every visible channel goes',
    kind: 'post',
    ratio: '4/5',
    media: VIDEO,
    want: { count: '8 aktiv', button: 'Überall posten', hint: 'Feed Instagram & Facebook', enabledRatios: ['9/16', '4/5', '1/1', '16/9'], notes: [] },
  },
  {
    name: 'a story to the eight visible channels',
    kind: 'story',
    channels: VISIBLE,
    want: {
      route: [
        { skip: false, text: 'Instagram als Story · Facebook als Story' },
        { skip: true, text: 'TikTok, X, LinkedIn, YouTube, Threads, WhatsApp können keine Storys und werden übersprungen' },
      ],
      count: '8 aktiv',
      button: 'Auf 2 Kanälen posten',
      limits: [`Instagram ${L0} / 2200`],
      yt: null,
      notes: [NOTE.story],
    },
  },
  {
    name: 'a story with a selected but hidden job-only channel still counts 8',
    kind: 'story',
    media: IMAGE,
    want: { count: '8 aktiv', button: 'Auf 2 Kanälen posten', notes: [] },
  },
  {
    name: 'a job advertisement to all nine',
    kind: 'job',
    ratio: '1/1',
    want: {
      route: [
        { skip: false, text: 'Instagram als Beitrag · X als Beitrag · Facebook als Beitrag · LinkedIn als Stellenanzeige · Threads als Beitrag · WhatsApp als Broadcast · Indeed als Text kopieren und Indeed öffnen' },
        { skip: true, text: 'TikTok, YouTube können keine Stellenanzeigen und werden übersprungen' },
      ],
      count: '9 aktiv',
      button: 'Auf 7 Kanälen posten',
      hint: 'Feed überall',
      yt: null,
      limits: [`Instagram ${L0} / 2200`, `X ${L0} / 280`, `LinkedIn ${L0} / 3000`, `Threads ${L0} / 500`, `WhatsApp ${L0} / 4096`],
      notes: [NOTE.instagram],
    },
  },
  {
    name: 'only TikTok as a story',
    kind: 'story',
    channels: ['tiktok'],
    want: {
      route: [{ skip: true, text: 'TikTok kann keine Storys und wird übersprungen' }],
      count: '1 aktiv',
      button: 'Auf 0 Kanälen posten',
      limits: [],
      notes: [NOTE.none('Storys'), NOTE.story],
    },
  },
  {
    name: 'only the job-only channel, as a post',
    kind: 'post',
    channels: ['indeed'],
    want: { route: [], count: '0 aktiv', button: 'Auf 0 Kanälen posten', notes: [NOTE.none('Beiträge')] },
  },
  {
    name: 'no channel at all',
    kind: 'post',
    channels: [],
    want: { route: [], count: '0 aktiv', button: 'Auf 0 Kanälen posten', limits: [], yt: null, notes: [] },
  },
  {
    name: 'no channel, planned for later',
    kind: 'post',
    channels: [],
    when: 'later',
    want: { button: 'Einplanen', notes: [] },
  },
  {
    name: 'planned for later wins over every channel count',
    kind: 'post',
    when: 'later',
    media: VIDEO,
    want: { button: 'Einplanen', count: '8 aktiv' },
  },
  {
    name: 'exactly one channel goes',
    kind: 'post',
    channels: ['x'],
    want: { route: [{ skip: false, text: 'X als Beitrag' }], button: 'Auf 1 Kanal posten', count: '1 aktiv', limits: [`X ${L0} / 280`], notes: [] },
  },
  {
    name: 'a caption of exactly the limit',
    kind: 'post',
    channels: ['x'],
    caption: 'a'.repeat(280),
    want: { limits: ['X 280 / 280'], notes: [] },
  },
  {
    name: 'a caption one above the limit',
    kind: 'post',
    channels: ['x'],
    caption: 'a'.repeat(281),
    want: { limits: ['!X 281 / 280'], notes: [NOTE.long('X')] },
  },
  {
    name: '280 emoji are 280 code points, not 560',
    kind: 'post',
    channels: ['x'],
    caption: '😀'.repeat(280),
    want: { limits: ['X 280 / 280'], notes: [] },
  },
  {
    name: 'line breaks and combining marks count once each',
    kind: 'post',
    channels: ['x'],
    caption: 'e\u0301\n'.repeat(93) + 'ab',
    want: { limits: ['X 281 / 280'].map((s) => '!' + s), notes: [NOTE.long('X')] },
  },
  {
    name: 'Facebook is never listed but its limit still holds',
    kind: 'post',
    channels: ['facebook'],
    caption: 'a'.repeat(63207),
    want: { limits: [], notes: [NOTE.long('Facebook')] },
  },
  {
    name: 'Facebook at its limit',
    kind: 'post',
    channels: ['facebook'],
    caption: 'a'.repeat(63206),
    want: { limits: [], notes: [] },
  },
  {
    name: 'the YouTube title trims its first line',
    kind: 'post',
    channels: ['youtube'],
    caption: '   Neue Folge  jetzt   \nZweite Zeile',
    media: VIDEO,
    want: { yt: 'YouTube-Titel (erste Zeile): Neue Folge  jetzt', notes: [] },
  },
  {
    name: 'an empty first line gives the preset name even with text below',
    kind: 'reel',
    channels: ['youtube'],
    caption: '  \nZweite Zeile',
    media: VIDEO,
    want: { yt: 'YouTube-Titel (erste Zeile): Zanthiro', notes: [] },
  },
  {
    name: 'the YouTube title is cut to 100 code points',
    kind: 'post',
    channels: ['youtube'],
    caption: '🎬'.repeat(150) + '\nmehr',
    media: VIDEO,
    want: { yt: 'YouTube-Titel (erste Zeile): ' + '🎬'.repeat(100) },
  },
  {
    name: 'from reel back to post keeps 9:16 and enables every format',
    kind: 'post',
    want: { ratio: '9/16', pressedRatio: ['9/16'], enabledRatios: ['9/16', '4/5', '1/1', '16/9'], hint: 'Story, Reel, TikTok, Shorts' },
  },
  {
    name: 'a post in 16:9 to TikTok with a video',
    kind: 'post',
    channels: ['tiktok'],
    ratio: '16/9',
    media: VIDEO,
    want: { hint: 'YouTube, X, Facebook', notes: [NOTE.wide] },
  },
  {
    name: 'a reel cannot be 16:9',
    kind: 'reel',
    channels: ['tiktok'],
    ratio: '16/9',
    media: VIDEO,
    want: { ratio: '9/16', notes: [] },
  },
  {
    name: 'an image without sound',
    kind: 'post',
    channels: ['x'],
    music: 'none',
    media: IMAGE,
    want: { notes: [NOTE.image] },
  },
  {
    name: 'an image with the video sound',
    kind: 'post',
    channels: ['x'],
    music: 'orig',
    media: IMAGE,
    want: { notes: [] },
  },
  {
    name: 'own music without a file and with an image',
    kind: 'post',
    channels: ['x'],
    music: 'own',
    media: IMAGE,
    want: { notes: [NOTE.music, NOTE.image] },
  },
  {
    name: 'own music with a file and a video',
    kind: 'post',
    channels: ['x'],
    music: 'own',
    media: VIDEO,
    musFile: { name: 'song.mp3' },
    want: { notes: [] },
  },
  {
    name: 'feed notes in table order, then the length',
    kind: 'post',
    channels: ['youtube', 'x', 'tiktok', 'instagram'],
    caption: 'a'.repeat(300),
    want: { notes: [NOTE.instagram, NOTE.tiktok, NOTE.youtube, NOTE.long('X')] },
  },
  {
    name: 'a job advertisement to Instagram without a medium',
    kind: 'job',
    channels: ['instagram'],
    want: { notes: [NOTE.instagram] },
  },
  {
    name: 'a post to YouTube with an image',
    kind: 'post',
    channels: ['youtube'],
    media: IMAGE,
    want: { notes: [NOTE.youtube] },
  },
  {
    name: 'a post to YouTube with a video',
    kind: 'post',
    channels: ['youtube'],
    media: VIDEO,
    want: { notes: [] },
  },
  {
    name: 'a reel with an image',
    kind: 'reel',
    channels: ['instagram'],
    media: IMAGE,
    want: { notes: [NOTE.reel] },
  },
  {
    name: 'a story with an image',
    kind: 'story',
    channels: ['instagram'],
    media: IMAGE,
    want: { notes: [] },
  },
  {
    name: 'notes 1, 3 and 7 in order',
    kind: 'story',
    channels: ['tiktok'],
    music: 'own',
    want: { notes: [NOTE.none('Storys'), NOTE.story, NOTE.music] },
  },
  {
    name: 'notes 2, 6, 7 and 8 in order',
    kind: 'reel',
    channels: ['x'],
    music: 'own',
    media: IMAGE,
    caption: 'a'.repeat(281),
    want: { notes: [NOTE.reel, NOTE.long('X'), NOTE.music, NOTE.image] },
  },
  {
    name: 'notes 4, 5, 6 and 8 in order',
    kind: 'post',
    channels: ['x', 'tiktok', 'youtube', 'threads'],
    ratio: '16/9',
    music: 'none',
    media: IMAGE,
    caption: 'b'.repeat(501),
    want: { notes: [NOTE.youtube, NOTE.wide, NOTE.long('X'), NOTE.long('Threads'), NOTE.image] },
  },
  {
    name: 'the 16:9 note and own music without a file',
    kind: 'post',
    channels: ['tiktok'],
    ratio: '16/9',
    music: 'own',
    want: { notes: [NOTE.tiktok, NOTE.wide, NOTE.music] },
  },
];

for (const c of CASES) {
  test(`refresh: ${c.name}`, async () => {
    const { context, page, errors } = await open();
    await arrange(page, c);
    const shown = await readOut(page);
    const got = Object.fromEntries(Object.keys(c.want).map((k) => [k, shown[k]]));
    assert.deepEqual(got, c.want);
    // What refresh returns is what it shows.
    assert.deepEqual(await page.evaluate(() => refresh()), shown.notes);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('a job-only selection survives a change of kind and shows pressed again', async () => {
  const { context, page } = await open();
  await arrange(page, { kind: 'job', channels: ['indeed'] });
  const chip = (p) => p.evaluate(() => {
    const c = document.querySelector('#channels [data-id="indeed"]');
    return [c.hidden, c.getAttribute('aria-pressed')];
  });
  assert.deepEqual(await chip(page), [false, 'true']);
  assert.deepEqual((await readOut(page)).route, [{ skip: false, text: 'Indeed als Text kopieren und Indeed öffnen' }]);
  await clickSeg(page, 'ptype', 'post');
  assert.deepEqual(await chip(page), [true, 'true']);
  assert.deepEqual(await page.evaluate(() => [...S.on]), ['indeed']);
  await clickSeg(page, 'ptype', 'job');
  assert.deepEqual(await chip(page), [false, 'true']);
  assert.deepEqual((await readOut(page)).route, [{ skip: false, text: 'Indeed als Text kopieren und Indeed öffnen' }]);
  assert.equal((await readOut(page)).count, '1 aktiv');
  await context.close();
});

test('a chip click toggles the selection in the order of clicks', async () => {
  const { context, page } = await open();
  await arrange(page, { kind: 'post', channels: [] });
  for (const id of ['threads', 'x', 'instagram']) await page.click(`#channels [data-id="${id}"]`);
  assert.deepEqual(await page.evaluate(() => [...S.on]), ['threads', 'x', 'instagram']);
  await page.click('#channels [data-id="x"]');
  const got = await page.evaluate(() => ({
    on: [...S.on],
    pressed: [...document.querySelectorAll('#channels [aria-pressed="true"]')].map((c) => c.dataset.id),
    targets: targets().map((r) => r.id),
  }));
  assert.deepEqual(got, { on: ['threads', 'instagram'], pressed: ['instagram', 'threads'], targets: ['instagram', 'threads'] });
  assert.equal((await readOut(page)).count, '2 aktiv');
  await context.close();
});

test('the YouTube title is escaped, and the hidden line keeps its last content', async () => {
  const { context, page } = await open();
  await arrange(page, { kind: 'post', channels: ['youtube'], caption: '<b>A & "B"</b>\nmehr' });
  const shown = await page.evaluate(() => {
    const line = document.getElementById('ytLine');
    return [line.textContent, line.querySelector('b'), line.innerHTML.includes('&lt;b&gt;A &amp; "B"&lt;/b&gt;')];
  });
  assert.deepEqual(shown, ['YouTube-Titel (erste Zeile): <b>A & "B"</b>', null, true]);
  await clickSeg(page, 'ptype', 'story');
  const hidden = await page.evaluate(() => [document.getElementById('ytLine').hidden, document.getElementById('ytLine').textContent]);
  assert.deepEqual(hidden, [true, 'YouTube-Titel (erste Zeile): <b>A & "B"</b>']);
  await context.close();
});

test('the crop frame follows the format', async () => {
  const { context, page } = await open();
  await clickSeg(page, 'ptype', 'post');
  const cases = [
    ['9/16', '9:16', 16 / 9, 9 / 16],
    ['4/5', '4:5', 5 / 4, 4 / 5],
    ['1/1', '1:1', 1, 1],
    ['16/9', '16:9', 9 / 16, 16 / 9],
  ];
  for (const [value, label, sw, sh] of cases) {
    await clickSeg(page, 'ratio', value);
    const got = await page.evaluate(() => {
      const f = document.getElementById('frame');
      return [f.style.getPropertyValue('--ar'), document.getElementById('frameLbl').textContent,
        Number(f.style.getPropertyValue('--sw')), Number(f.style.getPropertyValue('--sh'))];
    });
    assert.deepEqual(got, [value, label, sw, sh]);
  }
  await context.close();
});

test('the sound card, its read-outs and the music picker text', async () => {
  const { context, page } = await open();
  const sound = () => page.evaluate(() => ({
    card: !document.getElementById('musicCard').hidden,
    outs: [document.getElementById('musVolOut').textContent, document.getElementById('origVolOut').textContent],
    pick: document.getElementById('musPick').firstChild.nodeValue,
    input: document.getElementById('musPick').lastElementChild.id,
  }));
  assert.deepEqual(await sound(), { card: false, outs: ['80 %', '20 %'], pick: 'Musik-Datei wählen … ', input: 'musFile' });
  await clickSeg(page, 'music', 'own');
  await page.fill('#musVol', '0');
  await page.fill('#origVol', '100');
  assert.deepEqual(await sound(), { card: true, outs: ['0 %', '100 %'], pick: 'Musik-Datei wählen … ', input: 'musFile' });
  await page.evaluate(() => { musFile = { name: 'Sommer <Mix>.mp3' }; refresh(); });
  assert.deepEqual(await sound(), { card: true, outs: ['0 %', '100 %'], pick: 'Sommer <Mix>.mp3 ', input: 'musFile' });
  await clickSeg(page, 'music', 'none');
  assert.equal((await sound()).card, false);
  await context.close();
});

test('typing a location or changing the time field does not run the rules', async () => {
  const { context, page } = await open();
  // Every run of the rules rewrites the main button's text, so a marker there shows whether one ran.
  await page.evaluate(() => { document.getElementById('postBtn').textContent = 'unberührt'; });
  await page.fill('#loc', '@musterstadt');
  await page.evaluate(() => { document.getElementById('laterAt').value = '2026-03-05T09:00'; document.getElementById('laterAt').dispatchEvent(new Event('input', { bubbles: true })); });
  assert.equal(await page.textContent('#postBtn'), 'unberührt');
  await page.fill('#caption', 'neu');
  assert.equal(await page.textContent('#postBtn'), 'Überall posten');
  await context.close();
});

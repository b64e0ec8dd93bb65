// The medium, its crop focus, the music file and the planned time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { useComposer, fileOf, statusLine, clickSeg } from './composer-page.mjs';
import { DIST } from '../support/paths.mjs';

const { open } = useComposer();
const PNG = await readFile(join(DIST, 'assets', 'logo-mark-white.png'));
const png = (name = 'logo.png') => ({ name, mimeType: 'image/png', buffer: PNG });

const REFUSED = 'Dieses Format geht nicht. Bitte ein Video oder Bild nehmen.';

// Records the object URLs the page makes and releases.
function trackUrls() {
  window.__made = [];
  window.__released = [];
  const make = URL.createObjectURL;
  const release = URL.revokeObjectURL;
  URL.createObjectURL = (blob) => {
    const url = make.call(URL, blob);
    window.__made.push(url);
    return url;
  };
  URL.revokeObjectURL = (url) => {
    window.__released.push(url);
    release.call(URL, url);
  };
}

function mediaState(page) {
  return page.evaluate(() => ({
    media: media && { kind: media.kind, name: media.name, size: media.size },
    card: !document.getElementById('mediaCard').hidden,
    drop: !document.getElementById('drop').hidden,
    name: document.getElementById('mName').textContent,
    info: document.getElementById('mInfo').textContent,
    has: document.getElementById('frame').classList.contains('has'),
    thumb: [...document.getElementById('thumb').children].map((el) => el.tagName),
    framed: [...document.getElementById('frameMedia').children].map((el) => el.tagName),
    pos: { ...S.pos },
  }));
}

const PICKS = [
  ['a PNG', png('foto.png'), { kind: 'image', info: 'Bild · 0,0 MB', tag: 'IMG' }],
  ['an MP4', fileOf('clip.mp4', 'video/mp4', 1048576), { kind: 'video', info: 'Video · 1,0 MB', tag: 'VIDEO' }],
  ['a MOV', fileOf('clip.mov', 'video/quicktime', 262144), { kind: 'video', info: 'Video · 0,3 MB', tag: 'VIDEO' }],
  ['an image named like a video', { ...png('film.mp4') }, { kind: 'image', info: 'Bild · 0,0 MB', tag: 'IMG' }],
  ['2.4 MiB', fileOf('gross.jpg', 'image/jpeg', 2516582), { kind: 'image', info: 'Bild · 2,4 MB', tag: 'IMG' }],
  ['just under a twentieth of a MiB', fileOf('klein.jpg', 'image/jpeg', 52428), { kind: 'image', info: 'Bild · 0,0 MB', tag: 'IMG' }],
  ['just over a twentieth of a MiB', fileOf('klein.jpg', 'image/jpeg', 52429), { kind: 'image', info: 'Bild · 0,1 MB', tag: 'IMG' }],
  ['a PDF', fileOf('flyer.pdf', 'application/pdf'), null],
  ['a text file', fileOf('notiz.txt', 'text/plain'), null],
  ['a file of unknown type', fileOf('daten', ''), null],
];

test('the picker takes videos and images by their media type and refuses everything else', async () => {
  for (const [name, file, want] of PICKS) {
    const { context, page, errors } = await open();
    await page.evaluate(() => status('vorher', 'err'));
    await page.setInputFiles('#file', file);
    const got = await mediaState(page);
    if (want) {
      assert.deepEqual(got.media, { kind: want.kind, name: file.name, size: file.buffer.length }, name);
      assert.deepEqual([got.card, got.drop, got.has, got.name, got.info], [true, false, true, file.name, want.info], name);
      assert.deepEqual([got.thumb, got.framed], [[want.tag], [want.tag]], name);
      assert.deepEqual(await statusLine(page), ['Einmal einfügen, überall posten.', 'status'], name);
    } else {
      assert.deepEqual([got.media, got.card, got.drop, got.has], [null, false, true, false], name);
      assert.deepEqual(await statusLine(page), [REFUSED, 'status err'], name);
    }
    assert.deepEqual(errors, [], name);
    await context.close();
  }
});

test('the size line rounds to tenths of a MiB with a decimal comma and no grouping', async () => {
  const { context, page } = await open();
  const cases = [[0, '0,0'], [52428, '0,0'], [52429, '0,1'], [262144, '0,3'], [1048576, '1,0'], [2516582, '2,4'],
    [1048576 * 999.95, '1000,0'], [1048576 * 12345, '12345,0']];
  const got = await page.evaluate((sizes) => sizes.map((s) => mebibytes(s)), cases.map(([s]) => s));
  assert.deepEqual(got, cases.map(([, want]) => want));
  await context.close();
});

test('both copies of a video play muted, looping and inline; an image has an empty text', async () => {
  const { context, page } = await open();
  await page.setInputFiles('#file', fileOf('clip.mp4', 'video/mp4'));
  const video = await page.evaluate(() => [...document.querySelectorAll('#thumb video, #frameMedia video')].map((v) =>
    [v.muted, v.loop, v.autoplay, v.playsInline, v.src === media.url]));
  assert.deepEqual(video, [[true, true, true, true, true], [true, true, true, true, true]]);
  await page.click('#mClear');
  await page.setInputFiles('#file', png());
  const image = await page.evaluate(() => [...document.querySelectorAll('#thumb img, #frameMedia img')].map((i) => [i.alt, i.src === media.url]));
  assert.deepEqual(image, [['', true], ['', true]]);
  await context.close();
});

test('removing the medium releases its URL, and the same file can be picked again', async () => {
  const { context, page } = await open({ init: trackUrls });
  const file = png();
  await page.setInputFiles('#file', file);
  await page.click('#mClear');
  let got = await mediaState(page);
  assert.deepEqual([got.media, got.card, got.drop, got.has, got.thumb, got.framed], [null, false, true, false, [], []]);
  assert.equal(await page.evaluate(() => document.getElementById('file').files.length), 0);
  await page.setInputFiles('#file', file);
  got = await mediaState(page);
  assert.equal(got.media.name, 'logo.png');
  // A medium that replaces another releases the old URL first: the page holds one at most.
  await page.evaluate(() => setMedia(new File(['x'], 'neu.mov', { type: 'video/quicktime' })));
  const urls = await page.evaluate(() => ({ made: window.__made, released: window.__released, now: media.url }));
  assert.equal(urls.made.length, 3);
  assert.deepEqual(urls.released, urls.made.slice(0, 2));
  assert.equal(urls.now, urls.made[2]);
  await context.close();
});

test('a drop takes its first file and removes the highlight; a drop without a file only that', async () => {
  const { context, page } = await open();
  const drop = (files) => page.evaluate((list) => {
    const zone = document.getElementById('drop');
    const data = new DataTransfer();
    for (const [name, type] of list) data.items.add(new File(['x'], name, { type }));
    if (!list.length) data.setData('text/plain', 'https://example.com/');
    zone.dispatchEvent(new DragEvent('dragenter', { dataTransfer: data, bubbles: true, cancelable: true }));
    const over = zone.classList.contains('over');
    const allowed = !zone.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
    zone.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    return { over, allowed, after: zone.classList.contains('over'), media: media && media.name };
  }, files);
  assert.deepEqual(await drop([]), { over: true, allowed: true, after: false, media: null });
  assert.deepEqual(await drop([['erstes.png', 'image/png'], ['zweites.mp4', 'video/mp4']]), { over: true, allowed: true, after: false, media: 'erstes.png' });
  await context.close();
});

test('dragging the picture moves the focus, stops at 0 and 100 outside the frame, and a new medium resets it', async () => {
  const { context, page } = await open({ height: 900 });
  const box = await page.locator('#frame').boundingBox();
  const cx = box.x + box.width / 2;
  const cy = box.y + box.height / 2;
  // Without a medium a press does nothing.
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await page.mouse.move(cx + 30, cy + 30);
  await page.mouse.up();
  assert.deepEqual(await page.evaluate(() => S.pos), { x: 50, y: 50 });

  await page.setInputFiles('#file', png());
  const pos = () => page.evaluate(() => [S.pos.x, S.pos.y, document.querySelector('#frameMedia img').style.objectPosition]);
  const drag = async (dx, dy, release = true) => {
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.mouse.move(cx + dx, cy + dy);
    if (release) await page.mouse.up();
  };
  await drag(box.width / 10, -box.height / 4);
  let [x, y, style] = await pos();
  assert.ok(Math.abs(x - 40) < 1 && Math.abs(y - 75) < 1, `${x} ${y}`); // whole-pixel pointer positions
  // The style keeps the numbers up to the precision with which CSS writes them back.
  assert.deepEqual(style.split(' ').map((v) => parseFloat(v).toFixed(3)), [x, y].map((v) => v.toFixed(3)));
  // Far outside the frame (and the page) the focus stops at the ends.
  await drag(-2000, -2000, false);
  assert.deepEqual((await pos()).slice(0, 2), [100, 100]);
  await page.mouse.move(cx + 3000, cy + 3000);
  assert.deepEqual(await pos(), [0, 0, '0% 0%']);
  await page.mouse.up();
  // After the release moves change nothing.
  await page.mouse.move(cx, cy);
  assert.deepEqual((await pos()).slice(0, 2), [0, 0]);
  // Removing keeps the focus; the next medium starts at the centre.
  await page.click('#mClear');
  assert.deepEqual(await page.evaluate(() => S.pos), { x: 0, y: 0 });
  await page.setInputFiles('#file', png());
  assert.deepEqual(await pos(), [50, 50, '50% 50%']);
  await context.close();
});

// An 8 x 8 black PNG: over it, any light pixel in the frame is the grid's.
const BLACK = {
  name: 'schwarz.png',
  mimeType: 'image/png',
  buffer: Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAgAAAAIAQAAAADsdIMmAAAAC0lEQVQI12NgQAUAABAAAaHFIcEAAAAASUVORK5CYII=', 'base64'),
};

// The red channel of a PNG screenshot as rows of numbers, decoded by the browser.
function redRows(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const { data } = g.getImageData(0, 0, bitmap.width, bitmap.height);
    return Array.from({ length: bitmap.height }, (_, y) =>
      Array.from({ length: bitmap.width }, (_, x) => data[(y * bitmap.width + x) * 4]));
  }, png.toString('base64'));
}

// Where the grid lights the frame, once its format change has settled: the columns lit along a
// row a sixth down and the rows lit along a column a sixth in, clear of the outline at the
// edges and of the ratio badge at the bottom; and the frame's own colour between the lines.
async function gridLines(page) {
  await page.waitForFunction(() => document.getAnimations().length === 0);
  const rows = await redRows(page, await page.locator('#frame').screenshot());
  const h = rows.length;
  const w = rows[0].length;
  const across = rows[Math.round(h / 6)];
  const down = rows.map((row) => row[Math.round(w / 6)]);
  const ground = across[Math.round(w / 6)];
  const lit = (line, end) => [...line.keys()].filter((i) => i >= 3 && i < end && line[i] > ground + 8);
  return { ground, columns: lit(across, w - 3), rows: lit(down, Math.round(h * 0.8)) };
}

test('both layers of the thirds grid lie over the medium, and a press on them still drags the focus', async () => {
  const { context, page } = await open({ height: 900 });
  await clickSeg(page, 'ptype', 'post');
  for (const ratio of ['9/16', '4/5', '1/1', '16/9']) {
    await clickSeg(page, 'ratio', ratio);
    const empty = await gridLines(page);
    await page.setInputFiles('#file', BLACK);
    await page.evaluate(() => document.querySelector('#frameMedia img').decode());
    const covered = await gridLines(page);
    // The same lines over the black picture as over the frame's own colour.
    assert.equal(empty.ground, 0x1d, ratio);
    assert.ok(empty.columns.length > 0 && empty.rows.length > 0, ratio);
    assert.deepEqual(covered, { ...empty, ground: 0 }, ratio);
    await page.click('#mClear');
  }

  await clickSeg(page, 'ratio', '1/1');
  await page.setInputFiles('#file', BLACK);
  await page.waitForFunction(() => document.getAnimations().length === 0);
  const box = await page.locator('#frame').boundingBox();
  // The crossings of the lines, a third and two thirds into the frame each way.
  const crossings = [0.334, 0.667].flatMap((fx) => [0.334, 0.667].map((fy) => [box.x + box.width * fx, box.y + box.height * fy]));
  // A layer of the grid that caught the press would report the frame itself, its host.
  const hits = await page.evaluate((points) => points.map(([x, y]) => document.elementFromPoint(x, y).id), crossings);
  assert.deepEqual(hits, ['frameMedia', 'frameMedia', 'frameMedia', 'frameMedia']);
  const [x0, y0] = crossings[0];
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move(x0 + box.width / 10, y0 - box.height / 4);
  await page.mouse.up();
  const pos = await page.evaluate(() => S.pos);
  assert.ok(Math.abs(pos.x - 40) < 1 && Math.abs(pos.y - 75) < 1, `${pos.x} ${pos.y}`);
  await context.close();
});

test('the music file is named on the picker and stays chosen across sound and preset changes', async () => {
  const { context, page } = await open();
  await clickSeg(page, 'music', 'own');
  const pick = () => page.evaluate(() => [musFile && musFile.name, document.getElementById('musPick').firstChild.nodeValue]);
  await page.setInputFiles('#musFile', fileOf('Sommer <Mix>.mp3', 'audio/mpeg'));
  assert.deepEqual(await pick(), ['Sommer <Mix>.mp3', 'Sommer <Mix>.mp3 ']);
  assert.deepEqual(await page.evaluate(() => refresh()), ['Reels und Shorts brauchen ein Video.']);
  await clickSeg(page, 'music', 'orig');
  await page.selectOption('#profile', '1');
  assert.deepEqual(await page.evaluate(() => [S.music, !document.getElementById('musicCard').hidden]), ['own', true]);
  assert.deepEqual(await pick(), ['Sommer <Mix>.mp3', 'Sommer <Mix>.mp3 ']);
  await page.setInputFiles('#musFile', []);
  assert.deepEqual(await pick(), [null, 'Musik-Datei wählen … ']);
  await context.close();
});

test('choosing a preset keeps the medium, focus, music file, time mode and planned time', async () => {
  const { context, page } = await open();
  await page.setInputFiles('#file', png());
  await page.evaluate(() => { S.pos = { x: 10, y: 90 }; });
  await clickSeg(page, 'music', 'own');
  await page.setInputFiles('#musFile', fileOf('song.mp3', 'audio/mpeg'));
  await clickSeg(page, 'when', 'later');
  await page.fill('#laterAt', '2026-03-05T09:00');
  await page.selectOption('#profile', '1');
  const got = await page.evaluate(() => [media.name, S.pos, musFile.name, S.when, document.getElementById('laterAt').value,
    document.getElementById('frameMedia').firstElementChild.style.objectPosition]);
  assert.deepEqual(got, ['logo.png', { x: 10, y: 90 }, 'song.mp3', 'later', '2026-03-05T09:00', '10% 90%']);
  await context.close();
});

const CLOCK = [
  ['2026-03-05T14:00:00.000+01:00', '2026-03-05T15:00'],
  ['2026-03-05T14:59:59.999+01:00', '2026-03-05T15:00'],
  ['2026-03-05T23:30:00.000+01:00', '2026-03-06T00:00'],
  ['2026-12-31T23:30:00.000+01:00', '2027-01-01T00:00'],
];

test('the planned time starts at the next full hour and the field shows only for "Planen"', async () => {
  for (const [now, want] of CLOCK) {
    const { context, page } = await open({ time: new Date(now) });
    const got = await page.evaluate(() => [document.getElementById('laterAt').value, document.getElementById('laterField').hidden]);
    assert.deepEqual(got, [want, true], now);
    await context.close();
  }
  const { context, page } = await open();
  const field = () => page.evaluate(() => [S.when, document.getElementById('laterField').hidden, document.getElementById('postBtn').textContent]);
  await clickSeg(page, 'when', 'later');
  assert.deepEqual(await field(), ['later', false, 'Einplanen']);
  await clickSeg(page, 'when', 'now');
  assert.deepEqual(await field(), ['now', true, 'Überall posten']);
  await context.close();
});

// The composer's document as served (before its script runs) and the page right after start-up.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useComposer } from './composer-page.mjs';

const { open } = useComposer();

// Every element the script addresses, in document order.
const IDS = [
  'profHint', 'profile', 'profSave', 'profNew', 'profImp', 'profDel', 'chCount', 'channels',
  'drop', 'file', 'mediaCard', 'thumb', 'mName', 'mInfo', 'mClear', 'ptype', 'route', 'fmtHint',
  'ratio', 'frame', 'frameMedia', 'frameLbl', 'cropHint', 'caption', 'limits', 'ytLine', 'notes',
  'loc', 'music', 'musicCard', 'musPick', 'musFile', 'musVol', 'musVolOut', 'origVol', 'origVolOut',
  'when', 'laterField', 'laterAt', 'status', 'previewBtn', 'postBtn', 'modal', 'mLabel', 'mTitle',
  'mBody', 'mBtns',
];

const FIXED_TEXTS = [
  ['.head b', 'Pelmora Publish'],
  ['#profSave', 'Speichern'],
  ['#profNew', 'Neu'],
  ['#profImp', 'Import'],
  ['#profDel', '×'],
  ['#chCount', '7 aktiv'],
  ['.connect a', 'Konten verbinden'],
  ['.connect .muted.small', 'Jede Plattform einmal über ihr eigenes Anmeldefenster verbinden – Passwörter speichert Pelmora Publish nie.'],
  ['#drop strong', 'Video oder Bild hier reinziehen'],
  ['#drop .muted.small', 'oder klicken zum Auswählen · MP4, MOV, JPG, PNG'],
  ['#mClear', '×'],
  ['#frameLbl', '4:5'],
  ['#cropHint', 'Zuschnitt-Vorschau. Mit Medium: Bild verschieben, um den Ausschnitt zu wählen.'],
  ['#caption', 'Neues Multicam-Set ist online 🎬 Drei Kameras, ein Abend, voller Sound. Jetzt ansehen!\n\n#zanthiro #djset #musterstadt'],
  ['#musPick', 'Musik-Datei wählen …'],
  ['#musVolOut', '80 %'],
  ['#origVolOut', '20 %'],
  ['#musicCard > .muted.small', 'Tipp: GEMA-freie Songs aus Pelmora Tune nehmen.'],
  ['#musicCard + .muted.small', 'Die Musik-Bibliotheken von Instagram und TikTok lassen sich von außen nicht nutzen. Pelmora Publish legt deine Musik deshalb direkt ins Video.'],
  ['#status', 'Einmal einfügen, überall posten.'],
  ['#previewBtn', 'Vorschau'],
  ['#postBtn', 'Überall posten'],
  ['.foot > span:nth-of-type(1)', 'Version 1.0.0 · Browser'],
  ['#mLabel', 'VORSCHAU'],
  ['#profHint', ''], ['#channels', ''], ['#route', ''], ['#fmtHint', ''], ['#limits', ''],
  ['#notes', ''], ['#thumb', ''], ['#mTitle', ''], ['#mBody', ''], ['#mBtns', ''],
];

const LABEL_ROWS = [
  ['KUNDE', 'profHint'], ['KANÄLE', 'chCount'], ['MEDIEN'], ['ART'], ['FORMAT', 'fmtHint'],
  ['TEXT'], ['STANDORT', 'Instagram'], ['MUSIK'], ['ZEITPUNKT'],
];

const SEGMENTS = {
  ptype: [['post', 'Beitrag', 'true'], ['story', 'Story', 'false'], ['reel', 'Reel / Short', 'false'], ['job', 'Stellenanzeige', 'false']],
  ratio: [['9/16', '9:16', 'false'], ['4/5', '4:5', 'true'], ['1/1', '1:1', 'false'], ['16/9', '16:9', 'false']],
  music: [['orig', 'Ton aus Video', 'true'], ['own', 'Eigene Musik', 'false'], ['none', 'Ohne Ton', 'false']],
  when: [['now', 'Sofort', 'true'], ['later', 'Planen', 'false']],
};

test('the served markup holds every element, text and state the script relies on', async () => {
  const { context, page } = await open({ script: false });
  const served = await page.evaluate(
    ({ ids, texts, segments }) => {
      const byId = (id) => document.getElementById(id);
      const all = [...document.querySelectorAll('*')];
      const text = (el) => (el.tagName === 'TEXTAREA' ? el.value : el.textContent.trim());
      return {
        missing: ids.filter((id) => !byId(id)),
        order: ids.filter((id) => byId(id)).sort((a, b) => all.indexOf(byId(a)) - all.indexOf(byId(b))),
        texts: texts.map(([sel]) => [sel, document.querySelector(sel) ? text(document.querySelector(sel)) : null]),
        labels: [...document.querySelectorAll('.body > .lbl')].map((row) =>
          [...row.children].map((s, i) => (i === 1 && s.id ? s.id : s.textContent))),
        segments: Object.fromEntries(Object.keys(segments).map((id) => [id,
          [...byId(id).querySelectorAll('button')].map((b) => [b.dataset.v, b.textContent, b.getAttribute('aria-pressed')])])),
        hidden: ['mediaCard', 'musicCard', 'laterField', 'ytLine', 'modal'].filter((id) => byId(id).hidden),
        nonButtons: [...document.querySelectorAll('button')].filter((b) => b.getAttribute('type') !== 'button').length,
        lastBodyChild: document.body.lastElementChild.tagName,
        scriptAfterModal: byId('modal').compareDocumentPosition(document.querySelector('script')) === Node.DOCUMENT_POSITION_FOLLOWING,
      };
    },
    { ids: IDS, texts: FIXED_TEXTS, segments: SEGMENTS },
  );
  assert.deepEqual(served.missing, []);
  assert.deepEqual(served.order, IDS);
  assert.deepEqual(served.texts, FIXED_TEXTS);
  assert.deepEqual(served.labels, LABEL_ROWS);
  assert.deepEqual(served.segments, SEGMENTS);
  assert.deepEqual(served.hidden, ['mediaCard', 'musicCard', 'laterField', 'ytLine', 'modal']);
  assert.equal(served.nonButtons, 0);
  assert.equal(served.lastBodyChild, 'SCRIPT');
  assert.ok(served.scriptAfterModal);
  await context.close();
});

test('the served head, links, inputs and dialog carry their attributes', async () => {
  const { context, page } = await open({ script: false });
  const attrs = await page.evaluate(() => {
    const q = (sel) => document.querySelector(sel);
    const pick = (el, names) => Object.fromEntries(names.map((n) => [n, el.getAttribute(n)]));
    return {
      lang: document.documentElement.lang,
      charset: document.characterSet,
      viewport: q('meta[name="viewport"]').content,
      manifest: q('link[rel="manifest"]').getAttribute('href'),
      icons: [...document.querySelectorAll('link[rel="icon"], link[rel="apple-touch-icon"]')].map((l) => l.getAttribute('href')),
      title: document.title,
      lights: [...document.querySelectorAll('.lights > *')].map((d) => d.style.background),
      lightsHidden: q('.lights').getAttribute('aria-hidden'),
      links: [...document.querySelectorAll('a')].map((a) => ({ ...pick(a, ['target', 'rel', 'class']), host: new URL(a.href).hostname, title: a.title })),
      select: q('#profile').getAttribute('aria-label'),
      del: pick(q('#profDel'), ['class', 'aria-label', 'title']),
      clear: pick(q('#mClear'), ['class', 'aria-label']),
      file: q('#file').accept,
      fileInDrop: q('#drop').contains(q('#file')),
      musFile: q('#musFile').accept,
      musFileInPick: q('#musPick').lastElementChild === q('#musFile'),
      sliders: ['musVol', 'origVol'].map((id) => pick(q('#' + id), ['type', 'min', 'max', 'step', 'value'])),
      caption: q('#caption').spellcheck,
      loc: q('#loc').placeholder,
      laterAt: q('#laterAt').type,
      images: [...document.querySelectorAll('img')].map((img) => [img.className, img.alt, img.src.slice(0, 22), img.naturalWidth, img.naturalHeight]),
      icon: pick(q('#drop svg'), ['width', 'height', 'viewBox', 'stroke-width', 'stroke-linecap', 'stroke-linejoin', 'aria-hidden']),
      iconPath: q('#drop svg path').getAttribute('d'),
      box: pick(q('.modal .box'), ['role', 'aria-modal', 'aria-labelledby']),
      classes: Object.fromEntries(['mediaCard', 'musicCard', 'ytLine', 'notes', 'limits', 'route', 'postBtn', 'status', 'channels', 'frame']
        .map((id) => [id, q('#' + id).className])),
    };
  });
  assert.equal(attrs.lang, 'de');
  assert.equal(attrs.charset, 'UTF-8');
  assert.equal(attrs.viewport, 'width=device-width,initial-scale=1,viewport-fit=cover');
  assert.equal(attrs.manifest, 'manifest.webmanifest');
  assert.deepEqual(attrs.icons, ['../assets/appicons/pelmora-publish-180.png', '../assets/appicons/pelmora-publish-180.png']);
  assert.equal(attrs.title, 'Pelmora Publish');
  assert.deepEqual(attrs.lights, ['rgb(255, 95, 87)', 'rgb(254, 188, 46)', 'rgb(40, 200, 64)']);
  assert.equal(attrs.lightsHidden, 'true');
  assert.equal(attrs.links.length, 3);
  for (const link of attrs.links) {
    assert.equal(link.target, '_blank');
    assert.equal(link.rel, 'noopener');
    assert.match(link.host, /\.example$/);
  }
  assert.equal(attrs.links[0].class, 'znlink coin');
  assert.equal(attrs.links[0].title, attrs.links[0].host);
  assert.equal(attrs.links[1].class, 'btn sm');
  assert.equal(attrs.links[2].class, 'znlink');
  assert.equal(attrs.links[2].title, attrs.links[2].host);
  assert.equal(attrs.select, 'Kunde auswählen');
  assert.deepEqual(attrs.del, { class: 'btn sm icon', 'aria-label': 'Kunde löschen', title: 'Kunde löschen' });
  assert.deepEqual(attrs.clear, { class: 'x', 'aria-label': 'Medium entfernen' });
  assert.equal(attrs.file, 'video/*,image/*');
  assert.ok(attrs.fileInDrop);
  assert.equal(attrs.musFile, 'audio/*');
  assert.ok(attrs.musFileInPick);
  assert.deepEqual(attrs.sliders, [
    { type: 'range', min: '0', max: '100', step: '1', value: '80' },
    { type: 'range', min: '0', max: '100', step: '1', value: '20' },
  ]);
  assert.equal(attrs.caption, true);
  assert.equal(attrs.loc, '@seitenname des Ortes, z. B. @musterstadt');
  assert.equal(attrs.laterAt, 'datetime-local');
  // The word mark must stay more than 3.5 times as wide as high: the desktop program finds it so.
  assert.deepEqual(attrs.images, [
    ['front', 'Zanthiro', 'data:image/png;base64,', 400, 81],
    ['back', '', 'data:image/png;base64,', 291, 64],
    ['', 'Zanthiro', 'data:image/png;base64,', 400, 81],
  ]);
  assert.deepEqual(attrs.icon, {
    width: '22', height: '22', viewBox: '0 0 24 24', 'stroke-width': '1.6',
    'stroke-linecap': 'round', 'stroke-linejoin': 'round', 'aria-hidden': 'true',
  });
  assert.equal(attrs.iconPath, 'M12 16V4M7 9l5-5 5 5M4 16v3a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1v-3');
  assert.deepEqual(attrs.box, { role: 'dialog', 'aria-modal': 'true', 'aria-labelledby': 'mTitle' });
  assert.deepEqual(attrs.classes, {
    mediaCard: 'card raised media', musicCard: 'card raised', ytLine: 'muted small', notes: 'notes',
    limits: 'limits', route: 'route', postBtn: 'mbtn', status: 'status', channels: 'chips', frame: 'frame',
  });
  await context.close();
});

test('start-up applies the first built-in preset and leaves status and storage alone', async () => {
  const { context, page, errors } = await open();
  const state = await page.evaluate(() => ({
    options: [...document.querySelectorAll('#profile option')].map((o) => [o.value, o.textContent]),
    selected: document.getElementById('profile').value,
    hint: document.getElementById('profHint').textContent,
    chips: [...document.querySelectorAll('#channels button')].map((c) => [c.dataset.id, c.textContent, c.getAttribute('aria-pressed'), c.hidden]),
    on: [...S.on],
    S: { ptype: S.ptype, ratio: S.ratio, music: S.music, when: S.when, pos: S.pos },
    pressed: ['ptype', 'ratio', 'music', 'when'].map((id) => document.querySelector(`#${id} [aria-pressed="true"]`).dataset.v),
    disabledRatios: [...document.querySelectorAll('#ratio button:disabled')].map((b) => b.dataset.v),
    count: document.getElementById('chCount').textContent,
    fmtHint: document.getElementById('fmtHint').textContent,
    button: document.getElementById('postBtn').textContent,
    frame: [document.getElementById('frame').style.getPropertyValue('--ar'), document.getElementById('frameLbl').textContent],
    caption: document.getElementById('caption').value,
    loc: document.getElementById('loc').value,
    vols: [document.getElementById('musVol').value, document.getElementById('origVol').value],
    status: [document.getElementById('status').textContent, document.getElementById('status').className],
    media, musFile,
    stored: localStorage.length,
  }));
  assert.deepEqual(errors, []);
  assert.deepEqual(state.options, [['0', 'Zanthiro'], ['1', 'Beispielkunde (Restaurant)']]);
  assert.equal(state.selected, '0');
  assert.equal(state.hint, '2 gespeichert');
  assert.deepEqual(state.chips, [
    ['instagram', 'Instagram', 'true', false], ['tiktok', 'TikTok', 'true', false], ['x', 'X', 'true', false],
    ['facebook', 'Facebook', 'true', false], ['linkedin', 'LinkedIn', 'true', false], ['youtube', 'YouTube', 'true', false],
    ['threads', 'Threads', 'true', false], ['whatsapp', 'WhatsApp', 'true', false], ['indeed', 'Indeed', 'true', true],
  ]);
  assert.deepEqual(state.on, ['instagram', 'tiktok', 'x', 'facebook', 'linkedin', 'youtube', 'threads', 'whatsapp', 'indeed']);
  assert.deepEqual(state.S, { ptype: 'reel', ratio: '9/16', music: 'orig', when: 'now', pos: { x: 50, y: 50 } });
  assert.deepEqual(state.pressed, ['reel', '9/16', 'orig', 'now']);
  assert.deepEqual(state.disabledRatios, ['4/5', '1/1', '16/9']);
  assert.equal(state.count, '8 aktiv');
  assert.equal(state.fmtHint, 'Story und Reel sind immer 9:16');
  assert.equal(state.button, 'Überall posten');
  assert.deepEqual(state.frame, ['9/16', '9:16']);
  assert.equal(state.caption, 'Neues Multicam-Set ist online 🎬 Drei Kameras, ein Abend, voller Sound. Jetzt ansehen!\n\n#zanthiro #djset #musterstadt');
  assert.equal(state.loc, '');
  assert.deepEqual(state.vols, ['80', '20']);
  assert.deepEqual(state.status, ['Einmal einfügen, überall posten.', 'status']);
  assert.equal(state.media, null);
  assert.equal(state.musFile, null);
  assert.equal(state.stored, 0);
  await context.close();
});

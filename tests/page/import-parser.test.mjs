// The import file's parser, run in the page: each group of cases in a fresh
// browser context, every case a text and the presets (and credential flag) it gives.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowserAndServer } from '../support/page-env.mjs';

const env = useBrowserAndServer();

async function openPage() {
  const context = await env.browser.newContext();
  const page = await context.newPage();
  await page.goto(`${env.server.url}/pelmora-publish/index.html`);
  return { context, page };
}

const EIGHT = ['instagram', 'tiktok', 'x', 'facebook', 'linkedin', 'youtube', 'threads', 'whatsapp'];
const preset = (name, fields = {}) => ({
  name,
  on: EIGHT,
  caption: '',
  loc: '',
  ptype: 'post',
  ratio: '4/5',
  music: 'orig',
  musVol: 80,
  origVol: 20,
  ...fields,
});

const TEMPLATE_LINES = [
  '# Pelmora Publish \u2013 Kunden-Vorlage',
  '# Pro Kunde ein Block, der mit \u201EKunde:\u201C anf\u00E4ngt. Leere Zeilen und Zeilen mit # werden ignoriert.',
  '# Kan\u00E4le: Instagram, TikTok, X, Facebook, LinkedIn, YouTube, Threads, WhatsApp, Indeed',
  '# Art: Beitrag, Story, Reel, Stellenanzeige \u00B7 Format: 9:16, 4:5, 1:1, 16:9',
  '# Musik: Ton aus Video, Eigene Musik, Ohne Ton',
  '# Profil-Schl\u00FCssel: nur wenn die Konten des Kunden bei Ayrshare als eigenes Profil verbunden sind.',
  '# Passw\u00F6rter geh\u00F6ren NICHT hier rein \u2013 die Konten verbindest du in der App mit \u201EKonten verbinden\u201C.',
  '',
  'Kunde: Musterstudio',
  'Kan\u00E4le: Instagram, TikTok, Facebook, LinkedIn, YouTube, Threads',
  'Art: Reel',
  'Format: 9:16',
  'Musik: Ton aus Video',
  'Standort: @musterstadt',
  'Text: Unser neues Video ist online \u{1F3A5} Reinschauen lohnt sich!',
  'Hashtags: #musterstudio #video #musterstadt',
  '',
  'Kunde: Musterbistro',
  'Kan\u00E4le: Instagram, Facebook, TikTok',
  'Art: Beitrag',
  'Format: 4:5',
  'Musik: Eigene Musik',
  'Text: Neu auf der Karte \u{1F957} Wir freuen uns auf euren Besuch!',
  'Hashtags: #musterbistro #mittagstisch #musterstadt',
  'Profil-Schl\u00FCssel:',
];

async function runTable(cases) {
  const { context, page } = await openPage();
  const results = await page.evaluate((texts) => texts.map((t) => parseCustomers(t)), cases.map((c) => c.text));
  cases.forEach((c, i) => {
    assert.deepEqual(results[i], { list: c.list, secrets: c.secrets ?? false }, c.name);
  });
  await context.close();
}

test('the template is exact and parses into its two sample customers', async () => {
  const { context, page } = await openPage();
  const template = await page.evaluate(() => IMPORT_TEMPLATE);
  assert.equal(template, TEMPLATE_LINES.join('\n'));
  assert.equal(template.split('\n').length, 25);
  assert.ok(!template.endsWith('\n'));
  await context.close();
  await runTable([
    {
      name: 'template',
      text: TEMPLATE_LINES.join('\n'),
      list: [
        preset('Musterstudio', {
          on: ['instagram', 'tiktok', 'facebook', 'linkedin', 'youtube', 'threads'],
          caption: 'Unser neues Video ist online \u{1F3A5} Reinschauen lohnt sich!\n\n#musterstudio #video #musterstadt',
          loc: '@musterstadt',
          ptype: 'reel',
          ratio: '9/16',
        }),
        preset('Musterbistro', {
          on: ['instagram', 'facebook', 'tiktok'],
          caption: 'Neu auf der Karte \u{1F957} Wir freuen uns auf euren Besuch!\n\n#musterbistro #mittagstisch #musterstadt',
          music: 'own',
        }),
      ],
    },
  ]);
});

test('key normalisation', async () => {
  const { context, page } = await openPage();
  const cases = [
    ['Kanäle', 'kanaele'],
    ['KANÄLE', 'kanaele'],
    ['Profil-Schlüssel', 'profilschluessel'],
    ['E-Mail', 'email'],
    ['  Ort 2 ', 'ort'],
    ['Straße', 'strae'],
    ['Kan\uFFFDle', 'kanle'],
    ['Café', 'caf'],
  ];
  const got = await page.evaluate((keys) => keys.map((k) => norm(k)), cases.map((c) => c[0]));
  assert.deepEqual(got, cases.map((c) => c[1]));
  await context.close();
});

test('blocks: names, separators, repeats and stray lines', () =>
  runTable([
    { name: 'empty text', text: '', list: [] },
    { name: 'comments only', text: '# eins\n#\n# zwei', list: [] },
    { name: 'fields without a name line', text: 'Kanäle: Instagram\nArt: Reel\nText: hallo', list: [] },
    {
      name: 'fields before the first name line are dropped, credentials there bring no note',
      text: 'Art: Reel\nPasswort: geheim\nText: vorher\nweiter\nKunde: A',
      list: [preset('A')],
    },
    {
      name: 'empty name line ends the block; fields up to the next name are dropped',
      text: 'Kunde: A\nText: eins\nKunde:\nText: zwei\nArt: Reel\nKunde: B\nArt: Story',
      list: [preset('A', { caption: 'eins' }), preset('B', { ptype: 'story', ratio: '9/16' })],
    },
    {
      name: '"---" ends the block the same way',
      text: 'Kunde: A\nArt: Reel\n---\nArt: Job\nKunde: B',
      list: [preset('A', { ptype: 'reel', ratio: '9/16' }), preset('B')],
    },
    {
      name: 'firma and name lines start new customers',
      text: 'Kunde: A\nFirma: B GmbH\nName: C\nKUNDE: D',
      list: [preset('A'), preset('B GmbH'), preset('C'), preset('D')],
    },
    {
      name: 'repeats in any case stay two entries',
      text: 'Kunde: Café\nArt: Reel\n\nkunde: CAFÉ\nArt: Story',
      list: [preset('Café', { ptype: 'reel', ratio: '9/16' }), preset('CAFÉ', { ptype: 'story', ratio: '9/16' })],
    },
    {
      name: 'empty lines do not end a block',
      text: 'Kunde: A\n\n\nStandort: @ort\n\nMusik: ohne',
      list: [preset('A', { loc: '@ort', music: 'none' })],
    },
    { name: 'a line starting with a colon is no field line', text: ':Kunde: A\n: Kunde: B', list: [] },
    {
      name: 'unknown English keys are plain lines',
      text: 'Customer: X\nKunde: A\nType: Reel\nMusic: eigene\nKunden: B',
      list: [preset('A')],
    },
    {
      name: 'white space of every kind is trimmed',
      text: '\uFEFFKunde:\u00A0A\u3000\n\u2003Art:\tReel\u2029\n\u000BFormat\u000C: 1:1 \u2028',
      list: [preset('A', { ptype: 'reel', ratio: '9/16' })],
    },
    {
      name: 'values may hold colons',
      text: 'Kunde: Bar: Lounge\nText: Ab 18:30 Uhr: Jazz',
      list: [preset('Bar: Lounge', { caption: 'Ab 18:30 Uhr: Jazz' })],
    },
    {
      name: 'CRLF lines',
      text: 'Kunde: A\r\nArt: Reel\r\nText: eins\r\nzwei\r\n',
      list: [preset('A', { ptype: 'reel', ratio: '9/16', caption: 'eins\nzwei' })],
    },
    {
      name: 'carriage returns alone make one single line',
      text: 'Kunde: A\rArt: Reel\rFormat: 1:1',
      list: [preset('A\rArt: Reel\rFormat: 1:1')],
    },
    {
      name: 'profile keys are accepted and stored nowhere',
      text: 'Kunde: A\nProfil-Schlüssel: ABC-123\nweiter',
      list: [preset('A')],
    },
  ]));

test('channels', () =>
  runTable([
    {
      name: 'aliases, separators and repeats',
      text: 'Kunde: A\nKanäle: Insta; FB / yt, insta',
      list: [preset('A', { on: ['instagram', 'facebook', 'youtube'] })],
    },
    {
      name: 'no separator keeps the default',
      text: 'Kunde: A\nKanäle: Instagram TikTok',
      list: [preset('A')],
    },
    { name: 'names outside the table keep the default', text: 'Kunde: A\nKanal: MySpace, Xing', list: [preset('A')] },
    { name: 'Indeed alone', text: 'Kunde: A\nKanäle: Indeed', list: [preset('A', { on: ['indeed'] })] },
    {
      name: 'ids, names, aliases in any case; keys kanal, plattformen, channels',
      text: 'Kunde: A\nKanal: TWITTER, wa, Ig, linkedin\nKunde: B\nPlattformen: threads\nKunde: C\nchannels: X',
      list: [
        preset('A', { on: ['x', 'whatsapp', 'instagram', 'linkedin'] }),
        preset('B', { on: ['threads'] }),
        preset('C', { on: ['x'] }),
      ],
    },
    {
      name: 'a later line without a known channel keeps the earlier choice',
      text: 'Kunde: A\nKanal: TikTok\nKanäle: Foo; ;',
      list: [preset('A', { on: ['tiktok'] })],
    },
    {
      name: 'a later line with channels replaces the earlier choice',
      text: 'Kunde: A\nKanal: TikTok\nKanäle: X, Threads',
      list: [preset('A', { on: ['x', 'threads'] })],
    },
  ]));

test('kind, format and sound', () => {
  const kinds = [
    ['Reel / Short', 'reel'],
    ['Stellenanzeige', 'job'],
    ['Story-Reel', 'story'],
    ['Stories', 'post'],
    ['YouTube Short', 'reel'],
    ['JOB', 'job'],
    ['', 'post'],
    ['Beitrag', 'post'],
  ];
  const formats = [
    ['9x16', '9/16'],
    ['9 X 16', '9/16'],
    ['9 : 16', '9/16'],
    ['9/16', '9/16'],
    ['16:9', '16/9'],
    ['1 : 1', '1/1'],
    ['1080x1920', '1/1'],
    ['4:5 (Feed)', '1/1'],
    ['', '1/1'],
  ];
  const sounds = [
    ['Keine Musik', 'none'],
    ['eigene', 'own'],
    ['Musik', 'orig'],
    ['Ohne Ton', 'none'],
    ['Eigene Musik', 'own'],
    ['', 'orig'],
  ];
  return runTable([
    ...kinds.map(([v, ptype]) => ({
      name: `kind "${v}"`,
      text: `Kunde: A\nArt: ${v}`,
      list: [preset('A', { ptype, ratio: ptype === 'story' || ptype === 'reel' ? '9/16' : '4/5' })],
    })),
    // A format that is not understood leaves the one set before.
    ...formats.map(([v, ratio]) => ({
      name: `format "${v}"`,
      text: `Kunde: A\nFormat: 1:1\nFormat: ${v}`,
      list: [preset('A', { ratio })],
    })),
    {
      name: 'story forces 9:16 whatever the format line says',
      text: 'Kunde: A\nArt: Story\nFormat: 16:9',
      list: [preset('A', { ptype: 'story', ratio: '9/16' })],
    },
    ...sounds.map(([v, music]) => ({ name: `sound "${v}"`, text: `Kunde: A\nTon: ${v}`, list: [preset('A', { music })] })),
  ]);
});

test('captions and hashtags', () =>
  runTable([
    {
      name: 'multi-line text keeps inner empty lines, loses trailing ones and leading blanks',
      text: 'Kunde: A\nText: Zeile 1\n   Zeile 2\n\nAbsatz\n\n\nHashtags: #a\n#b\n\n  #c   #d\n',
      list: [preset('A', { caption: 'Zeile 1\nZeile 2\n\nAbsatz\n\n#a #b #c   #d' })],
    },
    {
      name: 'hashtags alone become the whole caption',
      text: 'Kunde: A\nTags: #x\n#y',
      list: [preset('A', { caption: '#x #y' })],
    },
    {
      name: 'a later text line replaces the gathered text',
      text: 'Kunde: A\nText: alt\nmehr\nCaption: neu',
      list: [preset('A', { caption: 'neu' })],
    },
    {
      name: 'comment lines inside a caption are skipped, "#food" is text',
      text: 'Kunde: A\nText: eins\n# Kommentar\n#\nzwei\n#food',
      list: [preset('A', { caption: 'eins\nzwei\n#food' })],
    },
    {
      name: '"#food" continues hashtags',
      text: 'Kunde: A\nHashtags: #a\n# kein Tag\n#food',
      list: [preset('A', { caption: '#a #food' })],
    },
    {
      name: 'Ort: inside a caption sets the location and ends the caption',
      text: 'Kunde: A\nText: eins\nOrt: Berlin\nzwei',
      list: [preset('A', { caption: 'eins', loc: 'Berlin' })],
    },
    {
      name: 'Mail: inside a caption is a credential and ends the caption',
      text: 'Kunde: A\nText: eins\nMail: chef@example.org\nzwei',
      list: [preset('A', { caption: 'eins' })],
      secrets: true,
    },
    {
      name: '"Tipp:" and web addresses stay caption text',
      text: 'Kunde: A\nText: eins\nTipp: Link in der Bio\nhttps://example.org/a:b',
      list: [preset('A', { caption: 'eins\nTipp: Link in der Bio\nhttps://example.org/a:b' })],
    },
    {
      name: 'names of built-in object members are no keys',
      text: 'Kunde: A\nText: eins\nconstructor: zwei\ntoString: drei\nKanal: constructor, __proto__, fb',
      list: [preset('A', { caption: 'eins\nconstructor: zwei\ntoString: drei', on: ['facebook'] })],
    },
    {
      name: 'plain lines after another field are dropped',
      text: 'Kunde: A\nArt: Reel\nlose Zeile\nText: x',
      list: [preset('A', { ptype: 'reel', ratio: '9/16', caption: 'x' })],
    },
  ]));

test('credentials and encodings', () =>
  runTable([
    { name: 'credential without value', text: 'Kunde: A\nPasswort:\nPW:  ', list: [preset('A')] },
    { name: 'credential with value', text: 'Kunde: A\nKennwort: geheim', list: [preset('A')], secrets: true },
    {
      name: 'every credential key',
      text: ['Passwort', 'Password', 'Kennwort', 'PW', 'Benutzer', 'Benutzername', 'Username', 'Login', 'E-Mail', 'Mail']
        .map((k, i) => `Kunde: K${i}\n${k}: wert`)
        .join('\n'),
      list: Array.from({ length: 10 }, (_, i) => preset(`K${i}`)),
      secrets: true,
    },
    {
      name: 'a credential after an empty name line brings no note',
      text: 'Kunde: A\nKunde:\nPasswort: geheim',
      list: [preset('A')],
    },
    {
      name: 'a single-byte code page file read as UTF-8',
      text: 'Kunde: B\uFFFDckerei\nKan\uFFFDle: Instagram\nKunde: C\nKanal: Instagram\nKunde: D\nKanale: X\nKunde: E\nPlattformen: TikTok',
      list: [
        preset('B\uFFFDckerei'),
        preset('C', { on: ['instagram'] }),
        preset('D', { on: ['x'] }),
        preset('E', { on: ['tiktok'] }),
      ],
    },
  ]));

test('the parser never throws and always returns well-formed presets', async () => {
  // A fixed-seed generator, so that a failing text can be found again.
  let seed = 0x9e3779b9;
  const rnd = () => {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    return (seed >>> 0) / 2 ** 32;
  };
  const pieces = [
    'Kunde:', 'Name: ', 'Firma:x', 'Kanäle:', 'Text:', 'Hashtags:', 'Art:', 'Format:', 'Musik:', 'Passwort:',
    'Ort:', ':', '::', '#', '# ', '---', '\n', '\r', '\r\n', ' ', '\t', '\u00A0', '\uFEFF', '\u2028', 'x', 'X',
    '9', '16', '/', ',', ';', 'insta', 'Indeed', 'story', 'reel', 'eigen', 'kein', 'ä', 'Ü', 'ß', '\uFFFD',
    '\uD83C', '\uDFA5', '\u{1F957}', '\0', 'constructor', '__proto__', 'toString', 'hasOwnProperty',
  ];
  const texts = Array.from({ length: 3000 }, () =>
    Array.from({ length: Math.floor(rnd() * 40) }, () => pieces[Math.floor(rnd() * pieces.length)]).join(''),
  );
  const { context, page } = await openPage();
  const problems = await page.evaluate((all) => {
    const ids = new Set(CH.map((c) => c.id));
    const keys = 'name,on,caption,loc,ptype,ratio,music,musVol,origVol';
    const bad = [];
    for (const t of all) {
      try {
        const r = parseCustomers(t);
        const ok =
          Array.isArray(r.list) &&
          typeof r.secrets === 'boolean' &&
          r.list.every(
            (p) =>
              Object.keys(p).join(',') === keys &&
              typeof p.name === 'string' &&
              p.name !== '' &&
              p.on.length > 0 &&
              p.on.every((id) => ids.has(id)) &&
              new Set(p.on).size === p.on.length &&
              typeof p.caption === 'string' &&
              typeof p.loc === 'string' &&
              ['post', 'story', 'reel', 'job'].includes(p.ptype) &&
              ['9/16', '4/5', '1/1', '16/9'].includes(p.ratio) &&
              ['orig', 'own', 'none'].includes(p.music) &&
              p.musVol === 80 &&
              p.origVol === 20,
          );
        if (!ok) bad.push(t);
      } catch (e) {
        bad.push(t + ' => ' + e.message);
      }
    }
    for (const odd of [undefined, null]) {
      try {
        if (parseCustomers(odd).list.length !== 0) bad.push(String(odd));
      } catch (e) {
        bad.push(String(odd) + ' => ' + e.message);
      }
    }
    return bad;
  }, texts);
  assert.deepEqual(problems.slice(0, 5), []);
  await context.close();
});

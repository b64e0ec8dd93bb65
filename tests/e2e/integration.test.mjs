// The page-integration script in the real program: the composer fills the window and reads for
// Windows, an external link reaches the default browser once, and a page's backend call goes
// through qf_fetch to a loopback stand-in for the backend.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, rm } from 'node:fs/promises';
import { createServer } from 'node:https';
import { BACKEND_HOST, makeBackendCertificates } from './support/backend-tls.mjs';
import {
  useDesktop, COMPOSER, PROGRAM, screenshot, findWindows, waitFor, sleep,
} from './support/index.mjs';

// Without the drivable build's backend seam a call would leave the machine: then the test waits.
const HAS_BACKEND_SEAM = await readFile(PROGRAM).then(
  (bytes) => bytes.includes('PELMORA_E2E_BACKEND_ADDRESS'),
  () => false,
);
const desk = useDesktop();
let app;
let backend;
let certDir;
const received = [];

before(async () => {
  const tls = makeBackendCertificates();
  certDir = tls.dir;
  backend = createServer({ key: tls.key, cert: tls.cert }, (req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      received.push({ method: req.method, url: req.url, host: req.headers.host, test: req.headers['x-test'], body });
      if (req.url.startsWith('/api/broken')) {
        req.socket.destroy();
        return;
      }
      res.writeHead(201, { 'content-type': 'application/json', 'x-backend': 'stand-in' });
      res.end(JSON.stringify({ echo: body }));
    });
  });
  await new Promise((resolve) => backend.listen(0, '127.0.0.1', resolve));

  app = await desk.openComposer({
    PELMORA_E2E_BACKEND_ADDRESS: `127.0.0.1:${backend.address().port}`,
    PELMORA_E2E_BACKEND_CA: tls.caFile,
  });
  await app.waitForPage('the word mark wrapped', "document.querySelector('.znl')");
});

after(async () => {
  await new Promise((resolve) => (backend ? backend.close(resolve) : resolve()));
  if (certDir) await rm(certDir, { recursive: true, force: true });
});

test('the composer fills the window without corners or shadow and reads for Windows', async () => {
  // After the page-integration script's timed passes, the last 2500 ms after DOMContentLoaded,
  // counted on the page's own clock: its timers fire in the order they are due, however slowly.
  await app.executeAsync(`
    const [entry] = performance.getEntriesByType('navigation');
    const left = entry.domContentLoadedEventEnd + 2500 - performance.now();
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, left)));`);
  const shot = await screenshot(desk.screen, 'integration-composer');
  const look = await app.execute(`
    const win = document.querySelector('.win');
    const cs = getComputedStyle(win);
    return {
      filled: win.offsetWidth === innerWidth && win.offsetHeight >= innerHeight,
      corners: [cs.borderTopLeftRadius, cs.boxShadow],
      dots: getComputedStyle(document.querySelector('.lights')).display,
      footer: document.querySelector('.foot span').textContent,
      wrapped: !!document.querySelector('.head .znl .word'),
    };`);
  assert.deepEqual(look, {
    filled: true,
    corners: ['0px', 'none'],
    dots: 'none',
    footer: 'Version 1.0.0 \u00b7 Windows',
    wrapped: true,
  }, shot);
});

test('a confirmed post says nothing is posted from the Windows version', async () => {
  // An image post without YouTube (which wants a video) leaves the page nothing to object to.
  await app.execute(`
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array([137, 80, 78, 71])], 'bild.png', { type: 'image/png' }));
    const input = document.getElementById('file');
    input.files = transfer.files;
    input.dispatchEvent(new Event('change', { bubbles: true }));`);
  await app.click('#ptype [data-v="post"]');
  if (await app.execute(`return document.querySelector('#channels [data-id="youtube"]').getAttribute('aria-pressed');`) === 'true') {
    await app.click('#channels [data-id="youtube"]');
  }
  await app.click('#postBtn');
  await app.click('#mBtns .primary');
  const status = await app.execute("return document.getElementById('status').textContent;");
  await app.execute("document.getElementById('status').scrollIntoView({ block: 'center' });");
  await sleep(1500);
  await screenshot(desk.screen, 'integration-confirmed');
  assert.equal(status, 'Windows-Version: Hier wird nichts gepostet. Echtes Posten macht die macOS-App.');
});

test('"Konten verbinden" goes to the default browser once and the window stays', async () => {
  const href = await app.execute("return document.querySelector('.connect a').href;");
  await app.click('.connect a');
  await waitFor('the default browser', async () => (await desk.sandbox.opened()).length > 0);
  await sleep(1000); // a second opening would arrive by now
  assert.deepEqual(await desk.sandbox.opened(), [href]);
  assert.equal(await app.url(), COMPOSER);
  assert.equal((await findWindows(desk.screen, 'Pelmora Publish')).length, 1);
});

test('a page fetch of "/api/..." reaches the backend through qf_fetch', {
  skip: !HAS_BACKEND_SEAM && 'the program has no loopback seam for the backend',
}, async () => {
  const outcome = await app.executeAsync(`
    const res = await fetch('/api/echo?x=1#part', { method: 'post', body: 'hallo', headers: { 'X-Test': 'ja' } });
    return { status: res.status, header: res.headers.get('x-backend'), json: await res.json() };`);
  assert.deepEqual(outcome, { ok: { status: 201, header: 'stand-in', json: { echo: 'hallo' } } });
  assert.deepEqual(received.at(-1), { method: 'POST', url: '/api/echo?x=1', host: BACKEND_HOST, test: 'ja', body: 'hallo' });

  const failed = await app.executeAsync(`
    try {
      await fetch('/api/broken');
      return 'resolved';
    } catch (e) {
      return typeof e;
    }`);
  assert.deepEqual(failed, { ok: 'string' });
  assert.equal(received.at(-1).url, '/api/broken');
});

// The navigation guard in the real program: outside web addresses that escape the page scripts
// (a script-set location, a form, a redirect) go to the default browser once each, normalised,
// and the window keeps the post composer; addresses the web view cannot show never replace it.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { COMPOSER, useDesktop, sleep, waitFor } from './support/index.mjs';
import { startLoopbackServer } from './loopback-server.mjs';

// Marks the current document, so that a later check can tell it was never replaced.
const markPage = (session) => session.execute('window.__e2eKept = true;');
async function assertPageKept(session) {
  assert.equal(await session.url(), COMPOSER);
  assert.equal(await session.execute('return window.__e2eKept === true;'), true);
}

describe('navigation guard', () => {
  const desk = useDesktop();
  let server;
  let session;

  before(async () => {
    server = await startLoopbackServer();
    session = await desk.openComposer();
  });

  after(async () => {
    await server?.stop();
  });

  // Runs `script` in the marked composer; resolves to the addresses the default browser got
  // from it, once one has come and a little longer has shown that no more follow.
  async function openedBy(script) {
    const earlier = (await desk.sandbox.opened()).length;
    await markPage(session);
    await session.execute(script);
    await waitFor('an opened address', async () => (await desk.sandbox.opened()).length > earlier);
    await sleep(700);
    return (await desk.sandbox.opened()).slice(earlier);
  }

  test('a script-set location goes to the browser, normalised, once', async () => {
    assert.deepEqual(await openedBy("location.href = 'HTTPS://Example.COM:443/from script?q=ä';"),
      ['https://example.com/from%20script?q=%C3%A4']);
    await assertPageKept(session);
  });

  test('a form submitting outside goes to the browser with its address', async () => {
    const opened = await openedBy(`
      const form = document.createElement('form');
      form.method = 'get';
      form.action = 'https://example.com/submit';
      const field = document.createElement('input');
      field.name = 'kunde';
      field.value = 'A und B';
      form.append(field);
      document.body.append(form);
      form.submit();`);
    assert.deepEqual(opened, ['https://example.com/submit?kunde=A+und+B']);
    await assertPageKept(session);
  });

  test('a redirect from a localhost page to an outside address is refused and opened', async () => {
    assert.deepEqual(await openedBy(`location.href = '${server.origin}/redirect';`),
      ['https://example.com/after-redirect?from=local']);
    assert.equal(server.requests.filter((p) => p === '/redirect').length, 1);
    await assertPageKept(session);
  });

  test('loopback numbers are outside hosts', async () => {
    assert.deepEqual(await openedBy(`location.href = 'http://127.0.0.1:${server.port}/page';`),
      [`http://127.0.0.1:${server.port}/page`]);
    await assertPageKept(session);
  });

  for (const address of ['mailto:kunde@example.com', 'tel:+49301234567', 'ftp://ftp.example.com/x']) {
    test(`a plain link to ${address} leaves the composer in place`, async () => {
      const earlier = (await desk.sandbox.opened()).length;
      await markPage(session);
      await session.execute(`
        const link = document.createElement('a');
        link.id = 'e2e-link';
        link.href = ${JSON.stringify(address)};
        link.textContent = 'Link';
        link.style.cssText = 'position:fixed;left:10px;top:10px;z-index:2147483647;padding:8px;background:#fff';
        document.body.append(link);`);
      await session.click('#e2e-link');
      await sleep(1500);
      await assertPageKept(session);
      assert.equal(await session.execute("return document.getElementById('e2e-link') !== null;"), true);
      await session.execute("document.getElementById('e2e-link').remove();");
      assert.deepEqual((await desk.sandbox.opened()).slice(earlier), []);
    });
  }

  test('localhost in capitals loads in the window', async () => {
    await session.execute(`location.href = 'HTTP://LOCALHOST:${server.port}/page';`);
    await session.waitForPage('the local page', "document.title === 'Lokale Seite'");
    assert.equal(await session.url(), `http://localhost:${server.port}/page`);
  });
});

describe('navigation guard with a failing browser', () => {
  const desk = useDesktop();
  let session;

  before(async () => {
    // The desktop still names a browser, but its program cannot be started.
    await writeFile(join(desk.sandbox.dirs.XDG_DATA_HOME, 'applications', 'recorder.desktop'), [
      '[Desktop Entry]', 'Type=Application', 'Name=Broken browser',
      'Exec=/nonexistent/pelmora-test-browser %u',
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;', '',
    ].join('\n'));
    session = await desk.openComposer();
  });

  test('the navigation is still refused and the program goes on', async () => {
    await markPage(session);
    await session.execute("location.href = 'https://example.com/no-browser';");
    await sleep(1500);
    await assertPageKept(session);
    assert.deepEqual(await desk.sandbox.opened(), []);
    assert.equal(await session.execute('return 6 * 7;'), 42);
  });
});

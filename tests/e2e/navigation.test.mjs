// The navigation guard in the real program: outside web addresses that escape the page scripts
// (a script-set location, a form, a redirect) go to the default browser once each, normalised,
// and the window keeps the post composer; addresses the web view cannot show never replace it.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { PROGRAM, makeSandbox, startDisplay, startSession } from './support/index.mjs';
import { sleep, waitFor } from './support/processes.mjs';
import { startLoopbackServer } from './loopback-server.mjs';

const COMPOSER = 'pelmora://localhost/pelmora-publish/index.html';

// Starts the program in a fresh sandbox; `prepare` may change the sandbox first.
async function startProgram(display, prepare = async () => {}) {
  const sandbox = await makeSandbox();
  await prepare(sandbox);
  const session = await startSession({ binary: PROGRAM, env: sandbox.env(display.display) });
  await session.waitForPage('the post composer',
    `location.href === '${COMPOSER}' && document.readyState === 'complete'`, 30000);
  return { sandbox, session };
}

// Marks the current document, so that a later check can tell it was never replaced.
const markPage = (session) => session.execute('window.__e2eKept = true;');
async function assertPageKept(session) {
  assert.equal(await session.url(), COMPOSER);
  assert.equal(await session.execute('return window.__e2eKept === true;'), true);
}

// Waits for `count` addresses, then a little longer to see that no more arrive.
async function openedAfter(sandbox, count) {
  await waitFor(`${count} opened address(es)`, async () => (await sandbox.opened()).length >= count);
  await sleep(700);
  return sandbox.opened();
}

describe('navigation guard', () => {
  let display;
  let server;
  let program;

  before(async () => {
    display = await startDisplay();
    server = await startLoopbackServer();
    program = await startProgram(display);
  });

  after(async () => {
    await program?.session.close();
    await program?.sandbox?.remove();
    await server?.stop();
    await display?.stop();
  });

  test('a script-set location goes to the browser, normalised, once', async () => {
    const { session, sandbox } = program;
    const before = (await sandbox.opened()).length;
    await markPage(session);
    await session.execute("location.href = 'HTTPS://Example.COM:443/from script?q=ä';");
    const opened = await openedAfter(sandbox, before + 1);
    assert.deepEqual(opened.slice(before), ['https://example.com/from%20script?q=%C3%A4']);
    await assertPageKept(session);
  });

  test('a form submitting outside goes to the browser with its address', async () => {
    const { session, sandbox } = program;
    const before = (await sandbox.opened()).length;
    await markPage(session);
    await session.execute(`
      const form = document.createElement('form');
      form.method = 'get';
      form.action = 'https://example.com/submit';
      const field = document.createElement('input');
      field.name = 'kunde';
      field.value = 'A und B';
      form.append(field);
      document.body.append(form);
      form.submit();`);
    const opened = await openedAfter(sandbox, before + 1);
    assert.deepEqual(opened.slice(before), ['https://example.com/submit?kunde=A+und+B']);
    await assertPageKept(session);
  });

  test('a redirect from a localhost page to an outside address is refused and opened', async () => {
    const { session, sandbox } = program;
    const before = (await sandbox.opened()).length;
    await markPage(session);
    await session.execute(`location.href = '${server.origin}/redirect';`);
    const opened = await openedAfter(sandbox, before + 1);
    assert.deepEqual(opened.slice(before), ['https://example.com/after-redirect?from=local']);
    assert.equal(server.requests.filter((p) => p === '/redirect').length, 1);
    await assertPageKept(session);
  });

  test('loopback numbers are outside hosts', async () => {
    const { session, sandbox } = program;
    const before = (await sandbox.opened()).length;
    await markPage(session);
    await session.execute(`location.href = 'http://127.0.0.1:${server.port}/page';`);
    const opened = await openedAfter(sandbox, before + 1);
    assert.deepEqual(opened.slice(before), [`http://127.0.0.1:${server.port}/page`]);
    await assertPageKept(session);
  });

  for (const address of ['mailto:kunde@example.com', 'tel:+49301234567', 'ftp://ftp.example.com/x']) {
    test(`a plain link to ${address} leaves the composer in place`, async () => {
      const { session, sandbox } = program;
      const before = (await sandbox.opened()).length;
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
      assert.deepEqual((await sandbox.opened()).slice(before), []);
    });
  }

  test('localhost in capitals loads in the window', async () => {
    const { session } = program;
    await session.execute(`location.href = 'HTTP://LOCALHOST:${server.port}/page';`);
    await session.waitForPage('the local page', "document.title === 'Lokale Seite'");
    assert.equal(await session.url(), `http://localhost:${server.port}/page`);
  });
});

describe('navigation guard with a failing browser', () => {
  let display;
  let program;

  before(async () => {
    display = await startDisplay();
    program = await startProgram(display, async (sandbox) => {
      // The desktop still names a browser, but its program cannot be started.
      await writeFile(join(sandbox.dirs.XDG_DATA_HOME, 'applications', 'recorder.desktop'), [
        '[Desktop Entry]', 'Type=Application', 'Name=Broken browser',
        'Exec=/nonexistent/pelmora-test-browser %u',
        'MimeType=x-scheme-handler/http;x-scheme-handler/https;', '',
      ].join('\n'));
    });
  });

  after(async () => {
    await program?.session.close();
    await program?.sandbox?.remove();
    await display?.stop();
  });

  test('the navigation is still refused and the program goes on', async () => {
    const { session, sandbox } = program;
    await markPage(session);
    await session.execute("location.href = 'https://example.com/no-browser';");
    await sleep(1500);
    await assertPageKept(session);
    assert.deepEqual(await sandbox.opened(), []);
    assert.equal(await session.execute('return 6 * 7;'), 42);
  });
});

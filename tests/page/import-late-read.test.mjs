// A file read that ends after its import dialog was closed or replaced. Closed:
// the import still happens and is reported. Replaced by another dialog: the
// import waits until that dialog is closed and never touches it; a late error
// has no line to go to and is dropped.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowserAndServer } from '../support/page-env.mjs';

const env = useBrowserAndServer();

// Hands the open import dialog a file and, in the same task (so before the page's
// read can end), runs `then`: the read is bound to end after it. Waits for a
// second read of the same file, started later, to end as well.
function chooseThen(page, text, then) {
  return page.evaluate(
    async ([content, action]) => {
      const file = new File([content], 'kunden.txt', { type: 'text/plain' });
      const input = document.getElementById('impFile');
      const files = new DataTransfer();
      files.items.add(file);
      input.files = files.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));
      const escape = () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      if (action === 'close') escape();
      if (action === 'delete dialog') {
        escape();
        document.getElementById('profDel').click();
      }
      if (action === 'import dialog') {
        escape();
        document.getElementById('profImp').click();
      }
      await new Promise((resolve) => {
        const reader = new FileReader();
        reader.onloadend = resolve;
        reader.readAsText(file);
      });
      await new Promise((resolve) => setTimeout(resolve, 0));
    },
    [text, then],
  );
}

const view = (page) =>
  page.evaluate(() => ({
    hidden: document.getElementById('modal').hidden,
    label: document.getElementById('mLabel').textContent,
    names: profiles.map((p) => p.name),
    status: document.getElementById('status').textContent,
    err: document.getElementById('impErr') && {
      hidden: document.getElementById('impErr').hidden,
      text: document.getElementById('impErr').textContent,
    },
  }));

async function openPage() {
  const context = await env.browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${env.server.url}/pelmora-publish/index.html`);
  await page.click('#profImp');
  return { context, page, errors, start: await view(page) };
}

test('a read ending after the dialog was closed still imports and reports', async () => {
  const { context, page, errors, start } = await openPage();
  await chooseThen(page, 'Kunde: Spät GmbH', 'close');
  await page.waitForFunction(() => profiles.some((p) => p.name === 'Spät GmbH'));
  const got = await view(page);
  assert.equal(got.hidden, true);
  assert.equal(got.status, '1 Kunde angelegt.');
  assert.deepEqual(got.names, [...start.names, 'Spät GmbH']);
  assert.deepEqual(errors, []);
  await context.close();
});

for (const other of [
  { action: 'delete dialog', label: 'KUNDE L\u00D6SCHEN' },
  { action: 'import dialog', label: 'KUNDEN IMPORTIEREN' },
]) {
  test(`a read ending while the ${other.action} is open waits until that one is closed`, async () => {
    const { context, page, errors, start } = await openPage();
    await chooseThen(page, 'Kunde: Spät GmbH\nPasswort: x', other.action);
    const waiting = await view(page);
    assert.equal(waiting.hidden, false, 'the other dialog stays open');
    assert.equal(waiting.label, other.label);
    assert.deepEqual(waiting.names, start.names, 'nothing imported behind the other dialog');
    assert.equal(waiting.status, start.status);
    if (waiting.err) assert.deepEqual(waiting.err, { hidden: true, text: '' });

    await page.keyboard.press('Escape');
    await page.waitForFunction(() => profiles.some((p) => p.name === 'Spät GmbH'));
    const done = await view(page);
    assert.equal(done.hidden, true);
    assert.equal(done.status, '1 Kunde angelegt. Passw\u00F6rter wurden ignoriert.');
    assert.deepEqual(done.names, [...start.names, 'Spät GmbH']);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('a late empty result never shows its error in a newer import dialog', async () => {
  const { context, page, errors } = await openPage();
  await chooseThen(page, '# nichts', 'import dialog');
  const got = await view(page);
  assert.equal(got.hidden, false);
  assert.deepEqual(got.err, { hidden: true, text: '' });
  // The newer dialog still works on its own.
  await page.setInputFiles('#impFile', { name: 'b.txt', mimeType: 'text/plain', buffer: Buffer.from('Kunde: Frisch') });
  await page.waitForFunction(() => document.getElementById('modal').hidden);
  assert.equal((await view(page)).status, '1 Kunde angelegt.');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a read ending while its own dialog is open imports and closes it', async () => {
  const { context, page, errors, start } = await openPage();
  await chooseThen(page, 'Kunde: Direkt', 'nothing');
  await page.waitForFunction(() => document.getElementById('modal').hidden);
  const got = await view(page);
  assert.deepEqual(got.names, [...start.names, 'Direkt']);
  assert.equal(got.status, '1 Kunde angelegt.');
  assert.deepEqual(errors, []);
  await context.close();
});

// Local storage lives in the identifier's folder below XDG_DATA_HOME and survives a restart.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { startDisplay, makeSandbox, startSession, PROGRAM } from './support/index.mjs';

let display;
let sandbox;

before(async () => {
  display = await startDisplay();
  sandbox = await makeSandbox();
});

after(async () => {
  await sandbox?.remove();
  await display?.stop();
});

async function openComposer() {
  const app = await startSession({ binary: PROGRAM, env: sandbox.env(display.display) });
  await app.waitForPage('the composer', "document.getElementById('profSave') && document.readyState === 'complete'");
  return app;
}

test('a preset saved in one run is there in the next', async () => {
  const caption = 'Gespeichert im ersten Lauf, Grüße';
  const first = await openComposer();
  try {
    await first.execute("document.getElementById('caption').value = '';");
    await first.type('#caption', caption);
    await first.click('#profSave');
    assert.match(await first.execute("return document.getElementById('status').textContent;"), /gespeichert/);
  } finally {
    await first.close();
  }
  assert.ok(existsSync(sandbox.dataDir), `${sandbox.dataDir} holds the web view's data`);

  const second = await openComposer();
  try {
    assert.equal(await second.execute("return document.getElementById('caption').value;"), caption);
    const stored = JSON.parse(await second.execute("return localStorage.getItem('pp_profiles');"));
    assert.equal(stored[0].caption, caption);
  } finally {
    await second.close();
  }
});

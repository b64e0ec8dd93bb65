// Local storage lives in the identifier's folder below XDG_DATA_HOME and survives a restart.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { useDesktop } from './support/index.mjs';

const desk = useDesktop();

test('a preset saved in one run is there in the next', async () => {
  const caption = 'Gespeichert im ersten Lauf, Grüße';
  const first = await desk.openComposer();
  try {
    await first.execute("document.getElementById('caption').value = '';");
    await first.type('#caption', caption);
    await first.click('#profSave');
    assert.match(await first.execute("return document.getElementById('status').textContent;"), /gespeichert/);
  } finally {
    await first.close();
  }
  assert.ok(existsSync(desk.sandbox.dataDir), `${desk.sandbox.dataDir} holds the web view's data`);

  const second = await desk.openComposer();
  try {
    assert.equal(await second.execute("return document.getElementById('caption').value;"), caption);
    const stored = JSON.parse(await second.execute("return localStorage.getItem('pp_profiles');"));
    assert.equal(stored[0].caption, caption);
  } finally {
    await second.close();
  }
});

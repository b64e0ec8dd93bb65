// Page calls through the real command bridge, checked against the main window's permissions.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { useDesktop, sleep, waitFor } from './support/index.mjs';
import { startLoopbackServer } from './loopback-server.mjs';

const aclText = (command) => `Command ${command} not allowed by ACL`;

describe('command bridge permissions', () => {
  const desk = useDesktop();
  let session;
  let server;
  // Resolves to { ok } or { error }.
  const invoke = (command, args) => session.invoke(command, args);

  before(async () => {
    server = await startLoopbackServer();
    session = await desk.openComposer();
  });

  after(async () => {
    await server?.stop();
  });

  test('an allowed question passes and is answered from the window', async () => {
    await waitFor('the window to be maximized',
      async () => (await invoke('window|is_maximized')).ok === true, 10000);
    assert.deepEqual(await invoke('window|title'), { ok: 'Pelmora Publish' });
    assert.deepEqual(await invoke('app|identifier'), { ok: 'de.zanthiro.pelmorapublish' });
    // Maximized on the 1920 x 1080 screen: wider and taller than the restored 1440 x 900.
    const { ok: size } = await invoke('window|inner_size');
    assert.ok(size.width > 1440 && size.width <= 1920, JSON.stringify(size));
    assert.ok(size.height > 900 && size.height <= 1080, JSON.stringify(size));
    const { ok: monitors } = await invoke('window|available_monitors');
    assert.deepEqual(monitors.map((m) => m.size), [{ width: 1920, height: 1080 }]);
  });

  test('commands outside the permission set are refused with the ACL text', async () => {
    for (const [command, args] of [
      ['window|set_title', { title: 'Anders' }],
      ['window|close', {}],
      ['window|maximize', {}],
      ['opener|open_path', { path: '/tmp' }],
    ]) {
      assert.deepEqual(await invoke(command, args), { error: aclText(command) }, command);
    }
    assert.equal(await session.title(), 'Pelmora Publish');
  });

  test('open_url opens an https address and refuses an ftp address', async () => {
    assert.deepEqual(await invoke('opener|open_url', { url: 'https://example.com/hilfe' }), { ok: null });
    await waitFor('the address to be opened', async () => (await desk.sandbox.opened()).length > 0);
    assert.deepEqual(await invoke('opener|open_url', { url: 'ftp://example.com/datei' }),
      { error: 'Not allowed to open url ftp://example.com/datei' });
    await sleep(500);
    assert.deepEqual(await desk.sandbox.opened(), ['https://example.com/hilfe']);
  });

  test('a tray command passes the check and fails for want of the facility', async () => {
    const result = await invoke('tray|set_title', { title: 'x' });
    assert.equal(typeof result.error, 'string');
    assert.notEqual(result.error, aclText('tray|set_title'));
    assert.match(result.error, /tray\|set_title/);
  });

  test('qf_fetch passes without an entry from the own origin', async () => {
    // Past the permission check the command itself refuses an address outside the backend.
    const result = await invoke('qf_fetch', { url: 'https://example.com/api/x', method: 'GET' });
    assert.deepEqual(result, { error: 'nicht erlaubt' });
  });

  test('from a http://localhost page qf_fetch and facility commands are refused', async () => {
    await session.execute(`location.href = '${server.origin}/page';`);
    await session.waitForPage('the local page', "document.title === 'Lokale Seite'");
    await session.waitForPage('the bridge', 'typeof window.__pelmoraBridge === "object"');
    assert.deepEqual(await invoke('qf_fetch', { url: 'https://example.com/api/x', method: 'GET' }),
      { error: aclText('qf_fetch') });
    assert.deepEqual(await invoke('window|is_maximized'), { error: aclText('window|is_maximized') });
    assert.deepEqual(await invoke('opener|open_url', { url: 'https://example.com/' }),
      { error: aclText('opener|open_url') });
  });
});

// The program as a packager installs it (cmake --install into a prefix, which scripts/test.sh
// makes and names in PELMORA_INSTALL_PREFIX): a valid desktop entry and metainfo, the icon they
// name, and a binary that starts from the prefix and opens its window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  useDesktop, findWindows, windowPid, windowGeometry, screenshot, pixel, stopProcess, waitFor,
} from '../e2e/support/index.mjs';
import { run } from '../e2e/support/processes.mjs';

const desk = useDesktop();

const PREFIX = process.env.PELMORA_INSTALL_PREFIX;
assert.ok(PREFIX && existsSync(PREFIX), 'PELMORA_INSTALL_PREFIX must name an installed prefix');
const ID = 'de.zanthiro.pelmorapublish';
const DESKTOP_FILE = join(PREFIX, 'share', 'applications', `${ID}.desktop`);
const METAINFO_FILE = join(PREFIX, 'share', 'metainfo', `${ID}.metainfo.xml`);

// The value of `key` in the desktop entry's main group.
function entry(key) {
  const line = readFileSync(DESKTOP_FILE, 'utf8').split('\n').find((l) => l.startsWith(`${key}=`));
  return line?.slice(key.length + 1);
}

test('the desktop entry and the metainfo pass their validators', async () => {
  // Both print hints and infos on success; an error ends them with a failing status.
  await run('desktop-file-validate', [DESKTOP_FILE]);
  await run('appstreamcli', ['validate', '--no-net', '--pedantic', METAINFO_FILE]);
});

test('the entry starts the installed binary and names an installed icon', () => {
  assert.equal(entry('Exec'), 'pelmora-publish');
  assert.ok(existsSync(join(PREFIX, 'bin', 'pelmora-publish')));
  const sizes = readdirSync(join(PREFIX, 'share', 'icons', 'hicolor'));
  assert.ok(sizes.includes('256x256'), sizes.join(' '));
  for (const size of sizes) {
    assert.ok(existsSync(join(PREFIX, 'share', 'icons', 'hicolor', size, 'apps', `${entry('Icon')}.png`)),
      size);
  }
  assert.match(readFileSync(METAINFO_FILE, 'utf8'), new RegExp(`<launchable type="desktop-id">${ID}.desktop<`));
});

test('the installed program opens its window and shows the composer', async () => {
  const program = desk.start(join(PREFIX, 'bin', 'pelmora-publish'));
  const id = await waitFor('the installed program\'s window', async () => {
    for (const window of await findWindows(desk.screen, 'Pelmora Publish')) {
      if ((await windowPid(desk.screen, window)) === program.child.pid) return window;
    }
    return null;
  }, 30000);
  const geometry = await windowGeometry(desk.screen, id);
  assert.ok(geometry.width >= 960 && geometry.height >= 600, JSON.stringify(geometry));
  // The page has drawn: the window is no longer one colour across its header and body.
  await waitFor('the composer to be drawn', async () => {
    const shot = await screenshot(desk.screen, 'installed-window');
    const colours = new Set();
    for (let y = 20; y < geometry.height; y += Math.floor(geometry.height / 12)) {
      const at = await pixel(shot, geometry.x + Math.floor(geometry.width / 2), geometry.y + y);
      colours.add(at.join(','));
    }
    return colours.size > 2;
  }, 30000, 500);
  await stopProcess(program);
});

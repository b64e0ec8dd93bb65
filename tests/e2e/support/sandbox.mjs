// A throw-away home for the program: HOME and the XDG folders point into a temporary folder, so
// nothing of the user's is read or touched, and "the default browser" (and mail and telephone
// handler) is a recorder that appends every address it is given to a file.
import { chmod, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const HANDLED_SCHEMES = ['http', 'https', 'mailto', 'tel'];

export async function makeSandbox() {
  const root = await mkdtemp(join(tmpdir(), 'pelmora-e2e-'));
  const dirs = {
    HOME: join(root, 'home'),
    XDG_CONFIG_HOME: join(root, 'config'),
    XDG_DATA_HOME: join(root, 'data'),
    XDG_CACHE_HOME: join(root, 'cache'),
    XDG_RUNTIME_DIR: join(root, 'runtime'),
  };
  for (const dir of Object.values(dirs)) await mkdir(dir, { recursive: true, mode: 0o700 });
  await chmod(dirs.XDG_RUNTIME_DIR, 0o700);

  const openedFile = join(root, 'opened.txt');
  const recorder = join(root, 'record-open.sh');
  await writeFile(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedFile}'\n`, { mode: 0o755 });
  const applications = join(dirs.XDG_DATA_HOME, 'applications');
  await mkdir(applications, { recursive: true });
  await writeFile(join(applications, 'recorder.desktop'), [
    '[Desktop Entry]',
    'Type=Application',
    'Name=Recorder',
    `Exec=${recorder} %u`,
    `MimeType=${HANDLED_SCHEMES.map((s) => `x-scheme-handler/${s};`).join('')}`,
    'NoDisplay=true',
    '',
  ].join('\n'));
  await writeFile(join(dirs.XDG_CONFIG_HOME, 'mimeapps.list'), [
    '[Default Applications]',
    ...HANDLED_SCHEMES.map((s) => `x-scheme-handler/${s}=recorder.desktop`),
    '',
  ].join('\n'));

  return {
    root,
    dirs,
    // The folder where the program keeps local storage.
    dataDir: join(dirs.XDG_DATA_HOME, 'de.zanthiro.pelmorapublish'),
    // The environment for a program on `display`; `extra` is added on top.
    env(display, extra = {}) {
      return {
        PATH: process.env.PATH,
        DISPLAY: display,
        ...dirs,
        // No session bus: GIO then launches handlers directly, as the recorder needs.
        DBUS_SESSION_BUS_ADDRESS: 'disabled:',
        NO_AT_BRIDGE: '1',
        LANG: 'C.UTF-8',
        ...extra,
      };
    },
    // Every address the stand-in default handler has received, in order.
    async opened() {
      try {
        return (await readFile(openedFile, 'utf8')).split('\n').filter(Boolean);
      } catch {
        return [];
      }
    },
    async remove() {
      // The engine's helper processes may still be writing their caches for a moment.
      await rm(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    },
  };
}

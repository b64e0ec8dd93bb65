// A private X display for one test file: Xvfb with a screen larger than the window, and openbox
// (maximizing needs a window manager, or GTK reports a maximized window at its restored size).
// `xvfbArgs` go to Xvfb as they are, after the defaults (for example '-extension', 'MIT-SHM' to
// leave one out, or '-listen', 'tcp' to take TCP clients too).
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startProcess, stopProcess, run, waitFor, sleep } from './processes.mjs';

export async function startDisplay({ width = 1920, height = 1080, xvfbArgs = [] } = {}) {
  const xvfb = startProcess('Xvfb', [
    '-displayfd', '1', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset',
    ...xvfbArgs,
  ], { env: { PATH: process.env.PATH } });
  const number = await waitFor('Xvfb to report its display', () => {
    const line = xvfb.stdout.trim();
    if (xvfb.exit) throw new Error(`Xvfb ended: ${xvfb.stderr}`);
    return /^\d+$/.test(line) ? line : null;
  }, 10000, 20);
  const display = `:${number}`;

  const configHome = await mkdtemp(join(tmpdir(), 'pelmora-wm-'));
  const wm = startProcess('openbox', ['--sm-disable'], {
    env: { PATH: process.env.PATH, DISPLAY: display, HOME: configHome, XDG_CONFIG_HOME: configHome },
  });
  // openbox owns the window manager selection once it manages the screen.
  await waitFor('openbox to manage the screen', async () => {
    if (wm.exit) throw new Error(`openbox ended: ${wm.stderr}`);
    const out = await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], {
      env: { PATH: process.env.PATH, DISPLAY: display }, allowFailure: true,
    });
    return /window id/.test(out);
  }, 10000, 50);
  await sleep(100);

  return {
    display,
    width,
    height,
    async stop() {
      await stopProcess(wm);
      await stopProcess(xvfb);
      await rm(configHome, { recursive: true, force: true });
    },
  };
}

// What is on the X screen: screenshots, pixel colours and the program's windows (xdotool).
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { ROOT } from '../../support/paths.mjs';
import { run } from './processes.mjs';

// Screenshots of the e2e tests land here (ignored by git) for a person to look at.
export const OUTPUT_DIR = join(ROOT, 'tests', 'e2e', 'output');

const xenv = (display) => ({ PATH: process.env.PATH, DISPLAY: display });

// Saves the whole screen as OUTPUT_DIR/<name>.png and returns the path.
export async function screenshot(display, name) {
  await mkdir(OUTPUT_DIR, { recursive: true });
  const file = join(OUTPUT_DIR, `${name}.png`);
  await run('import', ['-display', display, '-window', 'root', file], { env: xenv(display) });
  return file;
}

// The colour of one pixel of an image file as [r, g, b].
export async function pixel(file, x, y) {
  const out = await run('convert', [file, '-format', `%[fx:int(255*p{${x},${y}}.r)],%[fx:int(255*p{${x},${y}}.g)],%[fx:int(255*p{${x},${y}}.b)]`, 'info:']);
  return out.trim().split(',').map(Number);
}

// Visible top-level windows whose title matches `name`, as X window ids.
export async function findWindows(display, name) {
  const out = await run('xdotool', ['search', '--onlyvisible', '--name', `^${name}$`], {
    env: xenv(display), allowFailure: true,
  });
  return out.split('\n').filter(Boolean);
}

// Position and size of a window's content area in screen pixels.
export async function windowGeometry(display, id) {
  const out = await run('xdotool', ['getwindowgeometry', '--shell', id], { env: xenv(display) });
  const value = (key) => Number(out.match(new RegExp(`^${key}=(-?\\d+)`, 'm'))[1]);
  return { x: value('X'), y: value('Y'), width: value('WIDTH'), height: value('HEIGHT') };
}

// Runs xdotool with the given arguments on `display`.
export function xdotool(display, args) {
  return run('xdotool', args, { env: xenv(display) });
}

// The process id of an X window, as the program set it.
export async function windowPid(display, id) {
  return Number((await xdotool(display, ['getwindowpid', id])).trim());
}

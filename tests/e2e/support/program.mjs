// Where the program under test is, and starting it directly (without WebDriver).
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT } from '../../support/paths.mjs';
import { startProcess } from './processes.mjs';

// The drivable build (scripts/test.sh sets PELMORA_E2E_BINARY).
export const PROGRAM =
  process.env.PELMORA_E2E_BINARY ?? join(ROOT, 'build-e2e', 'shell', 'native', 'pelmora-publish');

// The test build with start-up failures on request (PELMORA_TEST_FAIL), from the ctest build.
export const SEAMS_PROGRAM =
  process.env.PELMORA_SEAMS_BINARY ?? join(ROOT, 'build', 'shell', 'native', 'pelmora-publish-seams');

export function requireBinary(path) {
  if (!existsSync(path)) throw new Error(`${path} is missing: build it first (scripts/test.sh)`);
  return path;
}

// Starts `binary` with `env`; returns the process record of processes.mjs.
export function startProgram(binary, env, args = []) {
  return startProcess(requireBinary(binary), args, { env });
}

// A small window at the screen's top-left corner from which a file can be dragged (test build).
export const DRAG_SOURCE =
  process.env.PELMORA_DRAG_SOURCE ?? join(ROOT, 'build', 'shell', 'native', 'pelmora_drag_source');

// A bare WebKitGTK window showing one address (test build): the engine without the shell.
export const MINIMAL_HOST =
  process.env.PELMORA_MINIMAL_HOST ?? join(ROOT, 'build', 'shell', 'native', 'pelmora_minimal_host');

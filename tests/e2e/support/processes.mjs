// Child processes of a test run: started with a known environment, always stopped at the end.
import { spawn } from 'node:child_process';
import { once } from 'node:events';

// Starts `command` and keeps its standard error (and output) for later assertions.
export function startProcess(command, args, { env, cwd } = {}) {
  const child = spawn(command, args, { env, cwd, stdio: ['ignore', 'pipe', 'pipe'] });
  const record = { child, stdout: '', stderr: '', exit: null };
  child.stdout.on('data', (chunk) => (record.stdout += chunk));
  child.stderr.on('data', (chunk) => (record.stderr += chunk));
  record.exited = new Promise((resolve) => {
    child.on('exit', (code, signal) => {
      record.exit = { code, signal };
      resolve(record.exit);
    });
    child.on('error', (error) => {
      record.exit = { code: null, signal: null, error };
      resolve(record.exit);
    });
  });
  return record;
}

// Waits for the process to end by itself; null after `ms` milliseconds.
export async function waitForExit(record, ms) {
  let timer;
  const timeout = new Promise((resolve) => (timer = setTimeout(() => resolve(null), ms)));
  const result = await Promise.race([record.exited, timeout]);
  clearTimeout(timer);
  return result;
}

// Asks politely, then insists.
export async function stopProcess(record, ms = 3000) {
  if (!record || record.exit) return;
  record.child.kill('SIGTERM');
  if ((await waitForExit(record, ms)) === null) {
    record.child.kill('SIGKILL');
    await record.exited;
  }
}

// Runs a short command to its end and returns its output.
export async function run(command, args, options = {}) {
  const record = startProcess(command, args, options);
  await record.exited;
  if (record.exit.code !== 0 && !options.allowFailure) {
    throw new Error(`${command} ${args.join(' ')} failed: ${record.stderr}`);
  }
  return record.stdout;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `probe` until `done` holds for its value or `ms` have passed; returns the last value
// either way, so that the caller's assertion on it shows what there was.
export async function settle(probe, done, ms = 15000, every = 100) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (done(value) || Date.now() > end) return value;
    await sleep(every);
  }
}

// Polls `probe` until it returns something truthy; throws with `what` after `ms`.
export async function waitFor(what, probe, ms = 15000, every = 100) {
  const value = await settle(probe, Boolean, ms, every);
  if (!value) throw new Error(`timed out waiting for ${what}`);
  return value;
}

export { once };

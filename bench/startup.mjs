// Start-up benchmark (not a test): time from exec to the post composer's first contentful paint
// and the memory (PSS, the program with its web engine processes) of
//   - pelmora-publish (the drivable build, so that the page's paint timing can be read),
//   - a bare WebKitGTK window loading the same page from a file (the engine's floor),
//   - Chromium in --app mode loading the same page from a file,
// each started RUNS times in turn under one Xvfb, and their ratios.
//
//   node bench/startup.mjs   (after scripts/test.sh has built build/ and build-e2e/)
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { DIST } from '../tests/support/paths.mjs';
import {
  startDisplay, makeSandbox, startSession, PROGRAM, MINIMAL_HOST, startProgram, stopProcess,
  waitFor, sleep,
} from '../tests/e2e/support/index.mjs';

const RUNS = Number(process.env.RUNS ?? 5);
const SETTLE_MS = 2000;  // after the first paint, before memory is read
const PAGE = pathToFileURL(join(DIST, 'pelmora-publish', 'index.html')).href;
const FCP = `(() => { const e = performance.getEntriesByName('first-contentful-paint')[0];
  return e ? performance.timeOrigin + e.startTime : 0; })()`;

// Every process below `root`, `root` included.
async function processTree(root) {
  const parents = new Map();
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = await readFile(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      parents.set(Number(name), ppid);
    } catch {
      // gone meanwhile
    }
  }
  const tree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parents) {
      if (tree.has(ppid) && !tree.has(pid)) {
        tree.add(pid);
        grew = true;
      }
    }
  }
  return [...tree];
}

async function pssMiB(pids) {
  let kib = 0;
  for (const pid of pids) {
    try {
      const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
      kib += Number(rollup.match(/^Pss:\s+(\d+)/m)[1]);
    } catch {
      // gone meanwhile
    }
  }
  return kib / 1024;
}

async function measureProgram(env) {
  const session = await startSession({ binary: PROGRAM, env });
  try {
    const painted = await waitFor('the composer\'s first paint', async () => {
      try {
        if (!(await session.url()).endsWith('/pelmora-publish/index.html')) return 0;
        return await session.execute(`return ${FCP};`);
      } catch {
        return 0;
      }
    }, 60000, 20);
    await sleep(SETTLE_MS);
    // The driver's children: the program; below it the engine's processes.
    const tree = (await processTree(session.driver.child.pid)).filter((p) => p !== session.driver.child.pid);
    return { paintMs: painted - session.launchedAt, pss: await pssMiB(tree) };
  } finally {
    await session.close();
  }
}

async function measureMinimalHost(env) {
  const launchedAt = Date.now();
  const host = startProgram(MINIMAL_HOST, env, [PAGE]);
  try {
    const line = await waitFor('the bare view\'s first paint', () => host.stdout.match(/^paint ([\d.]+)$/m), 60000, 10);
    await sleep(SETTLE_MS);
    return { paintMs: Number(line[1]) - launchedAt, pss: await pssMiB(await processTree(host.child.pid)) };
  } finally {
    await stopProcess(host);
  }
}

async function measureChromium(env) {
  const profile = await mkdtemp(join(tmpdir(), 'pelmora-bench-chromium-'));
  const port = 9300 + Math.floor(Math.random() * 500);
  const launchedAt = Date.now();
  const browser = startProgram('/usr/bin/chromium', env, [
    `--app=${PAGE}`, `--user-data-dir=${profile}`, `--remote-debugging-port=${port}`,
    '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-sandbox', '--password-store=basic',
  ]);
  let cdp;
  try {
    cdp = await waitFor('Chromium\'s debugging port', async () => {
      try {
        return await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
      } catch {
        return null;
      }
    }, 60000, 50);
    const painted = await waitFor('Chromium\'s first paint', async () => {
      for (const context of cdp.contexts()) {
        for (const page of context.pages()) {
          if (!page.url().endsWith('/pelmora-publish/index.html')) continue;
          const value = await page.evaluate(FCP).catch(() => 0);
          if (value) return value;
        }
      }
      return 0;
    }, 60000, 20);
    await sleep(SETTLE_MS);
    return { paintMs: painted - launchedAt, pss: await pssMiB(await processTree(browser.child.pid)) };
  } finally {
    await cdp?.close().catch(() => {});
    await stopProcess(browser);
    await rm(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const display = await startDisplay();
const sandbox = await makeSandbox();
const env = sandbox.env(display.display);
const results = { program: [], minimal: [], chromium: [] };
try {
  for (let run = 0; run < RUNS; run += 1) {
    results.program.push(await measureProgram(env));
    results.minimal.push(await measureMinimalHost(env));
    results.chromium.push(await measureChromium(env));
    process.stderr.write(`run ${run + 1}/${RUNS} done\n`);
  }
} finally {
  await sandbox.remove();
  await display.stop();
}

const summary = Object.fromEntries(Object.entries(results).map(([name, runs]) => [name, {
  paintMs: Math.round(median(runs.map((r) => r.paintMs))),
  pssMiB: Math.round(median(runs.map((r) => r.pss))),
}]));
console.log(`exec -> first paint of the composer, and PSS after ${SETTLE_MS} ms (median of ${RUNS} runs)`);
for (const [name, s] of Object.entries(summary)) {
  console.log(`  ${name.padEnd(9)} ${String(s.paintMs).padStart(6)} ms ${String(s.pssMiB).padStart(6)} MiB`);
}
const ratio = (a, b) => (a / b).toFixed(2);
console.log(`  program / minimal host: time ${ratio(summary.program.paintMs, summary.minimal.paintMs)}, PSS ${ratio(summary.program.pssMiB, summary.minimal.pssMiB)}`);
console.log(`  program / Chromium --app: time ${ratio(summary.program.paintMs, summary.chromium.paintMs)}, PSS ${ratio(summary.program.pssMiB, summary.chromium.pssMiB)}`);

// Start-up benchmark (not a test). Three contenders show the post composer under one Xvfb:
//   - pelmora-publish;
//   - a bare WebKitGTK window loading the same page from a file (the engine's floor);
//   - Chromium in --app mode loading the same page from a file.
// For each it measures
//   - the time from exec to the composer's first contentful paint (pelmora-publish through its
//     drivable build, whose page the WebDriver can read; the others report it themselves), and
//   - the memory: total PSS of the contender and every process below it, PSS_AFTER_MS after
//     exec, each contender started plainly, without a driver or debugging port (pelmora-publish as
//     shipped).
// The contenders take turns, round after round and in a rotating order, after one unmeasured
// warm-up round (caches on disk filled for all three alike); each start waits until every
// process of the one before has gone. The figures are medians.
//
//   node bench/startup.mjs [--runs N] [--short]   (after scripts/test.sh has built build/ and
//                                                  build-e2e/; --short: one round, no warm-up)
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { DIST, ROOT } from '../tests/support/paths.mjs';
import { startDisplay } from '../tests/e2e/support/display.mjs';
import { makeSandbox } from '../tests/e2e/support/sandbox.mjs';
import { startSession } from '../tests/e2e/support/webdriver.mjs';
import { PROGRAM, MINIMAL_HOST, startProgram } from '../tests/e2e/support/program.mjs';
import { stopProcess, waitFor, sleep } from '../tests/e2e/support/processes.mjs';
import { processTree, pssByName } from './process-memory.mjs';

const { values: options } = parseArgs({
  options: { runs: { type: 'string', default: '5' }, short: { type: 'boolean', default: false } },
});
const RUNS = options.short ? 1 : Number(options.runs);
const WARM_UP = !options.short;
const PSS_AFTER_MS = 6000;
const SHIPPED =
  process.env.PELMORA_SHIPPED_BINARY ?? join(ROOT, 'build', 'shell', 'native', 'pelmora-publish');
const CHROMIUM = '/usr/bin/chromium';
const PAGE = pathToFileURL(join(DIST, 'pelmora-publish', 'index.html')).href;
// The processes of the last start, and waiting until they have all ended, so that no
// contender starts while the one before still shuts down.
let lastTree = [];
async function noteTree(root) {
  lastTree = await processTree(root);
}
async function quiesce() {
  await waitFor('the previous contender to end',
    () => lastTree.every((pid) => !existsSync(`/proc/${pid}`)), 30000, 50);
  await sleep(500);
}

const FCP = `(() => { const e = performance.getEntriesByName('first-contentful-paint')[0];
  return e ? performance.timeOrigin + e.startTime : 0; })()`;

const chromiumArgs = (profile, extra = []) => [
  `--app=${PAGE}`, `--user-data-dir=${profile}`, '--no-first-run', '--no-default-browser-check',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-sandbox', '--password-store=basic', ...extra,
];

// Exec to first paint, in ms, of each contender.
const paint = {
  async program(env) {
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
      return painted - session.launchedAt;
    } finally {
      await noteTree(session.driver.child.pid);
      await session.close();
    }
  },

  async minimal(env) {
    const launchedAt = Date.now();
    const host = startProgram(MINIMAL_HOST, env, [PAGE]);
    try {
      const line = await waitFor('the bare view\'s first paint',
        () => host.stdout.match(/^paint ([\d.]+)$/m), 60000, 10);
      return Number(line[1]) - launchedAt;
    } finally {
      await noteTree(host.child.pid);
      await stopProcess(host);
    }
  },

  async chromium(env, profile) {
    const port = 9300 + Math.floor(Math.random() * 500);
    const launchedAt = Date.now();
    const browser = startProgram(CHROMIUM, env, chromiumArgs(profile, [`--remote-debugging-port=${port}`]));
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
      return painted - launchedAt;
    } finally {
      await cdp?.close().catch(() => {});
      await noteTree(browser.child.pid);
      await stopProcess(browser);
    }
  },
};

// The command line of each contender when it is started plainly.
const plain = {
  program: () => [SHIPPED, []],
  minimal: () => [MINIMAL_HOST, [PAGE]],
  chromium: (profile) => [CHROMIUM, chromiumArgs(profile)],
};

async function measureMemory(name, env, profile) {
  const [binary, args] = plain[name](profile);
  const started = startProgram(binary, env, args);
  try {
    await sleep(PSS_AFTER_MS);
    if (started.exit) throw new Error(`${name} ended early: ${started.stderr}`);
    return await pssByName(await processTree(started.child.pid));
  } finally {
    await noteTree(started.child.pid);
    await stopProcess(started);
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const CONTENDERS = ['program', 'minimal', 'chromium'];

const display = await startDisplay();
const sandbox = await makeSandbox();
const env = sandbox.env(display.display);
// One Chromium profile for the whole run, as the other two keep their caches in the sandbox.
const profile = await mkdtemp(join(tmpdir(), 'pelmora-bench-chromium-'));
const results = Object.fromEntries(CONTENDERS.map((name) => [name, { paint: [], memory: [] }]));
try {
  for (let run = WARM_UP ? -1 : 0; run < RUNS; run += 1) {
    const turn = (run + CONTENDERS.length) % CONTENDERS.length;
    for (const name of [...CONTENDERS.slice(turn), ...CONTENDERS.slice(0, turn)]) {
      await quiesce();
      const paintMs = await paint[name](env, profile);
      await quiesce();
      const memory = await measureMemory(name, env, profile);
      if (run < 0) continue;
      results[name].paint.push(paintMs);
      results[name].memory.push(memory);
    }
    process.stderr.write(run < 0 ? 'warm-up done\n' : `run ${run + 1}/${RUNS} done\n`);
  }
} finally {
  await rm(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  await sandbox.remove();
  await display.stop();
}

const summary = Object.fromEntries(CONTENDERS.map((name) => {
  const { paint: times, memory } = results[name];
  const names = [...new Set(memory.flatMap((m) => Object.keys(m.byName)))];
  return [name, {
    paintMs: Math.round(median(times)),
    pssMiB: Math.round(median(memory.map((m) => m.total))),
    byName: names.map((n) => `${n} ${Math.round(median(memory.map((m) => m.byName[n] ?? 0)))}`),
  }];
}));
const ratio = (a, b) => (a / b).toFixed(2);
console.log(`median of ${RUNS} run(s); PSS ${PSS_AFTER_MS} ms after exec, in MiB`);
console.log(`  ${'contender'.padEnd(9)} ${'paint ms'.padStart(8)} ${'/ minimal'.padStart(9)} ${'/ Chromium'.padStart(10)} ${'PSS MiB'.padStart(8)}`);
for (const [name, s] of Object.entries(summary)) {
  console.log(`  ${name.padEnd(9)} ${String(s.paintMs).padStart(8)} ` +
    `${ratio(s.paintMs, summary.minimal.paintMs).padStart(9)} ` +
    `${ratio(s.paintMs, summary.chromium.paintMs).padStart(10)} ${String(s.pssMiB).padStart(8)}`);
}
console.log(`  PSS program / Chromium: ${ratio(summary.program.pssMiB, summary.chromium.pssMiB)}, ` +
  `program / minimal: ${ratio(summary.program.pssMiB, summary.minimal.pssMiB)}`);
for (const [name, s] of Object.entries(summary)) console.log(`  ${name} by process: ${s.byName.join(', ')}`);

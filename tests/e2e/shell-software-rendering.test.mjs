// Without a GPU, whatever the engine draws "on the GPU" runs on the CPU through Mesa's llvmpipe.
// There the program has the engine paint page content with Skia's raster back end, while
// compositing (and with it the 3D turns of the logos) stays on GL, and it keeps the window's
// frames in step with the X server, so that cairo holds one shared-memory pool for them instead
// of a new one for every few frames the server falls behind. With a GPU none of it applies.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync } from 'node:fs';
import {
  useDesktop, waitFor, sleep, descendantsNamed, environment, threadNames, sharedMemorySegments,
} from './support/index.mjs';

const desk = useDesktop();

// Told apart here without the program's own test: a GPU brings a DRM render node, or NVIDIA's
// control device when its driver runs without DRM.
const hasGpu = (() => {
  try {
    if (readdirSync('/dev/dri').some((name) => name.startsWith('renderD'))) return true;
  } catch {
    // no /dev/dri at all
  }
  return existsSync('/dev/nvidiactl');
})();
const withoutGpu = { skip: hasGpu && 'with a GPU the frames do not reach the window as images' };
const CPU_PAINTING = 'WEBKIT_SKIA_ENABLE_CPU_RENDERING';
const MiB = 1024 * 1024;

// The driven program's own process and its web process.
async function processesOf(app) {
  const [program] = await descendantsNamed(app.driver.child.pid, 'pelmora-publish');
  const web = await waitFor('the web process', async () =>
    (await descendantsNamed(program, 'WebKitWebProces'))[0]);
  return { program, web };
}

test('page content is painted on the CPU without a GPU, and on the GPU with one', async () => {
  const app = await desk.openComposer();
  const { web } = await processesOf(app);
  // With a GPU the engine paints on both, as it chooses; without one, only on the CPU.
  const painting = hasGpu
    ? { switch: undefined, worker: 'SkiaGPUWorker', not: [] }
    : { switch: '1', worker: 'SkiaCPUWorker', not: ['SkiaGPUWorker'] };
  assert.equal((await environment(web))[CPU_PAINTING], painting.switch);
  const threads = await waitFor(`the painting threads (${painting.worker})`, async () => {
    const names = await threadNames(web);
    return names.includes(painting.worker) && names;
  });
  assert.ok(!painting.not.some((name) => threads.includes(name)), threads.join(', '));
  assert.ok(threads.some((name) => name.endsWith('Compositor')), threads.join(', '));
});

test('a value already set for the engine\'s painting switch is left as it is', async () => {
  const app = await desk.openComposer({ [CPU_PAINTING]: '0' });
  const { web } = await processesOf(app);
  assert.equal((await environment(web))[CPU_PAINTING], '0');
});

test('without a GPU, the window\'s frames do not pile up in shared memory', withoutGpu, async () => {
  const app = await desk.openComposer();
  const { program } = await processesOf(app);
  // The particle canvas animates all the time: several seconds of frames, each a whole window.
  await sleep(6000);
  const segments = await sharedMemorySegments(program);
  const resident = segments.reduce((sum, segment) => sum + segment.resident, 0);
  // A frame is at most the screen's size; room for two.
  const frame = desk.display.width * desk.display.height * 4;
  assert.ok(resident <= 2 * frame, `${(resident / MiB).toFixed(1)} MiB resident in ` +
    segments.map((segment) => `${segment.size / MiB} MiB`).join(', '));
});

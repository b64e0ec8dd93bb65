// Without a GPU, whatever the engine draws "on the GPU" runs on the CPU through Mesa's llvmpipe.
// There the program has the engine paint page content with Skia's raster back end, while
// compositing (and with it the 3D turns of the logos) stays on GL. Where cairo then hands the
// window's frames to the X server in shared memory (MIT-SHM, on a server of this host), the
// program keeps them in step with the server, so that cairo holds one shared-memory pool for
// them instead of a new one for every few frames the server falls behind. Where frames go
// through the connection itself, nothing piles up, and waiting would only cost a round trip per
// frame. With a GPU none of it applies.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync } from 'node:fs';
import {
  useDesktop, waitFor, sleep, descendantsNamed, environment, threadNames, sharedMemorySegments,
  residentMemory, startLatencyProxy,
} from './support/index.mjs';

// X servers have MIT-SHM; the second display leaves it out, and the frames go through the
// connection itself, as they do to a server on another host (ssh -X).
const desk = useDesktop();
const withoutShm = useDesktop({ xvfbArgs: ['-extension', 'MIT-SHM'] });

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

// How many frames the page draws (its requestAnimationFrame callbacks) in about `ms`.
async function pageFrames(app, ms = 3000) {
  const { ok } = await app.executeAsync(`
    const ms = arguments[0];
    return new Promise((resolve) => {
      let start;
      let frames = 0;
      const frame = (now) => {
        start ??= now;
        if (now - start < ms) {
          frames++;
          requestAnimationFrame(frame);
        } else {
          resolve(frames);
        }
      };
      requestAnimationFrame(frame);
    });`, [ms]);
  return ok;
}

// The request of a wait for the X server (XSync): GetInputFocus, whose answer is the sign that
// the server has handled everything before it.
const GET_INPUT_FOCUS = 43;

// How often the program waits for the server per frame of the page, on `display` through a
// local connection whose every round trip takes 10 ms.
async function waitsPerFrame(display) {
  const proxy = await startLatencyProxy(display.screen, 5);
  try {
    const app = await display.openComposer({ DISPLAY: proxy.display });
    try {
      const before = proxy.requests(GET_INPUT_FOCUS);
      const frames = await pageFrames(app);
      return (proxy.requests(GET_INPUT_FOCUS) - before) / frames;
    } finally {
      await app.close();
    }
  } finally {
    await proxy.stop();
  }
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

test('without MIT-SHM, the frames go through the connection and nothing piles up', withoutGpu, async () => {
  const app = await withoutShm.openComposer();
  const { program } = await processesOf(app);
  // From when the page's first frames are on screen, several seconds of animating.
  await sleep(2000);
  const before = await residentMemory(program);
  await sleep(6000);
  const after = await residentMemory(program);
  assert.deepEqual(await sharedMemorySegments(program), []);
  // Less than one more frame of the screen's size.
  const frame = withoutShm.display.width * withoutShm.display.height * 4;
  assert.ok(after - before < frame,
    `resident ${(before / MiB).toFixed(1)} MiB, then ${(after / MiB).toFixed(1)} MiB`);
});

// A wait costs a round trip per frame, which over a slow connection holds the frame rate back
// to the round trips. The same page on the same server through the same slow local connection:
// with MIT-SHM its frames wait for the server, without it they do not. (The frame rates of the
// two tell nothing: cairo itself waits for the server before it reuses a shared-memory image.)
test('frames wait for the X server only where they go through MIT-SHM', withoutGpu, async () => {
  const paced = await waitsPerFrame(desk);
  const unpaced = await waitsPerFrame(withoutShm);
  const seen = `waits per frame: ${paced.toFixed(2)} with MIT-SHM, ${unpaced.toFixed(2)} without`;
  // One for each frame the window shows; the page may draw a few that it never shows.
  assert.ok(paced >= 0.5, seen);
  assert.ok(unpaced < 0.1, seen);
});

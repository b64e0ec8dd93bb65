// Without a GPU, whatever the engine draws "on the GPU" runs on the CPU through Mesa's llvmpipe.
// There the program has the engine paint page content with Skia's raster back end, while
// compositing (and with it the 3D turns of the logos) stays on GL. With a GPU it does not.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync } from 'node:fs';
import { useDesktop, waitFor } from './support/index.mjs';
import { descendantsNamed, environment, threadNames } from './support/proc.mjs';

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
const withoutGpu = { skip: hasGpu && 'this machine has a GPU' };
const CPU_PAINTING = 'WEBKIT_SKIA_ENABLE_CPU_RENDERING';

// The driven program's own process and its web process.
async function processesOf(app) {
  const [program] = await descendantsNamed(app.driver.child.pid, 'pelmora-publish');
  const web = await waitFor('the web process', async () =>
    (await descendantsNamed(program, 'WebKitWebProces'))[0]);
  return { program, web };
}

test('without a GPU, page content is painted on the CPU and composited as before', withoutGpu, async () => {
  const app = await desk.openComposer();
  const { web } = await processesOf(app);
  assert.equal((await environment(web))[CPU_PAINTING], '1');
  const threads = await waitFor('the painting threads', async () => {
    const names = await threadNames(web);
    return names.includes('SkiaCPUWorker') && names;
  });
  assert.ok(!threads.includes('SkiaGPUWorker'), threads.join(', '));
  assert.ok(threads.some((name) => name.endsWith('Compositor')), threads.join(', '));
});

test('a value already set for the engine\'s painting switch is left as it is', async () => {
  const app = await desk.openComposer({ [CPU_PAINTING]: '0' });
  const { web } = await processesOf(app);
  assert.equal((await environment(web))[CPU_PAINTING], '0');
});

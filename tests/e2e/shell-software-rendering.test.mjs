// Without a GPU, whatever the engine draws "on the GPU" runs on the CPU through Mesa's llvmpipe.
// There the program has the engine paint page content with Skia's raster back end, while
// compositing (and with it the 3D turns of the logos) stays on GL. Where cairo then hands the
// window's frames to the X server in shared memory (MIT-SHM: the server has the extension and
// attaches a segment of the program's), the program keeps them in step with the server, so that
// cairo holds one shared-memory pool for them instead of a new one for every few frames the
// server falls behind. Where frames go through the connection itself, nothing piles up, and
// waiting would only cost a round trip per frame. With a GPU none of it applies.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync } from 'node:fs';
import {
  useDesktop, waitFor, sleep, descendantsNamed, environment, threadNames, sharedMemorySegments,
  residentMemory, startLatencyProxy,
} from './support/index.mjs';

// X servers have MIT-SHM; the second display leaves it out, and the frames go through the
// connection itself, as they do to a server on another host. The third also listens on TCP: a
// client there may be anywhere as far as the server can tell (it has no kernel to ask who the
// client is), so it attaches no segment that is not open to all, and cairo's test of MIT-SHM
// fails there. Xvfb started without -auth lets in TCP clients of this host's own addresses.
const desk = useDesktop();
const withoutShm = useDesktop({ xvfbArgs: ['-extension', 'MIT-SHM'] });
const overTcp = useDesktop({ xvfbArgs: ['-listen', 'tcp'] });

// A display's names, as Xlib takes them: its Unix socket, and its TCP port on this host.
const onUnixSocket = (display) => display.screen;
const overLoopback = (display) => `127.0.0.1${display.screen}`;

// The ways the program reaches a server: through a relay that listens on a Unix socket or on TCP
// and forwards to the server's Unix socket or its TCP port. Cairo uses MIT-SHM (`shm`) where the
// server has the extension and sees the relay on its Unix socket, whatever the program connects
// to: ssh -X to this host and socat give the program a TCP display that ends there.
const relayedToUnixSocket = {
  name: 'TCP relayed to the Unix socket', desk, server: onUnixSocket, listen: 'tcp', shm: true,
};
const CONNECTIONS = [
  { name: 'a Unix socket', desk, server: onUnixSocket, listen: 'unix', shm: true },
  relayedToUnixSocket,
  { name: 'TCP', desk: overTcp, server: overLoopback, listen: 'tcp', shm: false },
  {
    name: 'a Unix socket, without MIT-SHM', desk: withoutShm, server: onUnixSocket, listen: 'unix',
    shm: false,
  },
];

// A relay for `connection` whose every round trip takes 2 x `delay` ms.
function startRelay(connection, delay) {
  return startLatencyProxy(connection.server(connection.desk), delay, {
    listen: connection.listen,
  });
}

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

// How many frames the page draws (its requestAnimationFrame callbacks) in about `ms`, and no
// fewer than `least`, however slowly a busy machine draws them.
async function pageFrames(app, ms = 3000, least = 20) {
  const { ok } = await app.executeAsync(`
    const [ms, least] = arguments;
    return new Promise((resolve) => {
      let start;
      let frames = 0;
      const frame = (now) => {
        start ??= now;
        if (now - start < ms || frames < least) {
          frames++;
          requestAnimationFrame(frame);
        } else {
          resolve(frames);
        }
      };
      requestAnimationFrame(frame);
    });`, [ms, least]);
  return ok;
}

// The request of a wait for the X server (XSync): GetInputFocus, whose answer is the sign that
// the server has handled everything before it.
const GET_INPUT_FOCUS = 43;

// How often the program waits for the server per frame of the page, through `connection` with
// every round trip taking 10 ms, and whether cairo has taken shared memory for the frames.
async function waitsPerFrame(connection) {
  const relay = await startRelay(connection, 5);
  try {
    const app = await connection.desk.openComposer({ DISPLAY: relay.display });
    try {
      const before = relay.requests(GET_INPUT_FOCUS);
      const frames = await pageFrames(app);
      const waits = (relay.requests(GET_INPUT_FOCUS) - before) / frames;
      const { program } = await processesOf(app);
      return { waits, shm: (await sharedMemorySegments(program)).length > 0 };
    } finally {
      await app.close();
    }
  } finally {
    await relay.stop();
  }
}

// The program's shared-memory segments after several seconds of frames (the particle canvas
// animates all the time, and each frame is the whole window), with what they hold resident.
async function segmentsAfterAnimating(app) {
  const { program } = await processesOf(app);
  await sleep(6000);
  const segments = await sharedMemorySegments(program);
  const resident = segments.reduce((sum, segment) => sum + segment.resident, 0);
  const seen = `${(resident / MiB).toFixed(1)} MiB resident in ` +
    (segments.map((segment) => `${segment.size / MiB} MiB`).join(', ') || 'no segment');
  return { segments, resident, seen };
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

// Straight to the server's socket, and through a slow TCP relay to it, which lets the server
// fall further behind: were the frames not in step with it, cairo would open pool after pool.
describe('without a GPU, the window\'s frames do not pile up in shared memory', withoutGpu, () => {
  const cases = [
    { name: 'straight to the server\'s Unix socket' },
    { name: 'through a slow TCP relay to its Unix socket', relay: relayedToUnixSocket },
  ];
  for (const { name, relay: connection } of cases) {
    test(name, async (t) => {
      const relay = connection && (await startRelay(connection, 5));
      try {
        const app = await desk.openComposer(relay ? { DISPLAY: relay.display } : {});
        try {
          const { segments, resident, seen } = await segmentsAfterAnimating(app);
          t.diagnostic(seen);
          // Cairo does hand the frames over in shared memory here.
          assert.ok(segments.length > 0, seen);
          // A frame is at most the screen's size; room for two.
          const frame = desk.display.width * desk.display.height * 4;
          assert.ok(resident <= 2 * frame, seen);
        } finally {
          await app.close();
        }
      } finally {
        await relay?.stop();
      }
    });
  }
});

// Where the server attaches none of the program's memory, cairo sends each frame through the
// connection itself.
describe('where the server attaches no memory of the program\'s, the frames go through the connection and nothing piles up', withoutGpu, () => {
  const cases = [
    { name: 'without MIT-SHM', desk: withoutShm, display: onUnixSocket },
    { name: 'over TCP', desk: overTcp, display: overLoopback },
  ];
  for (const { name, desk: server, display } of cases) {
    test(name, async () => {
      const app = await server.openComposer({ DISPLAY: display(server) });
      const { program } = await processesOf(app);
      // From when the page's first frames are on screen, several seconds of animating.
      await sleep(2000);
      const before = await residentMemory(program);
      await sleep(6000);
      const after = await residentMemory(program);
      assert.deepEqual(await sharedMemorySegments(program), []);
      // Less than one more frame of the screen's size.
      const frame = server.display.width * server.display.height * 4;
      assert.ok(after - before < frame,
        `resident ${(before / MiB).toFixed(1)} MiB, then ${(after / MiB).toFixed(1)} MiB`);
    });
  }
});

// A wait costs a round trip per frame, which over a slow connection holds the frame rate back
// to the round trips. The same page through equally slow connections: where cairo hands the
// frames over in shared memory they wait for the server, elsewhere they do not. (The frame rates
// tell nothing: cairo itself waits for the server before it reuses a shared-memory image.)
describe('frames wait for the X server only where they go through MIT-SHM', withoutGpu, () => {
  for (const connection of CONNECTIONS) {
    test(`over ${connection.name}`, async (t) => {
      const { waits, shm } = await waitsPerFrame(connection);
      const seen = `waits per frame: ${waits.toFixed(2)}, shared memory: ${shm}`;
      t.diagnostic(seen);
      assert.equal(shm, connection.shm, seen);
      // One for each frame the window shows; the page may draw a few that it never shows.
      if (connection.shm) assert.ok(waits >= 0.5, seen);
      else assert.ok(waits < 0.1, seen);
    });
  }
});

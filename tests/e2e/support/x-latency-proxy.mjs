// An X display with latency: a second display name that forwards to a real display, holding
// every chunk back for a while in each direction, so that every round trip to the server costs
// what it costs over a network. It listens on a Unix socket or on TCP and reaches the server on
// its Unix socket or its TCP port. TCP to the Unix socket is what ssh -X to the server's host and
// socat give: the program's connection is TCP, while the server sees a client on its own host.
// It also counts the requests that pass, to tell what the program asks of the server.
import { readFile } from 'node:fs/promises';
import { createConnection, createServer } from 'node:net';

const SOCKETS = '/tmp/.X11-unix';
const TCP_PORTS = 6000;

// A display name's host and display number ("host:N.screen", the host and screen optional).
function parseDisplay(display) {
  const [, host, number] = /^(.*):(\d+)(?:\.\d+)?$/.exec(display);
  return { host, number: Number(number) };
}

// Where Xlib connects for a display name: ":N" (or "unix:N") is the Unix socket of display N,
// "host:N" is TCP port 6000 + N on that host.
function addressOf(display) {
  const { host, number } = parseDisplay(display);
  return host === '' || host === 'unix'
    ? { path: `${SOCKETS}/X${number}` }
    : { host, port: TCP_PORTS + number };
}

// Display numbers whose Unix socket is taken, under its path or under the abstract name Xlib
// tries first (which would take the connection past the proxy).
async function unixDisplaysInUse() {
  const table = await readFile('/proc/net/unix', 'utf8');
  const paths = table.split('\n').map((line) => line.trim().split(/\s+/)[7] ?? '');
  const numbers = paths.map((path) => /\.X11-unix\/X(\d+)$/.exec(path)).filter(Boolean);
  return new Set(numbers.map((match) => Number(match[1])));
}

// Has `server` listen as a display that no server has, on a Unix socket or on TCP (loopback
// only), and returns its name. X servers started with -displayfd take the lowest number free:
// one far above the real display's stays free meanwhile.
async function listenAsFreeDisplay(server, listen, above) {
  const taken = listen === 'unix' ? await unixDisplaysInUse() : new Set();
  const host = listen === 'unix' ? '' : '127.0.0.1';
  for (let number = above + 100; number < above + 1000; number++) {
    if (taken.has(number)) continue;
    const display = `${host}:${number}`;
    try {
      await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(addressOf(display), () => {
          server.off('error', reject);
          resolve();
        });
      });
      return display;
    } catch (error) {
      // A stale socket file, or a port that something else holds.
      if (error.code !== 'EADDRINUSE') throw error;
    }
  }
  throw new Error(`no free X display number to listen on (${listen})`);
}

// Counts a client's requests by their major opcode, reading the stream as the server does: the
// connection set-up first (in the byte order it names), then requests with their length in their
// header (BIG-REQUESTS: a zero length, the real one in the next four bytes).
function requestCounter(counts) {
  let pending = Buffer.alloc(0);
  let skip = 0;
  let bigEndian;
  return (chunk) => {
    const skipped = Math.min(skip, chunk.length);
    skip -= skipped;
    pending = Buffer.concat([pending, chunk.subarray(skipped)]);
    const u16 = (at) => (bigEndian ? pending.readUInt16BE(at) : pending.readUInt16LE(at));
    const u32 = (at) => (bigEndian ? pending.readUInt32BE(at) : pending.readUInt32LE(at));
    for (;;) {
      if (skip > 0) {
        const n = Math.min(skip, pending.length);
        pending = pending.subarray(n);
        skip -= n;
        if (skip > 0) return;
      }
      if (bigEndian === undefined) {
        if (pending.length < 12) return;
        bigEndian = pending[0] === 0x42; // 'B'; 'l' for little-endian
        const padded = (n) => (n + 3) & ~3;
        skip = 12 + padded(u16(6)) + padded(u16(8));
        continue;
      }
      if (pending.length < 4) return;
      let length = u16(2) * 4;
      if (length === 0) {
        if (pending.length < 8) return;
        length = u32(4) * 4;
      }
      counts.set(pending[0], (counts.get(pending[0]) ?? 0) + 1);
      skip = length;
    }
  };
}

// Serves a display name for the display `target` (as DISPLAY takes it: ":N" or "host:N"), each
// chunk delayed by `delay` ms each way, on a Unix socket (":M") or on TCP ("127.0.0.1:M") as
// `listen` says; requests(opcode) tells how many requests with that major opcode its clients
// have sent.
export async function startLatencyProxy(target, delay, { listen = 'unix' } = {}) {
  const upstream = addressOf(target);
  const connections = new Set();
  const counts = new Map();
  const forward = (from, to) => {
    // Timers of the same length fire in the order they were set: the stream keeps its order.
    from.on('data', (chunk) => setTimeout(() => to.destroyed || to.write(chunk), delay));
    from.on('close', () => setTimeout(() => to.destroy(), delay));
    from.on('error', () => {});
  };
  // As Xlib does for its own TCP connections: no waiting to fill a segment, or the round trips
  // would cost more than `delay` says.
  const server = createServer({ noDelay: true }, (client) => {
    const display = createConnection({ ...upstream, noDelay: true });
    connections.add(client).add(display);
    client.on('data', requestCounter(counts));
    forward(client, display);
    forward(display, client);
  });
  const display = await listenAsFreeDisplay(server, listen, parseDisplay(target).number);
  return {
    display,
    requests: (opcode) => counts.get(opcode) ?? 0,
    async stop() {
      for (const socket of connections) socket.destroy();
      // Closing removes a Unix socket's path.
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

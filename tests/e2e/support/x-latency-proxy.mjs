// A local X display with latency: a second display number whose Unix socket forwards to a real
// display's, holding every chunk back for a while in each direction. To the program it is still
// a local connection (MIT-SHM works through it, the server is on the same host), but every
// round trip to the server costs what it costs over a network. It also counts the requests that
// pass, to tell what the program asks of the server.
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createConnection, createServer } from 'node:net';

const SOCKETS = '/tmp/.X11-unix';

// A display number that no server has, neither under its socket's path nor under the abstract
// name Xlib tries first (which would take the connection past the proxy). X servers started with
// -displayfd take the lowest number free: one far above the real display's stays free meanwhile.
async function freeDisplayNumber(above) {
  const table = await readFile('/proc/net/unix', 'utf8');
  const listening = new Set(table.split('\n').map((line) => line.trim().split(/\s+/)[7]));
  for (let number = above + 100; number < above + 1000; number++) {
    const path = `${SOCKETS}/X${number}`;
    if (!listening.has(`@${path}`) && !existsSync(path)) return number;
  }
  throw new Error('no free X display number');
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

// Serves DISPLAY=:M for the display `target` (":N"), each chunk delayed by `delay` ms each way;
// requests(opcode) tells how many requests with that major opcode its clients have sent.
export async function startLatencyProxy(target, delay) {
  const upstream = `${SOCKETS}/X${target.replace(/^:/, '').split('.')[0]}`;
  const number = await freeDisplayNumber(Number(target.slice(1)));
  const path = `${SOCKETS}/X${number}`;
  const connections = new Set();
  const counts = new Map();
  const forward = (from, to) => {
    // Timers of the same length fire in the order they were set: the stream keeps its order.
    from.on('data', (chunk) => setTimeout(() => to.destroyed || to.write(chunk), delay));
    from.on('close', () => setTimeout(() => to.destroy(), delay));
    from.on('error', () => {});
  };
  const server = createServer((client) => {
    const display = createConnection(upstream);
    connections.add(client).add(display);
    client.on('data', requestCounter(counts));
    forward(client, display);
    forward(display, client);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(path, resolve);
  });
  return {
    display: `:${number}`,
    requests: (opcode) => counts.get(opcode) ?? 0,
    async stop() {
      for (const socket of connections) socket.destroy();
      // Closing removes the socket's path.
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

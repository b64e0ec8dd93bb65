// A small web server on the loopback addresses for the guard's tests: a local page and a
// redirect to an outside address. "localhost" may resolve to either loopback address, so the
// same port is served on both.
import { createServer } from 'node:http';

function handle(requests) {
  return (request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    requests.push(path);
    if (path === '/redirect') {
      response.writeHead(302, { Location: 'https://example.com/after-redirect?from=local' });
      response.end();
    } else if (path === '/page') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end('<!doctype html><title>Lokale Seite</title><p>lokal</p>');
    } else {
      response.writeHead(404);
      response.end();
    }
  };
}

const listen = (server, host, port) =>
  new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server.address().port));
  });

export async function startLoopbackServer() {
  const requests = [];
  const v4 = createServer(handle(requests));
  const port = await listen(v4, '127.0.0.1', 0);
  const v6 = createServer(handle(requests));
  // Without IPv6 on the machine, "localhost" means 127.0.0.1 alone.
  const hasV6 = await listen(v6, '::1', port).then(() => true, () => false);
  return {
    port,
    origin: `http://localhost:${port}`,
    requests,
    async stop() {
      await new Promise((resolve) => v4.close(resolve));
      if (hasV6) await new Promise((resolve) => v6.close(resolve));
    },
  };
}

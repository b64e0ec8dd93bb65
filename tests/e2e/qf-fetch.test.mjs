// The backend relay in the real program: page calls of qf_fetch through the command bridge,
// answered with the FetchResponse or rejected with the error text as a plain string. The drivable
// build points the backend's host name at a loopback TLS server whose certificate comes from a
// CA made here (PELMORA_E2E_BACKEND_ADDRESS / PELMORA_E2E_BACKEND_CA); the allow prefix is the
// program's own.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { createServer } from 'node:https';
import { gzipSync } from 'node:zlib';
import { BACKEND_ORIGIN, makeBackendCertificates } from './support/backend-tls.mjs';
import { useDesktop } from './support/index.mjs';

const QF = BACKEND_ORIGIN;

function startBackend({ key, cert }) {
  const requests = [];
  const server = createServer({ key, cert }, (request, response) => {
    let body = '';
    request.setEncoding('utf8');
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => {
      const path = new URL(request.url, QF).pathname;
      requests.push({ method: request.method, url: request.url, headers: request.headers, body });
      if (path === '/api/echo') {
        response.writeHead(200, { 'Content-Type': 'application/json', 'X-Backend': 'loopback' });
        response.end(JSON.stringify({ method: request.method, url: request.url, body }));
      } else if (path === '/api/gzip') {
        response.writeHead(200, { 'Content-Encoding': 'gzip', 'Content-Type': 'text/plain' });
        response.end(gzipSync('entpackt ä'));
      } else if (path === '/api/head') {
        // A HEAD reply announces a length it never sends; the connection stays open a while, so
        // a client that waited for those bytes would be seen failing.
        const socket = response.socket;
        socket.write('HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Kopf: ja\r\n\r\n');
        setTimeout(() => socket.end(), 8000).unref();
      } else if (path === '/api/cut') {
        // Raw bytes on the TLS socket: a reply that announces 100 bytes and ends after 7.
        const socket = response.socket;
        socket.write('HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nzu kurz', () => socket.end());
      } else if (path === '/api/unclean') {
        // A body that runs to the close, whose connection ends without TLS's closing alert.
        const socket = response.socket;
        socket.write('HTTP/1.0 200 OK\r\n\r\nabgeschnitten', () => socket.destroy());
      } else if (path === '/api/odd') {
        response.socket.write('HTTP/1.1 600 Seltsam\r\nContent-Length: 2\r\n\r\nja',
          () => response.socket.end());
      } else {
        response.writeHead(404, { 'Content-Type': 'text/plain' });
        response.end('fehlt');
      }
    });
  });
  // Node answers a request it cannot parse (a lower-case method) with a reply that runs to the
  // close and then drops the connection without TLS's closing alert: a cut body. Framed, the
  // refusal is whole.
  server.on('clientError', (error, socket) => {
    socket.end('HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n');
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      port: server.address().port,
      requests,
      stop: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
    }));
  });
}

const decode = (base64) => Buffer.from(base64, 'base64').toString('utf8');

describe('qf_fetch in the real program', () => {
  const desk = useDesktop();
  let session;
  let backend;
  let certificates;

  // Calls the bridge from the page; resolves to { ok } or { error }. A rejection must arrive as
  // a plain string.
  const invoke = async (command, args) => {
    const outcome = await session.invoke(command, args);
    if ('error' in outcome) assert.equal(typeof outcome.error, 'string');
    return outcome;
  };

  before(async () => {
    certificates = makeBackendCertificates();
    backend = await startBackend(certificates);
    session = await desk.openComposer({
      PELMORA_E2E_BACKEND_ADDRESS: `127.0.0.1:${backend.port}`,
      PELMORA_E2E_BACKEND_CA: certificates.caFile,
    });
  });

  after(async () => {
    await backend?.stop();
    if (certificates) rmSync(certificates.dir, { recursive: true, force: true });
  });

  test('a call is answered with the FetchResponse as a value', async () => {
    const result = await invoke('qf_fetch', {
      url: `${QF}/api/echo?x=1`, method: 'POST', body: 'Grüße', headers: { 'X-Test': 'ja' },
    });
    assert.equal(result.error, undefined);
    assert.deepEqual(Object.keys(result.ok), ['status', 'headers', 'body']);
    assert.equal(result.ok.status, 200);
    assert.equal(result.ok.headers['x-backend'], 'loopback');
    assert.deepEqual(JSON.parse(decode(result.ok.body)),
      { method: 'POST', url: '/api/echo?x=1', body: 'Grüße' });
    const sent = backend.requests.at(-1);
    assert.equal(sent.headers['x-test'], 'ja');
    assert.equal(sent.headers['content-length'], '7');
    assert.equal(sent.headers.host, new URL(QF).hostname);
  });

  test('gzip arrives decoded and 4xx replies resolve', async () => {
    const packed = await invoke('qf_fetch', { url: `${QF}/api/gzip`, method: 'GET' });
    assert.equal(decode(packed.ok.body), 'entpackt ä');
    assert.equal(packed.ok.headers['content-encoding'], undefined);
    const missing = await invoke('qf_fetch', { url: `${QF}/api/nichts`, method: 'GET', headers: null });
    assert.equal(missing.ok.status, 404);
    assert.equal(decode(missing.ok.body), 'fehlt');
    // The method goes out unchanged; this server refuses a lower-case one, and that reply resolves.
    const lower = await invoke('qf_fetch', { url: `${QF}/api/echo`, method: 'post' });
    assert.equal(lower.ok.status, 400);
  });

  test('failures reject with the plain error text', async () => {
    for (const [args, error] of [
      [{ url: QF, method: 'GET' }, 'nicht erlaubt'],
      [{ url: `${QF.toUpperCase()}/api/echo`, method: 'GET' }, 'nicht erlaubt'],
      [{ url: 'https://example.com/api/x' },
        'invalid args `method` for command `qf_fetch`: command qf_fetch missing required key method'],
      [{ url: `${QF}/api/echo`, method: 'GET', headers: [] },
        'invalid args `headers` for command `qf_fetch`: invalid type: sequence, expected a map'],
      [{ url: `${QF}/api/echo`, method: 'GET', headers: { 'X-Zahl': 5 } },
        'invalid args `headers` for command `qf_fetch`: invalid type: integer `5`, expected a string'],
      [{ url: `${QF}/api/echo`, method: 'GET', headers: { 'X-Umlaut': 'ä' } },
        "Bad Header: invalid header 'X-Umlaut: ä'"],
      [{ url: `${QF}/api/cut`, method: 'GET' }, 'response body closed before all bytes were read'],
      [{ url: `${QF}/api/unclean`, method: 'GET' }, 'unexpected eof while reading'],
    ]) {
      assert.deepEqual(await invoke('qf_fetch', args), { error }, JSON.stringify(args));
    }
  });

  test('a HEAD call with a body resolves at its header section', async () => {
    const result = await session.executeAsync(`
      const r = await fetch('/api/head', { method: 'HEAD', body: '' });
      return { status: r.status, kopf: r.headers.get('x-kopf'), text: await r.text() };`);
    assert.deepEqual(result, { ok: { status: 200, kopf: 'ja', text: '' } });
    const sent = backend.requests.at(-1);
    assert.equal(sent.method, 'HEAD');
    assert.equal(sent.headers['content-length'], '0');
  });

  test('a status the page cannot represent reaches the page and rejects its fetch', async () => {
    const reply = await invoke('qf_fetch', { url: `${QF}/api/odd`, method: 'GET' });
    assert.equal(reply.ok?.status, 600);
    const result = await session.executeAsync(`
      try {
        await fetch('/api/odd');
        return 'resolved';
      } catch (error) {
        return error.name;
      }`);
    assert.deepEqual(result, { ok: 'RangeError' });
  });

  test('other names are not the command', async () => {
    for (const name of ['QF_FETCH', 'qf_fetch ', 'qf_fetchx']) {
      assert.deepEqual(await invoke(name, { url: `${QF}/api/echo`, method: 'GET' }),
        { error: `Command ${name} not found` });
    }
  });

  test("the page's own fetch of /api/ travels the relay", async () => {
    const result = await session.executeAsync(`
      const r = await fetch('/api/echo?via=page', { method: 'put', body: 'vom Fenster' });
      return { status: r.status, type: r.headers.get('content-type'), text: await r.text() };`);
    assert.equal(result.error, undefined);
    assert.equal(result.ok.status, 200);
    assert.equal(result.ok.type, 'application/json');
    assert.deepEqual(JSON.parse(result.ok.text),
      { method: 'PUT', url: '/api/echo?via=page', body: 'vom Fenster' });
  });
});

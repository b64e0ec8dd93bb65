// The fetch relay: which calls become qf_fetch, with which arguments, and how the command's
// answer comes back as a response.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  BRIDGE, INTEGRATION, ORIGIN, PAGE_FUNCTIONS, QF, html, openFixture, startBrowser,
} from './integration-harness.mjs';

let browser;
let page;
let context;
before(async () => {
  browser = await startBrowser();
  ({ page, context } = await openFixture(browser, { '/': html('') }, {
    init: [BRIDGE, PAGE_FUNCTIONS, INTEGRATION],
  }));
});
after(async () => {
  await context?.close();
  await browser?.close();
});

// Runs `call` (source of an expression using fetch) and reports what reached the bridge and the
// page's own fetch. The bridge answers with an empty 200 reply.
async function relay(call) {
  return page.evaluate(async (source) => {
    window.__calls = [];
    window.__pageFetches = [];
    window.__answer = () => Promise.resolve({ status: 200, headers: {}, body: '' });
    const response = await eval(source);
    return {
      relayed: window.__calls.filter((c) => c.cmd === 'qf_fetch').map((c) => c.args),
      page: window.__pageFetches.length,
      text: await response.text(),
    };
  }, call);
}

const GET = { method: 'GET', body: null, headers: {} };

describe('what is relayed', () => {
  const CASES = [
    ['fetch("/api/x?q=1&r=2#frag")', { ...GET, url: `${QF}/api/x?q=1&r=2` }],
    ['fetch("/.netlify/functions/hello")', { ...GET, url: `${QF}/.netlify/functions/hello` }],
    ['fetch("api/x")', { ...GET, url: `${QF}/api/x` }],
    [`fetch("${ORIGIN}/api/abs")`, { ...GET, url: `${QF}/api/abs` }],
    ['fetch("http://user:pw@pelmora.localhost/api/cred")', { ...GET, url: `${QF}/api/cred` }],
    ['fetch(new URL("/api/url", location.href))', { ...GET, url: `${QF}/api/url` }],
    ['fetch(new Request("/api/req"))', { ...GET, url: `${QF}/api/req` }],
    ['fetch("/api/")', { ...GET, url: `${QF}/api/` }],
    ['fetch("/api")', null],
    ['fetch("/apix/y")', null],
    ['fetch("/API/x")', null],
    ['fetch("/.NETLIFY/x")', null],
    ['fetch("/v1/api/x")', null],
    ['fetch("http://pelmora.localhost:8080/api/x")', null],
    ['fetch("https://pelmora.localhost/api/x")', null],
    [`fetch("${QF}/api/x")`, null],
    ['fetch("https://example.com/api/x")', null],
    ['fetch("http://[broken/api/x")', null],
  ];
  for (const [call, expected] of CASES) {
    test(call, async () => {
      const seen = await relay(call);
      assert.deepEqual(seen.relayed, expected ? [expected] : []);
      assert.equal(seen.page, expected ? 0 : 1);
      assert.equal(seen.text, expected ? '' : 'from the page');
    });
  }
});

describe('methods, bodies and headers', () => {
  const CASES = [
    ['fetch("/api/m", { method: "patch" })', { method: 'PATCH' }],
    ['fetch("/api/m", {})', { method: 'GET' }],
    ['fetch("/api/m", null)', { method: 'GET' }],
    ['fetch(new Request("/api/m", { method: "put" }))', { method: 'PUT' }],
    ['fetch(new Request("/api/m", { method: "PUT" }), { method: "delete" })', { method: 'DELETE' }],
    ['fetch("/api/m", { method: "POST", body: "{\\"a\\":1}" })', { method: 'POST', body: '{"a":1}' }],
    ['fetch("/api/m", { method: "POST", body: "" })', { method: 'POST', body: '' }],
    ['fetch("/api/m", { method: "POST", body: new FormData() })', { method: 'POST', body: null }],
    ['fetch("/api/m", { method: "POST", body: new URLSearchParams("a=1") })', { method: 'POST', body: null }],
    ['fetch("/api/m", { method: "POST", body: new Uint8Array([1, 2]) })', { method: 'POST', body: null }],
    ['fetch("/api/m", { method: "POST", body: new Blob(["x"]) })', { method: 'POST', body: null }],
    [
      'fetch(new Request("/api/m", { method: "POST", body: "own", headers: { "X-Own": "1" } }))',
      { method: 'POST', body: null, headers: {} },
    ],
    [
      'fetch("/api/m", { headers: [["X-One", "1"], ["x-one", "2"], ["Accept", "a/b"]] })',
      { headers: { 'x-one': '1, 2', accept: 'a/b' } },
    ],
    ['fetch("/api/m", { headers: { "Content-Type": "text/plain", "X-Token": "t" } })',
      { headers: { 'content-type': 'text/plain', 'x-token': 't' } }],
    ['fetch("/api/m", { headers: new Headers({ "X-Cased": "Wert" }) })', { headers: { 'x-cased': 'Wert' } }],
    ['fetch("/api/m", { headers: [["bad name", "x"]] })', { headers: {} }],
  ];
  for (const [call, expected] of CASES) {
    test(call, async () => {
      const seen = await relay(call);
      assert.equal(seen.relayed.length, 1);
      assert.deepEqual(seen.relayed[0], { ...GET, url: `${QF}/api/m`, ...expected });
    });
  }

  test('a method that is not text goes to the page own fetch with the same arguments', async () => {
    const seen = await page.evaluate(async () => {
      window.__calls = [];
      window.__pageFetches = [];
      const init = { method: 5, body: 'b' };
      await fetch('/api/m', init);
      const [call] = window.__pageFetches;
      return { calls: window.__calls.length, args: call.args, self: call.self };
    });
    assert.deepEqual(seen, { calls: 0, args: ['/api/m', { method: 5, body: 'b' }], self: true });
  });

  test('without a bridge a backend call goes to the page own fetch', async () => {
    const seen = await page.evaluate(async () => {
      const bridge = window.__pelmoraBridge;
      delete window.__pelmoraBridge;
      window.__pageFetches = [];
      try {
        return { text: await (await fetch('/api/m')).text(), page: window.__pageFetches.length };
      } finally {
        window.__pelmoraBridge = bridge;
      }
    });
    assert.deepEqual(seen, { text: 'from the page', page: 1 });
  });
});

// Answers the next relayed call with `reply` (resolved) or `error` (rejected), then reads the
// response the page got.
async function answer(reply, error) {
  return page.evaluate(async ({ reply: r, error: e }) => {
    window.__answer = () => (e === undefined ? Promise.resolve(r) : Promise.reject(e));
    try {
      const res = await fetch('/api/answer');
      const bytes = [...new Uint8Array(await res.clone().arrayBuffer())];
      return {
        status: res.status, ok: res.ok, statusText: res.statusText, url: res.url,
        redirected: res.redirected, hasBody: res.body !== null, bytes,
        headers: [...res.headers], text: await res.text(),
      };
    } catch (err) {
      return { rejected: typeof err === 'string' ? err : `${err.name}` };
    }
  }, { reply, error });
}

describe('answers', () => {
  test('the body is decoded from Base64 into bytes, with status and headers', async () => {
    const body = Buffer.from('Grüße').toString('base64');
    const got = await answer({ status: 200, headers: { 'content-type': 'text/plain', 'x-a': 'b' }, body });
    assert.deepEqual(got, {
      status: 200, ok: true, statusText: '', url: '', redirected: false, hasBody: true,
      bytes: [...Buffer.from('Grüße')],
      headers: [['content-type', 'text/plain'], ['x-a', 'b']],
      text: 'Grüße',
    });
  });

  test('every byte value survives', async () => {
    const all = Buffer.from(Array.from({ length: 256 }, (_, i) => i));
    const got = await answer({ status: 201, headers: {}, body: all.toString('base64') });
    assert.deepEqual(got.bytes, [...all]);
    assert.equal(got.status, 201);
  });

  for (const status of [204, 205, 304]) {
    test(`status ${status} gives a response without a body`, async () => {
      const got = await answer({ status, headers: { 'x-s': '1' }, body: '' });
      assert.equal(got.status, status);
      assert.equal(got.hasBody, false);
      assert.equal(got.text, '');
      assert.deepEqual(got.headers, [['x-s', '1']]);
    });
  }

  test('an error status resolves with ok false', async () => {
    const got = await answer({ status: 404, headers: {}, body: Buffer.from('weg').toString('base64') });
    assert.equal(got.status, 404);
    assert.equal(got.ok, false);
    assert.equal(got.text, 'weg');
  });

  const FAILURES = [
    [{ status: 600, headers: {}, body: '' }, undefined, 'RangeError'],
    [{ status: 101, headers: {}, body: '' }, undefined, 'RangeError'],
    [{ status: 200, headers: {}, body: '***' }, undefined, 'InvalidCharacterError'],
    [undefined, 'nicht erlaubt', 'nicht erlaubt'],
    [undefined, 'Command qf_fetch not allowed by ACL', 'Command qf_fetch not allowed by ACL'],
  ];
  for (const [reply, error, expected] of FAILURES) {
    test(`rejects with ${expected}`, async () => {
      assert.deepEqual(await answer(reply, error), { rejected: expected });
    });
  }

  test('calls in flight settle independently, in the order their answers come', async () => {
    const order = await page.evaluate(async () => {
      const pending = [];
      window.__answer = (cmd, args) => new Promise((resolve) => pending.push(() =>
        resolve({ status: 200, headers: {}, body: btoa(args.url.slice(-1)) })));
      const done = [];
      const a = fetch('/api/1').then((r) => r.text()).then((t) => done.push(t));
      const b = fetch('/api/2').then((r) => r.text()).then((t) => done.push(t));
      // Until both requests have reached the bridge, however many turns that takes.
      while (pending.length < 2) await new Promise((r) => setTimeout(r, 0));
      pending[1]();
      pending[0]();
      await Promise.all([a, b]);
      return done;
    });
    assert.deepEqual(order, ['2', '1']);
  });
});

// The root page: a dark, empty page that replaces itself with the post composer.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { useBrowserAndServer } from '../support/page-env.mjs';
import { DIST } from '../support/paths.mjs';

const env = useBrowserAndServer();

test('is one line with the title and the dark background', async () => {
  const text = await readFile(join(DIST, 'index.html'), 'utf8');
  assert.equal(text.trimEnd().split('\n').length, 1);
  const context = await env.browser.newContext();
  const page = await context.newPage();
  await page.setContent(text.replace(/<script>.*<\/script>/, ''));
  assert.equal(await page.title(), 'Pelmora Publish');
  assert.deepEqual(
    await page.evaluate(() => [document.body.innerText, getComputedStyle(document.body).backgroundColor,
      getComputedStyle(document.documentElement).margin, getComputedStyle(document.body).margin]),
    ['', 'rgb(24, 24, 24)', '0px', '0px'],
  );
  await context.close();
});

// The program answers every address it does not hold with the root page; the routes here do
// the same, so that the forward is seen from each kind of address.
test('replaces itself with the post composer without a history entry, from any address', async () => {
  const root = await readFile(join(DIST, 'index.html'));
  // What a direct visit of the composer leaves in the history: the forward must add nothing.
  const direct = await env.browser.newContext();
  const directPage = await direct.newPage();
  await directPage.goto(env.server.url + '/pelmora-publish/index.html');
  const entries = await directPage.evaluate(() => history.length);
  await direct.close();
  for (const address of ['/index.html', '/', '/mistyped.png', '/a/b', '/a/b/c/']) {
    const context = await env.browser.newContext();
    const page = await context.newPage();
    await page.route(env.server.url + address, (route) =>
      route.fulfill({ status: 200, contentType: 'text/html', body: root }));
    await page.goto(env.server.url + address);
    await page.waitForURL(env.server.url + '/pelmora-publish/index.html');
    assert.equal(await page.evaluate(() => history.length), entries, address);
    await context.close();
  }
});

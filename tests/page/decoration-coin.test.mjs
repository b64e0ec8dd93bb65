// The logo coin turns once per pointer entry, 1150 ms per turn, and not under
// reduced motion. The page runs on a paused fake clock, stepped by the test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { stillClock } from '../support/clock.mjs';
import { useBrowserAndServer } from '../support/page-env.mjs';

const env = useBrowserAndServer();

async function openPage(contextOptions = {}) {
  const context = await env.browser.newContext(contextOptions);
  await stillClock(context);
  const page = await context.newPage();
  await page.goto(`${env.server.url}/pelmora-publish/index.html`);
  return { context, page };
}

const turning = (page) => page.evaluate(() => document.querySelector('.head .coin').classList.contains('go'));
const animation = (page) => page.evaluate(() => getComputedStyle(document.querySelector('.head .coin .spin')).animationName);
// Moves the pointer off the logo and onto its centre: one enter event.
const enter = async (page) => {
  const box = await page.evaluate(() => {
    const r = document.querySelector('.head .coin').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.mouse.move(0, 0);
  await page.mouse.move(box.x, box.y);
};

test('one entry turns the coin for 1150 ms; entries meanwhile start nothing', async () => {
  const { context, page } = await openPage();
  assert.equal(await turning(page), false);
  await enter(page);
  assert.equal(await turning(page), true);
  assert.equal(await animation(page), 'coin');
  await page.clock.runFor(600);
  await enter(page);
  await page.clock.runFor(549);
  assert.equal(await turning(page), true, 'still the first turn at 1149 ms');
  await enter(page);
  await page.clock.runFor(1);
  assert.equal(await turning(page), false, 'class gone at 1150 ms, not pushed back by later entries');
  await enter(page);
  assert.equal(await turning(page), true, 'the first entry after that starts a new turn');
  await context.close();
});

test('the back face sits centred and turned away', async () => {
  const { context, page } = await openPage();
  const got = await page.evaluate(() => {
    const back = getComputedStyle(document.querySelector('.head .coin .back'));
    const front = getComputedStyle(document.querySelector('.head .coin .front'));
    return { height: back.height, position: back.position, backface: [back.backfaceVisibility, front.backfaceVisibility] };
  });
  assert.deepEqual(got, { height: '17px', position: 'absolute', backface: ['hidden', 'hidden'] });
  await context.close();
});

for (const { when, setup } of [
  { when: 'at start', setup: (page) => page },
  { when: 'while the page runs', setup: (page) => page.emulateMedia({ reducedMotion: 'reduce' }) },
]) {
  test(`reduced motion asked for ${when}: the class comes and goes, nothing turns`, async () => {
    const { context, page } = await openPage(when === 'at start' ? { reducedMotion: 'reduce' } : {});
    await setup(page);
    await enter(page);
    assert.equal(await turning(page), true);
    assert.equal(await animation(page), 'none');
    await page.clock.runFor(1150);
    assert.equal(await turning(page), false);
    await context.close();
  });
}

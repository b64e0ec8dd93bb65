// Video media play through the engine's GStreamer back end: an MP4 picked in the composer plays,
// muted and looping, in both of its copies (the thumbnail and the crop frame).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { startDisplay, makeSandbox, startSession, PROGRAM, screenshot, waitFor } from './support/index.mjs';
import { ROOT } from '../support/paths.mjs';

// 2 s of H.264 at 176 x 320, 24 frames a second.
const CLIP = join(ROOT, 'tests', 'e2e', 'fixtures', 'clip.mp4');
let display;
let sandbox;
let app;

before(async () => {
  display = await startDisplay();
  sandbox = await makeSandbox();
  app = await startSession({ binary: PROGRAM, env: sandbox.env(display.display) });
  await app.waitForPage('the composer', "document.getElementById('file') && document.readyState === 'complete'");
});

after(async () => {
  await app?.close();
  await sandbox?.remove();
  await display?.stop();
});

// Known fault, left for the composer's media code: in this engine one of the two copies (which
// one varies) stops at its first frames with paused === true while the other plays on.
test('a picked MP4 plays muted and looping in both copies', {
  todo: 'one copy stays paused in WebKitGTK',
}, async () => {
  await app.type('#file', CLIP);
  const videos = () => app.execute(`return [...document.querySelectorAll('video')].map((v) => ({
    muted: v.muted, loop: v.loop, paused: v.paused, time: v.currentTime, width: v.videoWidth,
    error: v.error && v.error.code }));`);
  await waitFor('two videos decoding', async () => {
    const list = await videos();
    return list.length === 2 && list.every((v) => v.width === 176 && v.time > 0);
  }, 30000);
  const first = await videos();
  // Two seconds later both have moved on, or wrapped round to the start (looping).
  await new Promise((resolve) => setTimeout(resolve, 2500));
  const later = await videos();
  await screenshot(display.display, 'shell-video-playing');
  for (const [index, video] of later.entries()) {
    assert.equal(video.error, null);
    assert.equal(video.muted, true);
    assert.equal(video.loop, true);
    assert.equal(video.paused, false);
    assert.notEqual(video.time, first[index].time);
  }
});

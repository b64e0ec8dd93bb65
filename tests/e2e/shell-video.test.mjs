// Video media play through the engine's GStreamer back end: an MP4 picked in the composer decodes
// and starts, muted and looping, in both of its copies (the thumbnail and the crop frame).
import { before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { useDesktop, screenshot, settle, waitFor } from './support/index.mjs';
import { ROOT } from '../support/paths.mjs';

// 2 s of H.264 at 176 x 320, 24 frames a second.
const CLIP = join(ROOT, 'tests', 'e2e', 'fixtures', 'clip.mp4');
const desk = useDesktop();
let app;

before(async () => {
  app = await desk.openComposer();
});

// Both copies start by themselves and decode through GStreamer. The desktop integration then lets
// only one medium of the document play at a time: each copy's play event pauses the other, so
// afterwards at most one copy plays (both end paused when they started together). A copy paused
// by the other's start may not have moved past its first frame, so only its start is required.
test('a picked MP4 decodes and starts muted and looping in both copies; one plays at a time', async () => {
  await app.execute(`window.__started = [];
    document.addEventListener('play', (e) => window.__started.push(e.target), true);`);
  await app.type('#file', CLIP);
  const videos = () => app.execute(`return [...document.querySelectorAll('video')].map((v) => ({
    muted: v.muted, loop: v.loop, autoplay: v.autoplay, paused: v.paused, time: v.currentTime,
    width: v.videoWidth, frames: v.readyState >= 2, started: window.__started.includes(v),
    error: v.error && v.error.code }));`);
  await waitFor('two videos started and decoding', async () => {
    const list = await videos();
    return list.length === 2 && list.every((v) => v.width === 176 && v.frames && v.started) &&
      list.some((v) => v.time > 0);
  }, 30000);
  const first = await videos();
  // Until each copy still playing has shown a later frame, however slowly the machine decodes.
  const later = await settle(videos, (list) => list.every((v, i) => v.paused || v.time !== first[i].time));
  await screenshot(desk.screen, 'shell-video-playing');
  for (const video of later) {
    assert.equal(video.error, null);
    assert.equal(video.muted, true);
    assert.equal(video.loop, true);
    assert.equal(video.autoplay, true);
  }
  assert.ok(later.filter((v) => !v.paused).length <= 1, JSON.stringify(later));
  // A copy still playing has moved on, or wrapped round to the start (looping).
  for (const [index, video] of later.entries()) {
    if (!video.paused) assert.notEqual(video.time, first[index].time);
  }
});

// The page's fake clock, standing still from the page's first script on.
//
// Installed on a context that has no page yet, the clock only records its settings, and every
// document opened later starts on it paused at `at`. Installed while a page is open, it would
// start running in real time on that page and the pause would then have to catch up with it:
// on a busy machine more than `at` ms can pass in between, and pauseAt fails as a step back.
export async function stillClock(context, at = 1000) {
  if (context.pages().length > 0) throw new Error('install the clock before the first page');
  await context.clock.install({ time: 0 });
  await context.clock.pauseAt(at);
}

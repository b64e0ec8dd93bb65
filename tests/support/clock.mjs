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

// The page's chance, drawn from a fixed seed from the page's first script on: every document
// opened later in the context gets the same Math.random sequence, so a count that depends on
// it comes out the same in every run. Like the clock, it must be there before the first page.
export async function seededRandom(context, seed = 1) {
  if (context.pages().length > 0) throw new Error('seed the chance before the first page');
  await context.addInitScript(installMulberry32, seed);
}

// mulberry32: small, self-contained for the init script, and evenly spread enough for a page's
// decoration.
function installMulberry32(seed) {
  let state = seed >>> 0;
  Math.random = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

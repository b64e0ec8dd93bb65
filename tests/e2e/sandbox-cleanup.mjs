// Removes a test's sandbox; the web engine's helper processes may still be writing their caches
// for a moment after the program has gone, so a failed removal is tried again.
export async function removeSandbox(sandbox) {
  if (!sandbox) return;
  for (let attempt = 0; ; attempt += 1) {
    try {
      await sandbox.remove();
      return;
    } catch (error) {
      if (attempt >= 5) throw error;
      await new Promise((resolve) => setTimeout(resolve, 300));
    }
  }
}

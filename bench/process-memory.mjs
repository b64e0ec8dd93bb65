// Memory of a process and everything it started, as the kernel accounts it: proportional set
// size (PSS), so pages shared between the processes (or with the X server) are counted once.
import { readFile } from 'node:fs/promises';

export { processTree } from '../tests/e2e/support/proc.mjs';

// PSS in MiB of each process of `pids`, summed by process name, and the total.
export async function pssByName(pids) {
  const byName = {};
  let total = 0;
  for (const pid of pids) {
    try {
      const [comm, rollup] = await Promise.all([
        readFile(`/proc/${pid}/comm`, 'utf8'),
        readFile(`/proc/${pid}/smaps_rollup`, 'utf8'),
      ]);
      const mib = Number(rollup.match(/^Pss:\s+(\d+)/m)[1]) / 1024;
      byName[comm.trim()] = (byName[comm.trim()] ?? 0) + mib;
      total += mib;
    } catch {
      // gone meanwhile, or a kernel thread without mappings
    }
  }
  return { total, byName };
}

// Memory of a process and everything it started, as the kernel accounts it: proportional set
// size (PSS), so pages shared between the processes (or with the X server) are counted once.
import { readdir, readFile } from 'node:fs/promises';

// Every process below `root`, `root` included.
export async function processTree(root) {
  const parents = new Map();
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = await readFile(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // gone meanwhile
    }
  }
  const tree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parents) {
      if (tree.has(ppid) && !tree.has(pid)) {
        tree.add(pid);
        grew = true;
      }
    }
  }
  return [...tree];
}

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

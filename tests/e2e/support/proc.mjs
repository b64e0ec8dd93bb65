// What the kernel tells about the program's processes: the tree below a process, each one's
// name, threads, environment and memory mappings (/proc).
import { readdir, readFile } from 'node:fs/promises';

async function parents() {
  const parentOf = new Map();
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = await readFile(`/proc/${name}/stat`, 'utf8');
      parentOf.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // gone meanwhile
    }
  }
  return parentOf;
}

// Every process below `root`, `root` included.
export async function processTree(root) {
  const parentOf = await parents();
  const tree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parentOf) {
      if (tree.has(ppid) && !tree.has(pid)) {
        tree.add(pid);
        grew = true;
      }
    }
  }
  return [...tree];
}

// The process name (at most 15 characters, as the kernel keeps it).
export async function processName(pid) {
  return (await readFile(`/proc/${pid}/comm`, 'utf8')).trim();
}

// The processes below `root` whose name starts with `prefix`.
export async function descendantsNamed(root, prefix) {
  const found = [];
  for (const pid of await processTree(root)) {
    if (pid === root) continue;
    try {
      if ((await processName(pid)).startsWith(prefix)) found.push(pid);
    } catch {
      // gone meanwhile
    }
  }
  return found;
}

// The names of the process's threads.
export async function threadNames(pid) {
  const names = [];
  for (const tid of await readdir(`/proc/${pid}/task`)) {
    try {
      names.push((await readFile(`/proc/${pid}/task/${tid}/comm`, 'utf8')).trim());
    } catch {
      // ended meanwhile
    }
  }
  return names;
}

// The environment the process was started with, as an object.
export async function environment(pid) {
  const text = await readFile(`/proc/${pid}/environ`, 'utf8');
  return Object.fromEntries(text.split('\0').filter(Boolean).map((entry) => {
    const at = entry.indexOf('=');
    return [entry.slice(0, at), entry.slice(at + 1)];
  }));
}

// The process's mappings of System V shared memory (MIT-SHM segments shared with the X server
// among them): each one's size and how much of it is resident, in bytes.
export async function sharedMemorySegments(pid) {
  const segments = [];
  let current = null;
  for (const line of (await readFile(`/proc/${pid}/smaps`, 'utf8')).split('\n')) {
    const mapping = /^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (mapping) {
      current = mapping[3].startsWith('/SYSV')
        ? { size: Number(BigInt(`0x${mapping[2]}`) - BigInt(`0x${mapping[1]}`)), resident: 0 }
        : null;
      if (current) segments.push(current);
      continue;
    }
    const rss = /^Rss:\s+(\d+) kB/.exec(line);
    if (rss && current) current.resident = Number(rss[1]) * 1024;
  }
  return segments;
}

// The process's resident memory (VmRSS), in bytes.
export async function residentMemory(pid) {
  const status = await readFile(`/proc/${pid}/status`, 'utf8');
  return Number(/^VmRSS:\s+(\d+) kB/m.exec(status)[1]) * 1024;
}

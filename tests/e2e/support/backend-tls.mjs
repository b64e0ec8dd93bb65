// A stand-in for the maker's backend needs a certificate for the backend's real host name (the
// drivable build sends that host's connections to loopback and trusts a CA the test names).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { ROOT } from '../../support/paths.mjs';

// The backend origin as the build sets it by default: one source for the program and the tests.
export const BACKEND_ORIGIN = /set\(PELMORA_BACKEND_ORIGIN\s+"(https:\/\/[^"]+)"/.exec(
  readFileSync(join(ROOT, 'CMakeLists.txt'), 'utf8'),
)[1];
export const BACKEND_HOST = new URL(BACKEND_ORIGIN).hostname;

// A fresh CA and a server certificate for BACKEND_HOST, made with the openssl tool in a new
// temporary folder (`dir`; the caller removes it).
export function makeBackendCertificates() {
  const dir = mkdtempSync(join(tmpdir(), 'pelmora-backend-ca-'));
  const ssl = (...args) => execFileSync('openssl', args, { cwd: dir, stdio: 'ignore' });
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  ssl('req', '-x509', ...ec, '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '2',
    '-subj', '/CN=Pelmora E2E CA', '-addext', 'basicConstraints=critical,CA:TRUE',
    '-addext', 'keyUsage=critical,keyCertSign');
  ssl('req', ...ec, '-keyout', 'server.key', '-out', 'server.csr', '-subj', `/CN=${BACKEND_HOST}`);
  writeFileSync(join(dir, 'ext.cnf'), `subjectAltName=DNS:${BACKEND_HOST}\n`);
  ssl('x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key',
    '-CAcreateserial', '-out', 'server.pem', '-days', '2', '-extfile', 'ext.cnf');
  return {
    dir,
    caFile: join(dir, 'ca.pem'),
    key: readFileSync(join(dir, 'server.key')),
    cert: readFileSync(join(dir, 'server.pem')),
  };
}

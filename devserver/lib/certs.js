'use strict';
// Certificates made for one run with the openssl command (no shell): a CA that the tests trust, the server
// certificate it signs for 127.0.0.1 and localhost, a certificate of the same CA for another host name (host
// verification must refuse it) and one signed by a second CA that nobody trusts.

const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

function openssl(args, cwd) {
  execFileSync('openssl', args, { cwd, stdio: ['ignore', 'ignore', 'pipe'] });
}

function makeCa(dir, name, subject) {
  openssl([
    'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-keyout', `${name}.key`, '-out', `${name}.pem`, '-days', '3', '-subj', subject,
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign',
  ], dir);
}

function makeLeaf(dir, name, ca, altNames) {
  const ext = path.join(dir, `${name}.ext`);
  fs.writeFileSync(ext, [
    'basicConstraints=CA:FALSE',
    'keyUsage=critical,digitalSignature,keyEncipherment',
    'extendedKeyUsage=serverAuth',
    `subjectAltName=${altNames}`,
    '',
  ].join('\n'));
  openssl([
    'req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-keyout', `${name}.key`, '-out', `${name}.csr`, '-subj', `/CN=${name}`,
  ], dir);
  openssl([
    'x509', '-req', '-in', `${name}.csr`, '-CA', `${ca}.pem`, '-CAkey', `${ca}.key`,
    '-set_serial', `0x${crypto.randomBytes(8).toString('hex')}`, '-days', '2', '-out', `${name}.pem`, '-extfile', ext,
  ], dir);
}

// Returns { dir, caFile, server: {key, cert}, wrongHost: {key, cert}, untrusted: {key, cert} } (PEM texts).
function generate(dir) {
  makeCa(dir, 'ca', '/CN=Korvane devserver test CA');
  makeCa(dir, 'rogue-ca', '/CN=Korvane devserver untrusted CA');
  makeLeaf(dir, 'server', 'ca', 'IP:127.0.0.1,DNS:localhost');
  makeLeaf(dir, 'wrong-host', 'ca', 'DNS:wrong-host.invalid');
  makeLeaf(dir, 'untrusted', 'rogue-ca', 'IP:127.0.0.1,DNS:localhost');
  const read = (n) => ({
    key: fs.readFileSync(path.join(dir, `${n}.key`)),
    cert: fs.readFileSync(path.join(dir, `${n}.pem`)),
  });
  // Only the trusted CA's certificate stays readable by name; keys never leave this folder.
  return {
    dir,
    caFile: path.join(dir, 'ca.pem'),
    server: read('server'),
    wrongHost: read('wrong-host'),
    untrusted: read('untrusted'),
  };
}

module.exports = { generate };

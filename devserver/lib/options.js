'use strict';
// Command-line options of the loopback game server. Every option has a default that suits the tests.

const DEFAULTS = {
  port: 0, // the main port (HTTPS unless --http); 0 picks a free one
  http: false, // serve the main port as plain HTTP
  maxSeconds: 600, // stop by ourselves after this long (0: never)
  ignoreStdin: false, // by default the server stops when its standard input closes (its parent went away)
  certDir: '', // where the run's CA and certificates go; a fresh temporary folder when empty
  clientId: 'korvane-client',
  clientSecret: 'korvane-dev-secret',
  scope: 'openid profile offline_access korvane-api',
  tokenLifetime: 3600, // access-token lifetime in seconds
  refreshLifetime: 30 * 24 * 3600,
  autoRegister: true, // the password grant creates an unknown device's account
  quiet: false,
};

function usage() {
  return [
    'node server.js [--port N] [--http] [--max-seconds S] [--ignore-stdin] [--cert-dir DIR]',
    '               [--client-id ID] [--client-secret S] [--scope "a b"] [--token-lifetime S]',
    '               [--no-auto-register] [--quiet]',
  ].join('\n');
}

function parse(argv) {
  const o = { ...DEFAULTS };
  const number = (name, v) => {
    const n = Number(v);
    if (!Number.isFinite(n) || n < 0) throw new Error(`${name} needs a non-negative number`);
    return n;
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const next = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    switch (a) {
      case '--port': o.port = number(a, next()); break;
      case '--http': o.http = true; break;
      case '--max-seconds': o.maxSeconds = number(a, next()); break;
      case '--ignore-stdin': o.ignoreStdin = true; break;
      case '--cert-dir': o.certDir = next(); break;
      case '--client-id': o.clientId = next(); break;
      case '--client-secret': o.clientSecret = next(); break;
      case '--scope': o.scope = next(); break;
      case '--token-lifetime': o.tokenLifetime = number(a, next()); break;
      case '--refresh-lifetime': o.refreshLifetime = number(a, next()); break;
      case '--no-auto-register': o.autoRegister = false; break;
      case '--quiet': o.quiet = true; break;
      case '--help': case '-h': console.log(usage()); process.exit(0); break;
      default: throw new Error(`unknown option ${a}\n${usage()}`);
    }
  }
  return o;
}

module.exports = { parse, DEFAULTS };

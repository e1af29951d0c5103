// The project's own local server (scripts/web_serve.py) on a free loopback port, or on a given
// one: a server stopped and started again on its port is a connection that dropped and came back.
'use strict';
const { spawn } = require('child_process');
const path = require('path');

const script = path.join(__dirname, '..', '..', '..', 'scripts', 'web_serve.py');

function serve(site, { port = 0 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [script, site, '--host', '127.0.0.1', '--port', String(port)], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let out = '';
    const exited = new Promise((r) => child.on('exit', r));
    // However the test ends, its server ends with it.
    const kill = () => child.kill();
    process.on('exit', kill);
    const stop = async () => {
      process.removeListener('exit', kill);
      child.kill();
      await exited;
    };
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`the local server ended (${code})`)));
    child.stdout.on('data', (d) => {
      out += d;
      const m = /serving (http:\/\/[^/\s]+:(\d+)\/)/.exec(out);
      if (m) resolve({ url: m[1], port: Number(m[2]), stop });
    });
  });
}

module.exports = { serve };

// The project's own local server (scripts/web_serve.py) on a free loopback port.
'use strict';
const { spawn } = require('child_process');
const path = require('path');

const script = path.join(__dirname, '..', '..', '..', 'scripts', 'web_serve.py');

function serve(site) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [script, site, '--host', '127.0.0.1', '--port', '0'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let out = '';
    // However the test ends, its server ends with it.
    const stop = () => child.kill();
    process.on('exit', stop);
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`the local server ended (${code})`)));
    child.stdout.on('data', (d) => {
      out += d;
      const m = /serving (http:\/\/\S+)/.exec(out);
      if (m) resolve({ url: m[1], stop });
    });
  });
}

module.exports = { serve };

// The checks of a browser test: each run by name (VELORINE_WEB_ONLY, a comma list, runs only
// those named), a PASS, FAIL or SKIP line apiece, and the closing line `N passed, N failed`.
'use strict';

const only = process.env.VELORINE_WEB_ONLY ? process.env.VELORINE_WEB_ONLY.split(',') : null;
const results = [];

function report(name, status, detail) {
  results.push({ name, status });
  const tag = { pass: 'PASS', fail: 'FAIL', skip: 'SKIP' }[status];
  console.log(`${tag} ${name}${detail ? `: ${detail}` : ''}`);
}

// Runs one check; one that throws fails with its message.
async function check(name, fn) {
  if (only && !only.includes(name)) return report(name, 'skip', 'not asked for (VELORINE_WEB_ONLY)');
  const started = Date.now();
  try {
    const r = await fn();
    report(name, 'pass', `${r ? `${r}, ` : ''}${((Date.now() - started) / 1000).toFixed(1)} s`);
  } catch (e) {
    report(name, 'fail', e.message);
  }
}

function expect(ok, what) {
  if (!ok) throw new Error(what);
}

// Runs the test's main; a failure outside any check is the setup's.
function run(main) {
  main()
    .catch((e) => report('setup', 'fail', e.message))
    .finally(() => {
      const n = (s) => results.filter((r) => r.status === s).length;
      const skipped = n('skip') ? `, ${n('skip')} skipped` : '';
      console.log(`${n('pass')} passed, ${n('fail')} failed${skipped}`);
      process.exitCode = n('fail') ? 1 : 0;
    });
}

module.exports = { check, expect, report, run };

// SPDX-License-Identifier: MIT
// aufgaben-blatt's module as the page runs it (web/worker.js, its output
// thrown away), under node, against the native program, in turn: the
// processor time of each run (user and system), the module's made ready
// and started in the run, as in the page. For each command line: the
// medians and the median of the ratios pair by pair.
//
//   node bench/sheets-node.mjs BUILD-WEB/web/aufgaben-blatt.js NATIVE RUNS ARGS [ARGS...]
//
// Each ARGS is one command line of aufgaben-blatt, its words split at
// blanks, e.g. '--von -100 --bis 100 --blatt 1-30'.
import {spawnSync} from 'node:child_process';
import path from 'node:path';

import {load, workerCode} from '../web/tests/common.mjs';

const [modulePath, nativePath, runsText, ...commandLines] = process.argv.slice(2);
const runs = Number(runsText);
const {ProgramWorker} = workerCode();
const sheets = load(path.resolve(modulePath));

// Takes numbers; returns their median.
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Takes a command line's words; runs the native program with them, output
// to /dev/null. Returns its processor time in ms, as bash's time counts it.
function nativeRun(args) {
  const run = spawnSync('bash', ['-c', 'TIMEFORMAT="%3U %3S"; time "$0" "$@" > /dev/null',
                                 nativePath, ...args], {encoding: 'utf8'});
  if (run.status !== 0)
    throw new Error(`${nativePath} ${args.join(' ')}: ${run.stderr}`);
  const [user, system] = run.stderr.trim().split('\n').pop().split(' ').map(Number);
  return (user + system) * 1000;
}

// Takes a command line's words; runs the module with them as the page
// does, output thrown away. Returns this process's processor time for it
// in ms.
async function moduleRun(args) {
  const before = process.cpuUsage();
  const status = await ProgramWorker.run(sheets.create, sheets.program, {
    args,
    read: () => new Uint8Array(0),
    write() {},
    writeError() {},
  });
  const used = process.cpuUsage(before);
  if (status !== 0)
    throw new Error(`the module ended with ${status} for ${args.join(' ')}`);
  return (used.user + used.system) / 1000;
}

for (const line of commandLines) {
  const args = line.split(' ').filter((word) => word !== '');
  const native = [], module = [];
  nativeRun(args);
  await moduleRun(args);
  for (let run = 0; run < runs; ++run) {
    native.push(nativeRun(args));
    module.push(await moduleRun(args));
  }
  const ratios = module.map((time, run) => time / native[run]);
  console.log(`$ aufgaben-blatt ${line}`);
  console.log(`  native: median ${median(native).toFixed(1)} ms   (${native.map((t) => t.toFixed(1)).join(' ')})`);
  console.log(`  module: median ${median(module).toFixed(1)} ms   (${module.map((t) => t.toFixed(1)).join(' ')})`);
  console.log(`  module / native: median ${median(ratios).toFixed(2)}   (${ratios.map((r) => r.toFixed(2)).join(' ')})`);
}

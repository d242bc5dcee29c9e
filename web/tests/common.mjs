// SPDX-License-Identifier: MIT
// What the test sets share: the native program's output to compare with,
// the places of the pauses in it, the page's Worker code under node, and
// how the browser tests start their browser.
import assert from 'node:assert/strict';
import {spawn, spawnSync} from 'node:child_process';
import {existsSync, readFileSync} from 'node:fs';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);

// The prompt after each exercise, where the program waits for a key.
export const kNext = 'Weitere Aufgabe mit Loesung: Bitte Taste druecken\n\n';

// Takes the native program's path; stops the tests when it is not there.
export function requireNative(nativePath) {
  if (!existsSync(nativePath))
    throw new Error(`${nativePath}: no native program to compare with; build it first`);
}

// Takes the native program's path and the input (a string of bytes, one a
// character); runs the program to its end. Returns its output.
export function nativeOutput(nativePath, input) {
  const run = spawnSync(nativePath, {input: Buffer.from(input, 'latin1'), maxBuffer: 1 << 30});
  assert.equal(run.status, 0);
  return run.stdout;
}

// Takes the native program's path, the input and how many bytes of output
// the reader takes before it closes its end; runs the program. Returns a
// promise of those bytes; the program must end with status 0.
export function nativeStart(nativePath, input, limit) {
  return new Promise((resolve, reject) => {
    const child = spawn(nativePath, {stdio: ['pipe', 'pipe', 'inherit']});
    const chunks = [];
    let size = 0;
    child.stdin.on('error', () => {});
    child.stdin.end(Buffer.from(input, 'latin1'));
    child.stdout.on('data', (data) => {
      chunks.push(data);
      size += data.length;
      if (size >= limit)
        child.stdout.destroy();
    });
    child.on('error', reject);
    child.on('close', (status) => {
      if (status !== 0)
        reject(new Error(`native program ended with ${status}`));
      resolve(Buffer.concat(chunks).subarray(0, limit));
    });
  });
}

// Takes a text and a count; returns the text up to the end of the count-th
// prompt for the next exercise.
export function throughPrompt(text, count) {
  let end = 0;
  for (let n = 0; n < count; ++n)
    end = text.indexOf(kNext, end) + kNext.length;
  return text.slice(0, end);
}

// Takes nothing; returns the page's Worker code as node has it: Protocol,
// ProgramWorker and PartsWorker, and the page's Runs. Each file finds the
// others' objects as globals, as in the page.
export function workerCode() {
  globalThis.Protocol = require('../protocol.js');
  return {Protocol, ProgramWorker: require('../worker.js'),
          PartsWorker: require('../parts-worker.js'), Runs: require('../runs.js')};
}

// Takes a module's loader; returns its factory and its compiled module.
export function load(loaderPath) {
  return {create: require(loaderPath),
          program: new WebAssembly.Module(readFileSync(loaderPath.replace(/\.js$/, '.wasm')))};
}

// Takes a loaded module, its input (bytes) and what the page gives a batch
// run: args, limit, partSize, recordEnd, watched; runs it as the page does, and
// keeps the messages it sends. Returns a promise of the bytes of all parts,
// the part messages, and the last message (ended or failed).
export async function runBatch({create, program}, input,
                               {args = [], limit = Infinity, partSize = 1024 * 1024,
                                recordEnd = kNext, watched = false} = {}) {
  const {Protocol, ProgramWorker} = workerCode();
  const messages = [];
  await new Promise((resolve) => {
    ProgramWorker.batch(create, program, {args, input, limit, partSize, recordEnd, watched},
                        (message) => {
                          messages.push(message);
                          if (message.type === Protocol.ended || message.type === Protocol.failed)
                            resolve();
                        });
  });
  const parts = messages.filter((message) => message.type === Protocol.part);
  const bytes = await Promise.all(parts.map(async ({part}) => part.arrayBuffer()));
  return {bytes: Buffer.concat(bytes.map((buffer) => Buffer.from(buffer))), parts, messages,
          end: messages[messages.length - 1]};
}

// Takes the browser's name for puppeteer (chrome or firefox), its path and
// a profile folder; returns the options that start it headless, Chromium
// without its sandbox, GPU and background traffic.
export function browserOptions(browserName, browserPath, profile) {
  return {
    browser: browserName,
    executablePath: browserPath,
    headless: true,
    userDataDir: profile,
    args: browserName === 'chrome'
              ? ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync']
              : [],
  };
}

// SPDX-License-Identifier: MIT
// What both test sets need: the native program's output to compare with,
// and the places of the pauses in it.
import assert from 'node:assert/strict';
import {spawn, spawnSync} from 'node:child_process';
import {existsSync} from 'node:fs';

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

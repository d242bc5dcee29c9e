// SPDX-License-Identifier: MIT
// The card "Selbst rechnen" under node: aufgaben-blatt's module, run through
// the page's worker.js with the command line the card builds (task.js),
// draws the exercise of the rule in the manual page, byte for byte the
// native program's and the native tutor's own text of that exercise; the
// card reads it back, and checks typed answers against it field by field.
//
//   node practice_test.mjs BUILD-WEB/web/aufgaben-blatt.js BUILD/aufgaben-generator
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {createRequire} from 'node:module';
import path from 'node:path';
import {test} from 'node:test';

import {kNext, load, nativeOutput, requireNative, runBatch} from './common.mjs';

const require = createRequire(import.meta.url);
const Task = require('../task.js');

const [sheetsPath, nativePath] = process.argv.slice(2).map((file) => path.resolve(file));
requireNative(nativePath);
const sheets = load(sheetsPath);
const nativeSheetsPath = path.join(path.dirname(nativePath), 'aufgaben-blatt');

// The rule of the manual page, in 64 bits: mix is SplitMix64's finaliser;
// draw i of start S takes v_k = mix(mix(mix(S) + i) + k), k = 0, 1, ...,
// passes over those below 2^64 mod N, and is number 1 + v_k mod N.
const kBits = (1n << 64n) - 1n;
function mix(x) {
  x = ((x ^ (x >> 30n)) * 0xBF58476D1CE4E5B9n) & kBits;
  x = ((x ^ (x >> 27n)) * 0x94D049BB133111EBn) & kBits;
  return x ^ (x >> 31n);
}
function ruleNumber(start, draw, count) {
  const n = BigInt(count);
  const below = (1n << 64n) % n;
  for (let k = 0n; ; ++k) {
    const value = mix((mix((mix(BigInt(start)) + BigInt(draw)) & kBits) + k) & kBits);
    if (value >= below)
      return Number(1n + value % n);
  }
}

// Takes the bounds; returns the native tutor's exercises within them, each
// its text, in its order.
function tutorExercises(lower, upper) {
  const output = nativeOutput(nativePath, `j${lower} ${upper}\n`).toString('latin1');
  const pieces = output.split(kNext).slice(0, -1);
  pieces[0] = pieces[0].slice(pieces[0].indexOf('Die Strecke zwischen'));
  return pieces;
}

// Takes part counts as --teile takes them ('' for all); returns whether
// an exercise's text has one of them.
function keeps(parts) {
  const allowed = new Set();
  for (const piece of parts === '' ? [] : parts.split(',')) {
    const [low, high = low] = piece.split('-').map(Number);
    for (let n = low; n <= high; ++n)
      allowed.add(n);
  }
  return (text) => allowed.size === 0 ||
                   allowed.has(Number(/wird in (\d+) gleiche/.exec(text)[1]));
}

// Takes the command line; returns the native aufgaben-blatt's output.
function nativeDraw(args) {
  const run = spawnSync(nativeSheetsPath, args);
  assert.equal(run.status, 0, String(run.stderr));
  return run.stdout;
}

// Takes the command line; runs aufgaben-blatt's module as the card does,
// a batch run through worker.js. Returns its output.
async function pageDraw(args) {
  const {bytes, end} = await runBatch(sheets, new Uint8Array(0), {args, recordEnd: ''});
  assert.equal(end.type, 'ended', end.reason);
  assert.equal(end.status, 0, end.error);
  return bytes;
}

// Takes an exercise's text; returns the given values and the division
// points as the test reads them: {given, points (P0 to Pn as texts "x|y|z"),
// partDistance}.
function readHere(text) {
  const lines = text.split('\n');
  const [, a, b] = /A\((.*)\) und B\((.*)\)$/.exec(lines[0]);
  const parts = /wird in (\d+)/.exec(lines[1])[1];
  return {given: `A(${a}), B(${b}), n = ${parts}`,
          points: lines[2].trim().split(' ').map((point) => /\((.*)\)/.exec(point)[1]),
          partDistance: /betraegt:(\d+)$/.exec(lines[4])[1]};
}

test('whole numbers: signs "-", "−" and "+", blanks around; anything else is none', () => {
  const numbers = [['5', 5], [' -5 ', -5], ['−5', -5], ['+5', 5], ['\t+0 ', 0], ['-0', 0],
                   ['007', 7], ['−1000', -1000], ['\u00a012\u00a0', 12],
                   ['123456789012', 123456789012]];
  for (const [typed, value] of numbers)
    assert.deepEqual(Task.wholeNumber(typed), {kind: 'zahl', value}, typed);
  for (const typed of ['', '   ', '\t'])
    assert.deepEqual(Task.wholeNumber(typed), {kind: 'leer'}, JSON.stringify(typed));
  for (const typed of ['5.0', '5,0', '1e3', '- 5', '--5', '+-5', '−−5', '５', '٣', '0x10', '5 5',
                       'fünf', '½', '–5', '5-', '(5)', '+', '−'])
    assert.deepEqual(Task.wholeNumber(typed), {kind: 'keine'}, typed);
});

// A few hundred draws at several bounds and part counts, with the largest
// start and draws far into a sequence: each the native program's bytes,
// and the native tutor's text of the exercise the rule names among those
// kept; the card reads it and checks answers by it.
const sequences = [
  {lower: '-5', upper: '5', parts: '2-4', start: '77', first: 1, last: 80},
  {lower: '-3', upper: '3', parts: '', start: '0', first: 1, last: 40},
  {lower: '-6', upper: '6', parts: '3,5', start: '2026', first: 1, last: 40},
  {lower: '0', upper: '12', parts: '2-3', start: '9223372036854775807', first: 1, last: 40},
  {lower: '-4', upper: '4', parts: '2', start: '123456789', first: 1000, last: 1039},
];
for (const {lower, upper, parts, start, first, last} of sequences) {
  test(`draws ${first} to ${last} at ${lower}..${upper}, n = ${parts || 'alle'}, start ${start}`,
       async () => {
         const kept = tutorExercises(lower, upper).filter(keeps(parts));
         for (let draw = first; draw <= last; ++draw) {
           const args = Task.commandLine({lower, upper, parts, start, draw});
           const text = (await pageDraw(args)).toString('latin1');
           assert.ok(nativeDraw(args).equals(Buffer.from(text, 'latin1')), args.join(' '));
           assert.equal(text, kept[ruleNumber(start, draw, kept.length) - 1], args.join(' '));
           checkAnswers(text);
         }
       });
}

// Takes an exercise's text; checks that the card reads it as the test
// does, and that its check takes the right answers, however typed, and
// nothing else.
function checkAnswers(text) {
  const exercise = Task.read(text);
  assert.ok(exercise, text);
  const here = readHere(text);
  assert.equal(Task.given(exercise), here.given);
  const right = [...here.points.slice(1, -1).flatMap((point) => point.split('|')),
                 here.partDistance];
  assert.deepEqual(Task.sought(exercise).map((field) => String(field.value)), right);
  const all = (how) => right.map(() => how);
  assert.deepEqual(Task.check(exercise, right), all('richtig'));
  assert.deepEqual(Task.check(exercise, right.map((value) => ` ${value.replace('-', '−')}\t`)),
                   all('richtig'));
  assert.deepEqual(Task.check(exercise, right.map(() => '')), all('leer'));
  // Two different coordinates of a point swapped are two wrong fields; so
  // are the points P1 and P2 swapped, and the distance off by one.
  const byField = (typed) => typed.map((value, at) => (value === right[at] ? 'richtig'
                                                                           : 'falsch'));
  let swaps = 0;
  for (let at = 0; at + 3 < right.length; at += 3) {
    for (const [i, j] of [[0, 1], [1, 2], [0, 2]]) {
      const swapped = [...right];
      [swapped[at + i], swapped[at + j]] = [right[at + j], right[at + i]];
      swaps += right[at + i] !== right[at + j];
      assert.deepEqual(Task.check(exercise, swapped), byField(swapped), `${text}${swapped}`);
    }
  }
  assert.ok(swaps > 0, text);
  if (right.length > 4) {
    const swapped = [...right.slice(3, 6), ...right.slice(0, 3), ...right.slice(6)];
    assert.deepEqual(Task.check(exercise, swapped), byField(swapped));
  }
  const off = [...right.slice(0, -1), String(Number(right.at(-1)) + 1)];
  assert.deepEqual(Task.check(exercise, off), [...all('richtig').slice(0, -1), 'falsch']);
  const words = [...right];
  words[0] = 'zwei';
  assert.deepEqual(Task.check(exercise, words), ['keine', ...all('richtig').slice(1)]);
}

// At wide bounds the card's draw is the native program's, and reads back.
for (const [lower, upper, parts, start, last] of [['-1000', '100', '2-4', '77', 2],
                                                   ['-100', '100', '', '5', 5]]) {
  test(`draws 1 to ${last} at ${lower}..${upper}, as the native program`, async () => {
    for (let draw = 1; draw <= last; ++draw) {
      const args = Task.commandLine({lower, upper, parts, start, draw});
      const text = await pageDraw(args);
      assert.ok(nativeDraw(args).equals(text), args.join(' '));
      checkAnswers(text.toString('latin1'));
    }
  });
}

// What is no exercise, or one whose numbers do not agree, is not read.
test('a text that is no exercise, or whose numbers disagree, is not read', () => {
  const text = nativeDraw(Task.commandLine({lower: '-5', upper: '5', parts: '3', start: '1',
                                            draw: 1})).toString('latin1');
  assert.ok(Task.read(text));
  const changed = [
    text.replace(/P1\((-?\d+)/, (all, x) => `P1(${Number(x) + 1}`),
    text.replace(/ist: (\d+)/, (all, d) => `ist: ${Number(d) + 1}`),
    text.replace(/betraegt:(\d+)/, (all, d) => `betraegt:${Number(d) + 1}`),
    text.replace(/wird in 3/, 'wird in 4'),
    text.replace(/ P3\(/, ' P4('),
    text + '\n',
    text.replace(/\n$/, ''),
    text.replace(/\n/g, '\r\n'),
    '',
    'aufgaben-blatt: zwischen -2 und 2 gibt es keine Aufgabe\n',
  ];
  for (const wrong of changed)
    assert.equal(Task.read(wrong), null, JSON.stringify(wrong));
});

// SPDX-License-Identifier: MIT
// The programs' modules compiled to WebAssembly, the tutor's, the
// worksheet's and aufgaben-blatt's, run under node through the page's own
// worker.js, on tables of inputs: each output must equal the native
// program's, byte for byte. The worksheet's runs as the page runs it, a
// batch run whose parts go to a port, with the page's limit; so does
// aufgaben-blatt's, watched, as the page shows its progress.
//
//   node node_test.mjs BUILD-WEB/aufgaben-generator.js BUILD-WEB/web/aufgaben-worksheet.js \
//     BUILD-WEB/web/aufgaben-blatt.js BUILD/aufgaben-generator
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import path from 'node:path';
import {test} from 'node:test';

import {load, nativeOutput, nativeStart, requireNative, runBatch, throughPrompt,
        workerCode} from './common.mjs';

const [tutorPath, worksheetPath, sheetsPath, nativePath] =
    process.argv.slice(2).map((file) => path.resolve(file));
requireNative(nativePath);
const {Protocol, ProgramWorker} = workerCode();
const tutor = load(tutorPath);
const worksheet = load(worksheetPath);
const sheets = load(sheetsPath);
const nativeSheetsPath = path.join(path.dirname(nativePath), 'aufgaben-blatt');

// Takes the input and how many bytes the reader takes before it goes away;
// runs the tutor's module, one byte per read, each one waited for, as at a
// terminal. Returns its output up to then.
async function runTutor(input, readerTakes = Infinity) {
  let rest = Buffer.from(input, 'latin1');
  const chunks = [];
  let size = 0;
  const gone = new Error('the reader has gone');
  await ProgramWorker.run(tutor.create, tutor.program, {
    args: null,
    async read() {
      const bytes = rest.subarray(0, 1);
      rest = rest.subarray(bytes.length);
      return bytes;
    },
    write(bytes) {
      chunks.push(bytes.slice(0, readerTakes - size));
      size += bytes.length;
      if (size >= readerTakes)
        throw gone;
    },
    writeError(bytes) {
      assert.fail(`standard error: ${Buffer.from(bytes)}`);
    },
  }).catch((error) => {
    if (error !== gone)
      throw error;
  });
  return Buffer.concat(chunks);
}

// Takes the input and the limit; runs the worksheet's module as the page
// does. Returns its output up to the limit.
async function runWorksheet(input, limit = Infinity) {
  const {bytes, end} = await runBatch(worksheet, Buffer.from(input, 'latin1'), {limit});
  assert.equal(end.type, 'ended', end.reason);
  return bytes;
}

// Takes the input and how many bytes of output the reader takes before it
// closes its end; runs the native program. Returns a promise of its output.
async function runNative(input, limit = Infinity) {
  if (limit === Infinity)
    return nativeOutput(nativePath, input);
  return nativeStart(nativePath, input, limit);
}

// Takes two outputs; fails at the first byte where they differ.
function assertSameBytes(actual, expected) {
  if (actual.equals(expected))
    return;
  let at = 0;
  while (at < actual.length && at < expected.length && actual[at] === expected[at])
    ++at;
  const around = (bytes) => JSON.stringify(bytes.subarray(Math.max(0, at - 80), at + 80)
                                              .toString('latin1'));
  assert.fail(`outputs differ at byte ${at} of ${actual.length} (native ${expected.length}):\n` +
              `wasm:   ${around(actual)}\nnative: ${around(expected)}`);
}

// Inputs as a person or a shell script gives them, with the output cut off
// where the reader goes away or a worksheet reaches its limit (limit).
const cases = [
  // answers
  {name: 'answer n', input: 'n'},
  {name: 'end of input at once', input: ''},
  {name: 'answer J keeps the bounds', input: 'J'},
  {name: 'answer blank', input: ' '},
  {name: 'answer line break, then keys', input: '\n\n\n\n'},
  {name: 'answer NUL', input: '\0'},
  {name: 'answer byte 255', input: '\xff'},
  // bounds
  {name: 'bounds -3 3', input: 'j-3 3\n'},
  {name: 'bounds -2 2: no exercise', input: 'j-2 2\n'},
  {name: 'bounds -5 1: no exercise', input: 'j-5 1'},
  {name: 'bounds 3 -3: no exercise', input: 'j 3 -3\n'},
  {name: 'upper bound 101: abort', input: 'j0 101\n'},
  {name: 'upper bound 101, lower -1000: abort', input: 'j-1000 101'},
  {name: 'upper bound beyond 32 bits: abort', input: 'j0 99999999999\n'},
  {name: 'upper bound 100 passes', input: 'j0 100\n', limit: 200000},
  {name: 'sign without digit', input: 'j--3 3'},
  {name: 'two signs', input: 'j+-3 3'},
  {name: 'lower bound beyond 32 bits', input: 'j99999999999 100'},
  {name: 'largest lower bound', input: 'j2147483647 100\n'},
  {name: 'leading zeros', input: 'j-04 04\n'},
  {name: 'white space of every kind', input: 'j\t-3\n\v 3\f\r'},
  {name: 'letter for the lower bound', input: 'jx 3'},
  {name: 'letter for the upper bound', input: 'j-3 x'},
  {name: 'end of input in the lower bound', input: 'j-'},
  {name: 'end of input before the upper bound', input: 'j-3'},
  // CR LF, as a Windows file gives it
  {name: 'CR LF', input: 'j-3\r\n3\r\n\r\n\r\n\r\n'},
  // keys
  {name: 'keys between the exercises', input: 'j-3 3\n' + 'x \n'.repeat(40)},
  // thousands of exercises
  {name: 'bounds -5 5: 4896 exercises', input: 'n'},
  {name: 'bounds -6 6: 17088 exercises', input: 'j-6 6\n'},
  // readers that go away
  {name: 'reader gone after 1 byte', input: 'n', limit: 1},
  {name: 'reader gone after 64 KiB', input: 'n', limit: 65536},
  {name: 'reader gone after 64 KiB and a byte', input: 'n', limit: 65537},
  {name: 'bounds -100 100, reader gone after 1 MB', input: 'j-100 100\n', limit: 1000000},
  {name: 'lowest lower bound, reader gone after 300 kB', input: 'j-2147483648 100\n',
   limit: 300000},
];

for (const {name, input, limit} of cases) {
  test(name, async () => {
    const expected = await runNative(input, limit);
    assertSameBytes(await runWorksheet(input, limit), expected);
    assertSameBytes(await runTutor(input, limit), expected);
  });
}

// End of input at each point of a typed dialog.
for (const dialog of ['j-3 3\n\n\n\n', 'j-3\r\n3\r\n\r\n\r\n']) {
  test(`end of input at each point of ${JSON.stringify(dialog)}`, async () => {
    for (let end = 0; end <= dialog.length; ++end) {
      const input = dialog.slice(0, end);
      assertSameBytes(await runTutor(input), nativeOutput(nativePath, input));
    }
  });
}

// Takes the lines a person types, one at a time; runs the program and hands
// over a line only when the program waits for input. Returns the output
// there was at each wait, and the output at the end.
async function typeLines(lines) {
  const chunks = [];
  const seen = [];
  const typed = [...lines];
  await ProgramWorker.run(tutor.create, tutor.program, {
    args: null,
    async read() {
      seen.push(Buffer.concat(chunks));
      return Buffer.from(typed.length > 0 ? typed.shift() + '\n' : '', 'latin1');
    },
    write(bytes) {
      chunks.push(bytes.slice());
    },
    writeError() {},
  });
  return {seen, output: Buffer.concat(chunks)};
}

// At -3..3 there are 96 exercises. The line break after the upper bound ends
// the first pause, so two exercises come at once; then each Enter brings
// one, and the 96th Enter ends the program.
test('typed: two exercises after the bounds, one per Enter, nothing ahead, the end', async () => {
  const lines = ['j', '-3', '3', ...Array(96).fill('')];
  const {seen, output} = await typeLines(lines);
  const native = nativeOutput(nativePath, lines.join('\n') + '\n').toString('latin1');
  const asked = (prompt) => native.slice(0, native.indexOf(prompt) + prompt.length);
  const expected = [
    asked('Wollen Sie die Grenzen aendern (j/n)?\n'),
    asked('untere Grenze eingeben\n'),
    asked('obere Grenze eingeben\n'),
  ];
  for (let shown = 2; shown <= 96; ++shown)
    expected.push(throughPrompt(native, shown));
  expected.push(native);
  assert.deepEqual(seen.map((bytes) => bytes.toString('latin1')), expected);
  assert.ok(native.endsWith(
      'Es gibt 96 Aufgaben zum Ueben\n\n\nBitte Programm beenden mit ENTER\n'));
  assertSameBytes(output, Buffer.from(native, 'latin1'));
});

// aufgaben-blatt's command lines: a sheet in each form, with and without
// the key, the whole list, and what it refuses. The output, the status and
// standard error as it shows at the end are the native program's.
const sheetLines = [
  ['--von', '-3', '--bis', '3', '--aufgaben', '8', '--blatt', '2', '--format', 'html'],
  ['--von', '-10', '--bis', '10', '--blatt', '7', '--format', 'moodle', '--ohne-loesungen'],
  ['--von', '-4', '--bis', '4', '--alle'],
  ['--von', '-3', '--bis', '3', '--blatt', '11'],
  ['--von', '7', '--bis', '3'],
  ['--aufgaben', '0'],
];
for (const args of sheetLines) {
  test(`aufgaben-blatt ${args.join(' ')}: the native bytes, status and message`, async () => {
    const native = spawnSync(nativeSheetsPath, args, {maxBuffer: 1 << 30});
    const {bytes, end} = await runBatch(sheets, new Uint8Array(0),
                                        {args, recordEnd: '', watched: true});
    assert.equal(end.type, Protocol.ended);
    assert.equal(end.status, native.status);
    assert.equal(end.error, String(native.stderr));
    assert.ok(bytes.equals(native.stdout), `${bytes.length} bytes, native ${native.stdout.length}`);
  });
}

// Watched, it says how far it has come, on standard error as it goes.
test('aufgaben-blatt at -12..12, watched: its progress as it comes', async () => {
  const {messages, end} = await runBatch(sheets, new Uint8Array(0),
                                         {args: ['--von', '-12', '--bis', '12'], recordEnd: '',
                                          watched: true});
  assert.equal(end.status, 0);
  assert.equal(end.error, '');
  const said = messages.filter((message) => message.type === Protocol.status)
                   .map((message) => message.text).join('');
  assert.match(said, /^\rAufgaben werden gezählt … 0 %/);
  assert.match(said, /\rAufgaben werden geschrieben … \d+ %/);
  // Unwatched, it says nothing as it goes.
  const quiet = await runBatch(sheets, new Uint8Array(0),
                               {args: ['--von', '-12', '--bis', '12'], recordEnd: ''});
  assert.equal(quiet.messages.filter((message) => message.type === Protocol.status).length, 0);
});

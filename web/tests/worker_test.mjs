// SPDX-License-Identifier: MIT
// The page's Worker code under node, with fake ports in place of the page:
// a run with a command line (arguments, standard error, the exit status),
// failures at the start, the typed run's flow control, its reads and its
// waits, a batch run's parts and its limit, the record count, the parts
// Worker stopped in each state, and the page's side of a Worker that fails
// or does not answer.
//
//   node worker_test.mjs BUILD-WEB/aufgaben-generator.js BUILD-WEB/web/aufgaben-worksheet.js \
//     BUILD-WEB/web/web-arguments-fixture.js BUILD/aufgaben-generator
import assert from 'node:assert/strict';
import path from 'node:path';
import {test} from 'node:test';

import {kNext, load, nativeOutput, requireNative, runBatch, throughPrompt,
        workerCode} from './common.mjs';

const [tutorPath, worksheetPath, fixturePath, nativePath] =
    process.argv.slice(2).map((file) => path.resolve(file));
requireNative(nativePath);
const {Protocol, ProgramWorker, PartsWorker, Runs} = workerCode();
const tutor = load(tutorPath);
const worksheet = load(worksheetPath);
const fixture = load(fixturePath);
// A module with nothing in it: it compiles, and its start-up fails.
const emptyProgram = new WebAssembly.Module(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const latin1 = (text) => Buffer.from(text, 'latin1');

// Takes a function that tells when the messages so far are enough, and how
// long to wait at most; returns a port whose messages are kept in
// port.messages, and port.enough, a promise kept once they are enough.
function fakePort(enough = () => false, within = 5000) {
  const port = {messages: []};
  port.enough = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`not enough after ${within} ms: ` +
                                                    JSON.stringify(port.messages))), within);
    port.postMessage = (message) => {
      port.messages.push(message);
      if (enough(port.messages)) {
        clearTimeout(timer);
        resolve(port.messages);
      }
    };
  });
  // Not every test waits for enough.
  port.enough.catch(() => {});
  port.close = () => {};
  return port;
}

// Takes messages; returns those of the type.
const ofType = (messages, type) => messages.filter((message) => message.type === type);

// A run with a command line, through the fixture: its arguments reach main,
// standard error is kept apart, and the exit status comes back, whether
// main returns it or the program ends through endProcess (_exit).
const commandLines = [
  {args: [], output: '', error: 'Fehler:\n', status: 0},
  {args: ['3', 'zwei Wörter'], output: '3\nzwei Wörter\n', error: 'Fehler: 3 zwei Wörter\n',
   status: 3},
  {args: ['exit', '2', '-x'], output: 'exit\n2\n-x\n', error: 'Fehler: exit 2 -x\n', status: 2},
];
for (const {args, output, error, status} of commandLines) {
  test(`command line ${JSON.stringify(args)}: output, standard error, status ${status}`,
       async () => {
         const written = {output: [], error: []};
         const ended = await ProgramWorker.run(fixture.create, fixture.program, {
           args,
           read: () => new Uint8Array(0),
           write: (bytes) => written.output.push(Buffer.from(bytes)),
           writeError: (bytes) => written.error.push(Buffer.from(bytes)),
         });
         assert.equal(ended, status);
         assert.equal(Buffer.concat(written.output).toString(), output);
         assert.equal(Buffer.concat(written.error).toString(), error);
         // The same as a batch run: the status and standard error come with
         // its end.
         const batch = await runBatch(fixture, new Uint8Array(0), {args});
         assert.deepEqual([batch.bytes.toString(), batch.end.status, batch.end.error],
                          [output, status, error]);
       });
}

// A module that compiled but cannot start fails the run within a second,
// as a message of type failed, whichever kind of run it is.
const startFailures = [
  {name: 'typed run, tutor\'s loader', create: tutor.create, start: (post) =>
     ProgramWorker.typed(tutor.create, emptyProgram, post)},
  {name: 'batch run, worksheet\'s loader', create: worksheet.create, start: (post) =>
     ProgramWorker.batch(worksheet.create, emptyProgram, {args: [], input: new Uint8Array(0),
                                                         limit: 1000, partSize: 100,
                                                         recordEnd: kNext}, post)},
];
for (const {name, start} of startFailures) {
  test(`a module with nothing in it: ${name} fails within a second`, async () => {
    const port = fakePort((messages) => messages.length > 0, 1000);
    start(port.postMessage);
    const [message] = await port.enough;
    assert.equal(message.type, Protocol.failed);
    assert.match(message.reason, /\S/);
  });
}

// Takes a program's main, an async function of the module's streams and its
// arguments; returns a factory that stands for a module's loader to the
// Worker code, with no WebAssembly behind it.
function fakeLoader(main) {
  return (module) => new Promise((resolve) => {
    module.instantiateWasm({}, () => resolve({
      ccall: () => main(module, null),
      callMain: (args) => main(module, args),
    }));
  });
}
const anyProgram = emptyProgram;

test('typed run: each read gives at most 16 of the typed bytes, in order', async () => {
  const reads = [];
  const port = fakePort((messages) => ofType(messages, Protocol.ended).length > 0);
  const typed = Buffer.from('n' + 'x'.repeat(99) + '\n');
  const toRun = ProgramWorker.typed(fakeLoader(async (module) => {
    for (let read = 0; reads.join('').length < typed.length; ++read)
      reads.push(Buffer.from(await module.readInput(4096)).toString());
    return 0;
  }), anyProgram, port.postMessage);
  toRun({type: Protocol.typed, bytes: typed});
  await port.enough;
  assert.equal(reads.join(''), typed.toString());
  assert.deepEqual(reads.map((piece) => piece.length), [16, 16, 16, 16, 16, 16, 5]);
});

// Emscripten ends a run through exit() with an ExitStatus: where main waits
// in its reads (ccall), that comes as the rejection of the run.
test('typed run: a program that ends through exit() reports its status', async () => {
  const port = fakePort((messages) => messages.some(({type}) => type === Protocol.ended));
  ProgramWorker.typed(fakeLoader(async () => {
    throw Object.assign(new Error('exit(4)'), {name: 'ExitStatus', status: 4});
  }), anyProgram, port.postMessage);
  const messages = await port.enough;
  assert.deepEqual(messages[messages.length - 1], {type: Protocol.ended, status: 4, full: false,
                                                   error: ''});
});

// The tutor at -5..5, each key typed ahead brings one more exercise, more
// than the flow control lets out before the page has shown them.
test('typed run: past 64 KiB not shown, the program waits; once shown, it goes on',
     async () => {
       const {kTypedInFlight} = ProgramWorker;
       assert.equal(kTypedInFlight, 64 * 1024);
       const port = fakePort();
       const toRun = ProgramWorker.typed(tutor.create, tutor.program, port.postMessage);
       toRun({type: Protocol.typed, bytes: latin1('n' + 'x'.repeat(2000))});
       const outputSize = () => ofType(port.messages, Protocol.output)
                                    .reduce((size, {bytes}) => size + bytes.length, 0);
       // Until nothing more comes.
       for (let last = -1; last !== outputSize(); await sleep(200))
         last = outputSize();
       const stalled = outputSize();
       // It went past the bound, by at most the program's buffer of 64 KiB
       // and 16 exercises (one read) of at most 2.5 KB each.
       assert.ok(stalled > kTypedInFlight, `stopped at ${stalled} bytes`);
       assert.ok(stalled <= kTypedInFlight + 64 * 1024 + 16 * 2500, `went on to ${stalled}`);
       assert.deepEqual(ofType(port.messages, Protocol.waiting), [], 'it waits for the page');
       toRun({type: Protocol.taken, size: stalled});
       await sleep(300);
       assert.ok(outputSize() > stalled, 'goes on once shown');
       const native = nativeOutput(nativePath, 'n' + 'x'.repeat(2000));
       assert.ok(native.subarray(0, outputSize()).equals(
           Buffer.concat(ofType(port.messages, Protocol.output).map(({bytes}) => bytes))));
     });

// Takes the messages of a typed run; returns the received counts of its
// waiting messages.
const waits = (messages) => ofType(messages, Protocol.waiting).map(({received}) => received);

// What the page does, in order, and the waits that the tutor's Worker says:
// once a wait, each with the typed bytes it had then, and none for a
// wake-up that brings no typing.
const waitOrders = [
  {name: 'at the start', steps: [], waits: [0]},
  {name: 'output shown, no typing', steps: ['taken', 'taken'], waits: [0]},
  {name: 'a line, then its output shown', steps: ['j\n', 'taken'], waits: [0, 2]},
  {name: 'the bounds typed ahead at once', steps: ['j\n-3\n3\n', 'taken', 'taken'],
   waits: [0, 7]},
  {name: 'a line typed before the first wait', before: 'n\n', steps: ['taken', '\n'],
   waits: [2, 3]},
];
for (const {name, before, steps, waits: expected} of waitOrders) {
  test(`typed run, the waits in order: ${name}`, async () => {
    const port = fakePort();
    const toRun = ProgramWorker.typed(tutor.create, tutor.program, port.postMessage);
    if (before)
      toRun({type: Protocol.typed, bytes: latin1(before)});
    let shown = 0;
    // Until nothing more comes.
    const settle = async () => {
      for (let count = -1; count !== port.messages.length; await sleep(300))
        count = port.messages.length;
    };
    await settle();
    for (const step of steps) {
      if (step === 'taken') {
        const size = ofType(port.messages, Protocol.output)
                         .reduce((sum, {bytes}) => sum + bytes.length, 0);
        toRun({type: Protocol.taken, size: size - shown});
        shown = size;
      } else {
        toRun({type: Protocol.typed, bytes: latin1(step)});
      }
      await settle();
    }
    assert.deepEqual(waits(port.messages), expected);
  });
}

// A batch run's output at its limit, -3..3 in parts of 4 KiB: one byte under
// the whole output, exactly at it, and one byte over.
const native33 = nativeOutput(nativePath, 'j-3 3\n');
const limits = [
  {name: 'one byte under the output', limit: native33.length - 1, full: true},
  {name: 'exactly the output', limit: native33.length, full: false},
  {name: 'one byte over the output', limit: native33.length + 1, full: false},
  {name: 'in the middle of an exercise', limit: 5000, full: true},
];
for (const {name, limit, full} of limits) {
  test(`batch run, limit ${name}: the parts, what is kept, the whole exercises`, async () => {
    const partSize = 4096;
    const {bytes, parts, end} = await runBatch(worksheet, latin1('j-3 3\n'),
                                               {limit, partSize});
    assert.equal(end.type, Protocol.ended);
    assert.equal(end.full, full);
    assert.ok(bytes.equals(native33.subarray(0, limit)), `kept ${bytes.length} bytes`);
    assert.ok(parts.every(({part}) => part.size <= partSize));
    assert.deepEqual(parts.map(({size}) => size),
                     parts.map((_, at) => parts.slice(0, at + 1)
                                              .reduce((sum, {part}) => sum + part.size, 0)));
    const {records, recordsEnd} = parts[parts.length - 1];
    assert.equal(recordsEnd, throughPrompt(bytes.toString('latin1'), records).length);
    assert.ok(bytes.subarray(recordsEnd).indexOf(kNext) < 0, 'no whole exercise after');
  });
}

// Takes a text and where to cut it; returns the records counted in its
// pieces, and where the last ends.
function countRecords(recordEnd, text, cuts) {
  const counter = ProgramWorker.recordCounter(latin1(recordEnd));
  let from = 0;
  for (const cut of [...cuts, text.length]) {
    counter.add(latin1(text.slice(from, cut)));
    from = cut;
  }
  return [counter.count, counter.end];
}

// Records whose end is cut by a piece's border at every place, ends that
// could be read as overlapping, and no end at all.
const recordTexts = [
  {end: kNext, text: native33.toString('latin1').slice(0, 3000)},
  {end: ';;', text: 'Kopf;;a;;;b;;c;', count: 3, last: 13},
  {end: 'aa', text: 'aaaaa', count: 2, last: 4},
  {end: 'aba', text: 'ababa', count: 1, last: 3},
  // A program whose output has no records: all of it is whole.
  {end: '', text: 'abc', count: 0, last: 3},
];
for (const {end, text, count, last} of recordTexts) {
  test(`records ending in ${JSON.stringify(end.slice(0, 12))}, cut at every place`, () => {
    const whole = countRecords(end, text, []);
    if (count !== undefined)
      assert.deepEqual(whole, [count, last]);
    else
      assert.equal(whole[1], throughPrompt(text, whole[0]).length);
    for (let cut = 0; cut <= text.length; ++cut)
      assert.deepEqual(countRecords(end, text, [cut]), whole, `cut at ${cut}`);
    assert.deepEqual(countRecords(end, text, [...text].map((_, at) => at)), whole, 'bytewise');
  });
}

// What the page passes on to the parts Worker from the program's, and when
// it says stop: records end with ';', and the output is "Kopf;eins;zwei;dr"
// in five parts of 4 bytes, which end in the middle of records.
const stream = 'Kopf;eins;zwei;dr';
// Takes how many of the parts have been sent; returns those part messages.
function partMessages(count) {
  const messages = [];
  for (let at = 0; at < Math.min(count * 4, stream.length); at += 4) {
    const sent = stream.slice(0, at + 4);
    messages.push({type: Protocol.part, part: new Blob([stream.slice(at, at + 4)]),
                   size: sent.length, records: sent.split(';').length - 1,
                   recordsEnd: sent.lastIndexOf(';') + 1});
  }
  return messages;
}
const stopStates = [
  {name: 'before any part', events: ['stop'], file: ['stopped', '', 0]},
  {name: 'before a whole record', events: [1, 'stop'], file: ['stopped', '', 0]},
  {name: 'after three parts, in a record', events: [3, 'stop'],
   file: ['stopped', 'Kopf;eins;', 2]},
  {name: 'twice', events: [2, 'stop', 'stop'], file: ['stopped', 'Kopf;', 1]},
  {name: 'after the end', events: [5, 'ended', 'stop'], file: ['ended', stream, 3]},
  {name: 'after the limit', events: [5, 'full', 'stop'], file: ['full', 'Kopf;eins;zwei;', 3]},
];
for (const {name, events, file} of stopStates) {
  test(`parts Worker, stop ${name}`, async () => {
    const page = fakePort((messages) => messages.length > 0);
    const toKeep = PartsWorker.keep(page.postMessage);
    for (const event of events) {
      if (typeof event === 'number')
        partMessages(event).forEach(toKeep);
      else if (event === 'stop')
        toKeep({type: Protocol.stop});
      else
        toKeep({type: Protocol.ended, status: event === 'ended' ? 0 : null,
                full: event === 'full', error: ''});
    }
    await page.enough;
    await sleep(100);
    const ends = page.messages;
    assert.equal(ends.length, 1, JSON.stringify(ends));
    const [how, text, records] = file;
    assert.equal(ends[0].type, Protocol.file);
    assert.deepEqual([ends[0].how, await ends[0].file.text(), ends[0].size, ends[0].records,
                      ends[0].tail],
                     [how, text, text.length, records, text]);
  });
}

// The page's side: a Worker that fails, that sends what cannot be read, or
// that never answers the compiling. A fake Worker stands for the browser's.
class FakeWorker {
  static made = [];
  constructor(url) {
    this.url = url;
    FakeWorker.made.push(this);
  }
  postMessage() {}
  terminate() {
    this.terminated = true;
  }
}
globalThis.Worker = FakeWorker;

const pageFailures = [
  {name: 'an error in the Worker', event: 'onerror',
   fire: (worker) => worker.onerror({message: 'Uncaught TypeError: kaputt',
                                     preventDefault() {}}),
   reason: 'Uncaught TypeError: kaputt'},
  {name: 'a message that cannot be read', event: 'onmessageerror',
   fire: (worker) => worker.onmessageerror({}), reason: Protocol.unreadable},
];
for (const {name, fire, reason} of pageFailures) {
  test(`page: ${name} is a failure of the run`, () => {
    const said = [];
    Runs.startParts((message) => said.push(message));
    fire(FakeWorker.made[FakeWorker.made.length - 1]);
    assert.deepEqual(said, [{type: Protocol.failed, reason}]);
  });
}

test('page: a compiling Worker that does not answer gives up, and ends', async () => {
  const started = Date.now();
  await assert.rejects(Runs.compile(['AGFzbQEAAAA='], 200), /keine Antwort nach 0.2 s/);
  assert.ok(Date.now() - started < 1000);
  assert.equal(FakeWorker.made[FakeWorker.made.length - 1].terminated, true);
});

test('Worker: a message that cannot be read is a failure of the run', () => {
  const scope = fakePort();
  ProgramWorker.listen(scope, tutor.create);
  scope.onmessageerror({});
  PartsWorker.listen(scope);
  scope.onmessageerror({});
  assert.deepEqual(scope.messages, [{type: Protocol.failed, reason: Protocol.unreadable},
                                    {type: Protocol.failed, reason: Protocol.unreadable}]);
});

// A run made ready beforehand, as the sheets' card has its next one: the
// Worker makes the program ready at the first start message and runs it at
// the second, the same as a run made ready at its start; with asBytes its
// parts are bytes, not Blobs. A program that cannot start says so once its
// run is asked for, and not before.
test('Worker: a batch run made ready beforehand, its parts as bytes', async () => {
  const args = ['3', 'zwei Wörter'];
  const scope = fakePort((messages) => ofType(messages, Protocol.ended).length === 1);
  ProgramWorker.listen(scope, fixture.create);
  scope.onmessage({data: {type: Protocol.start, program: fixture.program, mode: 'ready'}});
  await sleep(50);
  assert.deepEqual(scope.messages, [], 'nothing said before the run');
  scope.onmessage({data: {type: Protocol.start, mode: 'batch', args, input: new Uint8Array(0),
                          limit: 1 << 20, partSize: 1 << 20, recordEnd: '', asBytes: true}});
  await scope.enough;
  const parts = ofType(scope.messages, Protocol.part);
  assert.ok(parts.every(({part}) => part instanceof Uint8Array));
  assert.equal(Buffer.concat(parts.map(({part}) => Buffer.from(part))).toString(),
               '3\nzwei Wörter\n');
  const [ended] = ofType(scope.messages, Protocol.ended);
  assert.deepEqual({status: ended.status, error: ended.error},
                   {status: 3, error: 'Fehler: 3 zwei Wörter\n'});

  const broken = fakePort((messages) => messages.length === 1);
  ProgramWorker.listen(broken, fixture.create);
  broken.onmessage({data: {type: Protocol.start, program: emptyProgram, mode: 'ready'}});
  await sleep(50);
  assert.deepEqual(broken.messages, [], 'nothing said before the run');
  broken.onmessage({data: {type: Protocol.start, mode: 'batch', args, input: new Uint8Array(0),
                           limit: 1 << 20, partSize: 1 << 20, recordEnd: ''}});
  const [failed] = await broken.enough;
  assert.equal(failed.type, Protocol.failed);
});

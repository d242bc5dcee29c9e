// SPDX-License-Identifier: MIT
// ProgramWorker: one run of a program compiled to WebAssembly, in a Worker
// of its own. The page makes the Worker from the module's loader (which
// defines createProgram), protocol.js and this file, sends it the compiled
// module, and ends the run by ending the Worker.
//
// Uses Protocol, and in a Worker the loader's createProgram. Offers
// ProgramWorker: run (a program to its exit status), typed and batch (the
// two kinds of run, as the page has them), recordCounter, and the limits of
// a typed run; under node too, for the tests.
'use strict';

const ProgramWorker = (() => {
  // A typed run's output goes to the page as it comes; past this many bytes
  // that the page has not yet shown, the program waits at its next read
  // until it has. The page shows output once a frame, so this bounds its
  // work in a frame: with 256 KiB, a pasted line of 1700 keys took it 55 ms
  // a frame. Each read gives the program at most kTypedReadPiece typed
  // bytes, each ends at most one pause, and one exercise is at most about
  // 2.5 KB (101 division points), so between two reads the output grows by
  // at most 64 KiB (the program's buffer) plus 40 KB.
  const kTypedInFlight = 64 * 1024;
  const kTypedReadPiece = 16;
  // A batch run's output goes to its parts Worker in parts: one each time
  // partSize bytes have come, or at the first write after this many
  // milliseconds, so that the size shows as it grows and Stop keeps all but
  // the last moments.
  const kPartEvery = 100;
  // What a batch run keeps of standard error, at most, as a terminal shows
  // it at the end: a carriage return goes back to the start of its line,
  // and what is written over is gone.
  const kErrorKept = 64 * 1024;
  const kCarriageReturn = 13;
  // The program's standard error.
  const kStandardError = 2;

  const encoder = new TextEncoder();

  // Takes two byte arrays; returns one with the bytes of both.
  function joined(first, second) {
    const both = new Uint8Array(first.length + second.length);
    both.set(first);
    both.set(second, first.length);
    return both;
  }

  // Takes the module's factory (the loader's createProgram), the compiled
  // module (a WebAssembly.Module), the run:
  //   args               the command line's arguments, for main; or null
  //                      for a module whose reads wait (built with
  //                      ASYNCIFY), whose main is then called without;
  //   read(size)         at most size bytes as a Uint8Array, for a module
  //                      whose reads wait a promise of them; no bytes at
  //                      end of input;
  //   write(bytes)       standard output, and writeError(bytes) standard
  //                      error: each takes a view of the bytes (to be
  //                      copied if kept), and may throw, which ends the run
  //                      at once;
  //   watched            whether a person watches standard error as it
  //                      comes, as at a terminal (the program then shows
  //                      its progress there);
  // and, when the program was made ready beforehand, what prepare gave.
  // Returns a promise of the program's exit status, rejected with the
  // reason when the program could not start or failed.
  function run(createModule, program, streams, ready = prepare(createModule, program)) {
    Object.assign(ready.run, {watched: false}, streams);
    return ready.module
        .then((module) => (streams.args ? module.callMain(streams.args)
                                        : module.ccall('main', 'number', [], [], {async: true})))
        .then((status) => status, (error) => {
          if (error?.name === 'ExitStatus')
            return error.status;
          throw error;
        });
  }

  // Takes the module's factory and the compiled module; makes the program
  // ready to run, its module instantiated and started, before its run is
  // known. Returns {module, a promise of it, rejected with the reason when
  // it cannot start; run, the run it is given later (see run)}.
  function prepare(createModule, program) {
    const later = {};
    const module = new Promise((resolve, reject) => {
      createModule({
        instantiateWasm(imports, done) {
          // The module's start-up runs in done: what it throws is a failure
          // of the run too.
          WebAssembly.instantiate(program, imports).then((instance) => done(instance))
              .catch(reject);
          return {};
        },
        readInput: (size) => later.read(size),
        writeOutput: (bytes) => later.write(bytes),
        writeError: (bytes) => later.writeError(bytes),
        isTerminal: (fd) => later.watched && fd === kStandardError,
        // exit() and the end of main come here with an ExitStatus, anything
        // else that ends the run with what ended it.
        quit(status, ending) {
          throw ending;
        },
      }).then(resolve, reject);
    });
    // A failure to start is the run's to report, once it is asked for.
    module.catch(() => {});
    return {module, run: later};
  }

  // Takes the module's factory, the compiled module (one whose reads wait)
  // and a function that posts a message to the page; runs the program on
  // what the page sends as typed, and sends its output, standard error
  // with it as a terminal shows both, as it comes. Returns the function
  // that takes the page's messages.
  function typed(createModule, program, post) {
    let typedBytes = new Uint8Array(0);
    let received = 0;
    let inFlight = 0;
    let wake = null;
    const show = (bytes) => {
      const copy = bytes.slice();
      inFlight += copy.length;
      post({type: Protocol.output, bytes: copy}, [copy.buffer]);
    };
    run(createModule, program, {
      args: null,
      async read(size) {
        // Said once a wait, not at each wake-up.
        let said = false;
        while (typedBytes.length === 0 || inFlight > kTypedInFlight) {
          if (typedBytes.length === 0 && inFlight <= kTypedInFlight && !said) {
            post({type: Protocol.waiting, received});
            said = true;
          }
          await new Promise((resolve) => (wake = resolve));
        }
        const bytes = typedBytes.slice(0, Math.min(size, kTypedReadPiece));
        typedBytes = typedBytes.subarray(bytes.length);
        return bytes;
      },
      write: show,
      writeError: show,
    }).then((status) => post({type: Protocol.ended, status, full: false, error: ''}),
            (error) => post({type: Protocol.failed, reason: String(error)}));
    return (message) => {
      if (message.type === Protocol.typed) {
        typedBytes = joined(typedBytes, message.bytes);
        received += message.bytes.length;
      } else if (message.type === Protocol.taken) {
        inFlight -= message.size;
      }
      const waiting = wake;
      wake = null;
      waiting?.();
    };
  }

  // Takes the bytes that end a record; returns a counter of the whole
  // records in bytes given to its add(bytes) piece by piece: count, and end
  // (the bytes up to the end of the last whole record). With no bytes to
  // end a record, every byte is whole, and none is counted.
  function recordCounter(recordEnd) {
    const counter = {count: 0, end: 0};
    let seen = 0;
    if (recordEnd.length === 0) {
      counter.add = (bytes) => (counter.end += bytes.length);
      return counter;
    }
    // The last bytes seen, after the last record's end, that may begin the
    // next one's.
    let carry = new Uint8Array(0);
    const endsAt = (bytes, at) => recordEnd.every((byte, i) => bytes[at + i] === byte);
    const found = (end) => {
      ++counter.count;
      counter.end = end;
    };
    counter.add = (bytes) => {
      const carried = seen - carry.length;
      const edge = joined(carry, bytes.subarray(0, recordEnd.length - 1));
      for (let at = 0; at < carry.length; ++at) {
        if (carried + at >= counter.end && at + recordEnd.length <= edge.length &&
            endsAt(edge, at))
          found(carried + at + recordEnd.length);
      }
      let at = bytes.indexOf(recordEnd[0], Math.max(0, counter.end - seen));
      while (at >= 0 && at + recordEnd.length <= bytes.length) {
        if (endsAt(bytes, at)) {
          found(seen + at + recordEnd.length);
          at += recordEnd.length - 1;
        }
        at = bytes.indexOf(recordEnd[0], at + 1);
      }
      seen += bytes.length;
      const keep = Math.min(recordEnd.length - 1, seen - counter.end);
      carry = keep === 0 ? new Uint8Array(0)
                         : bytes.length >= keep ? bytes.slice(bytes.length - keep)
                                                : joined(carry, bytes).slice(-keep);
    };
    return counter;
  }

  // Takes the module's factory, the compiled module (one whose reads do
  // not wait), the run's args, input, limit, partSize, recordEnd, watched
  // and asBytes, and a function that posts a message to the page; runs the program and sends
  // its output in parts, each a Blob, then how it ended. Each part is made
  // into a Blob here, before the program goes on: the program cannot wait
  // for another thread, so this alone keeps the output on its way to one
  // part, and the limit bounds the memory. At the limit the output is full,
  // as a disk is: the bytes up to it are kept, and the run ends at once.
  function batch(createModule, program,
                 {args, input, limit, partSize, recordEnd, watched = false, asBytes = false}, post,
                 ready = prepare(createModule, program)) {
    const full = new Error('full');
    const staging = new Uint8Array(partSize);
    const records = recordCounter(encoder.encode(recordEnd));
    let staged = 0;
    let size = 0;
    let posted = performance.now();
    let errors = new Uint8Array(0);
    const postPart = () => {
      if (staged > 0) {
        const bytes = staging.subarray(0, staged);
        records.add(bytes);
        // Small output, as bytes, is the page's to read at once; a Blob
        // would have to be read back from the browser's store.
        const part = asBytes ? bytes.slice() : new Blob([bytes]);
        post({type: Protocol.part, part, size, records: records.count, recordsEnd: records.end},
             asBytes ? [part.buffer] : []);
      }
      staged = 0;
      posted = performance.now();
    };
    const errorText = () => new TextDecoder().decode(errors);
    run(createModule, program, {
      args,
      watched,
      read(wanted) {
        const bytes = input.subarray(0, wanted);
        input = input.subarray(bytes.length);
        return bytes;
      },
      write(bytes) {
        const reachesLimit = size + bytes.length > limit;
        bytes = bytes.subarray(0, limit - size);
        while (bytes.length > 0) {
          const taken = bytes.subarray(0, partSize - staged);
          staging.set(taken, staged);
          staged += taken.length;
          size += taken.length;
          bytes = bytes.subarray(taken.length);
          if (staged === partSize)
            postPart();
        }
        if (performance.now() - posted >= kPartEvery)
          postPart();
        if (reachesLimit)
          throw full;
      },
      writeError(bytes) {
        if (watched)
          post({type: Protocol.status, text: new TextDecoder().decode(bytes)});
        const back = bytes.lastIndexOf(kCarriageReturn);
        if (back >= 0) {
          errors = new Uint8Array(0);
          bytes = bytes.subarray(back + 1);
        }
        errors = joined(errors, bytes.subarray(0, kErrorKept - errors.length));
      },
    }, ready).then((status) => {
      postPart();
      post({type: Protocol.ended, status, full: false, error: errorText()});
    }, (error) => {
      postPart();
      if (error === full)
        post({type: Protocol.ended, status: null, full: true, error: errorText()});
      else
        post({type: Protocol.failed, reason: String(error)});
    });
  }

  // Takes a Worker's global scope and the module's factory; runs the
  // program as the page's first message says, and hands it the others. A
  // message that cannot be read, or a failure that nothing else reports,
  // goes to the page as a failure of the run.
  function listen(scope, createModule) {
    const post = (message, transfer) => scope.postMessage(message, transfer || []);
    let toRun = null;
    let ready;
    scope.onmessage = ({data: message}) => {
      if (message.type !== Protocol.start)
        toRun?.(message);
      else if (message.mode === 'ready')
        ready = prepare(createModule, message.program);
      else if (message.mode === 'typed')
        toRun = typed(createModule, message.program, post);
      else
        batch(createModule, ready ? null : message.program, message, post, ready);
    };
    scope.onmessageerror = () => post({type: Protocol.failed, reason: Protocol.unreadable});
    scope.onunhandledrejection = (event) => {
      event.preventDefault();
      post({type: Protocol.failed, reason: String(event.reason)});
    };
  }

  return Object.freeze({run, prepare, typed, batch, recordCounter, listen, kTypedInFlight,
                        kTypedReadPiece});
})();

if (typeof WorkerGlobalScope === 'function' && self instanceof WorkerGlobalScope)
  ProgramWorker.listen(self, createProgram);
if (typeof module === 'object')
  module.exports = ProgramWorker;

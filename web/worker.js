// SPDX-License-Identifier: MIT
// One run of the program, in a Worker of its own: the page makes the Worker
// from this file, protocol.js and the module's loader (which defines
// createProgram), sends it the compiled module, and ends the run by ending
// the Worker. Under node, the tests call runProgram directly.
'use strict';

// The tutor's output goes to the page as it comes; past this many bytes that
// the page has not yet shown, the program waits at its next read until it
// has. The page shows output once a frame, so this bounds its work in a
// frame: with 256 KiB, a pasted line of 1700 keys took it 55 ms a frame.
// Each read gives the program at most kTutorReadPiece typed bytes, each
// ends at most one pause, and one exercise is at most about 2.5 KB (101
// division points), so between two reads the output grows by at most
// 64 KiB (the program's buffer) plus 40 KB.
const kTutorInFlight = 64 * 1024;
const kTutorReadPiece = 16;
// A worksheet's output goes to the page in Blobs: one each time partSize
// bytes have come, or at the first write after this many milliseconds, so
// that the size shows as it grows and Stop keeps all but the last moments.
// The program cannot wait for the page (its module reads without waiting),
// so the parts on their way are bounded by the worksheet's limit alone.
const kPartEvery = 100;

// Takes the module's factory (createProgram), the compiled module (a
// WebAssembly.Module) and the run's streams:
//   read(size)    at most size bytes as a Uint8Array, or a promise of them
//                 (the tutor's module only); no bytes at end of input;
//   write(bytes)  takes a view of the bytes (to be copied if kept); may
//                 throw, which ends the run at once.
// Starts the program; returns a promise kept when it has ended, or
// rejected with the reason it failed.
function runProgram(createModule, program, streams) {
  return new Promise((resolve, reject) => {
    createModule({
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(program, imports).then((instance) => done(instance), reject);
        return {};
      },
      readInput: (size) => streams.read(size),
      writeOutput: (bytes) => streams.write(bytes),
      quit: (status, ending) => {
        throw ending;
      },
    })
        .then((instance) => instance.ccall('main', 'number', [], [], {async: true}))
        .then(() => resolve(), reject);
  });
}

// Takes the compiled tutor module and a function that posts a message to
// the page; runs the tutor, whose input is what the page sends as typed.
// Returns the function that takes the page's messages.
function runTutor(program, post) {
  let typed = new Uint8Array(0);
  let inFlight = 0;
  let wake = null;
  const wakeUp = () => {
    const waiting = wake;
    wake = null;
    if (waiting)
      waiting();
  };
  runProgram(createProgram, program, {
    async read(size) {
      while (typed.length === 0 || inFlight > kTutorInFlight) {
        if (typed.length === 0 && inFlight <= kTutorInFlight)
          post({type: kMessage.waiting});
        await new Promise((resolve) => (wake = resolve));
      }
      const bytes = typed.slice(0, Math.min(size, kTutorReadPiece));
      typed = typed.subarray(bytes.length);
      return bytes;
    },
    write(bytes) {
      const copy = bytes.slice();
      inFlight += copy.length;
      post({type: kMessage.output, bytes: copy}, [copy.buffer]);
    },
  }).then(() => post({type: kMessage.ended, full: false}),
          (error) => post({type: kMessage.failed, reason: String(error)}));
  return (message) => {
    if (message.type === kMessage.typed) {
      const joined = new Uint8Array(typed.length + message.bytes.length);
      joined.set(typed);
      joined.set(message.bytes, typed.length);
      typed = joined;
    } else if (message.type === kMessage.taken) {
      inFlight -= message.size;
    }
    wakeUp();
  };
}

// Takes the compiled worksheet module, the input, the most bytes to keep,
// the size of a part and a port to the Worker that makes the parts into
// Blobs; runs the worksheet and sends its output there in parts, then how
// it ended. At the limit the output is full, as a disk is: the run ends at
// once.
function runWorksheet(program, input, limit, partSize, port) {
  const full = {};
  let staging = new Uint8Array(partSize);
  let staged = 0;
  let size = 0;
  let posted = performance.now();
  const postPart = () => {
    if (staged > 0) {
      const part = staging.buffer.slice(0, staged);
      port.postMessage({type: kMessage.part, bytes: part}, [part]);
    }
    staged = 0;
    posted = performance.now();
  };
  runProgram(createProgram, program, {
    read(wanted) {
      const bytes = input.subarray(0, wanted);
      input = input.subarray(bytes.length);
      return bytes;
    },
    write(bytes) {
      const reachesLimit = size + bytes.length > limit;
      bytes = bytes.subarray(0, limit - size);
      size += bytes.length;
      while (bytes.length > 0) {
        const taken = bytes.subarray(0, partSize - staged);
        staging.set(taken, staged);
        staged += taken.length;
        bytes = bytes.subarray(taken.length);
        if (staged === partSize)
          postPart();
      }
      if (performance.now() - posted >= kPartEvery)
        postPart();
      if (reachesLimit)
        throw full;
    },
  }).then(() => {
    postPart();
    port.postMessage({type: kMessage.ended, full: false});
  }, (error) => {
    postPart();
    if (error === full)
      port.postMessage({type: kMessage.ended, full: true});
    else
      port.postMessage({type: kMessage.failed, reason: String(error)});
  });
}

// Takes the port from a worksheet's run and a function that posts a message
// to the page; makes each part that comes into a Blob for the page, and
// passes on how the run ended. Making a Blob copies its bytes, some 8 ms a
// MiB here: in a thread of its own, that goes on while the program runs.
function makeParts(port, post) {
  port.onmessage = ({data: message}) => {
    if (message.type === kMessage.part)
      post({type: kMessage.part, part: new Blob([message.bytes])});
    else
      post(message);
  };
}

// In a Worker: the first message starts the run, the others go to it.
if (typeof WorkerGlobalScope === 'function' && self instanceof WorkerGlobalScope) {
  const post = (message, transfer) => self.postMessage(message, transfer || []);
  let toRun = null;
  self.onmessage = ({data: message}) => {
    if (message.type !== kMessage.start) {
      toRun?.(message);
    } else if (message.kind === 'tutor') {
      toRun = runTutor(message.program, post);
    } else if (message.kind === 'parts') {
      makeParts(message.port, post);
    } else {
      runWorksheet(message.program, message.input, message.limit, message.partSize,
                   message.port);
    }
  };
}

if (typeof module === 'object')
  module.exports = {runProgram};

// SPDX-License-Identifier: MIT
// Runs the program compiled to WebAssembly, once per call, in the page and in
// the tests under node. Each run gets a new instance of the module, as each
// start of the program gets a new process, and its own input and output.
'use strict';

// What the output's write answers (see src/web/platform.cpp).
const kGone = 0;
const kWritten = 1;
const kBreathe = 2;

// Takes the module's factory (createAufgabenGenerator), the compiled module
// (a WebAssembly.Module) and the run's streams:
//   read(size)    at most size bytes as a Uint8Array, or a promise of them;
//                 no bytes at end of input;
//   write(bytes)  takes a view of the bytes (to be copied if kept) and
//                 answers kGone, kWritten or kBreathe;
//   breathe()     a promise kept once the host has handled its events.
// Starts the program; returns a promise kept when it has ended.
async function runProgram(createModule, program, streams) {
  const instance = await createModule({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(program, imports).then(done);
      return {};
    },
    readInput: async (size) => streams.read(size),
    writeOutput: (bytes) => streams.write(bytes),
    breathe: () => streams.breathe(),
    // The program ends early (its output gone) by throwing ExitStatus.
    quit: (status, ending) => {
      throw ending;
    },
  });
  try {
    await instance.ccall('main', 'number', [], [], {async: true});
  } catch (ending) {
    if (!ending || ending.name !== 'ExitStatus')
      throw ending;
  }
}

if (typeof module === 'object')
  module.exports = {kGone, kWritten, kBreathe, runProgram};

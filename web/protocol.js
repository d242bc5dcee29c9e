// SPDX-License-Identifier: MIT
// Protocol: the messages between the page and its Workers, each an object
// whose field type is one of these names. The page and every Worker are put
// together with this one file (make-page.mjs), so they cannot drift apart.
//
// Uses nothing. Offers Protocol.
'use strict';

const Protocol = Object.freeze({
  // To a program's Worker (worker.js): {type, program (the compiled
  // WebAssembly.Module), mode}, and by mode:
  //   'ready': {}, make the program ready for a batch run, whose start
  //            message comes later;
  //   'typed': its input is what the person types, its output goes to the
  //            page as it comes;
  //   'batch': {args (the command line's arguments), input (Uint8Array, all
  //            of it), limit (bytes kept at most), partSize (bytes),
  //            recordEnd (the text that ends one whole record of the
  //            output), watched (whether the page shows standard error as
  //            it comes, as a terminal does), asBytes (the parts as bytes,
  //            not as Blobs)}.
  // To a parts Worker (parts-worker.js): {type}.
  start: 'start',
  // To a typed run: {type, bytes}, what the person typed.
  typed: 'typed',
  // To a typed run: {type, size}, output the page has shown.
  taken: 'taken',
  // From a typed run: {type, bytes}, output to show.
  output: 'output',
  // From a typed run: {type, received}, the program waits for typing and has
  // been given all of the received bytes typed so far: the page counts what
  // it sent, so a message from before its last line is seen to be old.
  waiting: 'waiting',
  // From a batch run to the page, which passes it on to the run's parts
  // Worker: {type, part (a Blob, or with asBytes a Uint8Array), size (bytes in all so far), records (whole
  // records in them), recordsEnd (the bytes up to the end of the last whole
  // record)}.
  part: 'part',
  // From a watched batch run: {type, text}, what the program wrote to
  // standard error, as it comes.
  status: 'status',
  // To the parts Worker: {type}, the program was stopped; the output ends
  // with what has come.
  stop: 'stop',
  // From a run (a batch run's passed on to its parts Worker): {type, status
  // (the exit status), full (at the limit), error (what the program wrote to
  // standard error, as text, as a terminal shows it at the end)}.
  ended: 'ended',
  // From the parts Worker: {type, how ('ended', 'full' or 'stopped'), file
  // (a Blob whose end has been read back: for 'full' and 'stopped' only the
  // whole records), size, records, tail (the file's end as text), status,
  // error}.
  file: 'file',
  // From any Worker: {type, reason}, the run failed; from the parts Worker
  // {type, reason, stored: false} when the browser did not keep the file.
  failed: 'failed',
  // The reason of a failure when a message could not be read.
  unreadable: 'eine Nachricht ließ sich nicht lesen',
});

if (typeof module === 'object')
  module.exports = Protocol;

// SPDX-License-Identifier: MIT
// The messages between the page and the Worker of a run, each an object
// whose field type is one of these. Both sides are put together from this
// one file (make-page.mjs), so they cannot drift apart.
'use strict';

const kMessage = Object.freeze({
  // To the Worker: {type, kind: 'tutor', 'worksheet' or 'parts', program
  // (the compiled WebAssembly.Module)}; for a worksheet {input (Uint8Array),
  // limit (bytes kept at most), partSize (bytes), port (to its Worker of
  // kind 'parts', which makes the parts into Blobs)}; for 'parts' {port}.
  start: 'start',
  // To the tutor's Worker: {type, bytes}, what the person typed.
  typed: 'typed',
  // To the tutor's Worker: {type, size}, output the page has shown.
  taken: 'taken',
  // From the tutor's Worker: {type, bytes}, output to show.
  output: 'output',
  // From the tutor's Worker: {type}, the program waits for typing.
  waiting: 'waiting',
  // From the worksheet's Worker to its 'parts': {type, bytes (an
  // ArrayBuffer)}, the next part; from 'parts' to the page: {type, part (a
  // Blob)}.
  part: 'part',
  // From the Worker (for a worksheet, through 'parts'): {type, full}, the
  // run has ended (full: at the limit).
  ended: 'ended',
  // From the Worker: {type, reason}, the run failed.
  failed: 'failed',
});

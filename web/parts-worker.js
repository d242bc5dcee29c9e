// SPDX-License-Identifier: MIT
// PartsWorker: keeps the output of a batch run, which comes from the
// program's Worker in parts (Blobs) through the page, and makes it the file
// that the page offers: all of it when the program has ended, its whole
// records alone when it was stopped or its output was full. It reads back
// the end of the file before the page has it, so that a file offered is a
// file that saves. The parts live here, in a Worker of their own, and go
// when it ends.
//
// The parts come through the page and not through a MessageChannel from
// the program's Worker. In Firefox 153 the parts sent through a
// MessagePort went by way of the browser's parent process (which grew by
// each), and once Stop had ended the program's Worker, the last of them
// could at times not be read: the read never ended. Posted by a Worker to
// its page, they stay in the page's process. Through the page, Stop also
// comes after every part the page has passed on.
//
// Uses Protocol. Offers PartsWorker: keep, and in a Worker it keeps the
// parts that the page passes on.
'use strict';

const PartsWorker = (() => {
  // The end of the file read back, and shown on the page.
  const kTailSize = 4096;

  // Takes a function that posts a message to the page; keeps the parts of a
  // batch run that the page passes on, and gives the page the file once the
  // run has ended or the page says stop. Returns
  // the function that takes the page's messages: the run's part and ended,
  // and stop, which ends the output with the parts that have come.
  function keep(post) {
    const parts = [];
    let last = {size: 0, records: 0, recordsEnd: 0};
    let finished = false;
    const finish = (how, {status = null, error = ''} = {}) => {
      finished = true;
      const whole = new Blob(parts, {type: 'text/plain'});
      parts.length = 0;
      const file = how === 'ended' ? whole : whole.slice(0, last.recordsEnd, 'text/plain');
      file.slice(Math.max(0, file.size - kTailSize)).arrayBuffer().then((tail) => {
        post({type: Protocol.file, how, file, size: file.size, records: last.records,
              tail: new TextDecoder().decode(tail), status, error});
      }, (failure) => post({type: Protocol.failed, reason: failure.message, stored: false}));
    };
    return (message) => {
      if (finished)
        return;
      if (message.type === Protocol.part) {
        parts.push(message.part);
        last = {size: message.size, records: message.records, recordsEnd: message.recordsEnd};
      } else if (message.type === Protocol.ended) {
        finish(message.full ? 'full' : 'ended', message);
      } else if (message.type === Protocol.stop) {
        finish('stopped');
      }
    };
  }

  // Takes a Worker's global scope; keeps the parts of the run that the
  // page's messages after the first bring.
  function listen(scope) {
    const post = (message) => scope.postMessage(message);
    let toKeep = null;
    scope.onmessage = ({data: message}) => {
      if (message.type === Protocol.start)
        toKeep = keep(post);
      else
        toKeep?.(message);
    };
    scope.onmessageerror = () => post({type: Protocol.failed, reason: Protocol.unreadable});
  }

  return Object.freeze({keep, listen});
})();

if (typeof WorkerGlobalScope === 'function' && self instanceof WorkerGlobalScope)
  PartsWorker.listen(self);
if (typeof module === 'object')
  module.exports = PartsWorker;

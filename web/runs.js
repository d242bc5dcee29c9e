// SPDX-License-Identifier: MIT
// Runs: the page's programs, compiled once in a Worker, and each run of one
// of them in a Worker of its own, made from the page's own text through a
// blob: URL, so that it works from file:// with no request. The page's
// thread never runs WebAssembly.
//
// Uses Protocol, and the page's script elements data-program (a module as
// base64), data-loader (its loader) and data-worker ('program' and
// 'parts', the code of those Workers). Offers Runs: prepare, start, ready,
// startParts, sheets (a batch run of aufgaben-blatt), text, failedText and
// noExercise (the cards' words for a run's failure and for bounds without
// exercises), and compile for the tests.
'use strict';

const Runs = (() => {
  // Compiling the modules takes well under a second; a Worker that has not
  // answered after this many milliseconds will not.
  const kCompileWithin = 30000;

  // Each program by name: its compiled module, and the blob: URL of its
  // Worker's code (its loader and worker.js). 'parts' names the URL of the
  // parts Worker's code.
  const programs = new Map();
  const urls = new Map();

  // What the Worker that compiles the modules runs: it takes them as base64
  // and gives them back compiled. Decoding them takes the page's thread tens
  // of milliseconds, compiling them longer.
  function compileInWorker() {
    onmessage = ({data: texts}) => {
      const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      Promise.all(texts.map((text) => WebAssembly.compile(decode(text))))
          .then((compiled) => postMessage(compiled), (error) => postMessage(String(error)));
    };
  }

  // Takes modules as base64 and how many milliseconds to wait; has them
  // compiled in a Worker. Returns a promise of the compiled modules in the
  // same order, rejected with the reason when they cannot be compiled, or
  // the Worker cannot start or does not answer in time.
  function compile(texts, within = kCompileWithin) {
    return new Promise((resolve, reject) => {
      const code = new Blob([`(${compileInWorker})()`], {type: 'text/javascript'});
      const url = URL.createObjectURL(code);
      const worker = new Worker(url);
      const end = (error, compiled) => {
        clearTimeout(timer);
        worker.terminate();
        URL.revokeObjectURL(url);
        if (error)
          reject(error);
        else
          resolve(compiled);
      };
      const timer = setTimeout(() => end(new Error(`keine Antwort nach ${within / 1000} s`)),
                               within);
      worker.onmessage = ({data}) => (Array.isArray(data) ? end(null, data) : end(new Error(data)));
      worker.onmessageerror = () => end(new Error(Protocol.unreadable));
      worker.onerror = (event) => {
        event.preventDefault();
        end(new Error(event.message || 'Web Worker gesperrt'));
      };
      worker.postMessage(texts);
    });
  }

  // Takes the texts of a Worker's code; returns a blob: URL of it.
  function codeUrl(...texts) {
    return URL.createObjectURL(new Blob(texts, {type: 'text/javascript'}));
  }

  // Takes nothing; compiles every program of the page and makes the code of
  // their Workers and of the parts Worker. Returns a promise, rejected with
  // the reason when the programs cannot be compiled.
  function prepare() {
    const script = (selector) => document.querySelector(`script[${selector}]`).textContent;
    const elements = [...document.querySelectorAll('script[data-program]')];
    const names = elements.map((element) => element.dataset.program);
    for (const name of names)
      urls.set(name, codeUrl(script(`data-loader="${name}"`), script('data-worker="program"')));
    urls.set('parts', codeUrl(script('data-worker="parts"')));
    return compile(elements.map((element) => element.textContent.trim())).then((compiled) => {
      names.forEach((name, at) => programs.set(name, compiled[at]));
    });
  }

  // Takes a Worker's URL, its start message, what in it is to be
  // transferred, and a function that takes the Worker's messages; starts
  // the Worker. Returns it: terminate() ends it at once, whatever it does.
  // A Worker that cannot start or fails, or a message that cannot be read,
  // is reported as a message of type failed.
  function startWorker(url, message, transfer, onMessage) {
    const fail = (reason) => onMessage({type: Protocol.failed, reason});
    let worker;
    try {
      worker = new Worker(url);
    } catch (error) {
      setTimeout(() => fail(String(error)));
      return {postMessage() {}, terminate() {}};
    }
    worker.onmessage = ({data}) => onMessage(data);
    worker.onmessageerror = () => fail(Protocol.unreadable);
    worker.onerror = (event) => {
      event.preventDefault();
      fail(event.message || 'Fehler im Worker');
    };
    worker.postMessage(message, transfer);
    return worker;
  }

  // Takes the name of a program, the fields of its start message (mode and
  // what that needs, see protocol.js), what in them is to be transferred,
  // and a function that takes the run's messages; starts the run in a new
  // Worker. Returns the Worker.
  function start(name, fields, transfer, onMessage) {
    return startWorker(urls.get(name), {type: Protocol.start, program: programs.get(name),
                                        ...fields}, transfer, onMessage);
  }

  // Takes the name of a program; starts a Worker for its next batch run,
  // which makes the program ready (its module instantiated and started)
  // before it is needed, so that the run begins at once when it is asked
  // for. Returns {start(fields, transfer, onMessage)}: starts the run as
  // start does, and returns the Worker. A failure before then is reported
  // once the run is started.
  function ready(name) {
    let early = null;
    let take = (message) => (early ??= message);
    const worker = startWorker(urls.get(name), {type: Protocol.start,
                                                program: programs.get(name), mode: 'ready'}, [],
                               (message) => take(message));
    return {
      start(fields, transfer, onMessage) {
        take = onMessage;
        worker.postMessage({type: Protocol.start, ...fields}, transfer);
        if (early)
          setTimeout(() => onMessage(early));
        return worker;
      },
    };
  }

  // Takes a function that takes the messages about a batch run's output;
  // starts a parts Worker, which keeps the parts passed on to it. Returns
  // the Worker.
  function startParts(onMessage) {
    return startWorker(urls.get('parts'), {type: Protocol.start}, [], onMessage);
  }

  // What aufgaben-blatt's messages begin with, which the cards leave out.
  const kSheetsName = 'aufgaben-blatt: ';

  // Takes why a run failed; returns it in the cards' words.
  function failedText(reason) {
    return `Das Programm ist mit einem Fehler abgebrochen (${reason}). Bitte nehmen Sie einen ` +
           'anderen Browser oder das Programm für Windows oder Linux.';
  }

  // Takes a Worker of aufgaben-blatt made ready (see ready), its command
  // line, the most bytes of output, the size of its parts, whether its
  // standard error is watched, and what to do: current() says whether the
  // run is still wanted (its messages are dropped once it is not);
  // status(line), if given, takes each progress line; ended(how, parts)
  // the end of the run (status, full and its message without the
  // program's name as said) and its output as bytes; failed(text) why it
  // failed, in the cards' words. Starts the run with no input; returns its
  // Worker.
  function sheets(worker, {args, limit, partSize, watched}, on) {
    const parts = [];
    return worker.start({mode: 'batch', args, input: new Uint8Array(0), limit, partSize,
                         recordEnd: '', watched, asBytes: true}, [], (message) => {
      if (!on.current())
        return;
      if (message.type === Protocol.part) {
        parts.push(message.part);
      } else if (message.type === Protocol.status) {
        // The progress line as a terminal shows it: what follows the last
        // carriage return, when there is anything.
        const line = message.text.slice(message.text.lastIndexOf('\r') + 1).trim();
        if (line !== '' && !line.startsWith(kSheetsName))
          on.status?.(line);
      } else if (message.type === Protocol.ended) {
        const {status, full, error} = message;
        on.ended({status, full, said: error.trim().replace(kSheetsName, '')}, parts);
      } else if (message.type === Protocol.failed) {
        on.failed(failedText(message.reason));
      }
    });
  }

  // Takes the parts of a run's output (bytes); returns them as text.
  function text(parts) {
    const decoder = new TextDecoder();
    return parts.map((part) => decoder.decode(part, {stream: true})).join('') + decoder.decode();
  }

  // Takes a refusal of aufgaben-blatt (as said); returns, when it says that
  // the bounds hold none of the exercises asked for, that in the cards'
  // words, {text, parts} (parts: whether other part counts give some), or
  // else null.
  function noExercise(said) {
    let match = /^zwischen (-?\d+) und (-?\d+) gibt es keine Aufgabe mit (.*); es gibt (.*)$/
                    .exec(said);
    if (match)
      return {text: `Zwischen ${match[1]} und ${match[2]} gibt es keine Aufgabe mit ` +
                        `${match[3]}, nur welche mit ${match[4]}.`,
              parts: true};
    match = /^zwischen (-?\d+) und (-?\d+) gibt es keine Aufgabe/.exec(said);
    if (match)
      return {text: `Zwischen ${match[1]} und ${match[2]} gibt es keine Aufgabe. Andere Grenzen ` +
                        'geben welche, etwa untere Grenze -5 und obere Grenze 5.',
              parts: false};
    return null;
  }

  return Object.freeze({prepare, start, ready, startParts, sheets, text, failedText, noExercise,
                        compile});
})();

if (typeof module === 'object')
  module.exports = Runs;

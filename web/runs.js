// SPDX-License-Identifier: MIT
// What the tutor and the worksheet share: the compiled modules, a run of the
// program in a Worker of its own, sizes in German, and what the page says
// when the program cannot run here.
'use strict';

const byId = (id) => document.getElementById(id);
const encoder = new TextEncoder();

// Each kind of run, 'tutor' and 'worksheet' (and 'parts', the worksheet's
// helper): its module, compiled once on load, and a blob: URL of its
// Worker's code (its loader and worker.js).
const programs = {tutor: null, worksheet: null};
const workerUrls = {tutor: null, worksheet: null, parts: null};

// Takes a kind of run, the fields of its start message, what in them is to
// be transferred, and a function that takes the run's messages; starts the
// run in a new Worker. Returns the Worker: terminate() ends the run at once,
// whatever it is doing. A Worker that cannot start or that fails reports a
// message of type failed.
function startRun(kind, fields, transfer, onMessage) {
  let worker;
  try {
    worker = new Worker(workerUrls[kind]);
  } catch (error) {
    setTimeout(() => onMessage({type: kMessage.failed, reason: String(error)}));
    return {postMessage() {}, terminate() {}};
  }
  worker.onmessage = ({data}) => onMessage(data);
  worker.onerror = (event) => {
    event.preventDefault();
    onMessage({type: kMessage.failed, reason: event.message || 'Fehler im Worker'});
  };
  worker.postMessage({type: kMessage.start, kind, program: programs[kind], ...fields}, transfer);
  return worker;
}

// Takes a whole number of at least 0; returns it with points between the
// groups of three digits, as German writes it ("1.432.112"). Written out,
// since the browser's Intl takes the page's thread for some 50 ms the first
// time it formats in German.
function germanNumber(count) {
  return String(count).replace(/\B(?=(\d{3})+$)/g, '.');
}

// Takes a number of bytes; returns it as people read it: "617 Bytes",
// "12,3 kB", "1,4 MB", "128 MB" (tenths only below 100).
function sizeText(count) {
  if (count < 1000)
    return count === 1 ? '1 Byte' : `${count} Bytes`;
  const [unit, size] = count < 999500 ? ['kB', 1e3] : ['MB', 1e6];
  const tenths = Math.round(count / (size / 10));
  if (tenths >= 1000)
    return `${germanNumber(Math.round(tenths / 10))} ${unit}`;
  return `${Math.floor(tenths / 10)}${tenths % 10 ? ',' + (tenths % 10) : ''} ${unit}`;
}

// Takes an element and a number of bytes; shows the size, and the exact
// bytes ("1.432.112 Bytes") as its tooltip.
function showSize(element, count) {
  element.textContent = sizeText(count);
  element.title = `${germanNumber(count)} Bytes`;
}

// Takes why the program cannot run here; says so where the tutor and the
// worksheet show their state and in the output, with what to do instead,
// and leaves every button of theirs disabled.
function cannotRun(reason) {
  const text = `Das Programm kann in diesem Browser nicht laufen: ${reason}. Bitte öffnen Sie ` +
               'die Seite in einem anderen Browser, oder nehmen Sie das Programm für Windows ' +
               'oder Linux.';
  for (const id of ['zustand', 'fortschritt']) {
    byId(id).dataset.zustand = 'fehler';
    byId(id).textContent = text;
  }
  // Also where the program's output would be, in view from the start.
  byId('ausgabe').textContent = text;
  for (const id of ['neustart', 'senden', 'arbeitsblatt', 'stopp'])
    byId(id).disabled = true;
  byId('eingabe').readOnly = true;
}

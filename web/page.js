// SPDX-License-Identifier: MIT
// The page: the tutor, where the program is typed at as in a terminal, and
// the worksheet, where it reads the bounds as from a file and its output is
// saved. Each is a run of the program of its own (see host.js).
'use strict';

// A terminal's scrollback: the tutor keeps this many lines of text.
const kScrollbackLines = 10000;
// The most that a worksheet keeps, four times a complete one at 0..20. Past
// it the output is full, as a full disk is: the program ends quietly.
const kWorksheetLimit = 512 * 1024 * 1024;
// While it runs, the program lets the page handle its events (keys, clicks,
// drawing) after this many milliseconds.
const kBreathEvery = 25;
// The state "working" shows only when the program works for longer than
// this many milliseconds, so that it does not flicker with every key.
const kWorkingShowsAfter = 250;
// Worksheet output is gathered in a Blob each time this much has come.
const kBlobStep = 1024 * 1024;

const byId = (id) => document.getElementById(id);
const encoder = new TextEncoder();
const noBytes = new Uint8Array(0);

// Takes nothing; returns a promise kept once the page has handled the events
// that wait, the drawing included. A message to itself takes one turn of the
// event loop, without the delay that timers get when they come in a row.
function breathe() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// Takes nothing; returns a function that answers, for each write, kBreathe
// when the program has run kBreathEvery ms since the last breath.
function breathTimer() {
  let last = performance.now();
  return () => {
    const now = performance.now();
    if (now - last < kBreathEvery)
      return kWritten;
    last = now;
    return kBreathe;
  };
}

// Takes a number of bytes; returns it as text, in German ("1.234.567 Bytes").
function bytesText(count) {
  return count.toLocaleString('de-DE') + ' Bytes';
}

// Takes a text; returns how many line breaks it holds.
function lineBreaks(text) {
  let count = 0;
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1))
    ++count;
  return count;
}

// The compiled program, once the page has compiled it.
let program = null;

// ---------------------------------------------------------------- tutor

const log = byId('ausgabe');
const line = byId('eingabe');
const state = byId('zustand');

// The running tutor: the bytes typed and not yet read, the program's read
// that waits for them, and whether the run has been left for a new one.
let session = null;
// Lines in the output, counted as line breaks.
let logLines = 0;
// Whether the output keeps its end in view, and whether it is about to.
let followEnd = true;
let scrollPending = false;

// Takes a text and whether it is the user's own typing; appends it to the
// output as a terminal shows it, and drops the oldest lines beyond the
// scrollback. Keeps the end in view unless the user has scrolled away.
//
// The output is a column of blocks that each end with a line break (but the
// last), so that new text lays out only its own block, not all the lines.
function appendToLog(text, typed) {
  const lastBreak = text.lastIndexOf('\n') + 1;
  appendToBlock(text.slice(0, lastBreak), typed);
  appendToBlock(text.slice(lastBreak), typed);
  logLines += lineBreaks(text);
  for (let excess = logLines - kScrollbackLines; excess > 0;) {
    const first = log.firstChild;
    const cut = Math.min(excess, lineBreaks(first.textContent));
    cutLines(first, cut);
    if (!first.hasChildNodes())
      first.remove();
    logLines -= cut;
    excess -= cut;
  }
  if (followEnd && !scrollPending) {
    // Once a frame, not once a write: each look at the layout costs.
    scrollPending = true;
    requestAnimationFrame(() => {
      scrollPending = false;
      log.scrollTop = log.scrollHeight;
    });
  }
}

// Takes a text and whether it was typed; appends it to the last block, or to
// a new one when the last ends with a line break.
function appendToBlock(text, typed) {
  if (text === '')
    return;
  let block = log.lastChild;
  if (!block || block.textContent.endsWith('\n')) {
    block = document.createElement('div');
    log.append(block);
  }
  const last = block.lastChild;
  if (typed) {
    const echo = document.createElement('span');
    echo.className = 'echo';
    echo.textContent = text;
    block.append(echo);
  } else if (last && last.nodeType === Node.TEXT_NODE) {
    last.appendData(text);
  } else {
    block.append(text);
  }
}

// Takes a block and a count; drops that many lines from its start.
function cutLines(block, count) {
  while (count > 0) {
    const node = block.firstChild;
    const text = node.textContent;
    const breaks = lineBreaks(text);
    if (breaks < count || (breaks === count && text.endsWith('\n'))) {
      node.remove();
      count -= breaks;
      continue;
    }
    let cut = 0;
    for (let n = 0; n < count; ++n)
      cut = text.indexOf('\n', cut) + 1;
    node.textContent = text.slice(cut);
    count = 0;
  }
}

// Takes the tutor's state, 'wartet', 'rechnet' or 'beendet'; shows it.
function showState(name) {
  const texts = {
    wartet: 'Das Programm wartet auf Ihre Eingabe.',
    rechnet: 'Das Programm rechnet ...',
    beendet: 'Das Programm ist beendet. Mit "Neu starten" beginnt es von vorn.',
  };
  state.dataset.zustand = name;
  clearTimeout(showState.timer);
  if (name === 'rechnet')
    showState.timer = setTimeout(() => (state.textContent = texts.rechnet), kWorkingShowsAfter);
  else
    state.textContent = texts[name];
  line.readOnly = name === 'beendet';
  byId('senden').disabled = name === 'beendet';
}

// Takes a session and a size; takes at most size of the bytes typed.
function takeTyped(current, size) {
  const bytes = current.typed.subarray(0, size);
  current.typed = current.typed.subarray(bytes.length);
  return bytes;
}

// Takes nothing; starts the program in the tutor, with an empty output.
function startTutor() {
  const current = {typed: noBytes, waiting: null, left: false};
  const decoder = new TextDecoder();
  const breathNow = breathTimer();
  session = current;
  log.textContent = '';
  logLines = 0;
  followEnd = true;
  showState('rechnet');
  runProgram(createAufgabenGenerator, program, {
    read(size) {
      if (current.typed.length > 0 || current.left)
        return takeTyped(current, size);
      showState('wartet');
      return new Promise((resolve) => {
        current.waiting = () => resolve(takeTyped(current, size));
      });
    },
    write(bytes) {
      if (current.left)
        return kGone;
      appendToLog(decoder.decode(bytes, {stream: true}), false);
      return breathNow();
    },
    breathe,
  }).then(() => {
    if (!current.left)
      showState('beendet');
  });
}

// Takes the typed line; sends it with a line break, as a terminal does.
function sendLine(text) {
  if (!session || state.dataset.zustand === 'beendet')
    return;
  appendToLog(text + '\n', true);
  const bytes = encoder.encode(text + '\n');
  const typed = new Uint8Array(session.typed.length + bytes.length);
  typed.set(session.typed);
  typed.set(bytes, session.typed.length);
  session.typed = typed;
  const waiting = session.waiting;
  session.waiting = null;
  if (waiting) {
    showState('rechnet');
    waiting();
  }
}

// Takes nothing; leaves the tutor's run, which ends at its next write, and
// starts a new one.
function restartTutor() {
  session.left = true;
  if (session.waiting)
    session.waiting();
  startTutor();
  line.value = '';
  line.focus();
}

byId('eingabe-zeile').addEventListener('submit', (event) => {
  event.preventDefault();
  sendLine(line.value);
  line.value = '';
  line.focus();
});
byId('neustart').addEventListener('click', restartTutor);
log.addEventListener('scroll', () => {
  if (!scrollPending)
    followEnd = log.scrollTop + log.clientHeight >= log.scrollHeight - 8;
});

// ------------------------------------------------------------ worksheet

const lowerField = byId('untere');
const upperField = byId('obere');
const startButton = byId('arbeitsblatt');
const stopButton = byId('stopp');
const progress = byId('fortschritt');
const result = byId('ergebnis');
const ending = byId('schluss');
const saveLink = byId('speichern');

// The running worksheet, or null.
let worksheet = null;

// Takes the worksheet's state and a text; shows them.
function showWorksheetState(name, text) {
  progress.dataset.zustand = name;
  progress.textContent = text;
}

// Takes nothing; runs the program on the bounds of the two fields, as
// printf 'jL U\n' | aufgaben-generator > aufgaben.txt does, and offers
// the output as aufgaben.txt.
function startWorksheet() {
  const lower = lowerField.value.trim();
  const upper = upperField.value.trim();
  if (!/^[+-]?[0-9]+$/.test(lower) || !/^[+-]?[0-9]+$/.test(upper)) {
    showWorksheetState('fehler', 'Bitte beide Grenzen als ganze Zahlen eingeben.');
    return;
  }
  const current = {stopped: false, full: false, size: 0, blobs: [],
                   staging: new Uint8Array(kBlobStep), staged: 0, tail: noBytes};
  worksheet = current;
  let input = encoder.encode('j' + lower + ' ' + upper + '\n');
  const breathNow = breathTimer();
  if (saveLink.href)
    URL.revokeObjectURL(saveLink.href);
  saveLink.removeAttribute('href');
  result.hidden = true;
  startButton.disabled = true;
  stopButton.disabled = false;
  stopButton.focus();
  showWorksheetState('laeuft', 'Das Arbeitsblatt entsteht ...');
  byId('menge').textContent = bytesText(0);
  runProgram(createAufgabenGenerator, program, {
    read(size) {
      const bytes = input.subarray(0, size);
      input = input.subarray(bytes.length);
      return bytes;
    },
    write(bytes) {
      if (current.stopped)
        return kGone;
      if (current.size + bytes.length > kWorksheetLimit) {
        current.full = true;
        bytes = bytes.subarray(0, kWorksheetLimit - current.size);
      }
      gather(current, bytes);
      current.size += bytes.length;
      keepTail(current, bytes);
      if (current.full)
        return kGone;
      const answer = breathNow();
      if (answer === kBreathe)
        byId('menge').textContent = bytesText(current.size);
      return answer;
    },
    breathe,
  }).then(() => finishWorksheet(current));
}

// Takes a worksheet and new bytes; gathers them in its staging buffer, which
// goes into a Blob of its own each time it is full.
function gather(current, bytes) {
  while (bytes.length > 0) {
    const taken = bytes.subarray(0, current.staging.length - current.staged);
    current.staging.set(taken, current.staged);
    current.staged += taken.length;
    bytes = bytes.subarray(taken.length);
    if (current.staged === current.staging.length) {
      current.blobs.push(new Blob([current.staging]));
      current.staged = 0;
    }
  }
}

// Takes a worksheet and new bytes; keeps the last 4 KiB of its output, for
// the lines shown at its end.
function keepTail(current, bytes) {
  const kept = new Uint8Array(Math.min(4096, current.tail.length + bytes.length));
  const fromNew = Math.min(bytes.length, kept.length);
  kept.set(current.tail.subarray(current.tail.length - (kept.length - fromNew)), 0);
  kept.set(bytes.subarray(bytes.length - fromNew), kept.length - fromNew);
  current.tail = kept;
}

// Takes the worksheet that has ended; offers its output and shows how it
// ended.
function finishWorksheet(current) {
  const file = new Blob([...current.blobs, current.staging.subarray(0, current.staged)],
                       {type: 'text/plain'});
  saveLink.href = URL.createObjectURL(file);
  saveLink.textContent = 'aufgaben.txt speichern (' + bytesText(file.size) + ')';
  byId('menge').textContent = bytesText(file.size);
  const lines = new TextDecoder().decode(current.tail).trimEnd().split('\n');
  ending.textContent = lines.slice(-4).join('\n');
  result.hidden = false;
  startButton.disabled = false;
  stopButton.disabled = true;
  if (current.stopped) {
    showWorksheetState('gestoppt',
                       'Gestoppt. Gespeichert werden kann, was bis dahin entstanden ist.');
  } else if (current.full) {
    showWorksheetState('voll', 'Angehalten: Das Arbeitsblatt wird groesser als ' +
                                   bytesText(kWorksheetLimit) +
                                   '. Gespeichert werden kann der Anfang.');
  } else {
    showWorksheetState('fertig', 'Fertig.');
  }
  saveLink.focus();
  worksheet = null;
}

startButton.addEventListener('click', startWorksheet);
stopButton.addEventListener('click', () => {
  if (worksheet)
    worksheet.stopped = true;
});

// ---------------------------------------------------------------- start

// The module, inline as base64, is compiled once; every run instantiates it.
const moduleBytes =
    Uint8Array.from(atob(byId('programm').textContent.trim()), (c) => c.charCodeAt(0));
WebAssembly.compile(moduleBytes).then((compiled) => {
  program = compiled;
  startButton.disabled = false;
  byId('neustart').disabled = false;
  startTutor();
});
line.focus();

// SPDX-License-Identifier: MIT
// The worksheet: the program reads "j", the two bounds and a line break as
// from a file, and its output is offered as aufgaben.txt, as
// printf 'jL U\n' | aufgaben-generator > aufgaben.txt makes it.
'use strict';

// The most that a worksheet keeps: twice a complete one at 0..20 (128 MB).
// Chromium 156 read back Blobs of 1 MiB parts made in a Worker whole up to
// 1.5 GiB in a fresh profile (bench/web); this keeps the page's memory
// modest on a small device, with a wide margin. Past it the output is full,
// as a full disk is: the program ends at once, and the start is offered.
// Tests set a smaller one before the page loads.
const kWorksheetLimit = globalThis.aufgabenWorksheetLimit ?? 256 * 1024 * 1024;
// The output comes from the Worker in Blobs of this size.
const kPartSize = 1024 * 1024;
// The end of the output shown on the page, and read back before the file
// is offered.
const kTailSize = 4096;

const lowerField = byId('untere');
const upperField = byId('obere');
const startButton = byId('arbeitsblatt');
const stopButton = byId('stopp');
const progress = byId('fortschritt');
const amount = byId('menge');
const result = byId('ergebnis');
const ending = byId('schluss');
const saveLink = byId('speichern');

// The running worksheet (its Worker, the Worker that makes its parts into
// Blobs, those so far, how many of them the page shows and their size), or
// null; and the last one that
// ended, until its file is offered.
let worksheet = null;
let ended = null;

// Takes the worksheet's state and a text; shows them.
function showWorksheetState(name, text) {
  progress.dataset.zustand = name;
  progress.textContent = text;
}

// Takes nothing; runs the program on the bounds of the two fields and
// offers the output as aufgaben.txt.
function startWorksheet() {
  const lower = lowerField.value.trim();
  const upper = upperField.value.trim();
  if (!/^[+-]?[0-9]+$/.test(lower) || !/^[+-]?[0-9]+$/.test(upper)) {
    showWorksheetState('fehler', 'Bitte beide Grenzen als ganze Zahlen eingeben.');
    return;
  }
  if (saveLink.href)
    URL.revokeObjectURL(saveLink.href);
  saveLink.removeAttribute('href');
  result.hidden = true;
  startButton.disabled = true;
  stopButton.disabled = false;
  stopButton.focus();
  showWorksheetState('laeuft', 'Das Arbeitsblatt entsteht …');
  showSize(amount, 0);
  const current = {worker: null, parts: null, blobs: [], shown: 0, size: 0, upper};
  worksheet = current;
  ended = null;
  const input = encoder.encode(`j${lower} ${upper}\n`);
  const channel = new MessageChannel();
  current.parts = startRun('parts', {port: channel.port2}, [channel.port2], (message) => {
    if (worksheet !== current)
      return;
    if (message.type === kMessage.part) {
      // The size shows once a frame, not once a part.
      if (current.blobs.length === current.shown)
        requestAnimationFrame(() => showProgress(current));
      current.blobs.push(message.part);
      current.size += message.part.size;
    } else if (message.type === kMessage.ended) {
      finishWorksheet(current, message.full ? 'voll' : 'fertig');
    } else if (message.type === kMessage.failed) {
      finishWorksheet(current, 'fehler', message.reason);
    }
  });
  current.worker = startRun(
      'worksheet', {input, limit: kWorksheetLimit, partSize: kPartSize, port: channel.port1},
      [channel.port1], (message) => {
        if (worksheet === current && message.type === kMessage.failed)
          finishWorksheet(current, 'fehler', message.reason);
      });
}

// Takes nothing; hides the size, where there is no worksheet to measure.
function hideSize() {
  amount.textContent = '';
  amount.removeAttribute('title');
}

// Takes a running worksheet; shows its size so far.
function showProgress(current) {
  current.shown = current.blobs.length;
  if (worksheet === current)
    showSize(amount, current.size);
}

// Takes nothing; ends the running worksheet at once; what came up to then
// is offered.
function stopWorksheet() {
  if (!worksheet)
    return;
  finishWorksheet(worksheet, 'gestoppt');
}

// Takes the worksheet that has ended, how ('fertig', 'voll', 'gestoppt' or
// 'fehler') and for 'fehler' the reason; ends its Workers, shows how it
// ended, and offers its output once its end has been read back.
function finishWorksheet(current, how, reason) {
  worksheet = null;
  ended = current;
  current.worker.terminate();
  current.parts.terminate();
  startButton.disabled = false;
  stopButton.disabled = true;
  if (how === 'fehler')
    hideSize();
  else
    showSize(amount, current.size);
  const texts = {
    fertig: 'Fertig.',
    gestoppt: 'Gestoppt. Gespeichert werden kann, was bis dahin entstanden ist.',
    voll: `Das Arbeitsblatt ist zu groß; gespeichert werden die ersten ${sizeText(current.size)}.`,
    fehler: `Das Programm ist mit einem Fehler abgebrochen (${reason}). Bitte nehmen Sie ` +
                'einen anderen Browser oder das Programm für Windows oder Linux.',
  };
  showWorksheetState(how, texts[how]);
  if (how === 'fehler' || current.size === 0) {
    startButton.focus();
    return;
  }
  // The new state is drawn first, the file made after.
  requestAnimationFrame(() => setTimeout(() => offerFile(current, how)));
}

// Takes the worksheet that has ended and how; makes its file, reads back
// its end and offers it, or says why there is none.
function offerFile(current, how) {
  if (ended !== current)
    return;
  const file = new Blob(current.blobs, {type: 'text/plain'});
  file.slice(Math.max(0, file.size - kTailSize)).arrayBuffer().then((tail) => {
    if (ended !== current)
      return;
    // The end is there to read, so the whole file is.
    const lines = new TextDecoder().decode(tail).trimEnd().split('\n');
    ending.textContent = lines.slice(-4).join('\n');
    result.hidden = false;
    // Above 100 the program ends with its abort text: that is the reason,
    // and there is no worksheet to offer.
    if (how === 'fertig' && BigInt(current.upper) > 100n) {
      showWorksheetState('abbruch', `Kein Arbeitsblatt: ${lines[lines.length - 1]}`);
      hideSize();
      saveLink.hidden = true;
      startButton.focus();
      return;
    }
    saveLink.href = URL.createObjectURL(file);
    saveLink.textContent = `aufgaben.txt speichern (${sizeText(file.size)})`;
    saveLink.title = `${germanNumber(file.size)} Bytes`;
    saveLink.hidden = false;
    saveLink.focus();
  }, (error) => {
    if (ended !== current)
      return;
    showWorksheetState('fehler', `Der Browser konnte die Datei nicht ablegen (${error.message}). ` +
                                     'Bitte laden Sie die Seite neu, oder wählen Sie engere ' +
                                     'Grenzen.');
    startButton.focus();
  });
}

startButton.addEventListener('click', startWorksheet);
stopButton.addEventListener('click', stopWorksheet);

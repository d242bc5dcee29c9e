// SPDX-License-Identifier: MIT
// Worksheet: the card "Alle Aufgaben als Textdatei". The program reads "j", the two bounds
// and a line break as from a file, and its output is offered as
// aufgaben.txt, as printf 'jL U\n' | aufgaben-generator > aufgaben.txt
// makes it. The program runs as a batch run in one Worker, and its output
// is kept in a second, the parts Worker, until the file is offered.
//
// Uses Protocol, Page and Runs. Offers Worksheet, a card of the page.
'use strict';

const Worksheet = (() => {
  // The most that a worksheet keeps: twice a complete one at 0..20 (128 MB).
  // Chromium 156 read back Blobs of 1 MiB parts made in a Worker whole up to
  // 1.5 GiB in a fresh profile (bench/web); this keeps the page's memory
  // modest on a small device, with a wide margin. Past it the output is
  // full, as a full disk is: the program ends at once, and the whole
  // exercises before are offered. Tests set a smaller one before the page
  // loads.
  const kLimit = globalThis.aufgabenWorksheetLimit ?? 256 * 1024 * 1024;
  // The output comes to the parts Worker in Blobs of this size.
  const kPartSize = 1024 * 1024;
  // The prompt after each exercise: a file cut short ends after the last
  // one whole.
  const kExerciseEnd = 'Weitere Aufgabe mit Loesung: Bitte Taste druecken\n\n';
  // Above this upper bound the program ends with its abort text.
  const kHighestUpper = 100n;
  // The lines of the output's end shown on the page.
  const kEndingLines = 4;

  const lowerField = Page.byId('untere');
  const upperField = Page.byId('obere');
  const startButton = Page.byId('arbeitsblatt');
  const stopButton = Page.byId('stopp');
  const progress = Page.byId('fortschritt');
  const amount = Page.byId('menge');
  const result = Page.byId('ergebnis');
  const ending = Page.byId('schluss');
  const saveLink = Page.byId('speichern');
  const encoder = new TextEncoder();

  // The last worksheet, from its start until the next: its program's and
  // its parts Worker, its phase ('laeuft', 'stoppt' and 'aus'), its upper
  // bound, its size so far and whether that is drawn, and its file's URL
  // once offered. The page holds no part: each goes on to the parts Worker
  // at once.
  let current = null;

  // Takes the worksheet's state and a text; shows them.
  function showState(name, text) {
    progress.dataset.zustand = name;
    progress.textContent = text;
  }

  // Takes a number of bytes, or nothing to hide it; shows the size of the
  // running worksheet, with the exact bytes ("1.432.112 Bytes") as its
  // tooltip.
  function showSize(count) {
    amount.textContent = count === undefined ? '' : Page.sizeText(count);
    if (count === undefined)
      amount.removeAttribute('title');
    else
      amount.title = `${Page.germanNumber(count)} Bytes`;
  }

  // Takes a number of exercises; returns "die erste Aufgabe" or "die ersten
  // 1.234 Aufgaben".
  function firstExercises(count) {
    return count === 1 ? 'die erste Aufgabe' : `die ersten ${Page.germanNumber(count)} Aufgaben`;
  }

  // Takes a number of bytes let go of; has the browser's garbage collector
  // run soon. A Blob's bytes are given back only once the page's object of
  // it has been collected, and the collector, which counts the page's own
  // memory, does not count them: in Chromium ten worksheets of 128 MB in a
  // row kept all ten files (bench/web). An ArrayBuffer of twice as many
  // bytes for a moment is counted, and the collector then runs (from
  // 128 MiB on in Chromium, 256 MiB in Firefox); its pages are never
  // touched, so they take no memory.
  function askToCollect(size) {
    try {
      new ArrayBuffer(2 * size);
    } catch {
      // Too large for this device: the collector will come in its own time.
    }
  }

  // Takes nothing; lets go of the last worksheet: ends its Workers, which
  // hold its parts, and takes back its file and everything shown of it.
  function forget() {
    if (!current)
      return;
    current.program.terminate();
    current.parts.terminate();
    if (current.url)
      URL.revokeObjectURL(current.url);
    askToCollect(current.size);
    current = null;
    saveLink.removeAttribute('href');
    result.hidden = true;
    ending.textContent = '';
    showSize();
  }

  // Takes nothing; runs the program on the bounds of the two fields and
  // offers its output as aufgaben.txt.
  function startWorksheet() {
    forget();
    const lower = lowerField.value.trim();
    const upper = upperField.value.trim();
    if (!/^[+-]?[0-9]+$/.test(lower) || !/^[+-]?[0-9]+$/.test(upper)) {
      showState('fehler', 'Bitte beide Grenzen als ganze Zahlen eingeben.');
      return;
    }
    startButton.disabled = true;
    stopButton.disabled = false;
    stopButton.focus();
    showState('laeuft', 'Die Textdatei entsteht …');
    showSize(0);
    const worksheet = {program: null, parts: null, phase: 'laeuft', upper, size: 0,
                       drawn: true, url: null};
    current = worksheet;
    const take = (message) => takeMessage(worksheet, message);
    worksheet.parts = Runs.startParts(take);
    worksheet.program = Runs.start('worksheet', {
      mode: 'batch',
      args: [],
      input: encoder.encode(`j${lower} ${upper}\n`),
      limit: kLimit,
      partSize: kPartSize,
      recordEnd: kExerciseEnd,
    }, [], take);
  }

  // Takes a worksheet and a message from one of its Workers; passes the
  // run's parts and its end on to the parts Worker, shows the size once a
  // frame, and offers the file or says why there is none.
  function takeMessage(worksheet, message) {
    if (current !== worksheet || worksheet.phase === 'aus')
      return;
    if (message.type === Protocol.part || message.type === Protocol.ended) {
      if (worksheet.phase !== 'laeuft')
        return;
      worksheet.parts.postMessage(message);
      worksheet.size = message.size ?? worksheet.size;
      if (worksheet.drawn) {
        worksheet.drawn = false;
        requestAnimationFrame(() => showProgress(worksheet));
      }
    } else if (message.type === Protocol.file) {
      offerFile(worksheet, message);
    } else if (message.type === Protocol.failed) {
      fail(worksheet, message);
    }
  }

  // Takes a running worksheet; shows its size so far.
  function showProgress(worksheet) {
    worksheet.drawn = true;
    if (current === worksheet && worksheet.phase === 'laeuft')
      showSize(worksheet.size);
  }

  // Takes a worksheet and its new phase; ends its program, and makes the
  // buttons fit.
  function endRun(worksheet, phase) {
    worksheet.phase = phase;
    worksheet.program.terminate();
    startButton.disabled = false;
    stopButton.disabled = true;
  }

  // Takes nothing; ends the running worksheet at once; its whole exercises
  // up to then are offered.
  function stopWorksheet() {
    if (!current || current.phase !== 'laeuft')
      return;
    endRun(current, 'stoppt');
    current.parts.postMessage({type: Protocol.stop});
    showState('gestoppt', 'Gestoppt.');
  }

  // Takes a worksheet and the message of its failure; says why it has no
  // file.
  function fail(worksheet, {reason, stored}) {
    endRun(worksheet, 'aus');
    worksheet.parts.terminate();
    showSize();
    if (stored === false) {
      showState('fehler', `Der Browser konnte die Datei nicht ablegen (${reason}). Bitte laden ` +
                              'Sie die Seite neu, oder wählen Sie engere Grenzen.');
    } else {
      showState('fehler', Runs.failedText(reason));
    }
    startButton.focus();
  }

  // Takes a worksheet and the message with its file; offers the file, or
  // says why there is none.
  function offerFile(worksheet, {how, file, size, records, tail, status, error}) {
    endRun(worksheet, 'aus');
    worksheet.size = size;
    // The page has the file now: the parts can go.
    worksheet.parts.terminate();
    showSize();
    const lines = tail.trimEnd().split('\n');
    const noFile = (name, text) => {
      showState(name, text);
      startButton.focus();
    };
    if (status)
      return noFile('fehler', `Das Programm hat mit Status ${status} geendet: ${error.trim()}`);
    if (how === 'ended' && BigInt(worksheet.upper) > kHighestUpper)
      return noFile('abbruch', `Keine Textdatei: ${lines[lines.length - 1]}`);
    if (records === 0) {
      const why = {
        ended: ['leer', 'Zwischen diesen Grenzen gibt es keine Aufgabe, also keine Datei.'],
        stopped: ['gestoppt', 'Gestoppt, bevor eine Aufgabe fertig war: Es gibt keine Datei.'],
        full: ['voll', 'Die Textdatei ist zu groß: Schon die erste Aufgabe passt nicht.'],
      };
      return noFile(...why[how]);
    }
    const texts = {
      ended: ['fertig', `Fertig: ${Page.germanNumber(records)} ` +
                            `${records === 1 ? 'Aufgabe' : 'Aufgaben'}.`],
      stopped: ['gestoppt', `Gestoppt. Die Datei enthält ${firstExercises(records)}.`],
      full: ['voll', 'Die Textdatei ist zu groß; sie enthält ' +
                         `${firstExercises(records)}.`],
    };
    showState(...texts[how]);
    ending.textContent = lines.slice(-kEndingLines).join('\n');
    worksheet.url = URL.createObjectURL(file);
    saveLink.href = worksheet.url;
    saveLink.textContent = `aufgaben.txt speichern (${Page.sizeText(size)})`;
    saveLink.title = `${Page.germanNumber(size)} Bytes`;
    result.hidden = false;
    saveLink.focus();
  }

  // Takes the text that says why the program cannot run here; shows it as
  // the state, and leaves no button that waits for nothing.
  function cannotRun(text) {
    showState('fehler', text);
    startButton.disabled = true;
    stopButton.disabled = true;
  }

  startButton.addEventListener('click', startWorksheet);
  stopButton.addEventListener('click', stopWorksheet);

  const card = Object.freeze({start: () => (startButton.disabled = false), cannotRun});
  Page.addCard(card);
  return card;
})();

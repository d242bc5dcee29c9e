// SPDX-License-Identifier: MIT
// Sheet: the card "Arbeitsblatt zum Ausdrucken", for teachers. It runs
// aufgaben-blatt with the bounds, the exercises a sheet, the sheet's number
// and the key switch of its fields, as
//   aufgaben-blatt --von L --bis U --aufgaben K --blatt S --format html
// writes it, shows the sheet in a frame, prints it, and offers it as
// blatt.html; the same choice as Moodle XML it offers as aufgaben.xml. The
// program runs as a watched batch run in a Worker of its own, whose
// standard error (its progress while it counts wide bounds) shows as the
// card's state.
//
// Uses Protocol, Page and Runs. Offers Sheet, a card of the page.
'use strict';

const Sheet = (() => {
  // A sheet of 100 exercises of 101 division points each is some 400 kB
  // as HTML: past this much, something is wrong, and the run ends.
  const kLimit = 64 * 1024 * 1024;
  const kPartSize = 1024 * 1024;
  // The most exercises a sheet, as aufgaben-blatt takes them.
  const kMostPerSheet = 100;
  // What the program's messages begin with, which the card leaves out.
  const kProgramName = 'aufgaben-blatt: ';
  // The line that says where a sheet comes from, as the program writes it:
  // "Blatt 2 von 12 · Grenzen -3 bis 3 · 8 von 96 Aufgaben".
  const kFacts = /Blatt ([0-9.]+) von ([0-9.]+) · Grenzen (-?[0-9]+) bis (-?[0-9]+) · ([0-9.]+) von ([0-9.]+) Aufgabe/;

  const form = Page.byId('blatt-wahl');
  const lowerField = Page.byId('blatt-von');
  const upperField = Page.byId('blatt-bis');
  const perSheetField = Page.byId('blatt-aufgaben');
  const numberField = Page.byId('blatt-nummer');
  const sheetCount = Page.byId('blatt-anzahl');
  const keySwitch = Page.byId('blatt-loesungen');
  const showButton = Page.byId('blatt-zeigen');
  const stopButton = Page.byId('blatt-stopp');
  const printButton = Page.byId('blatt-drucken');
  const saveLink = Page.byId('blatt-speichern');
  const moodleButton = Page.byId('blatt-moodle');
  const state = Page.byId('blatt-zustand');
  const preview = Page.byId('blatt-ansicht');

  // The running program, if any: its Worker and the parts of its output;
  // and the Worker for the next run, made ready beforehand: starting a
  // Worker and its module takes some 70 ms, longer than a sheet at -10..10
  // takes to make.
  let running = null;
  let next = null;
  // The URL of the sheet's file, and of the Moodle file, while offered.
  let sheetUrl = null;
  let moodleUrl = null;

  // Takes the card's state and a text; shows them.
  function showState(name, text) {
    state.dataset.zustand = name;
    state.textContent = text;
  }

  // Takes nothing; returns the command line of the fields' choice, without
  // its format, or a text that says what is wrong with them.
  function choice() {
    const values = [lowerField, upperField, perSheetField, numberField].map(
        (field) => field.value.trim());
    if (!values.every((value) => /^[+-]?[0-9]+$/.test(value)))
      return {wrong: 'Bitte Grenzen, Aufgaben je Blatt und Blatt als ganze Zahlen eingeben.'};
    const [lower, upper, perSheet, number] = values;
    if (Number(perSheet) < 1 || Number(perSheet) > kMostPerSheet)
      return {wrong: `Aufgaben je Blatt: 1 bis ${kMostPerSheet}.`};
    if (Number(number) < 1)
      return {wrong: 'Die Blätter zählen ab 1.'};
    const args = ['--von', lower, '--bis', upper, '--aufgaben', perSheet, '--blatt', number];
    if (!keySwitch.checked)
      args.push('--ohne-loesungen');
    return {args};
  }

  // Takes nothing; ends the running program, if any, and makes the buttons
  // fit.
  function endRun() {
    running?.worker.terminate();
    running = null;
    next ??= Runs.ready('sheet');
    showButton.disabled = false;
    stopButton.disabled = true;
    moodleButton.disabled = false;
  }

  // Takes nothing; takes back the sheet's files. Its preview stays until
  // the next is there to take its place, or hidePreview: putting away a
  // document takes the page's thread a while, which the next sheet then
  // does not wait for.
  function forget() {
    endRun();
    for (const url of [sheetUrl, moodleUrl]) {
      if (url)
        URL.revokeObjectURL(url);
    }
    sheetUrl = moodleUrl = null;
    saveLink.hidden = true;
    saveLink.removeAttribute('href');
    printButton.disabled = true;
    sheetCount.textContent = '';
  }

  // Takes nothing; takes back the preview of the last sheet.
  function hidePreview() {
    preview.hidden = true;
    preview.removeAttribute('srcdoc');
  }

  // Takes the command line, a text that says what is being made, and what
  // to do with the output made (a Blob and its text); runs the program.
  // Its progress shows as the card's state, and its refusal in its place.
  function run(args, making, done) {
    endRun();
    showButton.disabled = true;
    moodleButton.disabled = true;
    stopButton.disabled = false;
    showState('laeuft', making);
    const thisRun = {worker: null, parts: []};
    running = thisRun;
    const worker = next;
    next = null;
    thisRun.worker = worker.start({mode: 'batch', args, input: new Uint8Array(0), limit: kLimit,
                                   partSize: kPartSize, recordEnd: '', watched: true,
                                   asBytes: true}, [],
                                  (message) => {
      if (running !== thisRun)
        return;
      if (message.type === Protocol.part) {
        thisRun.parts.push(message.part);
      } else if (message.type === Protocol.status) {
        // The progress line as a terminal shows it: what follows the last
        // carriage return, when there is anything.
        const line = message.text.slice(message.text.lastIndexOf('\r') + 1).trim();
        if (line !== '' && !line.startsWith(kProgramName))
          showState('laeuft', line);
      } else if (message.type === Protocol.ended) {
        endRun();
        finish(message, thisRun.parts, done);
      } else if (message.type === Protocol.failed) {
        endRun();
        hidePreview();
        showState('fehler', `Das Programm ist mit einem Fehler abgebrochen (${message.reason}). ` +
                                'Bitte nehmen Sie einen anderen Browser oder das Programm für ' +
                                'Windows oder Linux.');
      }
    });
  }

  // Takes how a run ended, its parts (bytes) and what to do with its
  // output; does that, or says why there is none.
  function finish({status, full, error}, parts, done) {
    if (full || status !== 0)
      hidePreview();
    if (full)
      return showState('fehler', 'Das Blatt wird zu groß; bitte weniger Aufgaben je Blatt.');
    if (status !== 0) {
      // The program's own words: what is wrong, and what would work.
      const said = error.trim().replace(kProgramName, '');
      return showState('fehler', said.charAt(0).toUpperCase() + said.slice(1));
    }
    const file = new Blob(parts);
    const decoder = new TextDecoder();
    done(file, parts.map((part) => decoder.decode(part, {stream: true})).join('') +
                   decoder.decode());
  }

  // Takes nothing; makes the sheet of the fields' choice and shows it.
  function showSheet() {
    forget();
    const {args, wrong} = choice();
    if (wrong) {
      hidePreview();
      return showState('fehler', wrong);
    }
    run([...args, '--format', 'html'], 'Das Blatt entsteht …', (file, html) => {
      const facts = kFacts.exec(html);
      if (facts) {
        const [, sheet, sheets, lower, upper, count, total] = facts;
        sheetCount.textContent = `von ${sheets}`;
        numberField.max = sheets.replaceAll('.', '');
        showState('fertig', `Blatt ${sheet} von ${sheets}: ${count} von ${total} Aufgaben ` +
                                `zwischen ${lower} und ${upper}.`);
      }
      preview.srcdoc = html;
      preview.hidden = false;
      sheetUrl = URL.createObjectURL(new Blob([file], {type: 'text/html'}));
      saveLink.href = sheetUrl;
      saveLink.textContent = `blatt.html speichern (${Page.sizeText(file.size)})`;
      saveLink.hidden = false;
      printButton.disabled = false;
    });
  }

  // Takes nothing; ends the running program at once.
  function stop() {
    if (!running)
      return;
    endRun();
    hidePreview();
    showState('gestoppt', 'Gestoppt.');
    showButton.focus();
  }

  // Takes nothing; prints the sheet shown, and nothing else of the page.
  function print() {
    preview.contentWindow?.print();
  }

  // Takes nothing; makes the fields' choice as Moodle XML and offers it as
  // aufgaben.xml.
  function exportMoodle() {
    const {args, wrong} = choice();
    if (wrong)
      return showState('fehler', wrong);
    run([...args, '--format', 'moodle'], 'Die Moodle-Datei entsteht …', (file) => {
      if (moodleUrl)
        URL.revokeObjectURL(moodleUrl);
      moodleUrl = URL.createObjectURL(new Blob([file], {type: 'application/xml'}));
      const link = document.createElement('a');
      link.href = moodleUrl;
      link.download = 'aufgaben.xml';
      link.click();
      showState('fertig', `aufgaben.xml (${Page.sizeText(file.size)}) für den Import in Moodle: ` +
                              'Fragensammlung, Import, Format Moodle-XML.');
    });
  }

  // Takes the text that says why the program cannot run here; shows it, and
  // leaves no button that waits for nothing.
  function cannotRun(text) {
    showState('fehler', text);
    for (const button of [showButton, stopButton, printButton, moodleButton])
      button.disabled = true;
  }

  // Takes nothing; lets the card be used.
  function start() {
    next = Runs.ready('sheet');
    showButton.disabled = false;
    moodleButton.disabled = false;
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    showSheet();
  });
  stopButton.addEventListener('click', stop);
  printButton.addEventListener('click', print);
  moodleButton.addEventListener('click', exportMoodle);

  const card = Object.freeze({start, cannotRun});
  Page.addCard(card);
  return card;
})();

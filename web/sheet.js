// SPDX-License-Identifier: MIT
// Sheet: the card "Arbeitsblatt zum Ausdrucken", for teachers. It runs
// aufgaben-blatt with the bounds, the exercises a sheet, the sheet's number
// (or a run of at most kMostSheets, a class set), the order, the part
// counts, the teacher's title, head line and date, and the switches for
// the key (in full or compact), the points, groups and printing on both
// sides of its fields, as
//   aufgaben-blatt --von L --bis U --aufgaben K --blatt S[-E] --folge F
//                  [--teile LISTE] [--gruppen] [--titel T] [--kopfzeile Z]
//                  [--datum D] [--ohne-punkte] [--duplex]
//                  [--kurzloesung | --ohne-loesungen] --format html
// (the order gestuft, with the part counts 2-5 filled in, unless changed)
// writes it, shows the sheet in a frame, scaled to its width, prints it,
// and offers it as blatt.html; those sheets (with the title alone of the
// texts, as Moodle takes no more), or every exercise within its bounds and
// part counts (--alle), as Moodle XML it offers as aufgaben.xml, with the
// count of its questions; what is too large for one Moodle file, as the
// files aufgaben-1.xml to aufgaben-J.xml, one button each (--datei I).
// What it offers is always the sheet shown, made from the fields as they
// are: a changed field takes it all back, and the preview is marked as old.
// Printing the page (Ctrl+P) prints a copy of that sheet, or a hint. The
// program runs as a watched batch run in a Worker of its own, whose
// standard error (its progress while it counts wide bounds) shows as the
// card's state; what it refuses is said in the card's words.
//
// Uses Page and Runs. Offers Sheet, a card of the page.
'use strict';

const Sheet = (() => {
  // A sheet of 100 exercises of 101 division points each is some 400 kB
  // as HTML: past this much, something is wrong, and the run ends.
  const kLimit = 64 * 1024 * 1024;
  const kPartSize = 1024 * 1024;
  // The most questions a Moodle file holds, as aufgaben-blatt takes them.
  const kMostQuestions = 10000;
  // Where the document's exercises come from, as the program writes it
  // into the page's description: "Blatt 2 von 12 · Grenzen -3 bis 3 · 8
  // von 96 Aufgaben", "Blätter 1 bis 3 von 490 · ... · 30 von 4.896
  // Aufgaben", with the part counts before the counts when they are chosen
  // ("· n = 2, 4 ·").
  const kFacts = /<meta name="description" content="(Blatt [0-9.]+|Blätter [0-9.]+ bis [0-9.]+) von ([0-9.]+) · Grenzen (-?[0-9]+) bis (-?[0-9]+) · (?:n = [^·"]* · )?([0-9.]+) von ([0-9.]+) Aufgabe/;
  // The most sheets of one run: 40 sheets of 100 exercises at wide bounds
  // are some 16 MB in the preview, which a browser still draws.
  const kMostSheets = 40;

  const form = Page.byId('blatt-wahl');
  const lowerField = Page.byId('blatt-von');
  const upperField = Page.byId('blatt-bis');
  const perSheetField = Page.byId('blatt-aufgaben');
  const numberField = Page.byId('blatt-nummer');
  const lastField = Page.byId('blatt-letztes');
  const orderField = Page.byId('blatt-folge');
  const partsField = Page.byId('blatt-teile');
  const groupsSwitch = Page.byId('blatt-gruppen');
  const duplexSwitch = Page.byId('blatt-duplex');
  const titleField = Page.byId('blatt-ueberschrift');
  const headLineField = Page.byId('blatt-kopfzeile');
  const dateField = Page.byId('blatt-datum');
  const pointsSwitch = Page.byId('blatt-punkte');
  const shortKeySwitch = Page.byId('blatt-kurz');
  const sheetCount = Page.byId('blatt-anzahl');
  const keySwitch = Page.byId('blatt-loesungen');
  const showButton = Page.byId('blatt-zeigen');
  const stopButton = Page.byId('blatt-stopp');
  const printButton = Page.byId('blatt-drucken');
  const saveLink = Page.byId('blatt-speichern');
  const moodleButton = Page.byId('blatt-moodle');
  const moodleAllButton = Page.byId('blatt-moodle-alle');
  const moodleNote = Page.byId('blatt-moodle-hinweis');
  const moodleFiles = Page.byId('blatt-moodle-dateien');
  const state = Page.byId('blatt-zustand');
  const preview = Page.byId('blatt-ansicht');
  const printCopy = Page.byId('druck-kopie');
  const printHint = Page.byId('druck-hinweis');

  // Each field as the card's messages name it, the least and most it
  // takes, and its option. The lower bound goes down to aufgaben-blatt's
  // lowest, -1000.
  const kFields = [
    {field: lowerField, name: 'Die untere Grenze', least: -1000, most: 2147483647,
     option: '--von'},
    {field: upperField, name: 'Die obere Grenze', least: -2147483648, most: 100, option: '--bis'},
    {field: perSheetField, name: 'Die Zahl der Aufgaben je Blatt', least: 1, most: 100,
     option: '--aufgaben'},
    {field: numberField, name: 'Die Nummer des Blattes', least: 1, most: Number.MAX_SAFE_INTEGER,
     option: '--blatt'},
    {field: lastField, name: 'Die Nummer des letzten Blattes', least: 1,
     most: Number.MAX_SAFE_INTEGER, option: null, optional: true},
  ];
  // The teacher's texts and their options: each goes to the program as it
  // is typed, unless it is empty.
  const kTexts = [
    {field: titleField, option: '--titel'},
    {field: headLineField, option: '--kopfzeile'},
    {field: dateField, option: '--datum'},
  ];

  // The running program, if any: its Worker and the parts of its output;
  // and the Worker for the next run, made ready beforehand: starting a
  // Worker and its module takes some 70 ms, longer than a sheet at -10..10
  // takes to make.
  let running = null;
  let next = null;
  // The sheet shown, while the fields still choose it: the fields' choice
  // (as choice returns it), count and total (its exercises, and all within
  // its bounds), title (of its document), url (of its file); else null.
  let current = null;
  // The URL of the last Moodle file.
  let moodleUrl = null;
  // The style of the sheets, for the print copy, once there is one.
  let printStyle = null;
  // The page's title, while printing shows the sheet's.
  let pageTitle = null;

  // Takes the card's state and a text; shows them.
  function showState(name, text) {
    state.dataset.zustand = name;
    state.textContent = text;
  }

  // Takes a whole number; returns it as German writes it ("-2.147.483.648").
  function figure(number) {
    return (number < 0 ? '-' : '') + Page.germanNumber(Math.abs(number));
  }

  // Takes a field; returns its label as the card's messages quote it,
  // "„bis Blatt“".
  function named(field) {
    return `„${field.labels[0].textContent.trim()}“`;
  }

  // Takes a field's record; returns what is wrong with its value in the
  // card's words, or ''.
  function wrongValue({field, name, least, most, optional = false}) {
    const value = field.value.trim();
    if (optional && value === '')
      return '';
    if (!/^[+-]?[0-9]+$/.test(value))
      return `${name} muss eine ganze Zahl sein` + (value === '' ? '.' : `, nicht „${value}“.`);
    const number = Number(value);
    if (number > most)
      return `${name} darf höchstens ${figure(most)} sein, nicht ${value}.`;
    if (number < least)
      return `${name} muss mindestens ${figure(least)} sein, nicht ${value}.`;
    return '';
  }

  // Takes nothing; returns the fields' choice: {args (its command line but
  // the format), moodle (the same for Moodle XML, without what is for paper
  // alone), bounds, parts, texts (the title) and key (those parts of it)},
  // or {wrong (what is wrong, in the card's words), field (the field to
  // mend)}.
  function choice() {
    for (const field of kFields) {
      const wrong = wrongValue(field);
      if (wrong)
        return {wrong, field: field.field};
    }
    const [lower, upper, perSheet, number, last] = kFields.map(({field}) => field.value.trim());
    if (Number(lower) > Number(upper))
      return {wrong: `Die Grenzen sind vertauscht: die untere Grenze ${lower} liegt über der ` +
                     `oberen ${upper}.`, field: lowerField};
    let sheets = number;
    if (last !== '') {
      const [first, end] = [Number(number), Number(last)];
      if (end < first)
        return {wrong: `${named(lastField)} muss mindestens ${figure(first)} sein, wie ` +
                       `${named(numberField)}, nicht ${last}.`, field: lastField};
      if (end - first >= kMostSheets)
        return {wrong: `Höchstens ${kMostSheets} Blätter auf einmal: ab Blatt ${figure(first)} ` +
                       `geht ${named(lastField)} bis ${figure(first + kMostSheets - 1)}, nicht ${last}.`,
                field: lastField};
      if (end > first)
        sheets = `${number}-${last}`;
    }
    const bounds = ['--von', lower, '--bis', upper];
    const parts = partsField.value.trim() === '' ? [] : ['--teile', partsField.value.trim()];
    const key = keySwitch.checked ? (shortKeySwitch.checked ? ['--kurzloesung'] : [])
                                  : ['--ohne-loesungen'];
    const groups = groupsSwitch.checked ? ['--gruppen'] : [];
    const duplex = duplexSwitch.checked ? ['--duplex'] : [];
    const [title, headLine, date] = kTexts.map(({field, option}) =>
      (field.value.trim() === '' ? [] : [option, field.value]));
    const points = pointsSwitch.checked ? [] : ['--ohne-punkte'];
    const sheet = [...bounds, '--aufgaben', perSheet, '--blatt', sheets, '--folge',
                   orderField.value, ...parts, ...groups, ...title];
    const moodleKey = keySwitch.checked ? [] : ['--ohne-loesungen'];
    return {args: [...sheet, ...headLine, ...date, ...points, ...duplex, ...key],
            moodle: [...sheet, ...moodleKey], bounds, parts, texts: title, key: moodleKey};
  }

  // Takes the program's message (without its name) and exit status; returns
  // it in the card's words, [text, the field to mend or null]: the fields by
  // their names, no options.
  function cardWords(said, status) {
    const none = Runs.noExercise(said);
    if (none?.parts)
      return [`${none.text} Bitte bei ${named(partsField)} andere wählen oder das Feld leeren.`,
              partsField];
    if (none)
      return [none.text, null];
    let match = /^„(--titel|--kopfzeile|--datum)“ (.*?)( \(mehr mit --help\))?$/.exec(said);
    if (match) {
      const {field} = kTexts.find(({option}) => option === match[1]);
      return [`${named(field)} ${match[2]}.`, field];
    }
    match = /^„--teile“ erwartet .*, nicht („.*“)/.exec(said);
    if (match)
      return [`Bei ${named(partsField)} stehen Teilzahlen von 2 bis 100, etwa 3, 3-5 oder 2,4, ` +
                  `nicht ${match[1]}.`, partsField];
    if (/^in der gestuften Folge füllen .* kein Blatt/.test(said))
      return [said.charAt(0).toUpperCase() + said.slice(1), perSheetField];
    if (/^„--gruppen“ braucht/.test(said))
      return [`Gruppen brauchen zwei bis 26 Blätter, etwa ${named(numberField)} 1 und ` +
                  `${named(lastField)} 2 für die Gruppen A und B.`, lastField];
    match = /^Moodle-XML mit ([\d.]+) Fragen/.exec(said);
    if (match)
      return [tooManyQuestions(match[1]), null];
    match = /^diese Moodle-Ausgabe braucht ([\d.]+) Dateien zu höchstens (\d+) MB/.exec(said);
    if (match)
      return [`Für Moodle sind das ${match[1]} Dateien zu höchstens ${match[2]} MB, so viel ` +
                  'nimmt Moodle auf einmal an: bitte eine nach der anderen speichern und ' +
                  'importieren.', null];
    // Anything else: the program's words, its options named by the fields'
    // labels.
    let text = said.replace(/\s*\(mehr mit --help\)/, '');
    for (const {option, field} of kFields.filter(({option}) => option)) {
      const label = named(field);
      text = text.replaceAll(`„${option}“`, option).replaceAll(option, label);
    }
    if (/--[a-z]/.test(text) || text === '')
      return [`Das Programm hat diese Wahl nicht angenommen (Status ${status}).`, null];
    return [text.charAt(0).toUpperCase() + text.slice(1), null];
  }

  // Takes a count of questions (as German writes it); returns why a Moodle
  // file of that many is not made.
  function tooManyQuestions(count) {
    return `${count} Fragen sind zu viele für einen Import in Moodle: höchstens ` +
           `${Page.germanNumber(kMostQuestions)} auf einmal. Bitte engere Grenzen wählen ` +
           'oder ein Blatt nach dem anderen nehmen.';
  }

  // Takes nothing; makes the buttons fit what there is: a run, the sheet
  // shown, or neither.
  function fitButtons() {
    showButton.disabled = running !== null;
    stopButton.disabled = running === null;
    printButton.disabled = current === null;
    moodleButton.disabled = current === null || running !== null;
    moodleAllButton.disabled = current === null || running !== null ||
                               current.total > kMostQuestions;
    for (const button of moodleFiles.children)
      button.disabled = current === null || running !== null;
  }

  // Takes nothing; ends the running program, if any, and makes the buttons
  // fit.
  function endRun() {
    running?.worker.terminate();
    running = null;
    next ??= Runs.ready('sheet');
    fitButtons();
  }

  // Takes nothing; takes back what the card offers of the sheet shown: its
  // file, printing it, its Moodle files and its print copy. Its preview
  // stays until the next is there to take its place, or hidePreview:
  // putting away a document takes the page's thread a while, which the next
  // sheet then does not wait for.
  function withdraw() {
    if (current?.url)
      URL.revokeObjectURL(current.url);
    if (moodleUrl)
      URL.revokeObjectURL(moodleUrl);
    current = moodleUrl = null;
    saveLink.hidden = true;
    saveLink.removeAttribute('href');
    sheetCount.textContent = '';
    numberField.removeAttribute('max');
    lastField.removeAttribute('max');
    moodleButton.textContent = 'dieses Blatt';
    moodleAllButton.textContent = 'alle Aufgaben';
    moodleNote.hidden = true;
    moodleFiles.hidden = true;
    moodleFiles.replaceChildren();
    printCopy.hidden = true;
    printCopy.replaceChildren();
    printHint.hidden = false;
    fitButtons();
  }

  // Takes nothing; takes back the preview of the last sheet.
  function hidePreview() {
    preview.hidden = true;
    preview.classList.remove('veraltet');
    preview.removeAttribute('srcdoc');
  }

  // Takes nothing; a field has changed: ends a run for the old fields, takes
  // back what was offered of the sheet shown, and marks its preview as old.
  function fieldChanged() {
    for (const {field} of [...kFields, ...kTexts])
      field.removeAttribute('aria-invalid');
    partsField.removeAttribute('aria-invalid');
    if (!running && !current)
      return;
    endRun();
    withdraw();
    if (!preview.hidden)
      preview.classList.add('veraltet');
    showState('veraltet', 'Die Wahl ist geändert: „Zeigen“ macht das Blatt dazu.' +
                              (preview.hidden ? '' : ' Die Vorschau ist noch die alte.'));
  }

  // Takes the command line, a text that says what is being made, what to
  // do with the output made (a Blob and its text), and with the program's
  // refusal in the card's words; runs the program. Its progress shows as
  // the card's state.
  function run(args, making, done, refused) {
    endRun();
    showState('laeuft', making);
    const thisRun = {worker: null};
    running = thisRun;
    fitButtons();
    const worker = next;
    next = null;
    thisRun.worker = Runs.sheets(worker, {args, limit: kLimit, partSize: kPartSize, watched: true}, {
      current: () => running === thisRun,
      status: (line) => showState('laeuft', line),
      ended(how, parts) {
        endRun();
        finish(how, parts, done, refused);
      },
      failed(text) {
        endRun();
        withdraw();
        hidePreview();
        showState('fehler', text);
      },
    });
  }

  // Takes how a run ended, its parts (bytes), what to do with its output
  // and with a refusal; does that, or says why there is none.
  function finish({status, full, said}, parts, done, refused) {
    if (full)
      return refused('Das Blatt wird zu groß; bitte weniger Aufgaben je Blatt.');
    if (status !== 0)
      return refused(...cardWords(said, status));
    done(new Blob(parts), Runs.text(parts));
  }

  // Takes why the card makes nothing of the fields; says so, in place of
  // the sheet and all it offered, and marks the field to mend, if any.
  function refuse(text, field = null) {
    withdraw();
    hidePreview();
    showState('fehler', text);
    if (field) {
      field.setAttribute('aria-invalid', 'true');
      field.focus();
    }
  }

  // Takes the sheet's document in the preview; makes the page's print copy
  // of it, under its own style for print alone, without its <main> (the
  // page has one).
  function copyForPrint(sheet) {
    // The policy allows the sheet's style by its hash, so the element goes
    // into the page with its text, never empty.
    const style = sheet.querySelector('style')?.textContent ?? '';
    if (!printStyle) {
      printStyle = document.createElement('style');
      printStyle.media = 'print';
      printStyle.textContent = style;
      document.head.append(printStyle);
    } else if (printStyle.textContent !== style) {
      printStyle.textContent = style;
    }
    const nodes = [...sheet.body.childNodes].flatMap(
        (node) => (node.nodeName === 'MAIN' ? [...node.childNodes] : [node]));
    printCopy.replaceChildren(...nodes.map((node) => document.importNode(node, true)));
    printCopy.hidden = false;
    printHint.hidden = true;
  }

  // Takes the sheet's facts; shows the counts of the Moodle files it
  // offers, and says when all within its bounds are too many for one.
  function offerMoodle({count, total, moodle}) {
    const questions = (number) => (number === 1 ? '1 Frage'
                                                : `${Page.germanNumber(number)} Fragen`);
    const run = moodle[moodle.indexOf('--blatt') + 1].includes('-');
    moodleButton.textContent = `${run ? 'diese Blätter' : 'dieses Blatt'} (${questions(count)})`;
    moodleAllButton.textContent = `alle Aufgaben (${questions(total)})`;
    moodleNote.hidden = total <= kMostQuestions;
    if (total > kMostQuestions)
      moodleNote.textContent = `Alle Aufgaben: ${tooManyQuestions(Page.germanNumber(total))}`;
  }

  // Takes nothing; makes the sheet of the fields' choice and shows it.
  function showSheet() {
    withdraw();
    const made = choice();
    if (made.wrong)
      return refuse(made.wrong, made.field);
    run([...made.args, '--format', 'html'], 'Das Blatt entsteht …', (file, html) => {
      const facts = kFacts.exec(html);
      const sheet = {...made, count: 0, total: 0, title: '', url: null};
      current = sheet;
      if (facts) {
        const [, which, sheets, lower, upper, count, total] = facts;
        const whole = (text) => Number(text.replaceAll('.', ''));
        Object.assign(sheet, {count: whole(count), total: whole(total)});
        sheetCount.textContent = `von ${sheets}`;
        numberField.max = lastField.max = String(whole(sheets));
        showState('fertig', `${which} von ${sheets}: ${count} von ${total} ` +
                                `Aufgaben zwischen ${lower} und ${upper}.`);
        offerMoodle(sheet);
      } else {
        showState('fertig', 'Das Blatt ist fertig.');
      }
      preview.addEventListener('load', () => {
        if (current !== sheet)
          return;
        sheet.title = preview.contentDocument.title;
        fitPreview();
        copyForPrint(preview.contentDocument);
      }, {once: true});
      preview.classList.remove('veraltet');
      preview.srcdoc = html;
      preview.hidden = false;
      sheet.url = URL.createObjectURL(new Blob([file], {type: 'text/html'}));
      saveLink.href = sheet.url;
      saveLink.textContent = `blatt.html speichern (${Page.sizeText(file.size)})`;
      saveLink.hidden = false;
      fitButtons();
    }, refuse);
  }

  // Takes nothing; scales the preview's pages to the frame's width, where
  // they are wider (on a phone), by the sheet's own style: the screen's
  // zoom of its pages, --vorschau, which printing leaves alone.
  function fitPreview() {
    const sheet = preview.contentDocument?.documentElement;
    if (preview.hidden || !sheet)
      return;
    // A4 and the margins the sheet's style gives each page on a screen, in
    // the frame's width without its scroll bar, at the zoom of 1.
    const pageWidth = (210 + 2 * 6) * 96 / 25.4;
    sheet.style.removeProperty('--vorschau');
    const scale = sheet.clientWidth / pageWidth;
    if (scale < 1)
      sheet.style.setProperty('--vorschau', String(Math.floor(scale * 1000) / 1000));
  }

  // Takes nothing; ends the running program at once.
  function stop() {
    if (!running)
      return;
    endRun();
    withdraw();
    hidePreview();
    showState('gestoppt', 'Gestoppt.');
    showButton.focus();
  }

  // Takes nothing; prints the sheet shown, and nothing else of the page.
  function print() {
    preview.contentWindow?.print();
  }

  // Takes whether every exercise within the sheet's bounds is wanted, not
  // the sheet alone, and which of its files (from 1, 0 when it needs one);
  // makes the sheet shown as Moodle XML and offers it as aufgaben.xml, or
  // the file as aufgaben-I.xml. When all are too large for one file, offers
  // its files, a button each.
  function exportMoodle(all, file = 0) {
    const sheet = current;
    if (!sheet)
      return;
    const args = all ? [...sheet.bounds, '--alle', ...sheet.parts, ...sheet.texts, ...sheet.key]
                     : sheet.moodle;
    const part = file > 0 ? ['--datei', String(file)] : [];
    const name = file > 0 ? `aufgaben-${file}.xml` : 'aufgaben.xml';
    run([...args, '--format', 'moodle', ...part], 'Die Moodle-Datei entsteht …', (made) => {
      if (current !== sheet)
        return;
      if (moodleUrl)
        URL.revokeObjectURL(moodleUrl);
      moodleUrl = URL.createObjectURL(new Blob([made], {type: 'application/xml'}));
      const link = document.createElement('a');
      link.href = moodleUrl;
      link.download = name;
      link.click();
      const questions = all ? sheet.total : sheet.count;
      const which = file > 0 ? `, Datei ${file} von ${moodleFiles.children.length} der ` : ' mit ';
      showState('fertig', `${name}${which}${Page.germanNumber(questions)} ` +
                              `${questions === 1 ? 'Frage' : 'Fragen'} ` +
                              `(${Page.sizeText(made.size)}) für den Import in Moodle: ` +
                              'Fragensammlung, Import, Format Moodle-XML.');
    }, (text) => {
      const files = /^Für Moodle sind das ([\d.]+) Dateien/.exec(text);
      if (!files || current !== sheet)
        return showState('fehler', text);
      offerFiles(Number(files[1].replaceAll('.', '')), all);
      showState('fertig', text);
    });
  }

  // Takes how many files the Moodle export needs, and whether it is of
  // every exercise within the sheet's bounds; offers them, a button each.
  function offerFiles(count, all) {
    const buttons = [];
    for (let file = 1; file <= count; ++file) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `aufgaben-${file}.xml`;
      button.addEventListener('click', () => exportMoodle(all, file));
      buttons.push(button);
    }
    moodleFiles.replaceChildren(...buttons);
    moodleFiles.hidden = false;
    fitButtons();
  }

  // Takes the text that says why the program cannot run here; shows it, and
  // leaves no button that waits for nothing.
  function cannotRun(text) {
    showState('fehler', text);
    for (const button of [showButton, stopButton, printButton, moodleButton, moodleAllButton])
      button.disabled = true;
  }

  // Takes nothing; has the empty field of part counts say what it means in
  // the order chosen: the graded order's own, or all of them.
  function fitPartsHint() {
    partsField.placeholder = orderField.value === 'gestuft' ? '2-5' : 'alle';
  }

  // Takes nothing; lets the card be used.
  function start() {
    next = Runs.ready('sheet');
    fitButtons();
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    showSheet();
  });
  form.addEventListener('input', fieldChanged);
  orderField.addEventListener('change', fitPartsHint);
  fitPartsHint();
  form.addEventListener('change', fieldChanged);
  stopButton.addEventListener('click', stop);
  addEventListener('resize', fitPreview);
  printButton.addEventListener('click', print);
  moodleButton.addEventListener('click', () => exportMoodle(false));
  moodleAllButton.addEventListener('click', () => exportMoodle(true));
  // Printing the page prints the copy of the sheet, named as the sheet.
  addEventListener('beforeprint', () => {
    if (!current?.title)
      return;
    pageTitle = document.title;
    document.title = current.title;
  });
  addEventListener('afterprint', () => {
    if (pageTitle !== null)
      document.title = pageTitle;
    pageTitle = null;
  });

  const card = Object.freeze({start, cannotRun});
  Page.addCard(card);
  return card;
})();

// SPDX-License-Identifier: MIT
// Practice: the card "Selbst rechnen", for pupils. "Neue Aufgabe" runs
//   aufgaben-blatt --von L --bis U [--teile LISTE] --ueben S --ziehung I
// for the next draw I of the sequence its fields choose (the first, once
// a field has changed), shows the exercise as "A(x | y | z), B(x | y | z),
// n = k" with a field for each coordinate of the division points P1 to
// Pn-1 and one for the distance between neighbouring points, and checks
// what the pupil types there (Task): "Prüfen" marks each field with a sign
// and a word, and says in the card's live status line how many are right.
// "Tipp" shows the step (B − A)/n, a second one P1, "Lösung zeigen" the
// program's own text. A tally of the session (done, right at the first
// check, with help) is kept in memory alone; "Neu beginnen" sets it to
// zero and begins the sequence again. A link to the page's #ueben?von=L&
// bis=U&teile=LISTE&start=S opens the card with those fields and draws
// the sequence's first exercise; what is wrong in a field or the link is
// said in the card's words, with the field marked. The program runs as a
// batch run in a Worker made ready beforehand, so that even a draw at
// -1000..100, which takes a second, leaves the page free.
//
// Uses Page, Runs, Task and the page's address. Offers Practice,
// a card of the page.
'use strict';

const Practice = (() => {
  // One exercise is at most some 3 KB; past this much, something is wrong.
  const kLimit = 1024 * 1024;
  const kPartSize = 64 * 1024;
  // The bounds aufgaben-blatt takes, and the largest start.
  const kLowest = -1000;
  const kHighest = 100;
  const kLargestStart = 9223372036854775807n;
  // The part counts, as --teile takes them, and their range.
  const kParts = /^\d+(-\d+)?(,\d+(-\d+)?)*$/;
  const kFewestParts = 2;
  const kMostParts = 100;
  // The default start, when neither the field nor a link gives one, is
  // drawn from 1 to this, so that each visit brings other exercises.
  const kDefaultStarts = 999999;
  // The card's link: #ueben, and its fields after a question mark.
  const kLink = /^#ueben(?:\?(.*))?$/;
  // The field of the distance, as it is labelled and sought.
  const kDistance = 'Abstand benachbarter Teilpunkte';
  // The marks of a checked field: a sign and a word.
  const kMarks = {
    richtig: ['✓', 'richtig'],
    falsch: ['✗', 'falsch'],
    keine: ['?', 'keine ganze Zahl'],
    leer: ['?', 'leer'],
  };

  const section = Page.byId('ueben');
  const choiceForm = Page.byId('rechnen-wahl');
  const lowerField = Page.byId('rechnen-von');
  const upperField = Page.byId('rechnen-bis');
  const partsField = Page.byId('rechnen-teile');
  const startField = Page.byId('rechnen-start');
  const drawButton = Page.byId('rechnen-ziehen');
  const taskLine = Page.byId('rechnen-aufgabe');
  const answerForm = Page.byId('rechnen-antwort');
  const fieldsBox = Page.byId('rechnen-felder');
  const checkButton = Page.byId('rechnen-pruefen');
  const tipButton = Page.byId('rechnen-tipp');
  const solutionButton = Page.byId('rechnen-loesung-zeigen');
  const state = Page.byId('rechnen-zustand');
  const tips = [Page.byId('rechnen-tipp-1'), Page.byId('rechnen-tipp-2')];
  const solutionPart = Page.byId('rechnen-loesung-teil');
  const solution = Page.byId('rechnen-loesung');
  const tally = Page.byId('rechnen-bilanz');
  const restartButton = Page.byId('rechnen-neu-beginnen');
  const link = Page.byId('rechnen-link');
  // The fields as a link names them.
  const kLinkFields = {von: lowerField, bis: upperField, teile: partsField, start: startField};

  // Whether the card can run its program; the running draw, if any; the
  // Worker for the next one, made ready beforehand.
  let started = false;
  let running = null;
  let next = null;
  // The sequence of the last draw: its fields, as one text, and the draw.
  let sequence = null;
  // The exercise shown: {exercise, draw, inputs (its fields, in the order
  // of Task.sought), marks (beside them), checked (once), helped, done,
  // tips (shown)}; or null.
  let task = null;
  // The tally of the session.
  const counts = {done: 0, firstRight: 0, helped: 0};

  // Takes the card's state and a text; shows them.
  function showState(name, text) {
    state.dataset.zustand = name;
    state.textContent = text;
  }

  // Takes a whole number; returns it as German writes it ("-1.000").
  function figure(number) {
    return (number < 0 ? '-' : '') + Page.germanNumber(Math.abs(number));
  }

  // Takes nothing; makes the buttons fit what there is. While the card
  // draws, "Neue Aufgabe" and "Neu beginnen" do nothing, but keep the focus.
  function fitButtons() {
    for (const button of [drawButton, restartButton]) {
      button.disabled = !started;
      if (running)
        button.setAttribute('aria-disabled', 'true');
      else
        button.removeAttribute('aria-disabled');
    }
    checkButton.disabled = !started || task === null;
    tipButton.disabled = !started || task === null || task.tips >= tips.length;
    solutionButton.disabled = !started || task === null || !solutionPart.hidden;
  }

  // Takes nothing; shows the tally of the session.
  function showTally() {
    tally.textContent = `Erledigt: ${counts.done} · beim ersten Prüfen richtig: ` +
                        `${counts.firstRight} · mit Hilfe: ${counts.helped}`;
  }

  // Takes a bound's field and its name in the card's messages; returns
  // {value (as the program takes it)} or {wrong (in the card's words)}.
  function readBound(field, name) {
    const typed = field.value.trim();
    const read = Task.wholeNumber(typed);
    if (read.kind !== 'zahl')
      return {wrong: `${name} muss eine ganze Zahl sein` +
                     (typed === '' ? '.' : `, nicht „${typed}“.`)};
    if (read.value < kLowest)
      return {wrong: `${name} muss mindestens ${figure(kLowest)} sein, nicht ${typed}.`};
    if (read.value > kHighest)
      return {wrong: `${name} darf höchstens ${kHighest} sein, nicht ${typed}.`};
    return {value: String(read.value)};
  }

  // Takes nothing; returns the part counts of their field as --teile takes
  // them ('' for all), or {wrong}: blanks are left out, and a range may be
  // written with "–" or "−" too.
  function readParts() {
    const typed = partsField.value.trim();
    const parts = typed.replace(/\s+/g, '').replace(/[–−]/g, '-');
    if (parts === '')
      return {value: ''};
    const wrong = {wrong: `Bei „n =“ stehen Teilzahlen von ${kFewestParts} bis ${kMostParts}, ` +
                          `etwa 3, 2-4 oder 2,4, nicht „${typed}“.`};
    if (!kParts.test(parts))
      return wrong;
    for (const piece of parts.split(',')) {
      const [low, high = low] = piece.split('-').map(Number);
      if (low < kFewestParts || high > kMostParts || high < low)
        return wrong;
    }
    return {value: parts};
  }

  // Takes nothing; returns the start of its field as the program takes it,
  // or {wrong}.
  function readStart() {
    const typed = startField.value.trim();
    const match = /^([-+\u2212]?)([0-9]+)$/.exec(typed);
    if (!match)
      return {wrong: 'Der Start muss eine ganze Zahl ab 0 sein' +
                     (typed === '' ? '.' : `, nicht „${typed}“.`)};
    const start = BigInt(match[2]);
    if (start > 0n && match[1] !== '' && match[1] !== '+')
      return {wrong: `Der Start muss mindestens 0 sein, nicht ${typed}.`};
    if (start > kLargestStart)
      return {wrong: 'Der Start darf höchstens ' +
                     `${Page.germanNumber(kLargestStart)} sein, nicht ${typed}.`};
    return {value: String(start)};
  }

  // Takes nothing; returns the fields' choice {lower, upper, parts, start,
  // key (all four as one text)}, or {wrong (in the card's words), fields
  // (to mend)}.
  function readChoice() {
    const lower = readBound(lowerField, 'Die untere Grenze');
    if (lower.wrong)
      return {wrong: lower.wrong, fields: [lowerField]};
    const upper = readBound(upperField, 'Die obere Grenze');
    if (upper.wrong)
      return {wrong: upper.wrong, fields: [upperField]};
    if (Number(lower.value) > Number(upper.value))
      return {wrong: `Die untere Grenze ${lower.value} liegt über der oberen ${upper.value}. ` +
                     'Bitte die Grenzen tauschen.', fields: [lowerField, upperField]};
    const parts = readParts();
    if (parts.wrong)
      return {wrong: parts.wrong, fields: [partsField]};
    const start = readStart();
    if (start.wrong)
      return {wrong: start.wrong, fields: [startField]};
    const choice = {lower: lower.value, upper: upper.value, parts: parts.value,
                    start: start.value};
    return {...choice, key: Object.values(choice).join(' ')};
  }

  // Takes the program's message (without its name) and exit status;
  // returns it in the card's words, [text, the fields to mend].
  function cardWords(said, status) {
    const none = Runs.noExercise(said);
    if (none?.parts)
      return [`${none.text} Bitte bei „n =“ andere wählen.`, [partsField]];
    if (none)
      return [none.text, [lowerField, upperField]];
    return [`Das Programm hat diese Wahl nicht angenommen (Status ${status}).`, []];
  }

  // Takes nothing; takes back the marks of the choice's fields.
  function unmarkChoice() {
    for (const field of Object.values(kLinkFields))
      field.removeAttribute('aria-invalid');
  }

  // Takes why the card draws nothing of the fields, and the fields to
  // mend; says so, marks them, and puts the focus in the first.
  function refuse(text, fields = []) {
    unmarkChoice();
    showState('fehler', text);
    for (const field of fields)
      field.setAttribute('aria-invalid', 'true');
    fields[0]?.focus();
  }

  // Takes nothing; ends the running draw, if any, and makes the Worker of
  // the next ready.
  function endRun() {
    running?.worker.terminate();
    running = null;
    next ??= Runs.ready('sheet');
    fitButtons();
  }

  // Takes the command line and what to do with the program's output (as
  // text); runs the program, and says why when it writes none.
  function run(args, done) {
    endRun();
    showState('laeuft', 'Die Aufgabe wird gezogen …');
    const thisRun = {worker: null};
    running = thisRun;
    fitButtons();
    const worker = next;
    next = null;
    thisRun.worker = Runs.sheets(worker, {args, limit: kLimit, partSize: kPartSize, watched: false}, {
      current: () => running === thisRun,
      ended({status, full, said}, parts) {
        endRun();
        if (status !== 0 || full)
          return refuse(...cardWords(said, status));
        done(Runs.text(parts));
      },
      failed(text) {
        endRun();
        showState('fehler', text);
      },
    });
  }

  // Takes whether the sequence is to begin again, and whether the exercise
  // is to have the focus wherever it is; draws the sequence's next exercise
  // (the first, when the fields have changed since the last) and shows it.
  function draw(again = false, focus = false) {
    if (running)
      return;
    const choice = readChoice();
    if (choice.wrong)
      return refuse(choice.wrong, choice.fields);
    unmarkChoice();
    const number = !again && sequence?.key === choice.key ? sequence.draw + 1 : 1;
    run(Task.commandLine({...choice, draw: number}), (text) => {
      const exercise = Task.read(text);
      if (!exercise)
        return showState('fehler', 'Das Programm hat keine Aufgabe geschrieben, die sich ' +
                                       'lesen lässt.');
      sequence = {key: choice.key, draw: number};
      showTask(exercise, number, choice, focus);
    });
  }

  // Takes an element's name, its class, its text and its attributes;
  // returns the new element.
  function element(name, className, text = '', attributes = {}) {
    const made = document.createElement(name);
    if (className)
      made.className = className;
    made.textContent = text;
    for (const [attribute, value] of Object.entries(attributes))
      made.setAttribute(attribute, value);
    return made;
  }

  // Takes a field sought (Task.sought); returns its field to type into,
  // labelled with its name, and the mark beside it, in one element.
  function answerField({name, point, axis}) {
    const id = point > 0 ? `rechnen-p${point}-${axis}` : 'rechnen-abstand';
    const box = element('div', point > 0 ? 'feld' : 'feld breit');
    const label = element('label', '', '', {for: id});
    if (point > 0)
      label.append(element('span', 'nur-vorlesen', `P${point} `), axis);
    else
      label.append(kDistance);
    const input = element('input', '', '', {id, type: 'text', spellcheck: 'false',
                                            autocapitalize: 'off', autocomplete: 'off',
                                            'aria-describedby': `${id}-marke`,
                                            'data-name': name});
    const mark = element('span', 'marke', '', {id: `${id}-marke`});
    box.append(label, input, mark);
    return box;
  }

  // Takes an exercise; returns what is sought in it, in words.
  function soughtWords({parts}) {
    const points = parts === 2 ? 'P1' : parts === 3 ? 'P1 und P2' : `P1 bis P${parts - 1}`;
    return `${points} mit x, y und z und der ${kDistance}`;
  }

  // Takes an exercise, its draw, the choice it comes from and whether it is
  // to have the focus wherever it is; shows it with its fields, empty, and
  // gives the first the focus, unless it is elsewhere on the page (a draw
  // at wide bounds takes a second).
  function showTask(exercise, number, choice, focus) {
    task = {exercise, draw: number, inputs: [], marks: [], checked: false, helped: false,
            done: false, tips: 0};
    const rows = [];
    for (const field of Task.sought(exercise)) {
      if (field.axis === '' || field.axis === 'x') {
        const row = element('div', 'punkt');
        if (field.axis === 'x')
          row.append(element('span', 'name', `P${field.point} =`, {'aria-hidden': 'true'}));
        rows.push(row);
      }
      const box = answerField(field);
      rows.at(-1).append(box);
      task.inputs.push(box.querySelector('input'));
      task.marks.push(box.querySelector('.marke'));
    }
    fieldsBox.replaceChildren(...rows);
    for (const tip of tips) {
      tip.hidden = true;
      tip.textContent = '';
    }
    solutionPart.hidden = true;
    solution.textContent = '';
    // Broken between the given values only, never within a point.
    const title = `Aufgabe ${number}: `;
    const given = Task.given(exercise);
    taskLine.replaceChildren(title, ...given.split(/(?<=,) /).flatMap(
                                        (value, at) => [at > 0 ? ' ' : '',
                                                        element('span', '', value)]));
    taskLine.hidden = false;
    answerForm.hidden = false;
    // The values hold only digits, "-" and ",", which a link keeps as they are.
    const fields = {von: choice.lower, bis: choice.upper, teile: choice.parts,
                    start: choice.start};
    link.href = '#ueben?' + Object.entries(fields).filter(([, value]) => value !== '')
                                .map(([name, value]) => `${name}=${value}`).join('&');
    link.hidden = false;
    showState('aufgabe', `${title}${given}. Gesucht: ${soughtWords(exercise)}.`);
    fitButtons();
    if (focus || section.contains(document.activeElement) ||
        document.activeElement === document.body)
      task.inputs[0].focus();
  }

  // Takes a field's mark and how it was checked ('' for none); shows it.
  function mark(markElement, how) {
    markElement.className = how ? `marke ${how}` : 'marke';
    if (!how) {
      markElement.replaceChildren();
      return;
    }
    const [sign, word] = kMarks[how];
    markElement.replaceChildren(element('span', '', sign, {'aria-hidden': 'true'}), ` ${word}`);
  }

  // Takes nothing; checks each field of the exercise shown, marks it, says
  // how many are right, and counts the exercise as done when all are.
  function check() {
    if (!task)
      return;
    const results = Task.check(task.exercise, task.inputs.map((input) => input.value));
    results.forEach((how, at) => {
      mark(task.marks[at], how);
      if (how === 'richtig')
        task.inputs[at].removeAttribute('aria-invalid');
      else
        task.inputs[at].setAttribute('aria-invalid', 'true');
    });
    const right = results.filter((how) => how === 'richtig').length;
    const first = !task.checked;
    task.checked = true;
    if (right === results.length) {
      if (first && !task.helped)
        ++counts.firstRight;
      if (!task.done)
        ++counts.done;
      task.done = true;
      showTally();
      showState('geprueft', `Alles richtig: alle ${results.length} Felder stimmen. ` +
                                '„Neue Aufgabe“ bringt die nächste.');
      return;
    }
    const named = (how) => task.inputs.filter((input, at) => results[at] === how)
                               .map((input) => input.dataset.name).join(', ');
    // "Falsch: P1 x, P1 y. Keine ganze Zahl: Abstand.", in the marks' words.
    const said = ['falsch', 'keine', 'leer'].filter((how) => results.includes(how)).map((how) => {
      const word = kMarks[how][1];
      return ` ${word[0].toUpperCase()}${word.slice(1)}: ${named(how)}.`;
    }).join('');
    showState('geprueft', `${right} von ${results.length} Feldern richtig.${said} Bitte ` +
                              'verbessern und noch einmal prüfen.');
  }

  // Takes nothing; counts the exercise shown as one with help, unless it
  // is done already.
  function helped() {
    if (task.done || task.helped)
      return;
    task.helped = true;
    ++counts.helped;
    showTally();
  }

  // Takes nothing; shows the next tip: first the step (B − A)/n, then P1.
  function showTip() {
    if (!task || task.tips >= tips.length)
      return;
    const {a, b, parts} = task.exercise;
    const step = Task.step(task.exercise);
    const difference = Task.point(b.map((value, i) => value - a[i]));
    // Words and values in turn; a value is never broken.
    const pieces = task.tips === 0
        ? ['Tipp 1: Der Schritt von einem Teilpunkt zum nächsten ist ', '(B − A)/n', ' = ',
           `${difference}/${parts}`, ' = ', Task.point(step), '.']
        : ['Tipp 2: ', 'P1 = A + (B − A)/n', ' = ', Task.point(a), ' + ', Task.point(step),
           ' = ', Task.point(task.exercise.points[1]), '.'];
    tips[task.tips].replaceChildren(
        ...pieces.map((piece, at) => (at % 2 === 1 ? element('span', '', piece) : piece)));
    tips[task.tips].hidden = false;
    ++task.tips;
    helped();
    // The last tip given, the focus goes on to the solution, as the
    // button it was on is off.
    if (task.tips === tips.length)
      (solutionPart.hidden ? solutionButton : solution).focus();
    fitButtons();
  }

  // Takes nothing; shows the exercise's solution as the program writes it,
  // and counts the exercise as done, with help.
  function showSolution() {
    if (!task)
      return;
    solution.textContent = task.exercise.text;
    solutionPart.hidden = false;
    helped();
    if (!task.done)
      ++counts.done;
    task.done = true;
    showTally();
    // Read out, and where Tab goes on from, as its button is off.
    solution.focus();
    fitButtons();
  }

  // Takes nothing; sets the tally to zero and draws the sequence's first
  // exercise again.
  function restart() {
    if (running)
      return;
    counts.done = counts.firstRight = counts.helped = 0;
    showTally();
    draw(true);
  }

  // Takes nothing; when the page's address is the card's link, fills the
  // fields it names and draws the first exercise of their sequence, or
  // says what in it is wrong.
  function openLink() {
    const match = kLink.exec(location.hash);
    if (!match || !started)
      return;
    section.scrollIntoView({block: 'start'});
    const asked = new URLSearchParams(match[1] ?? '');
    const unknown = [...asked.keys()].find((name) => !(name in kLinkFields));
    if (unknown !== undefined)
      return refuse(`Der Link nennt „${unknown}“; die Karte kennt nur von, bis, teile und ` +
                    'start.');
    for (const [name, field] of Object.entries(kLinkFields)) {
      const values = asked.getAll(name);
      if (values.length > 1)
        return refuse(`Der Link nennt „${name}“ ${values.length}-mal; einmal genügt.`, [field]);
      if (values.length === 1)
        field.value = values[0];
    }
    endRun();
    draw(true, true);
  }

  // Takes the text that says why the program cannot run here; shows it, and
  // leaves no button that waits for nothing.
  function cannotRun(text) {
    started = false;
    showState('fehler', text);
    fitButtons();
  }

  // Takes nothing; lets the card be used, with a start of its own unless
  // one is given, and opens the card's link.
  function start() {
    started = true;
    next = Runs.ready('sheet');
    if (startField.value.trim() === '') {
      const random = new Uint32Array(1);
      crypto.getRandomValues(random);
      startField.value = String(1 + random[0] % kDefaultStarts);
    }
    showTally();
    showState('bereit', 'Bereit: „Neue Aufgabe“ zieht die erste Aufgabe.');
    fitButtons();
    openLink();
  }

  choiceForm.addEventListener('submit', (event) => {
    event.preventDefault();
    draw();
  });
  choiceForm.addEventListener('input', () => {
    unmarkChoice();
    if (!running)
      return;
    endRun();
    showState('bereit', 'Die Wahl ist geändert: „Neue Aufgabe“ zieht die erste Aufgabe dazu.');
  });
  answerForm.addEventListener('submit', (event) => {
    event.preventDefault();
    check();
  });
  // A field typed into again is not checked yet.
  answerForm.addEventListener('input', (event) => {
    const at = task?.inputs.indexOf(event.target) ?? -1;
    if (at < 0)
      return;
    mark(task.marks[at], '');
    event.target.removeAttribute('aria-invalid');
  });
  tipButton.addEventListener('click', showTip);
  solutionButton.addEventListener('click', showSolution);
  restartButton.addEventListener('click', restart);
  addEventListener('hashchange', openLink);

  const card = Object.freeze({start, cannotRun});
  Page.addCard(card);
  return card;
})();

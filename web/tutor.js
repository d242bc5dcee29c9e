// SPDX-License-Identifier: MIT
// Tutor: the card "Am Bildschirm üben", the program typed at as in a
// terminal, its output shown as it comes. Each start of it is a typed run
// in a Worker of its own.
//
// Uses Protocol, Page and Runs. Offers Tutor, a card of the page.
'use strict';

const Tutor = (() => {
  // A terminal's scrollback: the tutor keeps this many lines of text.
  const kScrollbackLines = 10000;
  // The output is laid out in blocks of this many lines. With 1000 lines in a
  // block, a pasted line of 1700 keys took the page's thread for 80 ms a frame.
  const kBlockLines = 40;
  // The state "working" shows only when the program works for longer than
  // this many milliseconds, so that it does not flicker with every key.
  const kWorkingShowsAfter = 250;
  // A phone's screen, as the page's style has it (page.html).
  const kNarrowScreen = '(max-width: 32rem)';
  // "Neu starten" during a session asks to be pressed once more, for this
  // many milliseconds.
  const kRestartAsksFor = 5000;

  const log = Page.byId('ausgabe');
  const line = Page.byId('eingabe');
  const state = Page.byId('zustand');
  const restartButton = Page.byId('neustart');
  const sendButton = Page.byId('senden');
  const encoder = new TextEncoder();

  // The running tutor: its Worker, whether the program has ended, its output
  // not yet shown, and how many bytes were typed.
  let session = null;
  // Lines in the output, counted as line breaks.
  let logLines = 0;
  // Whether the output keeps its end in view.
  let followEnd = true;

  // Takes a text; returns how many line breaks it holds.
  function lineBreaks(text) {
    let count = 0;
    for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1))
      ++count;
    return count;
  }

  // Takes a text and whether it is the user's own typing; appends it to the
  // output as a terminal shows it, and drops the oldest lines beyond the
  // scrollback. Keeps the end in view unless the user has scrolled away.
  // Each look at the layout costs: the program's output is appended once a
  // frame (showOutput).
  //
  // The output is a column of blocks of kBlockLines lines each (but the
  // last), so that new text lays out only its own block, not all the lines,
  // and blocks out of view are not laid out at all.
  function appendToLog(text, typed) {
    while (text !== '') {
      let block = log.lastChild;
      if (!block || block.lines === kBlockLines) {
        block = document.createElement('div');
        block.lines = 0;
        log.append(block);
      }
      let end = 0;
      let breaks = 0;
      while (end < text.length && block.lines + breaks < kBlockLines) {
        const at = text.indexOf('\n', end);
        end = at < 0 ? text.length : at + 1;
        breaks += at < 0 ? 0 : 1;
      }
      appendToBlock(block, text.slice(0, end), typed);
      block.lines += breaks;
      logLines += breaks;
      text = text.slice(end);
    }
    for (let excess = logLines - kScrollbackLines; excess > 0;) {
      const first = log.firstChild;
      const cut = Math.min(excess, first.lines);
      cutLines(first, cut);
      first.lines -= cut;
      if (!first.hasChildNodes())
        first.remove();
      logLines -= cut;
      excess -= cut;
    }
    if (followEnd)
      log.scrollTop = log.scrollHeight;
  }

  // Takes a block, a text and whether it was typed; appends the text to the
  // block.
  function appendToBlock(block, text, typed) {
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

  // Takes the tutor's state, 'startet', 'wartet', 'rechnet', 'beendet' or
  // 'fehler', and for 'fehler' the reason; shows it.
  function showState(name, reason) {
    const texts = {
      startet: 'Das Programm startet …',
      wartet: 'Das Programm wartet auf Ihre Eingabe.',
      rechnet: 'Das Programm rechnet …',
      beendet: 'Das Programm ist beendet. Mit „Neu starten“ beginnt es von vorn.',
      fehler: `Das Programm ist mit einem Fehler abgebrochen (${reason}). Versuchen Sie ` +
                  '„Neu starten“; hilft das nicht, nehmen Sie einen anderen Browser oder das ' +
                  'Programm für Windows oder Linux.',
    };
    state.dataset.zustand = name;
    clearTimeout(showState.timer);
    if (name === 'rechnet')
      showState.timer = setTimeout(() => (state.textContent = texts.rechnet), kWorkingShowsAfter);
    else
      state.textContent = texts[name];
    const ended = name === 'beendet' || name === 'fehler';
    line.readOnly = ended;
    sendButton.disabled = ended;
  }

  // Takes nothing; ends the tutor's run, if any, and starts the program anew
  // in a new one, with an empty output.
  function startTutor() {
    session?.worker.terminate();
    const current = {worker: null, ended: false, decoder: new TextDecoder(), text: '', size: 0,
                     sent: 0};
    session = current;
    log.textContent = '';
    logLines = 0;
    followEnd = true;
    showState('startet');
    restartButton.disabled = false;
    current.worker = Runs.start('tutor', {mode: 'typed'}, [], (message) => {
      if (session !== current)
        return;
      if (message.type === Protocol.output) {
        if (current.size === 0)
          requestAnimationFrame(() => showOutput(current));
        current.text += current.decoder.decode(message.bytes, {stream: true});
        current.size += message.bytes.length;
      } else if (message.type === Protocol.waiting) {
        // Only when the program has been given every line typed so far: an
        // older message crossed the last line on its way.
        if (message.received === current.sent)
          showState('wartet');
      } else if (message.type === Protocol.ended || message.type === Protocol.failed) {
        current.ended = true;
        disarmRestart();
        showState(message.type === Protocol.ended ? 'beendet' : 'fehler', message.reason);
      }
    });
  }

  // Takes a session; shows the output that has come since the last frame, and
  // tells the program that the page has taken it.
  function showOutput(current) {
    if (session !== current || current.size === 0)
      return;
    appendToLog(current.text, false);
    current.worker.postMessage({type: Protocol.taken, size: current.size});
    current.text = '';
    current.size = 0;
  }

  // Takes the typed line; sends it with a line break, as a terminal does.
  function sendLine(text) {
    if (!session || session.ended)
      return;
    showOutput(session);
    appendToLog(text + '\n', true);
    const bytes = encoder.encode(text + '\n');
    session.sent += bytes.length;
    session.worker.postMessage({type: Protocol.typed, bytes});
    if (state.dataset.zustand === 'wartet')
      showState('rechnet');
  }

  // Takes nothing; takes back the question whether to restart.
  function disarmRestart() {
    clearTimeout(disarmRestart.timer);
    restartButton.classList.remove('bestaetigen');
    restartButton.textContent = 'Neu starten';
  }

  // Takes nothing; restarts the tutor at once when its program has ended.
  // During a session, so that no slip ends it, the first press asks to be
  // pressed again, and only the second restarts.
  function pressRestart() {
    if (session && !session.ended && !restartButton.classList.contains('bestaetigen')) {
      restartButton.classList.add('bestaetigen');
      restartButton.textContent = 'Wirklich?';
      disarmRestart.timer = setTimeout(disarmRestart, kRestartAsksFor);
      return;
    }
    disarmRestart();
    startTutor();
    line.value = '';
    line.focus();
  }

  // Takes the text that says why the program cannot run here; shows it as the
  // state and where the output would be, and leaves no button that waits for
  // nothing.
  function cannotRun(text) {
    state.dataset.zustand = 'fehler';
    state.textContent = text;
    log.textContent = text;
    restartButton.disabled = true;
    sendButton.disabled = true;
    line.readOnly = true;
  }

  Page.byId('eingabe-zeile').addEventListener('submit', (event) => {
    event.preventDefault();
    sendLine(line.value);
    line.value = '';
    line.focus();
  });
  restartButton.addEventListener('click', pressRestart);
  restartButton.addEventListener('blur', disarmRestart);
  log.addEventListener('scroll', () => {
    followEnd = log.scrollTop + log.clientHeight >= log.scrollHeight - 8;
  });

  // Takes nothing; starts the tutor with the page, its input line ready for
  // typing. On a phone's narrow screen it comes into view, as the tutor is
  // what a learner opens the page for; on a wider one the page stays at
  // its top, where the teachers' card is.
  function startWithPage() {
    startTutor();
    line.focus({preventScroll: true});
    if (matchMedia(kNarrowScreen).matches)
      line.closest('section').scrollIntoView({block: 'end'});
  }

  const card = Object.freeze({start: startWithPage, cannotRun});
  Page.addCard(card);
  return card;
})();

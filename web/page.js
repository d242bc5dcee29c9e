// SPDX-License-Identifier: MIT
// Page: what the page's cards share, and the page's start. A card is an
// object with start() and cannotRun(text), added with Page.addCard; once
// all the page's scripts have run, the programs are compiled and every
// card is started, or told why the program cannot run here.
//
// Uses Runs and the document. Offers Page: byId, germanNumber, sizeText,
// addCard.
'use strict';

const Page = (() => {
  const cards = [];

  // Takes an element's id; returns the element.
  function byId(id) {
    return document.getElementById(id);
  }

  // Takes a whole number of at least 0; returns it with points between the
  // groups of three digits, as German writes it ("1.432.112"). Written out,
  // since the browser's Intl takes the page's thread for some 50 ms the
  // first time it formats in German.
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

  // Takes a card; starts it with the page.
  function addCard(card) {
    cards.push(card);
  }

  // Takes why the program cannot run here; has every card say so, with what
  // to do instead.
  function cannotRun(reason) {
    const text = `Das Programm kann in diesem Browser nicht laufen: ${reason}. Bitte öffnen ` +
                 'Sie die Seite in einem anderen Browser, oder nehmen Sie das Programm für ' +
                 'Windows oder Linux.';
    for (const card of cards)
      card.cannotRun(text);
  }

  // Takes nothing; compiles the programs and starts every card, or says why
  // the program cannot run here.
  function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') {
      cannotRun('WebAssembly fehlt oder ist gesperrt');
      return;
    }
    if (typeof Worker !== 'function' || typeof URL.createObjectURL !== 'function') {
      cannotRun('Web Worker fehlen oder sind gesperrt');
      return;
    }
    Runs.prepare().then(() => cards.forEach((card) => card.start()),
                        (error) => cannotRun('WebAssembly ist gesperrt oder fehlerhaft ' +
                                             `(${error.message})`));
  }

  addEventListener('DOMContentLoaded', start);
  return Object.freeze({byId, germanNumber, sizeText, addCard});
})();

// SPDX-License-Identifier: MIT
// The sheets of aufgaben-blatt as a browser lays them out for print, over a
// table of bounds, part counts, exercises a sheet and head texts: by the
// browser's own geometry, every text of a task (its heading, its points,
// what is given) lies inside its box, every box inside its page, between
// the page's head and foot, and no box overlaps another; the same for the
// head of a sheet, the solutions of a key and the rows of a compact key.
// A sheet's tasks spread over its pages with no task alone on the last
// page where the tasks are enough for two a page. Printed to PDF, the
// document has as many pages as it lays out. pdftotext alone would not see
// a text that runs out of its box.
//
// Chromium lays the page out for print with print media emulated; Firefox
// (whose emulation puppeteer reaches only through Chromium's protocol)
// with the sheet's screen rules taken out and its print rules kept, which
// is what print media does to it.
//
//   node layout_test.mjs NATIVE_PROGRAM NODE_MODULES chrome|firefox BROWSER
// (the native aufgaben-blatt is the one beside NATIVE_PROGRAM).
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {pathToFileURL} from 'node:url';

import {browserOptions} from './common.mjs';

const [nativePath, modules, browserName, browserPath] = process.argv.slice(2);
const sheetsPath = path.join(path.dirname(nativePath), 'aufgaben-blatt');
const require = createRequire(path.join(path.resolve(modules), 'modules.js'));
const puppeteer = require('puppeteer-core');
const inChromium = browserName === 'chrome';
const scratch = mkdtempSync(path.join(tmpdir(), 'aufgaben-layout-'));
const pdfinfo = spawnSync('pdfinfo', ['-v']).status === 0;
let browser;

before(async () => {
  browser =
      await puppeteer.launch(browserOptions(browserName, browserPath, path.join(scratch, 'profile')));
});

after(async () => {
  await browser?.close();
  rmSync(scratch, {recursive: true, force: true});
});

// Takes the command line of aufgaben-blatt; returns its HTML.
function sheets(args) {
  const run = spawnSync(sheetsPath, [...args, '--format', 'html'], {maxBuffer: 1 << 30});
  assert.equal(run.status, 0, String(run.stderr));
  return String(run.stdout);
}

// Takes nothing; runs in the page, laid out for print: returns every fault
// of its geometry, and for each sheet the tasks on its pages.
function measure() {
  const faults = [];
  // Half a CSS pixel for the browser's rounding.
  const slack = 0.5;
  const inside = (inner, outer) => inner.left >= outer.left - slack &&
                                   inner.right <= outer.right + slack &&
                                   inner.top >= outer.top - slack &&
                                   inner.bottom <= outer.bottom + slack;
  const overlap = (a, b) => a.left < b.right - slack && b.left < a.right - slack &&
                            a.top < b.bottom - slack && b.top < a.bottom - slack;
  const describe = (element) => (element.textContent.trim().slice(0, 60) || element.className);
  // The rectangles of every text in an element.
  const texts = (element) => {
    const found = [];
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.textContent.trim() === '')
        continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      found.push(...[...range.getClientRects()].filter((rect) => rect.width > 0));
    }
    return found;
  };
  const sheetsTasks = [];
  for (const section of document.querySelectorAll('section')) {
    const counts = [];
    for (const page of section.querySelectorAll('.seite')) {
      const pageBox = page.getBoundingClientRect();
      const style = getComputedStyle(page);
      const content = {left: pageBox.left + parseFloat(style.paddingLeft),
                       right: pageBox.right - parseFloat(style.paddingRight),
                       top: pageBox.top + parseFloat(style.paddingTop),
                       bottom: pageBox.bottom - parseFloat(style.paddingBottom)};
      const head = page.querySelector('.kopf').getBoundingClientRect();
      const foot = page.querySelector('.fuss').getBoundingClientRect();
      const room = {left: content.left, right: content.right, top: head.bottom, bottom: foot.top};
      // A4 is 210 mm by 297 mm.
      if (pageBox.width > 210 * 96 / 25.4 + slack || pageBox.height > 297 * 96 / 25.4)
        faults.push(`a page of ${pageBox.width} by ${pageBox.height} px`);
      for (const [element, within] of [[page.querySelector('.kopf'), content],
                                        [page.querySelector('.fuss'), content]]) {
        for (const rect of texts(element)) {
          if (!inside(rect, element.getBoundingClientRect()) || !inside(rect, within))
            faults.push(`a text out of the page's head or foot: ${describe(element)}`);
        }
      }
      const boxes = [...page.querySelectorAll('.titel > *, .auftrag > p, .aufgabe, .loesung, ' +
                                              '.kurz-titel, .kurz-zeile')];
      for (const box of boxes) {
        const rect = box.getBoundingClientRect();
        if (!inside(rect, room))
          faults.push(`a box out of its page: ${describe(box)} (${JSON.stringify(rect)})`);
        for (const text of texts(box)) {
          if (!inside(text, rect))
            faults.push(`a text out of its box: ${describe(box)}`);
        }
      }
      for (let i = 0; i < boxes.length; ++i) {
        for (let j = i + 1; j < boxes.length; ++j) {
          if (boxes[i].contains(boxes[j]) || boxes[j].contains(boxes[i]))
            continue;
          if (overlap(boxes[i].getBoundingClientRect(), boxes[j].getBoundingClientRect()))
            faults.push(`two boxes overlap: ${describe(boxes[i])} and ${describe(boxes[j])}`);
        }
      }
      counts.push(page.querySelectorAll('.aufgabe').length);
    }
    if (section.classList.contains('blatt'))
      sheetsTasks.push(counts);
  }
  return {faults, sheetsTasks, pages: document.querySelectorAll('.seite').length};
}

// Takes the HTML of sheets and a name; lays it out for print in the
// browser and returns what measure finds, and the pages printed to PDF.
async function laidOut(html, name) {
  const file = path.join(scratch, `${name}.html`);
  // Firefox: the print rules alone, as print media applies them.
  writeFileSync(file, inChromium ? html : html.replace('@media screen', '@media not all'));
  const page = await browser.newPage();
  try {
    await page.goto(pathToFileURL(file).href);
    if (inChromium)
      await page.emulateMediaType('print');
    await page.evaluate(() => document.fonts.ready);
    const found = await page.evaluate(measure);
    let printed = 0;
    if (pdfinfo) {
      const pdf = path.join(scratch, `${name}.pdf`);
      writeFileSync(pdf, await page.pdf({format: 'A4', preferCSSPageSize: true,
                                         margin: {top: 0, right: 0, bottom: 0, left: 0}}));
      printed = Number(/Pages:\s+(\d+)/.exec(spawnSync('pdfinfo', [pdf]).stdout)[1]);
    }
    return {...found, printed};
  } finally {
    await page.close();
  }
}

const kTitle = 'Klassenarbeit Nr. 2 im Fach Mathematik: Teilung von Strecken im Raum';
const kHead = ['--titel', kTitle, '--kopfzeile', 'Gymnasium am See · Klasse 10b · Frau Roth',
               '--datum', 'Donnerstag, 12. März 2027, 3. und 4. Stunde'];
// The table: bounds from the narrowest to the widest, n up to 100, one to
// 100 exercises a sheet, each order (the graded one, the default, where no
// --folge is given), the head's texts at their longest, the compact key,
// printing on both sides.
const kCases = [
  ['--von', '-3', '--bis', '3', '--blatt', '1-2', '--folge', 'liste'],
  ['--von', '-5', '--bis', '5', '--blatt', '1-28'],
  ['--von', '-5', '--bis', '5', '--aufgaben', '100', '--blatt', '1-2', '--folge', 'liste',
   ...kHead],
  ['--von', '-10', '--bis', '10', '--blatt', '1-28', '--kurzloesung'],
  ['--von', '-12', '--bis', '12', '--blatt', '1-3', '--folge', 'liste', '--duplex'],
  ['--von', '-20', '--bis', '20', '--aufgaben', '1', '--blatt', '1-4', '--folge', 'liste'],
  ['--von', '-50', '--bis', '50', '--blatt', '1-28', '--folge', 'gemischt', ...kHead],
  ['--von', '-50', '--bis', '50', '--teile', '20-50', '--aufgaben', '7', '--blatt', '1-3',
   '--folge', 'liste'],
  ['--von', '-99', '--bis', '99', '--blatt', '1-3', '--folge', 'gemischt', '--titel',
   'W'.repeat(80)],
  ['--von', '-100', '--bis', '100', '--blatt', '1-28'],
  ['--von', '-1000', '--bis', '100', '--blatt', '1-28', ...kHead],
  ['--von', '-1000', '--bis', '100', '--blatt', '1-2', '--folge', 'gemischt', '--kurzloesung'],
  ['--von', '-1000', '--bis', '100', '--teile', '90-100', '--aufgaben', '6', '--blatt', '1-2',
   '--folge', 'liste', ...kHead],
  ['--von', '-1000', '--bis', '100', '--teile', '100', '--aufgaben', '12', '--blatt', '1',
   '--folge', 'liste', '--kurzloesung'],
];

for (const args of kCases) {
  const name = args.join(' ').replace(kTitle, 'TITEL').slice(0, 100);
  test(`laid out for print: ${name}`, async () => {
    const found = await laidOut(sheets(args), `sheets-${kCases.indexOf(args)}`);
    assert.deepEqual(found.faults.slice(0, 10), []);
    for (const [s, counts] of found.sheetsTasks.entries()) {
      const tasks = counts.reduce((sum, count) => sum + count, 0);
      if (counts.length > 1 && tasks >= 2 * counts.length)
        assert.ok(counts.at(-1) >= 2, `sheet ${s + 1}: tasks on its pages ${counts}`);
    }
    if (pdfinfo)
      assert.equal(found.printed, found.pages, 'the pages printed');
  });
}

// The check sees what it is for: the layout of two columns forced on
// bounds where the given points do not fit one, and a title of 80 wide
// characters held to one line, give faults.
test('laid out for print: a layout that does not hold is seen', async () => {
  let html = sheets(['--von', '-1000', '--bis', '100', '--blatt', '1', '--folge', 'liste',
                     '--titel', 'W'.repeat(80)]);
  html = html.replaceAll('<div class="spalten eine">', '<div class="spalten zwei">')
             .replace('h1 { ', 'h1 { white-space: nowrap; ');
  const found = await laidOut(html, 'broken');
  assert.ok(found.faults.some((fault) => fault.startsWith('a text out of its box: Aufgabe')),
            found.faults.join('\n'));
  assert.ok(found.faults.some((fault) => fault.startsWith('a text out of its box: WWW')),
            found.faults.join('\n'));
});

// SPDX-License-Identifier: MIT
// The page in headless Chromium, opened from disk and used as a person does,
// with keyboard and mouse: what it shows and saves must equal the native
// program's output, byte for byte.
//
//   node page_test.mjs BUILD-WEB/aufgaben-generator.html BUILD/aufgaben-generator CHROMIUM
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

import {nativeOutput, nativeStart, requireNative, throughPrompt} from './common.mjs';

const [pagePath, nativePath, chromiumPath] = process.argv.slice(2);
requireNative(nativePath);
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const kScrollbackLines = 10000;

const scratch = mkdtempSync(path.join(tmpdir(), 'aufgaben-page-'));
let browser;
// Every request a page made, and those that went anywhere but the page.
const requests = [];
const leaving = [];

before(async () => {
  browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: path.join(scratch, 'profile'),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  rmSync(scratch, {recursive: true, force: true});
});

// Takes the input; returns the native program's whole output as text.
function native(input) {
  return nativeOutput(nativePath, input).toString('latin1');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Takes nothing; opens the page in a new tab, lets through only requests for
// the page itself and for what it made (blob:), and waits until the tutor
// waits for input. Returns the tab.
async function openPage() {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 900});
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => errors.push(`console: ${message.text()}`));
  page.errors = errors;
  await page.evaluateOnNewDocument(`window.programText = ${programTextInPage}`);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    requests.push(url);
    if (url === pageUrl || url.startsWith('blob:')) {
      request.continue();
    } else {
      leaving.push(url);
      request.abort();
    }
  });
  await page.goto(pageUrl);
  await waitForState(page, 'wartet');
  return page;
}

// Takes a tab; closes it after checking that it reported no error.
async function closePage(page) {
  assert.deepEqual(page.errors, []);
  await page.close();
}

// Takes a tab and a state of the tutor; waits until it is in that state.
async function waitForState(page, state) {
  await page.waitForFunction(
      (wanted) => document.getElementById('zustand').dataset.zustand === wanted,
                             {polling: 20, timeout: 30000}, state)
      .catch(async (error) => {
        throw new Error(`state ${state} not reached: ${await tutorState(page)}: ${error}`);
      });
}

// Takes a tab; returns the tutor's state.
async function tutorState(page) {
  return page.$eval('#zustand', (state) => state.dataset.zustand);
}

// Takes a tab; returns the program's output in the tutor, without what was
// typed (which the page shows as a terminal does).
function programText(page) {
  return page.evaluate(() => window.programText());
}

// Takes nothing; in the page, returns the text of the tutor's output that the
// program wrote: every text but the typed lines (class "echo").
function programTextInPage() {
  const walker = document.createTreeWalker(document.getElementById('ausgabe'),
                                           NodeFilter.SHOW_TEXT);
  let text = '';
  while (walker.nextNode()) {
    if (!walker.currentNode.parentElement.classList.contains('echo'))
      text += walker.currentNode.data;
  }
  return text;
}

// Takes a tab and the text the output is to reach; waits for it, then makes
// sure that nothing more comes while the program waits.
async function expectOutput(page, expected, state = 'wartet') {
  await page.waitForFunction((wanted) => window.programText() === wanted,
                             {polling: 20, timeout: 30000}, expected)
      .catch(async () => {
        const shown = await programText(page);
        assert.equal(shown.slice(-2000), expected.slice(-2000), 'output');
      });
  await waitForState(page, state);
  await sleep(300);
  assert.equal(await programText(page), expected, 'nothing more after the wait');
}

// Takes a tab and the lines to type; types each into the input line and
// presses Enter.
async function typeLines(page, lines) {
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
}

// Takes a tab and a field's id and a value; replaces the field's value as a
// person does, by keyboard.
async function fillField(page, id, value) {
  await page.focus(`#${id}`);
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.type(value);
}

// Takes a tab and a state of the worksheet; waits for it.
async function waitForWorksheet(page, state, timeout = 60000) {
  await page.waitForFunction(
      (wanted) => document.getElementById('fortschritt').dataset.zustand === wanted,
      {polling: 20, timeout}, state);
}

// Takes a tab whose worksheet has ended; saves it through the page's link
// into a new folder. Returns the bytes saved.
async function saveWorksheet(page) {
  const folder = mkdtempSync(path.join(scratch, 'download-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
                     {behavior: 'allow', downloadPath: folder, eventsEnabled: true});
  const done = new Promise((resolve, reject) => {
    session.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed')
        resolve();
      if (event.state === 'canceled')
        reject(new Error('download canceled'));
    });
  });
  await page.click('#speichern');
  await done;
  await session.detach();
  return readFileSync(path.join(folder, 'aufgaben.txt'));
}

test('on load: the elements, the labels, the focus in the input line', async () => {
  const page = await openPage();
  for (const id of ['ausgabe', 'eingabe', 'untere', 'obere', 'arbeitsblatt', 'stopp'])
    assert.ok(await page.$(`#${id}`), id);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'eingabe');
  assert.equal(await page.$eval('label[for="eingabe"]', (label) => label.textContent), 'Eingabe');
  assert.equal(await page.$eval('#ausgabe', (log) => log.getAttribute('role')), 'log');
  assert.equal(await page.$eval('#zustand', (state) => state.getAttribute('role')), 'status');
  assert.deepEqual(await page.$$eval('#untere, #obere', (fields) => fields.map((f) => f.value)),
                   ['-5', '5']);
  assert.equal(await programText(page),
               native('').slice(0, native('').indexOf('Bitte warten')));
  await closePage(page);
});

test('typed: n shows two exercises, then exactly one more per Enter', async () => {
  const page = await openPage();
  const expected = native('n\n\n\n\n\n\n');
  await typeLines(page, ['n']);
  await expectOutput(page, throughPrompt(expected, 2));
  assert.match(await page.$eval('#zustand', (state) => state.textContent), /wartet/);
  for (let shown = 3; shown <= 6; ++shown) {
    await typeLines(page, ['']);
    await expectOutput(page, throughPrompt(expected, shown));
  }
  // The typed lines show in the output, as a terminal echoes them.
  assert.ok((await page.$eval('#ausgabe', (log) => log.textContent))
                .includes('Wollen Sie die Grenzen aendern (j/n)?\nn\nBitte warten'));
  await closePage(page);
});

test('typed: an upper bound above 100 gives the abort text, and the end', async () => {
  const page = await openPage();
  await typeLines(page, ['j', '0', '101']);
  const expected = native('j\n0\n101\n');
  assert.ok(expected.endsWith('Obere Grenze groesser als 100: Programmabbruch\n'));
  await expectOutput(page, expected, 'beendet');
  assert.equal(await page.$eval('#eingabe', (line) => line.readOnly), true);
  assert.equal(await page.$eval('#neustart', (button) => button.disabled), false);
  await closePage(page);
});

test('typed: the end after the last Enter, the text stays, restart by keyboard', async () => {
  const page = await openPage();
  // At -3..3: two exercises at once, 95 Enters for the other 94 and the
  // count, one to end. Typed ahead, as fast as the keyboard goes.
  const lines = ['j', '-3', '3', ...Array(96).fill('')];
  await typeLines(page, lines);
  const expected = native(lines.join('\n') + '\n');
  assert.ok(expected.endsWith(
      'Es gibt 96 Aufgaben zum Ueben\n\n\nBitte Programm beenden mit ENTER\n'));
  await expectOutput(page, expected, 'beendet');
  // Another Enter changes nothing: the program has ended, its text stays.
  await typeLines(page, ['']);
  await sleep(200);
  assert.equal(await programText(page), expected);
  assert.match(await page.$eval('#zustand', (state) => state.textContent), /beendet/);
  // Tab to "Neu starten", Enter: the program starts anew, the focus is back
  // in the input line.
  for (let tabs = 0; tabs < 5; ++tabs) {
    if (await page.evaluate(() => document.activeElement.id) === 'neustart')
      break;
    await page.keyboard.press('Tab');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'neustart');
  await page.keyboard.press('Enter');
  await expectOutput(page, native('').slice(0, native('').indexOf('Bitte warten')));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'eingabe');
  await typeLines(page, ['n']);
  await expectOutput(page, throughPrompt(native('n\n'), 2));
  await closePage(page);
});

// The button reached from the upper bound by Tab, pressed by Enter.
const worksheets = [
  {lower: '0', upper: '10',
   end: /Es gibt 4896 Aufgaben zum Ueben\n\n\nBitte Programm beenden mit ENTER$/},
  {lower: '-5', upper: '101', end: /Obere Grenze groesser als 100: Programmabbruch$/},
];
for (const {lower, upper, end} of worksheets) {
  test(`worksheet at ${lower}..${upper}: the saved file equals the native output`, async () => {
    const page = await openPage();
    await fillField(page, 'untere', lower);
    await fillField(page, 'obere', upper);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await waitForWorksheet(page, 'fertig');
    assert.match(await page.$eval('#schluss', (shown) => shown.textContent), end);
    const saved = await saveWorksheet(page);
    assert.ok(saved.equals(nativeOutput(nativePath, `j${lower} ${upper}\n`)),
              `saved ${saved.length} bytes`);
    await closePage(page);
  });
}

test('worksheet at -100..100: progress, a responsive page, Stop by keyboard', async () => {
  const page = await openPage();
  await fillField(page, 'untere', '-100');
  await fillField(page, 'obere', '100');
  await page.click('#arbeitsblatt');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'stopp');
  // For a second, the longest task of the page: how long the program keeps
  // the page from its events (keys, clicks, drawing) at a time.
  const longestTask = await page.evaluate(() => new Promise((resolve) => {
    let longest = 0;
    const observer = new PerformanceObserver((list) => {
      for (const task of list.getEntries())
        longest = Math.max(longest, task.duration);
    });
    observer.observe({type: 'longtask'});
    setTimeout(() => {
      observer.disconnect();
      resolve(longest);
    }, 1000);
  }));
  assert.ok(longestTask < 250, `the page was busy for ${longestTask} ms at a time`);
  const amount = () => page.$eval('#menge', (menge) => menge.textContent);
  const first = await amount();
  await sleep(300);
  assert.notEqual(await amount(), first, 'progress shows');
  const stopped = Date.now();
  await page.keyboard.press('Enter');
  await waitForWorksheet(page, 'gestoppt', 5000);
  assert.ok(Date.now() - stopped < 2000, `Stop took ${Date.now() - stopped} ms`);
  const final = await amount();
  await sleep(300);
  assert.equal(await amount(), final, 'nothing more after Stop');
  // What was written up to Stop can be saved, and it is the start of the
  // native output.
  const saved = await saveWorksheet(page);
  assert.ok(saved.length > 0);
  assert.equal(final, `${saved.length.toLocaleString('de-DE')} Bytes`);
  const start = await nativeStart(nativePath, 'j-100 100\n', saved.length);
  assert.ok(saved.equals(start), 'the saved bytes are the start of the native output');
  await closePage(page);
});

test('scrollback stays within its bound', async () => {
  const page = await openPage();
  // Each character of a line ends one pause, as at a terminal: a pasted line
  // of 1700 characters and its Enter bring 1701 exercises, some 12,000 lines.
  const keys = 1700;
  await typeLines(page, ['n']);
  await page.keyboard.sendCharacter('x'.repeat(keys));
  await page.keyboard.press('Enter');
  const expected = throughPrompt(native('n'), 2 + keys + 1);
  await page.waitForFunction((wanted) => window.programText().endsWith(wanted),
                             {polling: 50, timeout: 60000}, expected.slice(-1000));
  await waitForState(page, 'wartet');
  const lines = await page.$eval('#ausgabe', (log) => log.textContent.split('\n').length - 1);
  assert.equal(lines, kScrollbackLines);
  // What stays is the end of the program's output; the typed lines have
  // gone up with the older ones.
  const expectedLines = expected.split('\n');
  assert.equal(await programText(page), expectedLines.slice(-kScrollbackLines - 1).join('\n'));
  await closePage(page);
});

test('no request left the page', () => {
  assert.ok(requests.includes(pageUrl));
  assert.deepEqual(leaving, []);
});

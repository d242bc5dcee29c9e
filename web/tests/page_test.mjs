// SPDX-License-Identifier: MIT
// The page in a headless browser, opened from disk and used as a person
// does, with keyboard and mouse: what it shows and saves must equal the
// native program's output, byte for byte; it stays responsive, and ends a
// run at once; it says why when it cannot run; its policy allows all it
// does, and nothing leaves it.
//
//   node page_test.mjs BUILD-WEB/aufgaben-generator.html BUILD/aufgaben-generator \
//     NODE_MODULES chrome|firefox BROWSER
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, afterEach, before, beforeEach, test} from 'node:test';
import {pathToFileURL} from 'node:url';


import {browserOptions, kNext, nativeOutput, nativeStart, requireNative, throughPrompt}
    from './common.mjs';

const [pagePath, nativePath, modules, browserName, browserPath] = process.argv.slice(2);
requireNative(nativePath);
const require = createRequire(path.join(path.resolve(modules), 'modules.js'));
const puppeteer = require('puppeteer-core');
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const inChromium = browserName === 'chrome';
const kScrollbackLines = 10000;
// The page's thread is never busy for longer than this at a time, and after
// Stop or "Neu starten" it shows the new state within kNewStateWithin.
//
// Chromium's Long Tasks API gives each task's wall time, which on a shared
// machine also holds the time that other processes had the processor: here
// a task of 49 ms wall time had done 5 ms of work. So a long task it reports
// is also timed by its work, its thread time in the browser's trace, and
// the bound holds for that. (The trace alone would not do: it also holds
// the tasks that puppeteer runs in the page, which the Long Tasks API
// leaves out.)
const kLongestTask = 50;
const kNewStateWithin = 100;

const scratch = mkdtempSync(path.join(tmpdir(), 'aufgaben-page-'));
const downloads = path.join(scratch, 'downloads');
let browser;
// Every request a page made, and those that went anywhere but the page.
const requests = [];
const leaving = [];
// For each test, the longest task of the page's thread by the Long Tasks
// API (wall time), and the most work done in one of them (thread time), in
// ms.
const longestTasks = [];

before(async () => {
  browser = await puppeteer.launch({
    ...browserOptions(browserName, browserPath, path.join(scratch, 'profile')),
    extraPrefsFirefox: {
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
    },
  });
});

let testName = '';
beforeEach((context) => (testName = context.name));

after(async () => {
  console.log('longest task of the page (ms): wall time (Long Tasks API), thread time (trace)');
  for (const {name, wall, work} of longestTasks)
    console.log(`  ${wall.toFixed(0).padStart(4)} ${work.toFixed(0).padStart(4)}  ${name}`);
  await browser?.close();
  rmSync(scratch, {recursive: true, force: true});
});

// Takes the input; returns the native program's whole output as text.
function native(input) {
  return nativeOutput(nativePath, input).toString('latin1');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Takes a number; returns it as German writes it ("1.432.112").
const germanNumber = (count) => count.toLocaleString('de-DE');

// Takes nothing; runs in the page before its own scripts: keeps the longest
// task of the page's thread (where the browser reports them), the time of
// the last click, when each state was first set, when each state was first
// drawn after the last click, and what the page's policy refused.
function watchInPage() {
  window.longTasks = [];
  performance.mark('aufgaben-uhr');
  if (PerformanceObserver.supportedEntryTypes.includes('longtask')) {
    new PerformanceObserver((list) => {
      for (const task of list.getEntries())
        window.longTasks.push({start: task.startTime, duration: task.duration});
    }).observe({type: 'longtask', buffered: true});
  }
  window.lastClick = 0;
  window.stateShown = {};
  addEventListener('click', (event) => {
    window.lastClick = event.timeStamp;
    window.stateShown = {};
  }, true);
  window.stateSet = {};
  window.stateLog = [];
  new MutationObserver((changes) => {
    for (const change of changes) {
      const key = `${change.target.id}=${change.target.dataset.zustand}`;
      window.stateSet[key] ??= performance.now();
      window.stateLog.push({key, at: performance.now()});
      requestAnimationFrame(() => (window.stateShown[key] ??= performance.now()));
    }
  }).observe(document, {subtree: true, attributeFilter: ['data-zustand']});
  window.violations = [];
  addEventListener('securitypolicyviolation', (event) => {
    window.violations.push(`${event.effectiveDirective} ${event.blockedURI}`);
  }, true);
  window.programText = () => {
    const walker = document.createTreeWalker(document.getElementById('ausgabe'),
                                             NodeFilter.SHOW_TEXT);
    let text = '';
    while (walker.nextNode()) {
      if (!walker.currentNode.parentElement.classList.contains('echo'))
        text += walker.currentNode.data;
    }
    return text;
  };
}

// The tab a test has open, closed after the test if the test could not.
let openTab = null;

// Takes what to set up in the page before its scripts, if anything, the
// tutor state to wait for and the page's URL; opens the page in a new tab,
// lets through only requests for the page itself and for what it made or
// holds (blob:, data:), and waits until the tutor is in that state. Returns
// the tab.
async function openPage({setUp = null, state = 'wartet', viewport = {width: 1000, height: 900},
                         url = pageUrl} = {}) {
  const page = await browser.newPage();
  openTab = page;
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // The watch below is put into every frame, and the sheet's frame runs no
  // script: the browser says so of the test's own watch, not of the page.
  const ownWatch = /^Blocked script execution in 'about:(blank|srcdoc)' because the document's frame is sandboxed/;
  page.on('console', (message) => {
    if (!ownWatch.test(message.text()))
      errors.push(`console: ${message.text()}`);
  });
  page.errors = errors;
  await page.evaluateOnNewDocument(watchInPage);
  if (setUp)
    await page.evaluateOnNewDocument(setUp);
  if (inChromium)
    await page.tracing.start(
        {categories: ['-*', 'disabled-by-default-devtools.timeline', 'blink.user_timing']});
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const asked = request.url();
    requests.push(asked);
    if (asked === url || asked.startsWith('blob:') || asked.startsWith('data:')) {
      request.continue();
    } else {
      leaving.push(asked);
      request.abort();
    }
  });
  await page.goto(url);
  await waitForState(page, state);
  return page;
}

// Takes a tab; ends its trace, if it has one running, and closes it.
async function endTab(page) {
  openTab = null;
  try {
    if (inChromium && !page.tasksChecked)
      await page.tracing.stop();
  } finally {
    await page.close();
  }
}

afterEach(async () => {
  if (openTab)
    await endTab(openTab);
});

// Takes a tab, what the browser may say in its console and what the page's
// policy may refuse; closes it after checking that it reported no other
// error, that the policy refused nothing else, and that no task kept its
// thread busy for longer than kLongestTask.
async function closePage(page, {allowed = /^$/, refused = /^$/} = {}) {
  try {
    assert.deepEqual(page.errors.filter((error) => !allowed.test(error)), []);
    const violations = await page.evaluate(() => window.violations);
    assert.deepEqual(violations.filter((violation) => !refused.test(violation)), []);
    await checkTasks(page);
  } finally {
    await endTab(page);
  }
}

// Takes a tab; checks, once, that no task has kept its thread busy for
// longer than kLongestTask so far. What the test itself runs in the page
// later (axe-core) is not the page's.
async function checkTasks(page) {
  if (page.tasksChecked || !inChromium)
    return;
  page.tasksChecked = true;
  const {tasks, mark} = await page.evaluate(() => ({
    tasks: window.longTasks,
    mark: performance.getEntriesByName('aufgaben-uhr')[0].startTime,
  }));
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  const worked = tasks.map((task) => ({...task, work: threadTime(trace, mark, task)}));
  const longest = worked.reduce((most, task) => (task.work > most.work ? task : most),
                                {duration: 0, work: 0});
  longestTasks.push({name: testName, wall: Math.max(0, ...tasks.map((task) => task.duration)),
                     work: longest.work});
  assert.ok(longest.work <= kLongestTask,
            `a task of the page took ${longest.duration} ms, of them ${longest.work} ms work`);
}

// Takes a trace of Chromium, the time of the mark aufgaben-uhr in the page
// and a long task the page reported; returns the thread time of that task,
// in ms: the most of any task of the page's thread that overlaps it.
function threadTime({traceEvents: events}, mark, task) {
  const marked = events.find((event) => event.name === 'aufgaben-uhr');
  const start = marked.ts + (task.start - mark) * 1000;
  const end = start + task.duration * 1000;
  let most = 0;
  for (const event of events) {
    if (event.name !== 'RunTask' || event.ph !== 'X' || event.pid !== marked.pid ||
        event.tid !== marked.tid || event.ts > end || event.ts + event.dur < start)
      continue;
    most = Math.max(most, (event.tdur ?? event.dur) / 1000);
  }
  return most;
}

// Takes a tab, a state of the tutor and how long to wait; waits until the
// tutor is in that state.
async function waitForState(page, state, timeout = 30000) {
  await page.waitForFunction(
      (wanted) => document.getElementById('zustand').dataset.zustand === wanted,
      {polling: 20, timeout}, state)
      .catch(async (error) => {
        const shown = await page.$eval('#zustand', (element) => element.textContent);
        throw new Error(`state ${state} not reached: ${shown}: ${error}`);
      });
}

// Takes a tab; returns the program's output in the tutor, without what was
// typed (which the page shows as a terminal does).
function programText(page) {
  return page.evaluate(() => window.programText());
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
  await page.keyboard.press('Backspace');
  await page.keyboard.type(value);
}

// Takes a tab, the bounds and how to start: 'keyboard' (Tab from the upper
// bound to the button, Enter) or 'mouse'; starts a worksheet.
async function startWorksheet(page, lower, upper, how = 'mouse') {
  await fillField(page, 'untere', lower);
  await fillField(page, 'obere', upper);
  if (how === 'mouse') {
    await page.click('#arbeitsblatt');
    return;
  }
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
}

// Takes a tab, a state of the worksheet and how long to wait; waits for it.
async function waitForWorksheet(page, state, timeout = 60000) {
  await page.waitForFunction(
      (wanted) => document.getElementById('fortschritt').dataset.zustand === wanted,
      {polling: 20, timeout}, state);
}

// Takes a tab; waits until the worksheet's file is offered, or fails with
// what the page says instead.
async function waitForFile(page) {
  await page.waitForFunction(() => document.getElementById('speichern').hasAttribute('href') ||
                                    !['laeuft', 'gestoppt'].includes(
                                        document.getElementById('fortschritt').dataset.zustand),
                             {polling: 20, timeout: 60000});
  const {file, text} = await worksheetShows(page);
  assert.ok(file, `no file: ${text}`);
}

// Takes a tab and the id of an element whose state was changed by the last
// click, and that state; returns how many milliseconds after the click the
// new state was drawn.
async function shownAfterClick(page, id, state) {
  const key = `${id}=${state}`;
  await page.waitForFunction((wanted) => wanted in window.stateShown, {polling: 10}, key)
      .catch(async (error) => {
        const shown = await page.evaluate(() => JSON.stringify(window.stateShown));
        throw new Error(`${key} not shown, only ${shown}: ${error}`);
      });
  return page.evaluate((wanted) => window.stateShown[wanted] - window.lastClick, key);
}

// Takes a tab, the selector of what to click and the name of the file it
// saves; saves the file into a new folder. Returns the bytes saved.
async function saveDownload(page, selector, name) {
  if (!inChromium) {
    // Firefox saves into the download folder of its profile.
    rmSync(downloads, {recursive: true, force: true});
    await page.click(selector);
    const file = path.join(downloads, name);
    for (let tries = 0; !existsSync(file) || readdirSync(downloads).length > 1; ++tries) {
      assert.ok(tries < 600, 'the download did not complete');
      await sleep(100);
    }
    return readFileSync(file);
  }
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
  await page.click(selector);
  await done;
  await session.detach();
  return readFileSync(path.join(folder, name));
}

// Takes a tab whose worksheet's file is offered; saves it through the
// page's link into a new folder. Returns the bytes saved.
async function saveWorksheet(page) {
  await waitForFile(page);
  return saveDownload(page, '#speichern', 'aufgaben.txt');
}

// Takes a function that changes the page's text; writes the page so changed
// beside the others. Returns its URL.
function changedPage(change) {
  const file = mkdtempSync(path.join(scratch, 'page-')) + '/aufgaben-generator.html';
  writeFileSync(file, change(readFileSync(pagePath, 'utf8')));
  return pathToFileURL(file).href;
}

// Takes a tab; returns the worksheet's state, its text, the size shown, and
// whether a file is offered.
function worksheetShows(page) {
  return page.evaluate(() => ({
    state: document.getElementById('fortschritt').dataset.zustand,
    text: document.getElementById('fortschritt').textContent,
    size: document.getElementById('menge').textContent,
    file: document.getElementById('speichern').hasAttribute('href') &&
          !document.getElementById('ergebnis').hidden,
    card: document.querySelector('[aria-labelledby="blatt-titel"]').innerText,
  }));
}

// Takes a text and a part of it; returns how often the part stands in it.
function occurrences(text, part) {
  return text.split(part).length - 1;
}

// Takes bytes and a part of them; returns how often the part stands in them.
function occurrencesInBytes(bytes, part) {
  let count = 0;
  for (let at = bytes.indexOf(part); at !== -1; at = bytes.indexOf(part, at + part.length))
    ++count;
  return count;
}

// Takes a tab whose worksheet has offered its file, the bytes saved from it
// and the worksheet's input; checks that the file is the native output up
// to the end of as many exercises as the page says it holds, and that its
// size shows once, on the link.
async function expectWholeExercises(page, saved, input) {
  const shows = await worksheetShows(page);
  const [, count] = /enthält die ersten ([\d.]+) Aufgaben/.exec(shows.text);
  // Read as bytes: what a second brings on a fast machine may be more than
  // node holds in one string.
  const next = Buffer.from(kNext, 'latin1');
  assert.equal(germanNumber(occurrencesInBytes(saved, next)), count, shows.text);
  assert.ok(saved.subarray(saved.length - next.length).equals(next),
            'the file ends after a whole exercise');
  assert.ok(saved.equals(await nativeStart(nativePath, input, saved.length)));
  const size = await page.$eval('#speichern', (link) => /\((.*)\)/.exec(link.textContent)[1]);
  assert.equal(occurrences(shows.card, size), 1, `${size} in ${shows.card}`);
  assert.equal(await page.$eval('#speichern', (link) => link.title),
               `${germanNumber(saved.length)} Bytes`);
}

// Takes a tab; returns what axe-core finds against WCAG 2.1 A and AA.
async function accessibilityViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
    // The sheet's frame runs no script, so axe-core cannot look into it
    // from there; the sheet is checked as a page of its own.
    const found = await window.axe.run(document, {runOnly: {type: 'tag', values: tags},
                                                  iframes: false});
    return found.violations.map((violation) => `${violation.id}: ${violation.help} at ` +
                                               violation.nodes.map((node) => node.target));
  });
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
  // Shift-Tab to "Neu starten", Enter: once the program has ended, one press
  // starts it anew, and the focus is back in the input line.
  for (let tabs = 0; tabs < 3; ++tabs) {
    if (await page.evaluate(() => document.activeElement.id) === 'neustart')
      break;
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'neustart');
  await page.keyboard.press('Enter');
  await expectOutput(page, native('').slice(0, native('').indexOf('Bitte warten')));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'eingabe');
  await typeLines(page, ['n']);
  await expectOutput(page, throughPrompt(native('n\n'), 2));
  await closePage(page);
});

// The tutor searching at the widest bounds, where it never ends: "Neu
// starten" in the middle asks once more, then ends the run at once,
// whatever it does. (34..100, where no exercise is found at all, is over in
// less than half a second here: too soon to be stopped in the middle.)
for (const lower of ['-2147483648']) {
  test(`typed: j ${lower} 100, "Neu starten" in the middle`, async () => {
    const page = await openPage();
    await typeLines(page, ['j', lower, '100']);
    await sleep(700);
    assert.notEqual(await page.$eval('#zustand', (state) => state.dataset.zustand), 'beendet');
    const before = await programText(page);
    await page.click('#neustart');
    await sleep(200);
    assert.ok((await programText(page)).startsWith(before), 'one press restarts nothing');
    assert.equal(await page.$eval('#neustart', (button) => button.textContent), 'Wirklich?');
    await page.click('#neustart');
    const after = await shownAfterClick(page, 'zustand', 'startet');
    assert.ok(after < kNewStateWithin, `the restart showed after ${after} ms`);
    await expectOutput(page, native('').slice(0, native('').indexOf('Bitte warten')));
    await closePage(page);
  });
}

// The button reached from the upper bound by Tab, pressed by Enter.
test('worksheet at 0..10: the saved file equals the native output', async () => {
  const page = await openPage();
  await startWorksheet(page, '0', '10', 'keyboard');
  await waitForFile(page);
  const shows = await worksheetShows(page);
  assert.deepEqual([shows.state, shows.text, shows.size],
                   ['fertig', 'Fertig: 4.896 Aufgaben.', '']);
  assert.match(await page.$eval('#schluss', (shown) => shown.textContent),
               /Es gibt 4896 Aufgaben zum Ueben\n\n\nBitte Programm beenden mit ENTER$/);
  const saved = await saveWorksheet(page);
  assert.ok(saved.equals(nativeOutput(nativePath, 'j0 10\n')), `saved ${saved.length} bytes`);
  // 1,4 MB on the link, once, the exact size in its tooltip.
  assert.equal(await page.$eval('#speichern', (link) => link.title),
               `${germanNumber(saved.length)} Bytes`);
  assert.match(await page.$eval('#speichern', (link) => link.textContent),
               /^aufgaben.txt speichern \(1,\d MB\)$/);
  assert.equal(occurrences(shows.card, ' MB'), 1);
  await closePage(page);
});

test('worksheet at 0..101: the abort text is the reason, no file', async () => {
  const page = await openPage();
  await startWorksheet(page, '0', '101');
  await waitForWorksheet(page, 'abbruch');
  assert.equal(await page.$eval('#fortschritt', (state) => state.textContent),
               'Keine Textdatei: Obere Grenze groesser als 100: Programmabbruch');
  const {size, file} = await worksheetShows(page);
  assert.deepEqual({size, file}, {size: '', file: false});
  await closePage(page);
});

// 34..100 holds no exercise, and the search writes nothing for seconds.
for (const [lower, upper] of [['7', '3'], ['-2', '2'], ['34', '100']]) {
  test(`worksheet at ${lower}..${upper}: no exercise, and so no file`, async () => {
    assert.ok(native(`j${lower} ${upper}\n`).includes('Es gibt 0 Aufgaben zum Ueben'));
    const page = await openPage();
    await startWorksheet(page, lower, upper);
    await waitForWorksheet(page, 'leer');
    const {text, size, file} = await worksheetShows(page);
    assert.deepEqual({text, size, file}, {
      text: 'Zwischen diesen Grenzen gibt es keine Aufgabe, also keine Datei.', size: '',
      file: false});
    await closePage(page);
  });
}

// A wrong bound after a worksheet takes back its file at once.
for (const [lower, upper] of [['', '3'], ['-3e1', '3'], ['-3', '1.5']]) {
  test(`worksheet at "${lower}".."${upper}" after -3..3: the message, and the file gone`,
       async () => {
         const page = await openPage();
         await startWorksheet(page, '-3', '3');
         await waitForFile(page);
         await startWorksheet(page, lower, upper);
         await waitForWorksheet(page, 'fehler');
         const {text, size, file} = await worksheetShows(page);
         assert.deepEqual({text, size, file}, {
           text: 'Bitte beide Grenzen als ganze Zahlen eingeben.', size: '', file: false});
         assert.equal(await page.$eval('#schluss', (shown) => shown.textContent), '');
         await closePage(page, {allowed: /cannot be parsed/});
       });
}

test('worksheet stopped before the program wrote: says so, and no file', async () => {
  const page = await openPage();
  await fillField(page, 'untere', '34');
  await fillField(page, 'obere', '100');
  await page.evaluate(() => {
    document.getElementById('arbeitsblatt').click();
    document.getElementById('stopp').click();
  });
  await page.waitForFunction(
      () => document.getElementById('fortschritt').textContent !== 'Gestoppt.',
      {polling: 20, timeout: 10000});
  const {state, text, size, file} = await worksheetShows(page);
  assert.deepEqual({state, text, size, file}, {
    state: 'gestoppt', text: 'Gestoppt, bevor eine Aufgabe fertig war: Es gibt keine Datei.',
    size: '', file: false});
  await closePage(page);
});

// The run would reach the limit of 256 MiB after about 2 s here.
test('worksheet at -100..100: progress, Stop after 1 s, the whole exercises saved', async () => {
  // A limit far beyond what a second brings, so that Stop comes first also
  // on a fast machine.
  const page = await openPage({setUp: `window.aufgabenWorksheetLimit = ${2 * 1024 ** 3}`});
  await startWorksheet(page, '-100', '100');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'stopp');
  const amount = () => page.$eval('#menge', (menge) => menge.title);
  await sleep(500);
  const first = await amount();
  await sleep(500);
  assert.notEqual(await amount(), first, 'progress shows');
  await page.click('#stopp');
  const after = await shownAfterClick(page, 'fortschritt', 'gestoppt');
  assert.ok(after < kNewStateWithin, `Stop showed after ${after} ms`);
  const saved = await saveWorksheet(page);
  assert.ok(saved.length > 0);
  await expectWholeExercises(page, saved, 'j-100 100\n');
  await sleep(300);
  assert.equal(await page.$eval('#speichern', (link) => link.title),
               `${germanNumber(saved.length)} Bytes`, 'nothing more');
  await closePage(page);
});

test('worksheet at its limit: the whole exercises before it, and a plain message', async () => {
  // A limit that ends in the middle of a part, of a write and of an
  // exercise.
  const limit = 3 * 1024 * 1024 + 12345;
  const page = await openPage({setUp: `window.aufgabenWorksheetLimit = ${limit}`});
  await startWorksheet(page, '-100', '100');
  await waitForWorksheet(page, 'voll');
  assert.match(await page.$eval('#fortschritt', (state) => state.textContent),
               /^Die Textdatei ist zu groß; sie enthält die ersten [\d.]+ Aufgaben\.$/);
  const saved = await saveWorksheet(page);
  assert.ok(saved.length <= limit && saved.length > limit - 3000, `${saved.length} bytes`);
  await expectWholeExercises(page, saved, 'j-100 100\n');
  await closePage(page);
});

// A module that compiles and cannot start: the page says so within a
// second, in the tutor at once and in the worksheet after its click.
test('a program that cannot start: every card says so within a second', async () => {
  const url = changedPage((text) => text.replace(
      /(<script data-program="[a-z]+" type="application\/octet-stream">\n)[^<]*/g,
      '$1AGFzbQEAAAA=\n'));
  const page = await openPage({url, state: 'fehler'});
  const said = await page.evaluate(() => window.stateSet['zustand=fehler'] -
                                         window.stateSet['zustand=startet']);
  assert.ok(said < 1000, `said ${said} ms after the start`);
  assert.match(await page.$eval('#zustand', (state) => state.textContent),
               /^Das Programm ist mit einem Fehler abgebrochen \(.+\)\. Versuchen Sie/);
  await startWorksheet(page, '-3', '3');
  const after = await shownAfterClick(page, 'fortschritt', 'fehler');
  assert.ok(after < 1000, `said ${after} ms after the click`);
  assert.match((await worksheetShows(page)).text, /^Das Programm ist mit einem Fehler abgebrochen/);
  await page.click('#blatt-zeigen');
  const sheetSaid = await shownAfterClick(page, 'blatt-zustand', 'fehler');
  assert.ok(sheetSaid < 1000, `the sheet said it ${sheetSaid} ms after the click`);
  assert.match(await page.$eval('#blatt-zustand', (state) => state.textContent),
               /^Das Programm ist mit einem Fehler abgebrochen/);
  await closePage(page);
});

// The native aufgaben-blatt beside the native program.
const nativeSheetsPath = path.join(path.dirname(nativePath), 'aufgaben-blatt');

// Takes the command line of aufgaben-blatt; returns its native output.
function nativeSheet(args) {
  const run = spawnSync(nativeSheetsPath, args, {maxBuffer: 1 << 30});
  assert.equal(run.status, 0, String(run.stderr));
  return run.stdout;
}

// Takes a tab and the values of the sheet's fields (the last sheet of a run,
// the order, the part counts, the title, the head line and the date), and
// whether the key, groups, printing on both sides, the points and the
// compact key are wanted; chooses them as a person does, by keyboard, and
// asks for the sheet with Enter.
async function chooseSheet(page, {lower, upper, perSheet, sheet, last = '', order = 'gestuft',
                                  parts = '', key = true, groups = false, duplex = false,
                                  title = '', headLine = '', date = '', points = true,
                                  shortKey = false}) {
  await fillField(page, 'blatt-von', lower);
  await fillField(page, 'blatt-bis', upper);
  await fillField(page, 'blatt-aufgaben', perSheet);
  await fillField(page, 'blatt-nummer', sheet);
  await fillField(page, 'blatt-letztes', last);
  await page.select('#blatt-folge', order);
  await fillField(page, 'blatt-teile', parts);
  await fillField(page, 'blatt-ueberschrift', title);
  await fillField(page, 'blatt-kopfzeile', headLine);
  await fillField(page, 'blatt-datum', date);
  for (const [id, wanted] of [['blatt-loesungen', key], ['blatt-gruppen', groups],
                              ['blatt-duplex', duplex], ['blatt-punkte', points],
                              ['blatt-kurz', shortKey]]) {
    if (await page.$eval(`#${id}`, (box) => box.checked) !== wanted)
      await page.click(`#${id}`);
  }
  await page.focus('#blatt-nummer');
  await page.keyboard.press('Enter');
}

// Takes a tab and a state of the sheet's card; waits for it.
async function waitForSheet(page, state, timeout = 60000) {
  await page.waitForFunction(
      (wanted) => document.getElementById('blatt-zustand').dataset.zustand === wanted,
      {polling: 20, timeout}, state);
}

// Takes a tab; returns what the sheet's card shows: its state and text,
// the count of sheets, the frame's document as the page holds it and as it
// shows it, whether it can be printed, and its file's link.
function sheetShows(page) {
  return page.evaluate(() => {
    const frame = document.getElementById('blatt-ansicht');
    const link = document.getElementById('blatt-speichern');
    return {
      state: document.getElementById('blatt-zustand').dataset.zustand,
      text: document.getElementById('blatt-zustand').textContent,
      count: document.getElementById('blatt-anzahl').textContent,
      shown: !frame.hidden,
      srcdoc: frame.getAttribute('srcdoc') ?? '',
      body: frame.hidden ? '' : frame.contentDocument?.body?.textContent ?? '',
      old: frame.classList.contains('veraltet'),
      printable: !document.getElementById('blatt-drucken').disabled,
      file: !link.hidden && link.hasAttribute('href'),
      moodle: document.getElementById('blatt-moodle').disabled ? ''
              : document.getElementById('blatt-moodle').textContent,
      moodleAll: document.getElementById('blatt-moodle-alle').disabled ? ''
                 : document.getElementById('blatt-moodle-alle').textContent,
      moodleNote: document.getElementById('blatt-moodle-hinweis').hidden ? ''
                  : document.getElementById('blatt-moodle-hinweis').textContent,
    };
  });
}

// Whether poppler's pdftotext is there, to read printed pages back.
const pdftotext = spawnSync('pdftotext', ['-v']).status === 0;

// Takes a tab; prints it to PDF as the browser's print does (the page's
// print media, A4). Returns the printed text, page by page.
async function printedPages(page) {
  const file = path.join(mkdtempSync(path.join(scratch, 'print-')), 'gedruckt.pdf');
  writeFileSync(file, await page.pdf({format: 'A4'}));
  const read = spawnSync('pdftotext', ['-layout', file, '-']);
  assert.equal(read.status, 0, String(read.stderr));
  return String(read.stdout).split('\f').slice(0, -1).map((text) => text.trim());
}

// Takes a sheet's HTML; prints it, opened as a page of its own. Returns the
// printed text, page by page.
async function printedSheet(html) {
  const file = path.join(mkdtempSync(path.join(scratch, 'sheet-')), 'blatt.html');
  writeFileSync(file, html);
  const page = await browser.newPage();
  try {
    await page.goto(pathToFileURL(file).href);
    return await printedPages(page);
  } finally {
    await page.close();
  }
}

// A teacher's sheet: the preview holds exactly what aufgaben-blatt writes,
// drawn with its own style (which the page's policy allows by its hash),
// the file saved and the Moodle file are the native bytes, and Drucken
// prints the frame, not the page.
test('sheet to print: the preview, the file and aufgaben.xml equal the native program\'s', async () => {
  const page = await openPage();
  const args = ['--von', '-3', '--bis', '3', '--aufgaben', '8', '--blatt', '2'];
  await chooseSheet(page, {lower: '-3', upper: '3', perSheet: '8', sheet: '2'});
  await waitForSheet(page, 'fertig');
  const html = nativeSheet([...args, '--format', 'html']);
  const shows = await sheetShows(page);
  assert.equal(shows.text, 'Blatt 2 von 6: 8 von 96 Aufgaben zwischen -3 und 3.');
  assert.equal(shows.count, 'von 6');
  assert.equal(shows.srcdoc, html.toString('utf8'));
  // The pupil's pages name no bounds and no number in the list; the key
  // does.
  assert.match(shows.body, /Blatt 2\s*Seite 1 von 1[\s\S]*Aufgabe 1\s*\d+ Punkte[\s\S]*Lösungen zu Blatt 2[\s\S]*Blatt 2 von 6 · Grenzen -3 bis 3/);
  assert.doesNotMatch(shows.body.slice(0, shows.body.indexOf('Lösungen zu')), /Nr\.|Grenzen| von 6/);
  assert.equal(await page.evaluate(() => {
    const frame = document.getElementById('blatt-ansicht');
    return frame.contentWindow.getComputedStyle(
        frame.contentDocument.querySelector('.aufgabe')).breakInside;
  }), 'avoid', 'the sheet\'s style applies');
  assert.ok(shows.printable && shows.file);
  assert.deepEqual([shows.moodle, shows.moodleAll, shows.moodleNote],
                   ['dieses Blatt (8 Fragen)', 'alle Aufgaben (96 Fragen)', '']);
  assert.ok((await saveDownload(page, '#blatt-speichern', 'blatt.html')).equals(html));
  const moodle = await saveDownload(page, '#blatt-moodle', 'aufgaben.xml');
  assert.ok(moodle.equals(nativeSheet([...args, '--format', 'moodle'])), `${moodle.length} bytes`);
  assert.match((await sheetShows(page)).text,
               /^aufgaben\.xml mit 8 Fragen \([\d,]+ kB\) für den Import in Moodle: Fragensammlung, Import, Format Moodle-XML\.$/);
  // Every exercise within the bounds, as --alle writes them.
  const all = await saveDownload(page, '#blatt-moodle-alle', 'aufgaben.xml');
  assert.ok(all.equals(nativeSheet(['--von', '-3', '--bis', '3', '--alle', '--format', 'moodle'])),
            `${all.length} bytes`);
  assert.match((await sheetShows(page)).text, /^aufgaben\.xml mit 96 Fragen \(/);
  await page.evaluate(() => {
    window.printed = [];
    window.print = () => window.printed.push('die Seite');
    document.getElementById('blatt-ansicht').contentWindow.print =
        () => window.printed.push('das Blatt');
  });
  await page.click('#blatt-drucken');
  assert.deepEqual(await page.evaluate(() => window.printed), ['das Blatt']);
  // Without the key: the same sheet, its tasks alone.
  await chooseSheet(page, {lower: '-3', upper: '3', perSheet: '8', sheet: '2', key: false});
  await waitForSheet(page, 'fertig');
  assert.equal((await sheetShows(page)).srcdoc,
               nativeSheet([...args, '--ohne-loesungen', '--format', 'html']).toString('utf8'));
  await closePage(page);
});

// The order, the part counts, groups, printing on both sides and a class
// set: each sheet the card shows is the native program's for the same
// command line, written here as a teacher at the console would (the graded
// order by default, without --folge); the file and Moodle give it too. The
// card opens with the graded order and the part counts 2-5 filled in.
test('sheet with order, part counts, groups, duplex and a class set equals the native one',
     async () => {
       const page = await openPage();
       assert.deepEqual(await page.evaluate(() => [document.getElementById('blatt-folge').value,
                                                   document.getElementById('blatt-teile').value]),
                        ['gestuft', '2-5']);
       const cases = [
         [{lower: '-5', upper: '5', perSheet: '10', sheet: '1', last: '2', parts: '2-5'},
          ['--teile', '2-5', '--blatt', '1-2'],
          'Blätter 1 bis 2 von 72: 20 von 4.896 Aufgaben zwischen -5 und 5.'],
         [{lower: '-5', upper: '5', perSheet: '10', sheet: '3', order: 'gemischt'},
          ['--folge', 'gemischt', '--blatt', '3'],
          'Blatt 3 von 490: 10 von 4.896 Aufgaben zwischen -5 und 5.'],
         [{lower: '-3', upper: '3', perSheet: '8', sheet: '2', order: 'liste'},
          ['--von', '-3', '--bis', '3', '--aufgaben', '8', '--blatt', '2', '--folge', 'liste'],
          'Blatt 2 von 12: 8 von 96 Aufgaben zwischen -3 und 3.'],
         [{lower: '-5', upper: '5', perSheet: '10', sheet: '3', parts: '2,4'},
          ['--teile', '2,4', '--blatt', '3']],
         [{lower: '-5', upper: '5', perSheet: '10', sheet: '3', parts: '3-4', order: 'liste'},
          ['--folge', 'liste', '--blatt', '3', '--teile', '3-4']],
         [{lower: '-5', upper: '5', perSheet: '10', sheet: '1', last: '2', parts: '3',
           groups: true},
          ['--teile', '3', '--blatt', '1-2', '--gruppen']],
         [{lower: '-5', upper: '5', perSheet: '10', sheet: '1', last: '3', duplex: true,
           key: false},
          ['--blatt', '1-3', '--duplex', '--ohne-loesungen'],
          'Blätter 1 bis 3 von 72: 30 von 4.896 Aufgaben zwischen -5 und 5.'],
         // The teacher's texts, without points, the compact key.
         [{lower: '-5', upper: '5', perSheet: '10', sheet: '3', last: '4', groups: true,
           title: 'Klassenarbeit <2> & "Teilpunkte"', headLine: 'Mathematik 10b · Frau Roth',
           date: '12.03.2027', points: false, shortKey: true},
          ['--blatt', '3-4', '--gruppen', '--titel', 'Klassenarbeit <2> & "Teilpunkte"',
           '--kopfzeile', 'Mathematik 10b · Frau Roth', '--datum', '12.03.2027', '--ohne-punkte',
           '--kurzloesung'],
          'Blätter 3 bis 4 von 72: 20 von 4.896 Aufgaben zwischen -5 und 5.'],
       ];
       for (const [choice, args, said] of cases) {
         await chooseSheet(page, choice);
         await waitForSheet(page, 'fertig');
         const shows = await sheetShows(page);
         assert.equal(shows.srcdoc, nativeSheet([...args, '--format', 'html']).toString('utf8'),
                      args.join(' '));
         if (said)
           assert.equal(shows.text, said);
       }
       // The last, groups A and B of n = 3: the file, and both Moodle files.
       const [groups, args] = cases.find(([choice]) => choice.groups);
       await chooseSheet(page, groups);
       await waitForSheet(page, 'fertig');
       const shows = await sheetShows(page);
       assert.match(shows.moodle, /^diese Blätter \(20 Fragen\)$/);
       assert.ok((await saveDownload(page, '#blatt-speichern', 'blatt.html'))
                     .equals(nativeSheet([...args, '--format', 'html'])));
       assert.ok((await saveDownload(page, '#blatt-moodle', 'aufgaben.xml'))
                     .equals(nativeSheet([...args, '--format', 'moodle'])));
       assert.ok((await saveDownload(page, '#blatt-moodle-alle', 'aufgaben.xml'))
                     .equals(nativeSheet(['--alle', '--teile', '3', '--format', 'moodle'])));
       // The texts for paper: Moodle takes the title alone.
       await chooseSheet(page, cases.find(([choice]) => choice.title)[0]);
       await waitForSheet(page, 'fertig');
       const title = ['--titel', 'Klassenarbeit <2> & "Teilpunkte"'];
       assert.ok((await saveDownload(page, '#blatt-moodle', 'aufgaben.xml'))
                     .equals(nativeSheet(['--blatt', '3-4', '--gruppen', ...title,
                                          '--format', 'moodle'])));
       await closePage(page);
     });

// The teacher's texts are data: a title that is markup shows as its text in
// the preview, where nothing of it runs; one the program refuses (a
// control character, pasted) is said in the card's words with the field's
// name, marked and focused; the fields take no more than 80 characters.
test('sheet: the title, head line and date are text, never markup', async () => {
  const page = await openPage();
  const markup = '<script>window.ran = 1</script><img src=x onerror="window.ran = 2">';
  await chooseSheet(page, {lower: '-3', upper: '3', perSheet: '8', sheet: '2', title: markup,
                           headLine: ']]> & <b>', date: '"12.03."'});
  await waitForSheet(page, 'fertig');
  const shows = await sheetShows(page);
  assert.equal(shows.srcdoc,
               nativeSheet(['--von', '-3', '--bis', '3', '--aufgaben', '8', '--blatt', '2',
                            '--titel', markup, '--kopfzeile', ']]> & <b>', '--datum', '"12.03."',
                            '--format', 'html']).toString('utf8'));
  assert.deepEqual(await page.evaluate(() => {
    const sheet = document.getElementById('blatt-ansicht').contentDocument;
    return {title: sheet.querySelector('h1').textContent,
            elements: sheet.querySelectorAll('script, img, b').length,
            ran: window.ran ?? sheet.defaultView.ran ?? 0};
  }), {title: markup, elements: 0, ran: 0});
  await fillField(page, 'blatt-ueberschrift', 'x'.repeat(90));
  assert.equal(await page.$eval('#blatt-ueberschrift', (field) => field.value.length), 80);
  await page.$eval('#blatt-ueberschrift', (field) => {
    field.value = 'Klassen\tarbeit';
    field.dispatchEvent(new Event('input', {bubbles: true}));
  });
  await page.focus('#blatt-nummer');
  await page.keyboard.press('Enter');
  await waitForSheet(page, 'fehler');
  assert.deepEqual(await page.evaluate(() => ({
    text: document.getElementById('blatt-zustand').textContent,
    focus: document.activeElement.id,
    marked: [...document.querySelectorAll('#blatt-wahl [aria-invalid="true"]')]
                .map((element) => element.id),
  })), {text: '„Titel“ darf kein Steuerzeichen enthalten.', focus: 'blatt-ueberschrift',
        marked: ['blatt-ueberschrift']});
  await closePage(page);
});

// What cannot be made is said in the card's words, with its fields' names
// and no option of the command line; the field to mend has the focus, and
// the last sheet goes first.
test('sheet: a sheet that is not there, bounds without exercises, wrong input', async () => {
  const page = await openPage();
  await chooseSheet(page, {lower: '-3', upper: '3', perSheet: '8', sheet: '1'});
  await waitForSheet(page, 'fertig');
  const cases = [
    [{lower: '-3', upper: '3', perSheet: '8', sheet: '13'},
     'Blatt 13 gibt es nicht: in der gestuften Folge gibt es bei diesen Grenzen 6 Blätter zu je 8 ' +
         'Aufgaben; mehr lassen die Aufgaben mit n = 2 nicht zu.', ''],
    [{lower: '-3', upper: '3', perSheet: '8', sheet: '13', order: 'gemischt'},
     'Blatt 13 gibt es nicht: bei diesen Grenzen gibt es 12 Blätter zu je 8 Aufgaben.', ''],
    [{lower: '-3', upper: '3', perSheet: '50', sheet: '1'},
     'In der gestuften Folge füllen die Aufgaben mit n = 2 bei diesen Grenzen kein Blatt zu 50 ' +
         'Aufgaben; es geht mit höchstens 48 je Blatt.', 'blatt-aufgaben'],
    [{lower: '7', upper: '3', perSheet: '8', sheet: '1'},
     'Die Grenzen sind vertauscht: die untere Grenze 7 liegt über der oberen 3.', 'blatt-von'],
    [{lower: '-2', upper: '2', perSheet: '8', sheet: '1'},
     'Zwischen -2 und 2 gibt es keine Aufgabe. Andere Grenzen geben welche, etwa untere ' +
         'Grenze -5 und obere Grenze 5.', ''],
    [{lower: '-3', upper: '101', perSheet: '8', sheet: '1'},
     'Die obere Grenze darf höchstens 100 sein, nicht 101.', 'blatt-bis'],
    [{lower: '', upper: '3', perSheet: '8', sheet: '1'},
     'Die untere Grenze muss eine ganze Zahl sein.', 'blatt-von'],
    [{lower: '-3', upper: '3', perSheet: '0', sheet: '1'},
     'Die Zahl der Aufgaben je Blatt muss mindestens 1 sein, nicht 0.', 'blatt-aufgaben'],
    [{lower: '-3', upper: '3', perSheet: '101', sheet: '1'},
     'Die Zahl der Aufgaben je Blatt darf höchstens 100 sein, nicht 101.', 'blatt-aufgaben'],
    [{lower: '-3', upper: '3', perSheet: '8', sheet: '1.5'},
     'Die Nummer des Blattes muss eine ganze Zahl sein, nicht „1.5“.', 'blatt-nummer'],
    [{lower: '-3000000000', upper: '3', perSheet: '8', sheet: '1'},
     'Die untere Grenze muss mindestens -1.000 sein, nicht -3000000000.', 'blatt-von'],
    [{lower: '-1001', upper: '3', perSheet: '8', sheet: '1'},
     'Die untere Grenze muss mindestens -1.000 sein, nicht -1001.', 'blatt-von'],
    // Between -3 and 3 every exercise has n = 2.
    [{lower: '-3', upper: '3', perSheet: '8', sheet: '1', parts: '3-5'},
     'Zwischen -3 und 3 gibt es keine Aufgabe mit n = 3 bis 5, nur welche mit n = 2. Bitte bei ' +
         '„nur mit n =“ andere wählen oder das Feld leeren.', 'blatt-teile'],
    [{lower: '-3', upper: '3', perSheet: '8', sheet: '1', parts: 'drei'},
     'Bei „nur mit n =“ stehen Teilzahlen von 2 bis 100, etwa 3, 3-5 oder 2,4, nicht „drei“.',
     'blatt-teile'],
    [{lower: '-3', upper: '3', perSheet: '8', sheet: '1', groups: true},
     'Gruppen brauchen zwei bis 26 Blätter, etwa „Blatt“ 1 und „bis Blatt“ 2 für die Gruppen A ' +
         'und B.',
     'blatt-letztes'],
    [{lower: '-3', upper: '3', perSheet: '8', sheet: '3', last: '2'},
     '„bis Blatt“ muss mindestens 3 sein, wie „Blatt“, nicht 2.', 'blatt-letztes'],
    [{lower: '-5', upper: '5', perSheet: '10', sheet: '2', last: '42'},
     'Höchstens 40 Blätter auf einmal: ab Blatt 2 geht „bis Blatt“ bis 41, nicht 42.',
     'blatt-letztes'],
  ];
  for (const [choice, said, field] of cases) {
    await chooseSheet(page, choice);
    await waitForSheet(page, 'fehler');
    const shows = await sheetShows(page);
    assert.deepEqual({text: shows.text, shown: shows.shown, printable: shows.printable,
                      file: shows.file, moodle: shows.moodle, moodleAll: shows.moodleAll},
                     {text: said, shown: false, printable: false, file: false, moodle: '',
                      moodleAll: ''});
    assert.deepEqual(await page.evaluate(() => ({
      focus: document.activeElement.id,
      marked: [...document.querySelectorAll('#blatt-wahl [aria-invalid="true"]')]
                  .map((element) => element.id),
    })), field ? {focus: field, marked: [field]} : {focus: 'blatt-nummer', marked: []});
  }
  await closePage(page);
});

// The Moodle file of every exercise within the bounds is refused over the
// cap, with the count, before it is asked for; the sheet's own is offered.
test('sheet at -6..6: all 17.088 are too many for Moodle, the sheet\'s 10 are not', async () => {
  const page = await openPage();
  await chooseSheet(page, {lower: '-6', upper: '6', perSheet: '10', sheet: '1'});
  await waitForSheet(page, 'fertig');
  const shows = await sheetShows(page);
  assert.deepEqual([shows.moodle, shows.moodleAll, shows.moodleNote],
                   ['dieses Blatt (10 Fragen)', '',
                    'Alle Aufgaben: 17.088 Fragen sind zu viele für einen Import in Moodle: ' +
                        'höchstens 10.000 auf einmal. Bitte engere Grenzen wählen oder ein ' +
                        'Blatt nach dem anderen nehmen.']);
  assert.equal(await page.$eval('#blatt-moodle-alle', (button) => button.textContent),
               'alle Aufgaben (17.088 Fragen)');
  await closePage(page);
});

// Every exercise at -5..5 (5.6 MB) is too large for one Moodle file: the
// card says how many files, offers each, and each is the native program's.
test('sheet at -5..5: all 4.896 for Moodle in 3 files, each the native one', async () => {
  const page = await openPage();
  await chooseSheet(page, {lower: '-5', upper: '5', perSheet: '10', sheet: '1'});
  await waitForSheet(page, 'fertig');
  await page.click('#blatt-moodle-alle');
  await page.waitForFunction(() => !document.getElementById('blatt-moodle-dateien').hidden,
                             {polling: 20, timeout: 60000});
  assert.equal((await sheetShows(page)).text,
               'Für Moodle sind das 3 Dateien zu höchstens 2 MB, so viel nimmt Moodle auf einmal ' +
                   'an: bitte eine nach der anderen speichern und importieren.');
  assert.deepEqual(await page.$$eval('#blatt-moodle-dateien button',
                                     (buttons) => buttons.map((button) => button.textContent)),
                   ['aufgaben-1.xml', 'aufgaben-2.xml', 'aufgaben-3.xml']);
  const second =
      await saveDownload(page, '#blatt-moodle-dateien button:nth-child(2)', 'aufgaben-2.xml');
  assert.ok(second.equals(nativeSheet(['--von', '-5', '--bis', '5', '--alle', '--format', 'moodle',
                                       '--datei', '2'])),
            `${second.length} bytes`);
  assert.match((await sheetShows(page)).text, /^aufgaben-2\.xml, Datei 2 von 3 der 4\.896 Fragen \(/);
  await closePage(page);
});

// What the card offers is always the sheet shown, made from the fields as
// they are: a changed field (each in turn) takes back printing, the file,
// Moodle and the print copy, and marks the preview as old, until Enter
// makes the new sheet, which all of them then give.
test('sheet: a changed field means no old sheet printed, saved or sent to Moodle', async () => {
  const page = await openPage();
  const before = {lower: '-3', upper: '3', perSheet: '8', sheet: '2'};
  const changes = [['blatt-von', '-4'], ['blatt-bis', '4'], ['blatt-aufgaben', '7'],
                   ['blatt-nummer', '3'], ['blatt-letztes', '3'], ['blatt-folge', 'liste'],
                   ['blatt-teile', '2'], ['blatt-gruppen', null], ['blatt-duplex', null],
                   ['blatt-ueberschrift', 'Test'], ['blatt-kopfzeile', '10b'],
                   ['blatt-datum', '1.2.'], ['blatt-punkte', null], ['blatt-kurz', null],
                   ['blatt-loesungen', null]];
  for (const [id, value] of changes) {
    await chooseSheet(page, before);
    await waitForSheet(page, 'fertig');
    if (value === null)
      await page.click(`#${id}`);
    else if (id === 'blatt-folge')
      await page.select(`#${id}`, value);
    else
      await fillField(page, id, value);
    const shows = await sheetShows(page);
    assert.deepEqual({state: shows.state, shown: shows.shown, old: shows.old,
                      printable: shows.printable, file: shows.file, moodle: shows.moodle,
                      moodleAll: shows.moodleAll},
                     {state: 'veraltet', shown: true, old: true, printable: false, file: false,
                      moodle: '', moodleAll: ''}, id);
    assert.deepEqual(await page.evaluate(() => ({
      copy: document.getElementById('druck-kopie').textContent,
      hint: !document.getElementById('druck-hinweis').hidden,
    })), {copy: '', hint: true}, id);
  }
  // The new choice, made with Enter: the preview, the file and Moodle
  // all give it.
  await page.focus('#blatt-nummer');
  await page.keyboard.press('Enter');
  await waitForSheet(page, 'fertig');
  const args = ['--von', '-3', '--bis', '3', '--aufgaben', '8', '--blatt', '2',
                '--ohne-loesungen'];
  const html = nativeSheet([...args, '--format', 'html']);
  const shows = await sheetShows(page);
  assert.deepEqual({srcdoc: shows.srcdoc, old: shows.old, printable: shows.printable},
                   {srcdoc: html.toString('utf8'), old: false, printable: true});
  assert.ok((await saveDownload(page, '#blatt-speichern', 'blatt.html')).equals(html));
  assert.ok((await saveDownload(page, '#blatt-moodle', 'aufgaben.xml'))
                .equals(nativeSheet([...args, '--format', 'moodle'])));
  // A change while the sheet is being made ends that run (100 exercises at
  // -1000..100 take some seconds).
  await chooseSheet(page, {lower: '-1000', upper: '100', perSheet: '100', sheet: '1'});
  await waitForSheet(page, 'laeuft');
  await fillField(page, 'blatt-aufgaben', '9');
  assert.deepEqual(await page.evaluate(() => ({
    state: document.getElementById('blatt-zustand').dataset.zustand,
    stop: document.getElementById('blatt-stopp').disabled,
    show: document.getElementById('blatt-zeigen').disabled,
  })), {state: 'veraltet', stop: true, show: false});
  await closePage(page);
});

// Printing the page itself (Ctrl+P) prints the sheet shown, exactly as the
// sheet prints opened on its own, and nothing of the form; without a
// current sheet (here: its fields changed), a hint.
test('sheet: Ctrl+P prints the sheet alone, or a hint', {skip: !pdftotext && 'no pdftotext'},
     async () => {
       const page = await openPage();
       await chooseSheet(page, {lower: '-3', upper: '3', perSheet: '8', sheet: '2'});
       await waitForSheet(page, 'fertig');
       await page.waitForFunction(() => !document.getElementById('druck-kopie').hidden);
       // Printing takes the page's thread a while; the page's own tasks are
       // those before.
       await checkTasks(page);
       const printed = await printedPages(page);
       const sheet = await printedSheet(
           nativeSheet(['--von', '-3', '--bis', '3', '--aufgaben', '8', '--blatt', '2',
                        '--format', 'html']));
       assert.deepEqual(printed, sheet);
       assert.doesNotMatch(printed.join('\n'), /untere Grenze|Drucken|Am Bildschirm|Eingabe/);
       if (inChromium) {
         await page.emulateMediaType('print');
         assert.deepEqual(await page.evaluate(() => [...document.body.children]
                                                         .filter((element) => element
                                                                     .checkVisibility())
                                                         .map((element) => element.id)),
                          ['druck-kopie']);
         await page.emulateMediaType(null);
       }
       await fillField(page, 'blatt-bis', '4');
       const after = await printedPages(page);
       assert.equal(after.length, 1);
       assert.match(after[0], /^Hier ist noch kein Arbeitsblatt zum Drucken\./);
       await closePage(page);
     });

// A long run at the widest bounds: the card shows how far, the page's
// thread stays free (closePage checks its tasks), and Stop ends the run at
// once.
test('sheet at -10..10, and Stop while writing 100 exercises at -1000..100', async () => {
  const page = await openPage();
  await chooseSheet(page, {lower: '-10', upper: '10', perSheet: '10', sheet: '7'});
  await waitForSheet(page, 'fertig');
  assert.equal((await sheetShows(page)).srcdoc,
               nativeSheet(['--von', '-10', '--bis', '10', '--blatt', '7', '--format', 'html'])
                   .toString('utf8'));
  await chooseSheet(page, {lower: '-1000', upper: '100', perSheet: '100', sheet: '1'});
  await page.waitForFunction(() => /^Aufgaben werden geschrieben … \d+ %$/.test(
                                 document.getElementById('blatt-zustand').textContent),
                             {polling: 20, timeout: 10000});
  await page.click('#blatt-stopp');
  const after = await shownAfterClick(page, 'blatt-zustand', 'gestoppt');
  assert.ok(after < kNewStateWithin, `Stop showed after ${after} ms`);
  const shows = await sheetShows(page);
  assert.deepEqual({text: shows.text, shown: shows.shown, file: shows.file},
                   {text: 'Gestoppt.', shown: false, file: false});
  await closePage(page);
});

// The card as a teacher sees it: on a laptop (1280×800) the fields, Zeigen
// and Stopp in one line, each button's text in one line, and what the
// sheet offers in view with it; on a phone nothing wider than the screen,
// and the preview's pages scaled to its width (at the laptop's, as they
// are). Only the first card speaks of a sheet, and no two titles are the
// same.
for (const [name, viewport] of [
       ['laptop', {width: 1280, height: 800}],
       ['phone', {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true}]]) {
  test(`sheet card on a ${name}: it fits, in view, with titles of its own`, async () => {
    const page = await openPage({viewport});
    await chooseSheet(page, {lower: '-5', upper: '5', perSheet: '10', sheet: '1'});
    await waitForSheet(page, 'fertig');
    // The preview has loaded once its print copy is there.
    await page.waitForFunction(() => !document.getElementById('druck-kopie').hidden);
    const layout = await page.evaluate(() => {
      scrollTo(0, 0);
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      const buttons = [...document.querySelectorAll('button')];
      return {
        wide: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        oneLine: buttons.filter((button) => button.getBoundingClientRect().height >
                                            box('blatt-zeigen').height + 1)
                     .map((button) => button.id),
        inView: ['blatt-drucken', 'blatt-speichern', 'blatt-moodle', 'blatt-moodle-alle']
                    .filter((id) => box(id).bottom > innerHeight || box(id).right > innerWidth),
        stopInLine: box('blatt-stopp').top < box('blatt-teile').bottom,
        titles: [...document.querySelectorAll('main h2')].map((title) => title.textContent),
        others: [...document.querySelectorAll('main > section')].slice(1)
                    .map((section) => section.textContent)
                    .filter((text) => /Arbeitsblatt|Blatt/.test(text)).length,
        preview: (() => {
          const sheet = document.getElementById('blatt-ansicht').contentDocument;
          const page = sheet.querySelector('.seite').getBoundingClientRect();
          return {cut: sheet.documentElement.scrollWidth - sheet.documentElement.clientWidth,
                  right: page.right <= sheet.documentElement.clientWidth,
                  scaled: getComputedStyle(sheet.documentElement).zoom !== '1'};
        })(),
      };
    });
    assert.ok(layout.wide <= 0, `${layout.wide} px wider than the screen`);
    assert.deepEqual(layout.preview, {cut: 0, right: true, scaled: name === 'phone'},
                     'the preview at the width of the screen');
    assert.deepEqual(layout.oneLine, [], 'buttons whose text wraps');
    assert.deepEqual(layout.titles, ['Arbeitsblatt zum Ausdrucken', 'Am Bildschirm üben',
                                     'Selbst rechnen', 'Alle Aufgaben als Textdatei']);
    assert.equal(layout.others, 0);
    if (name === 'laptop')
      assert.deepEqual({inView: layout.inView, stopInLine: layout.stopInLine},
                       {inView: [], stopInLine: true});
    await closePage(page);
  });
}

// The sheet itself, opened as a page of its own: no WCAG 2.1 A or AA
// violation either.
test('accessibility of a sheet: no WCAG 2.1 A or AA violation', async () => {
  const file = path.join(scratch, 'blatt.html');
  writeFileSync(file, nativeSheet(['--von', '-3', '--bis', '3', '--blatt', '2', '--format', 'html']));
  const page = await browser.newPage();
  await page.goto(pathToFileURL(file).href);
  assert.deepEqual(await accessibilityViolations(page), []);
  await page.close();
});

// The line break after the upper bound ends the pause after the count, so
// the program ends.
test('typed ahead in one go, j 34 100: no "wartet" while the program searches', async () => {
  const page = await openPage();
  await page.evaluate(() => {
    window.typedAt = performance.now();
    for (const text of ['j', '34', '100']) {
      document.getElementById('eingabe').value = text;
      document.getElementById('eingabe-zeile').requestSubmit();
    }
  });
  await expectOutput(page, native('j\n34\n100\n'), 'beendet');
  const states = await page.evaluate(() => window.stateLog
                                               .filter(({key, at}) => key.startsWith('zustand=') &&
                                                                      at > window.typedAt)
                                               .map(({key}) => key));
  assert.deepEqual(states, ['zustand=rechnet', 'zustand=beendet']);
  await closePage(page);
});

test('the policy as shipped: hashes, no unsafe-inline, no unsafe-eval', () => {
  const policy = /http-equiv="Content-Security-Policy" content="([^"]*)"/
                     .exec(readFileSync(pagePath, 'utf8'))[1];
  const directives = Object.fromEntries(policy.split(/;\s*/).map((directive) => {
    const [name, ...sources] = directive.split(' ');
    return [name, sources];
  }));
  assert.deepEqual(directives['default-src'], ["'none'"]);
  assert.ok(directives['script-src'].every((source) => /^'sha256-[\w+/]+=*'$/.test(source) ||
                                                       source === "'wasm-unsafe-eval'"),
            policy);
  assert.ok(directives['style-src'].every((source) => /^'sha256-[\w+/]+=*'$/.test(source)),
            policy);
  assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'/);
});

test('without WebAssembly: the page says so within a second', async () => {
  const page = await openPage({setUp: () => delete window.WebAssembly, state: 'fehler'});
  const setAt = await page.evaluate(() => window.stateSet['zustand=fehler']);
  assert.ok(setAt < 1000, `said ${setAt} ms after the page began to load`);
  const said = await page.$eval('#zustand', (state) => state.textContent);
  assert.match(said, /WebAssembly fehlt oder ist gesperrt.*anderen Browser.*Windows oder Linux/);
  assert.equal(await page.$eval('#fortschritt', (state) => state.textContent), said);
  assert.deepEqual(await page.$$eval('button', (all) => all.filter((b) => !b.disabled).length), 0);
  await closePage(page);
});

test('a request to the outside is refused by the page itself', async () => {
  const page = await openPage();
  const outside = 'http://127.0.0.1:9/aufgaben';
  const refused = await page.evaluate((url) => new Promise((resolve) => {
    addEventListener('securitypolicyviolation',
                     (event) => resolve(`${event.effectiveDirective} ${event.blockedURI}`));
    fetch(url).catch(() => {});
    setTimeout(() => resolve('not refused by the page'), 5000);
  }), outside);
  assert.equal(refused, `connect-src ${outside}`);
  await closePage(page, {allowed: /Content.Security.Policy|ERR_FAILED/, refused: /^connect-src /});
});

test('scrollback stays within its bound', async () => {
  const page = await openPage();
  // Each character of a line ends one pause, as at a terminal: a pasted line
  // of 1700 characters and its Enter bring 1701 exercises, some 12,000 lines.
  const keys = 1700;
  await typeLines(page, ['n']);
  await page.$eval('#eingabe', (line, pasted) => (line.value = pasted), 'x'.repeat(keys));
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

test('phone: input line and Enter in view, also above a keyboard; no restart by a slip',
     async () => {
       const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true,
                      hasTouch: true};
       const page = await openPage({viewport: phone});
       const inView = () => page.$$eval('#eingabe, #senden', (all) => all.every((element) => {
         const box = element.getBoundingClientRect();
         return box.top >= 0 && box.bottom <= innerHeight && box.left >= 0 &&
                box.right <= innerWidth;
       }));
       assert.equal(await inView(), true, 'at load');
       // An on-screen keyboard of 336 px leaves the rest of the screen.
       await page.setViewport({...phone, height: phone.height - 336});
       assert.equal(await inView(), true, 'above the keyboard');
       await typeLines(page, ['n']);
       await expectOutput(page, throughPrompt(native('n\n'), 2));
       await page.tap('#neustart');
       await sleep(200);
       assert.equal(await programText(page), throughPrompt(native('n\n'), 2));
       await page.tap('#neustart');
       await expectOutput(page, native('').slice(0, native('').indexOf('Bitte warten')));
       await closePage(page);
     });

// Firefox is checked in light only: puppeteer switches to dark through
// Chromium's DevTools protocol alone.
for (const scheme of inChromium ? ['light', 'dark'] : ['light']) {
  test(`accessibility in ${scheme}: no WCAG 2.1 A or AA violation`, async () => {
    const page = await openPage();
    if (inChromium)
      await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
    await typeLines(page, ['n']);
    await startWorksheet(page, '-3', '3');
    await waitForFile(page);
    await chooseSheet(page, {lower: '-3', upper: '3', perSheet: '8', sheet: '2'});
    await waitForSheet(page, 'fertig');
    await checkTasks(page);
    assert.deepEqual(await accessibilityViolations(page), []);
    await closePage(page);
  });
}

// The card "Selbst rechnen". Its exercises are aufgaben-blatt's, drawn with
// --ueben: the native program's text of the same draw is what the card must
// show, check by and give as the solution.

// Takes the card's fields and a draw; returns the native program's text
// of that exercise.
function nativePractice({lower, upper, parts, start}, draw) {
  const args = ['--von', lower, '--bis', upper, ...(parts ? ['--teile', parts] : []),
                '--ueben', start, '--ziehung', String(draw)];
  const run = spawnSync(nativeSheetsPath, args);
  assert.equal(run.status, 0, String(run.stderr));
  return String(run.stdout);
}

// Takes an exercise's text; returns what the card is to show and take:
// given ("A(x | y | z), B(x | y | z), n = k"), the answers of its fields
// in their order (P1 x, y, z, ..., the distance), A, the step and P1.
function practiceAnswers(text) {
  const lines = text.split('\n');
  const [, a, b] = /A\((.*)\) und B\((.*)\)$/.exec(lines[0]);
  const parts = Number(/wird in (\d+)/.exec(lines[1])[1]);
  const points = lines[2].trim().split(' ').map((point) => /\((.*)\)/.exec(point)[1].split('|'));
  const aPoint = a.split(' | ').map(Number);
  const bPoint = b.split(' | ').map(Number);
  return {given: `A(${a}), B(${b}), n = ${parts}`, parts,
          answers: [...points.slice(1, -1).flat(), /betraegt:(\d+)$/.exec(lines[4])[1]],
          a: aPoint, difference: bPoint.map((value, i) => value - aPoint[i]),
          step: bPoint.map((value, i) => (value - aPoint[i]) / parts), p1: points[1]};
}

// Takes a tab and a state of the card; waits for it.
async function waitForPractice(page, state, timeout = 30000) {
  await page.waitForFunction(
      (wanted) => document.getElementById('rechnen-zustand').dataset.zustand === wanted,
      {polling: 20, timeout}, state)
      .catch(async (error) => {
        const shown = await page.$eval('#rechnen-zustand', (element) => element.textContent);
        throw new Error(`practice state ${state} not reached: ${shown}: ${error}`);
      });
}

// Takes a tab; returns what the card shows: its state and text, the
// exercise, its fields with their values, marks and whether they are
// marked invalid, the choice's fields marked, the tips, the solution, the
// tally, the buttons that can be pressed, and the focus.
function practiceShows(page) {
  return page.evaluate(() => {
    const byId = (id) => document.getElementById(id);
    const shown = (id) => (byId(id).hidden ? '' : byId(id).textContent);
    return {
      state: byId('rechnen-zustand').dataset.zustand,
      text: byId('rechnen-zustand').textContent,
      task: shown('rechnen-aufgabe'),
      fields: [...byId('rechnen-felder').querySelectorAll('input')].map((input) => ({
        id: input.id,
        label: input.labels[0].textContent,
        value: input.value,
        mark: document.getElementById(input.getAttribute('aria-describedby')).textContent,
        invalid: input.getAttribute('aria-invalid') === 'true',
      })),
      marked: ['rechnen-von', 'rechnen-bis', 'rechnen-teile', 'rechnen-start']
                  .filter((id) => byId(id).getAttribute('aria-invalid') === 'true'),
      choice: ['rechnen-von', 'rechnen-bis', 'rechnen-teile', 'rechnen-start']
                  .map((id) => byId(id).value),
      tips: [shown('rechnen-tipp-1'), shown('rechnen-tipp-2')],
      solution: byId('rechnen-loesung-teil').hidden ? '' : byId('rechnen-loesung').textContent,
      tally: byId('rechnen-bilanz').textContent,
      enabled: [...document.querySelectorAll('#ueben button')].filter((button) => !button.disabled)
                   .map((button) => button.id),
      link: byId('rechnen-link').hidden ? '' : byId('rechnen-link').getAttribute('href'),
      focus: document.activeElement.id,
    };
  });
}

// Takes a tab and what to type into the card's answer fields, in their
// order; types it by keyboard, from the first field on with Tab, and
// presses Enter ("Prüfen").
async function typeAnswers(page, values) {
  await page.focus('#rechnen-felder input');
  for (const [at, value] of values.entries()) {
    if (at > 0)
      await page.keyboard.press('Tab');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(value);
  }
  await page.keyboard.press('Enter');
}

// Takes what practiceAnswers returns; returns the points sought, in words.
function soughtPoints({parts}) {
  return parts === 2 ? 'P1' : parts === 3 ? 'P1 und P2' : `P1 bis P${parts - 1}`;
}

// Takes a count of the tally; returns its text.
function tallyText(done, firstRight, helped) {
  return `Erledigt: ${done} · beim ersten Prüfen richtig: ${firstRight} · mit Hilfe: ${helped}`;
}

// Takes a point; returns it as the card writes it.
const pointText = (point) => `(${point.join(' | ')})`;

test('practice: a draw, a wrong field, a non-number, right answers, tips, the solution, the tally',
     async () => {
       const page = await openPage();
       const choice = {lower: '-5', upper: '5', parts: '2-4', start: '77'};
       await fillField(page, 'rechnen-von', choice.lower);
       await fillField(page, 'rechnen-bis', choice.upper);
       await fillField(page, 'rechnen-teile', choice.parts);
       await fillField(page, 'rechnen-start', choice.start);
       await page.keyboard.press('Enter');
       await waitForPractice(page, 'aufgabe');
       let expected = practiceAnswers(nativePractice(choice, 1));
       let shows = await practiceShows(page);
       assert.equal(shows.task, `Aufgabe 1: ${expected.given}`);
       assert.equal(shows.text, `Aufgabe 1: ${expected.given}. Gesucht: ` +
                                `${soughtPoints(expected)} mit x, y und z und der Abstand ` +
                                'benachbarter Teilpunkte.');
       assert.equal(shows.focus, 'rechnen-p1-x');
       assert.deepEqual(shows.fields.map((field) => field.label),
                        [...Array(expected.parts - 1).keys()].flatMap(
                            (k) => ['x', 'y', 'z'].map((axis) => `P${k + 1} ${axis}`))
                            .concat('Abstand benachbarter Teilpunkte'));
       assert.equal(shows.tally, tallyText(0, 0, 0));
       assert.equal(shows.link, '#ueben?von=-5&bis=5&teile=2-4&start=77');

       // Two coordinates of a point swapped, and a word for the distance.
       const count = expected.answers.length;
       const [i, j] = [[0, 1], [1, 2], [0, 2]].find(
           ([p, q]) => expected.answers[p] !== expected.answers[q]);
       const typed = [...expected.answers];
       [typed[i], typed[j]] = [expected.answers[j], expected.answers[i]];
       typed[count - 1] = 'drei';
       await typeAnswers(page, typed);
       await waitForPractice(page, 'geprueft');
       shows = await practiceShows(page);
       const axes = ['x', 'y', 'z'];
       assert.equal(shows.text, `${count - 3} von ${count} Feldern richtig. Falsch: ` +
                                `P1 ${axes[i]}, P1 ${axes[j]}. Keine ganze Zahl: Abstand. Bitte ` +
                                'verbessern und noch einmal prüfen.');
       assert.deepEqual(shows.fields.map((field) => [field.mark, field.invalid]),
                        typed.map((value, at) => (at === count - 1 ? ['? keine ganze Zahl', true]
                                                  : at === i || at === j ? ['✗ falsch', true]
                                                                         : ['✓ richtig', false])));
       assert.equal(shows.tally, tallyText(0, 0, 0));
       // Corrected: a field typed into again has no mark until it is checked.
       await typeAnswers(page, expected.answers);
       await waitForPractice(page, 'geprueft');
       shows = await practiceShows(page);
       assert.equal(shows.text, `Alles richtig: alle ${count} Felder stimmen. „Neue Aufgabe“ ` +
                                'bringt die nächste.');
       assert.deepEqual(shows.fields.map((field) => [field.mark, field.invalid]),
                        expected.answers.map(() => ['✓ richtig', false]));
       assert.equal(shows.tally, tallyText(1, 0, 0));

       // The next exercise of the sequence: both tips, then the solution.
       await page.click('#rechnen-ziehen');
       await waitForPractice(page, 'aufgabe');
       const text = nativePractice(choice, 2);
       expected = practiceAnswers(text);
       shows = await practiceShows(page);
       assert.equal(shows.task, `Aufgabe 2: ${expected.given}`);
       assert.deepEqual(shows.fields.map((field) => field.value + field.mark),
                        expected.answers.map(() => ''));
       assert.deepEqual(shows.tips, ['', '']);
       await page.click('#rechnen-tipp');
       assert.deepEqual((await practiceShows(page)).tips,
                        ['Tipp 1: Der Schritt von einem Teilpunkt zum nächsten ist (B − A)/n = ' +
                         `${pointText(expected.difference)}/${expected.parts} = ` +
                         `${pointText(expected.step)}.`, '']);
       assert.equal((await practiceShows(page)).tally, tallyText(1, 0, 1));
       await page.click('#rechnen-tipp');
       shows = await practiceShows(page);
       assert.equal(shows.tips[1], `Tipp 2: P1 = A + (B − A)/n = ${pointText(expected.a)} + ` +
                                   `${pointText(expected.step)} = ${pointText(expected.p1)}.`);
       assert.ok(!shows.enabled.includes('rechnen-tipp'));
       // All right at the first check, but after help: done, not right at
       // the first check.
       await typeAnswers(page, expected.answers);
       await waitForPractice(page, 'geprueft');
       shows = await practiceShows(page);
       assert.match(shows.text, /^Alles richtig/);
       assert.equal(shows.tally, tallyText(2, 0, 1));
       await page.click('#rechnen-loesung-zeigen');
       shows = await practiceShows(page);
       assert.equal(shows.solution, text);
       assert.equal(shows.tally, tallyText(2, 0, 1));
       assert.ok(!shows.enabled.includes('rechnen-loesung-zeigen'));
       // The third, its solution at once: done, with help.
       await page.click('#rechnen-ziehen');
       await waitForPractice(page, 'aufgabe');
       await page.click('#rechnen-loesung-zeigen');
       shows = await practiceShows(page);
       assert.equal(shows.solution, nativePractice(choice, 3));
       assert.equal(shows.tally, tallyText(3, 0, 2));

       // The fourth, right at once, typed with "−", "+" and blanks; a tip
       // after it is done is no help.
       await page.click('#rechnen-ziehen');
       await waitForPractice(page, 'aufgabe');
       expected = practiceAnswers(nativePractice(choice, 4));
       assert.equal((await practiceShows(page)).task, `Aufgabe 4: ${expected.given}`);
       await typeAnswers(page, expected.answers.map(
           (value, at) => (value.startsWith('-') ? ` −${value.slice(1)}`
                                                 : at % 2 ? `+${value} ` : value)));
       await waitForPractice(page, 'geprueft');
       shows = await practiceShows(page);
       assert.match(shows.text, /^Alles richtig/);
       assert.equal(shows.tally, tallyText(4, 1, 2));
       await page.click('#rechnen-tipp');
       assert.equal((await practiceShows(page)).tally, tallyText(4, 1, 2));

       // "Neu beginnen": the tally at zero, the sequence from its start.
       await page.click('#rechnen-neu-beginnen');
       await waitForPractice(page, 'aufgabe');
       shows = await practiceShows(page);
       assert.equal(shows.tally, tallyText(0, 0, 0));
       assert.equal(shows.task, `Aufgabe 1: ${practiceAnswers(nativePractice(choice, 1)).given}`);
       // Other fields begin another sequence, at its first exercise.
       await fillField(page, 'rechnen-teile', '3');
       await page.keyboard.press('Enter');
       await waitForPractice(page, 'aufgabe');
       assert.equal((await practiceShows(page)).task,
                    `Aufgabe 1: ${practiceAnswers(nativePractice({...choice, parts: '3'}, 1))
                                     .given}`);
       await closePage(page);
     });

// A teacher's link opens the card with its fields and draws the first
// exercise; "Neue Aufgabe" then the next one; and the card offers the link
// of its sequence. A typographic minus in the link is a minus too.
test('practice: a link with settings draws the first exercise of its sequence, then the next',
     async () => {
       const choice = {lower: '-3', upper: '3', parts: '2', start: '5'};
       const page = await openPage({url: `${pageUrl}#ueben?von=%E2%88%923&bis=3&teile=2&start=5`});
       await waitForPractice(page, 'aufgabe');
       let shows = await practiceShows(page);
       assert.deepEqual(shows.choice, ['−3', '3', '2', '5']);
       assert.equal(shows.task, `Aufgabe 1: ${practiceAnswers(nativePractice(choice, 1)).given}`);
       assert.equal(shows.focus, 'rechnen-p1-x');
       assert.equal(shows.link, '#ueben?von=-3&bis=3&teile=2&start=5');
       assert.ok(await page.$eval('#ueben', (card) => {
         const box = card.getBoundingClientRect();
         return box.top < innerHeight && box.bottom > 0;
       }), 'the card in view');
       await page.click('#rechnen-ziehen');
       await waitForPractice(page, 'aufgabe');
       shows = await practiceShows(page);
       assert.equal(shows.task, `Aufgabe 2: ${practiceAnswers(nativePractice(choice, 2)).given}`);
       await closePage(page);
     });

// At the widest bounds a draw takes about a second in the page's Worker:
// the card says it is drawing, and the page's thread stays free
// (closePage checks its tasks).
test('practice: a draw at -1000..100 leaves the page free', async () => {
  const choice = {lower: '-1000', upper: '100', parts: '2-4', start: '2026'};
  const page = await openPage({url: `${pageUrl}#ueben?von=-1000&bis=100&teile=2-4&start=2026`});
  await waitForPractice(page, 'aufgabe', 60000);
  const expected = practiceAnswers(nativePractice(choice, 1));
  assert.equal((await practiceShows(page)).task, `Aufgabe 1: ${expected.given}`);
  assert.ok(await page.evaluate(() => 'rechnen-zustand=laeuft' in window.stateSet));
  await typeAnswers(page, expected.answers);
  await waitForPractice(page, 'geprueft');
  assert.match((await practiceShows(page)).text, /^Alles richtig/);
  await closePage(page);
});

// A link with bad values: the card draws nothing, says what is wrong in
// its words, marks the field and puts the focus there; nothing throws.
const badLinks = [
  ['von=abc', 'Die untere Grenze muss eine ganze Zahl sein, nicht „abc“.', ['rechnen-von']],
  ['bis=101', 'Die obere Grenze darf höchstens 100 sein, nicht 101.', ['rechnen-bis']],
  ['von=-1001', 'Die untere Grenze muss mindestens -1.000 sein, nicht -1001.', ['rechnen-von']],
  ['von=4&bis=-4', 'Die untere Grenze 4 liegt über der oberen -4. Bitte die Grenzen tauschen.',
   ['rechnen-von', 'rechnen-bis']],
  ['teile=1-3', 'Bei „n =“ stehen Teilzahlen von 2 bis 100, etwa 3, 2-4 oder 2,4, nicht „1-3“.',
   ['rechnen-teile']],
  ['start=-1', 'Der Start muss mindestens 0 sein, nicht -1.', ['rechnen-start']],
  ['start=1.5', 'Der Start muss eine ganze Zahl ab 0 sein, nicht „1.5“.', ['rechnen-start']],
  ['start=9223372036854775808',
   'Der Start darf höchstens 9.223.372.036.854.775.807 sein, nicht 9223372036854775808.',
   ['rechnen-start']],
  ['von=-2&bis=2&start=1', 'Zwischen -2 und 2 gibt es keine Aufgabe. Andere Grenzen geben ' +
                           'welche, etwa untere Grenze -5 und obere Grenze 5.',
   ['rechnen-von', 'rechnen-bis']],
  ['von=-3&bis=3&teile=3-4&start=1', 'Zwischen -3 und 3 gibt es keine Aufgabe mit n = 3 bis 4, ' +
                                     'nur welche mit n = 2. Bitte bei „n =“ andere wählen.',
   ['rechnen-teile']],
  ['von=1&von=2', 'Der Link nennt „von“ 2-mal; einmal genügt.', ['rechnen-von']],
  ['tiele=3', 'Der Link nennt „tiele“; die Karte kennt nur von, bis, teile und start.', []],
];
test('practice: a link with bad settings marks the field and says why in the card\'s words',
     async () => {
       for (const [query, text, marked] of badLinks) {
         const page = await openPage({url: `${pageUrl}#ueben?${query}`});
         await waitForPractice(page, 'fehler');
         const shows = await practiceShows(page);
         assert.deepEqual({text: shows.text, marked: shows.marked, task: shows.task,
                           focus: shows.focus},
                          {text, marked, task: '', focus: marked[0] ?? 'eingabe'}, query);
         await closePage(page);
       }
     });

// Keyboard only: Tab goes through the card in its order, and Enter and
// Space do all.
test('practice: keyboard only, in the order of the fields', async () => {
  const choice = {lower: '-5', upper: '5', parts: '4', start: '9'};
  const page = await openPage({url: `${pageUrl}#ueben?von=-5&bis=5&teile=4&start=9`});
  await waitForPractice(page, 'aufgabe');
  const expected = practiceAnswers(nativePractice(choice, 1));
  assert.equal((await practiceShows(page)).focus, 'rechnen-p1-x');
  const order = [];
  for (let step = 0; step < 18; ++step) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    order.push(await page.evaluate(() => document.activeElement.id));
    if (order.at(-1) === 'rechnen-von')
      break;
  }
  assert.deepEqual(order, ['rechnen-ziehen', 'rechnen-start', 'rechnen-teile', 'rechnen-bis',
                           'rechnen-von']);
  order.length = 0;
  for (let step = 0; step < 20; ++step) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, ['rechnen-bis', 'rechnen-teile', 'rechnen-start', 'rechnen-ziehen',
                           ...[1, 2, 3].flatMap((k) => ['x', 'y', 'z'].map(
                               (axis) => `rechnen-p${k}-${axis}`)),
                           'rechnen-abstand', 'rechnen-pruefen', 'rechnen-tipp',
                           'rechnen-loesung-zeigen', 'rechnen-neu-beginnen', 'rechnen-link',
                           'untere']);
  // Back to the first field of the answer: type, Tab, Enter checks.
  for (let step = 0; step < 15; ++step) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  }
  assert.equal((await practiceShows(page)).focus, 'rechnen-p1-x');
  for (const [at, value] of expected.answers.entries()) {
    if (at > 0)
      await page.keyboard.press('Tab');
    await page.keyboard.type(value);
  }
  await page.keyboard.press('Enter');
  await waitForPractice(page, 'geprueft');
  assert.match((await practiceShows(page)).text, /^Alles richtig/);
  // Tab to "Tipp", Space; Tab to "Lösung zeigen", Enter.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press(' ');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  let shows = await practiceShows(page);
  assert.ok(shows.tips[0].startsWith('Tipp 1:'));
  assert.equal(shows.solution, nativePractice(choice, 1));
  // Its button is off: the solution has the focus, and Tab goes on from it.
  assert.equal(shows.focus, 'rechnen-loesung');
  await page.keyboard.press('Tab');
  assert.equal((await practiceShows(page)).focus, 'rechnen-neu-beginnen');
  // Back to "Neue Aufgabe" and Enter: the next exercise, its first field
  // in focus.
  while ((await practiceShows(page)).focus !== 'rechnen-ziehen') {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  }
  await page.keyboard.press('Enter');
  await waitForPractice(page, 'aufgabe');
  shows = await practiceShows(page);
  assert.equal(shows.task, `Aufgabe 2: ${practiceAnswers(nativePractice(choice, 2)).given}`);
  assert.equal(shows.focus, 'rechnen-p1-x');
  await closePage(page);
});

// The card in each of its states, by axe-core, in light and (in Chromium)
// dark: a link with a bad value, an exercise, its check with every kind
// of mark, its tips and solution.
for (const scheme of inChromium ? ['light', 'dark'] : ['light']) {
  test(`practice: no WCAG 2.1 A or AA violation in the card's states, ${scheme}`, async () => {
    const page = await openPage({url: `${pageUrl}#ueben?von=-5&bis=101`});
    if (inChromium)
      await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
    await waitForPractice(page, 'fehler');
    await checkTasks(page);
    assert.deepEqual(await accessibilityViolations(page), [], 'a bad link');
    await fillField(page, 'rechnen-bis', '5');
    await fillField(page, 'rechnen-teile', '4');
    await page.keyboard.press('Enter');
    await waitForPractice(page, 'aufgabe');
    assert.deepEqual(await accessibilityViolations(page), [], 'an exercise');
    await typeAnswers(page, ['1', 'eins', '', '2']);
    await waitForPractice(page, 'geprueft');
    assert.deepEqual(await accessibilityViolations(page), [], 'checked');
    await page.click('#rechnen-tipp');
    await page.click('#rechnen-tipp');
    await page.click('#rechnen-loesung-zeigen');
    assert.deepEqual(await accessibilityViolations(page), [], 'tips and the solution');
    await closePage(page);
  });
}

// On a laptop and on a phone: nothing wider than the screen, no button's
// text wrapped, the three fields of a point in one line, the exercise in
// view with its first fields after a draw.
const kPhone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
for (const [name, viewport] of [['laptop', {width: 1280, height: 800}], ['phone', kPhone]]) {
  test(`practice card on a ${name}: it fits`, async () => {
    const page = await openPage({viewport,
                                 url: `${pageUrl}#ueben?von=-1000&bis=100&teile=4&start=3`});
    await waitForPractice(page, 'aufgabe', 60000);
    assert.deepEqual(await page.evaluate(() => ['rechnen-aufgabe', 'rechnen-p1-x'].filter((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return box.top < 0 || box.bottom > innerHeight;
    })), [], 'out of view after the draw');
    await typeAnswers(page, ['-1000', 'keine Zahl', '', '-999', '-998', '-997', '-996',
                             '-995', '-994', '1000']);
    await waitForPractice(page, 'geprueft');
    await page.click('#rechnen-tipp');
    await page.click('#rechnen-tipp');
    await page.click('#rechnen-loesung-zeigen');
    const layout = await page.evaluate(() => {
      const box = (element) => element.getBoundingClientRect();
      const card = document.getElementById('ueben');
      const buttons = [...card.querySelectorAll('button')];
      const oneLine = box(document.getElementById('rechnen-pruefen')).height;
      return {
        wide: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        overflowing: [...card.querySelectorAll('*')].filter((element) => box(element).right >
                                                                         box(card).right)
                         .map((element) => element.id || element.tagName),
        wrapped: buttons.filter((button) => box(button).height > oneLine + 1)
                     .map((button) => button.id),
        rows: [...card.querySelectorAll('.punkt')].slice(0, -1).map(
            (row) => new Set([...row.querySelectorAll('input')].map(
                (input) => Math.round(box(input).top))).size),
      };
    });
    assert.ok(layout.wide <= 0, `${layout.wide} px wider than the screen`);
    assert.deepEqual({...layout, wide: 0},
                     {wide: 0, overflowing: [], wrapped: [], rows: [1, 1, 1]});
    await closePage(page);
  });
}

// Firefox does not report requests for file: URLs to puppeteer, only the
// others.
test('no request left the page', () => {
  assert.ok(requests.includes(pageUrl) || !inChromium);
  assert.deepEqual(leaving, []);
});

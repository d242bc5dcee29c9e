// SPDX-License-Identifier: MIT
// The web page's figures, in headless Chromium, the page opened from disk:
//   - the program's own run on the 0..20 worksheet, output thrown away, in
//     a Worker of the page, against the native program, in turn;
//   - from the click to the offered file of the 0..20 worksheet, against the
//     page building a Blob of as many bytes from parts of the same size and
//     reading back its end, in turn;
//   - the longest task of the page's thread in each run the page must stay
//     responsive in (Long Tasks API: wall time; Chromium's trace: the thread
//     time of the same task), and the time from a click on Stop or
//     "Neu starten" to the new state drawn;
//   - the browser's memory over ten 0..20 worksheets in a row in one tab,
//     each saved, and its peak during the first;
//   - how large a Blob of 1 MiB parts this browser still reads back whole;
//   - a sheet at -10..10 (441,024 exercises) and at -100..100
//     (128,700,752,400): aufgaben-blatt's own run in a Worker of the page,
//     and the click on "Zeigen" to the sheet shown, against the native
//     aufgaben-blatt (beside NATIVE_PROGRAM), in turn.
//
//   node bench/web.mjs PAGE.html NATIVE_PROGRAM NODE_MODULES CHROMIUM [RUNS [PARTS [FIREFOX]]]
//
// PARTS names the parts to measure, with commas: program, click, tasks,
// memory, blobs, sheet (all unless given). The memory part needs only the page's
// ids, so it also measures an older page; with FIREFOX, it measures that
// browser too.
import {execFileSync, spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, openSync, readdirSync, readFileSync, rmSync,
        statSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [pagePath, nativePath, modules, chromiumPath, runsText = '7',
       partsText = 'program,click,tasks,memory,blobs,sheet', firefoxPath] = process.argv.slice(2);
const runs = Number(runsText);
const measured = new Set(partsText.split(','));
const require = createRequire(path.join(path.resolve(modules), 'modules.js'));
const puppeteer = require('puppeteer-core');
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const scratch = mkdtempSync(path.join(tmpdir(), 'aufgaben-bench-'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Takes numbers; returns their median.
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Takes a label and numbers; prints their median and all of them.
function report(label, values, unit = 'ms') {
  const shown = values.map((value) => value.toFixed(unit === 'ms' ? 0 : 2));
  console.log(`  ${label}: median ${median(values).toFixed(unit === 'ms' ? 0 : 2)} ${unit}` +
              `   (${shown.join(' ')})`);
}

// Takes the browser ('chrome' unless given, or 'firefox') and, for Firefox,
// the folder for its downloads; starts it headless with a fresh profile.
// Returns it.
async function launch(browser = 'chrome', downloads = scratch) {
  return puppeteer.launch({
    browser,
    executablePath: browser === 'chrome' ? chromiumPath : firefoxPath,
    headless: true,
    userDataDir: mkdtempSync(path.join(scratch, 'profile-')),
    args: browser !== 'chrome' ? []
                               : ['--no-sandbox', '--disable-gpu', '--no-first-run',
                                  '--disable-background-networking', '--disable-component-update',
                                  '--disable-sync'],
    extraPrefsFirefox: {
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
    },
  });
}

// Takes nothing; in the page before its scripts: keeps its long tasks, the
// last click and when each state was first drawn after it.
function watchInPage() {
  window.longTasks = [];
  performance.mark('aufgaben-uhr');
  if (PerformanceObserver.supportedEntryTypes.includes('longtask')) {
    new PerformanceObserver((list) => {
      for (const task of list.getEntries())
        window.longTasks.push({start: task.startTime, duration: task.duration});
    }).observe({type: 'longtask', buffered: true});
  }
  window.stateShown = {};
  addEventListener('click', (event) => {
    window.lastClick = event.timeStamp;
    window.stateShown = {};
  }, true);
  new MutationObserver((changes) => {
    for (const change of changes) {
      const {target} = change;
      const key = change.attributeName === 'href' ? `${target.id}=${target.hasAttribute('href')}`
                                                  : `${target.id}=${target.dataset.zustand}`;
      requestAnimationFrame(() => (window.stateShown[key] ??= performance.now()));
    }
  }).observe(document, {subtree: true, attributeFilter: ['data-zustand', 'href']});
}

// Takes a browser and whether to trace; opens the page and waits until the
// tutor waits for input. Returns the tab.
async function openPage(browser, traced = false) {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 900});
  await page.evaluateOnNewDocument(watchInPage);
  if (traced)
    await page.tracing.start(
        {categories: ['-*', 'disabled-by-default-devtools.timeline', 'blink.user_timing']});
  await page.goto(pageUrl);
  await waitFor(page, 'zustand', 'wartet');
  return page;
}

// Takes a tab, an element's id and its state; waits for it.
async function waitFor(page, id, state, timeout = 120000) {
  await page.waitForFunction(
      (element, wanted) => document.getElementById(element).dataset.zustand === wanted,
      {polling: 10, timeout}, id, state);
}

// Takes a tab and the key of a state drawn after the last click; returns
// how many ms after the click it was drawn.
async function shownAfterClick(page, key) {
  await page.waitForFunction((wanted) => wanted in window.stateShown, {polling: 10,
                                                                       timeout: 120000}, key);
  return page.evaluate((wanted) => window.stateShown[wanted] - window.lastClick, key);
}

// Takes a tab and the bounds; fills them in and clicks the worksheet's
// button.
async function startWorksheet(page, lower, upper) {
  await page.$eval('#untere', (field, value) => (field.value = value), lower);
  await page.$eval('#obere', (field, value) => (field.value = value), upper);
  await page.click('#arbeitsblatt');
}

// Takes a traced tab; stops the trace. Returns the longest task the page
// reported (wall time) and the thread time of the task with the most work.
async function longestTask(page) {
  const {tasks, mark} = await page.evaluate(() => ({
    tasks: window.longTasks,
    mark: performance.getEntriesByName('aufgaben-uhr')[0].startTime,
  }));
  const {traceEvents: events} = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  const marked = events.find((event) => event.name === 'aufgaben-uhr');
  let work = 0;
  for (const task of tasks) {
    const start = marked.ts + (task.start - mark) * 1000;
    const end = start + task.duration * 1000;
    for (const event of events) {
      if (event.name === 'RunTask' && event.ph === 'X' && event.pid === marked.pid &&
          event.tid === marked.tid && event.ts <= end && event.ts + event.dur >= start)
        work = Math.max(work, (event.tdur ?? event.dur) / 1000);
    }
  }
  return {wall: Math.max(0, ...tasks.map((task) => task.duration)), work};
}

// Takes a tab, the name of a program ('tutor', 'worksheet' or 'sheet'), and
// its command line (none for the tutor) and input; compiles its module, and
// runs the program in a Worker made as the page makes them, its output
// thrown away. Returns the ms from the start message to the end.
function programInPage(page, name, args = name === 'tutor' ? null : [], input = 'j0 20\n') {
  return page.evaluate(async (name, args, input) => {
    const script = (selector) => document.querySelector(`script[${selector}]`).textContent;
    const base64 = script(`data-program="${name}"`).trim();
    const program = await WebAssembly.compile(Uint8Array.from(atob(base64),
                                                              (c) => c.charCodeAt(0)));
    const discard = `
      onmessage = ({data}) => {
        const started = performance.now();
        let input = data.input;
        ProgramWorker.run(createProgram, data.program, {
          args: data.args,
          read(size) {
            const bytes = input.subarray(0, size);
            input = input.subarray(bytes.length);
            return bytes;
          },
          write() {},
          writeError() {},
        }).then(() => postMessage(performance.now() - started));
      };`;
    const code = [script(`data-loader="${name}"`), script('data-worker="program"'), discard];
    const worker = new Worker(URL.createObjectURL(new Blob(code, {type: 'text/javascript'})));
    return new Promise((resolve) => {
      worker.onmessage = ({data}) => {
        worker.terminate();
        resolve(data);
      };
      worker.postMessage({program, input: new TextEncoder().encode(input), args});
    });
  }, name, args, input);
}

// Takes nothing; runs the native program on the 0..20 worksheet, output to
// /dev/null, as a shell pipeline starts it. Returns the ms it took.
function nativeRun() {
  const started = performance.now();
  const run = spawnSync(nativePath, {input: 'j0 20\n', stdio: ['pipe', openSync('/dev/null', 'w'),
                                                              'inherit']});
  if (run.status !== 0)
    throw new Error(`${nativePath} ended with ${run.status}`);
  return performance.now() - started;
}

// Takes a tab and a size in bytes; builds a Blob of that size as the page
// builds a worksheet's (parts of 1 MiB made in a Worker and sent to the
// page) and reads back its end. Returns the ms it took.
function blobInPage(page, size) {
  return page.evaluate((size) => new Promise((resolve, reject) => {
    const code = `
      onmessage = ({data: size}) => {
        const part = new Uint8Array(1024 * 1024).fill(65);
        for (let made = 0; made < size; made += part.length)
          postMessage(new Blob([part.subarray(0, Math.min(part.length, size - made))]));
        postMessage(null);
      };`;
    const started = performance.now();
    const worker = new Worker(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
    const parts = [];
    worker.onmessage = ({data: part}) => {
      if (part) {
        parts.push(part);
        return;
      }
      worker.terminate();
      const file = new Blob(parts, {type: 'text/plain'});
      file.slice(Math.max(0, file.size - 4096)).arrayBuffer().then(
          () => resolve(performance.now() - started), (error) => reject(error.message));
    };
    worker.postMessage(size);
  }), size);
}

// Takes a browser's process id; returns the memory of it and of every
// process it started, in MB: their proportional set sizes, in which a
// page shared between processes counts in part in each.
function browserMemory(browserPid) {
  const table = execFileSync('ps', ['-e', '-o', 'pid=,ppid=']).toString().trim().split('\n')
                    .map((line) => line.trim().split(/\s+/).map(Number));
  const pids = new Set([browserPid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of table) {
      if (pids.has(parent) && !pids.has(pid)) {
        pids.add(pid);
        grown = true;
      }
    }
  }
  let kilobytes = 0;
  for (const pid of pids) {
    try {
      kilobytes += Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`,
                                                              'utf8'))[1]);
    } catch {
      // The process has ended.
    }
  }
  return kilobytes / 1024;
}

// Takes a browser; prints the program's own run on the 0..20 worksheet in
// the page against the native program's.
async function measureProgram(browser) {
  const page = await openPage(browser);
  console.log('\n== The program\'s own run on the 0..20 worksheet, output thrown away' +
              ` (${runs} runs in turn)`);
  console.log(`page: ${pageUrl}\nnative: ${nativePath}`);
  const times = {native: [], worksheet: [], tutor: []};
  for (const name of ['worksheet', 'tutor'])
    await programInPage(page, name);
  nativeRun();
  for (let run = 0; run < runs; ++run) {
    times.native.push(nativeRun());
    times.worksheet.push(await programInPage(page, 'worksheet'));
    times.tutor.push(await programInPage(page, 'tutor'));
  }
  report('native program (process start to end)', times.native);
  report("worksheet's module in a Worker (without ASYNCIFY)", times.worksheet);
  report("tutor's module in a Worker (with ASYNCIFY)", times.tutor);
  report("ratio worksheet's module / native, pair by pair",
         times.worksheet.map((time, run) => time / times.native[run]), 'x');
  report("ratio tutor's module / native, pair by pair",
         times.tutor.map((time, run) => time / times.native[run]), 'x');
  await page.close();
}

// Takes a browser and two bounds; prints a sheet there in the page, the
// program's own run and the click on "Zeigen" to the sheet shown, against
// the native aufgaben-blatt.
async function measureSheet(browser, lower, upper) {
  const sheetsPath = path.join(path.dirname(nativePath), 'aufgaben-blatt');
  const args = ['--von', lower, '--bis', upper, '--blatt', '7', '--format', 'html'];
  const native = () => {
    const started = performance.now();
    const run = spawnSync(sheetsPath, args, {stdio: ['ignore', openSync('/dev/null', 'w'),
                                                     'inherit']});
    if (run.status !== 0)
      throw new Error(`${sheetsPath} ended with ${run.status}`);
    return performance.now() - started;
  };
  const page = await openPage(browser);
  const shown = async () => {
    await page.$eval('#blatt-nummer', (field) => (field.value = '7'));
    await page.$eval('#blatt-von', (field, value) => (field.value = value), lower);
    await page.$eval('#blatt-bis', (field, value) => (field.value = value), upper);
    await page.click('#blatt-zeigen');
    return shownAfterClick(page, 'blatt-zustand=fertig');
  };
  console.log(`\n== A sheet at ${lower}..${upper}, aufgaben-blatt ` + args.join(' ') +
              ` (${runs} runs in turn)`);
  const times = {native: [], module: [], click: []};
  native();
  await programInPage(page, 'sheet', args, '');
  await shown();
  for (let run = 0; run < runs; ++run) {
    times.native.push(native());
    times.module.push(await programInPage(page, 'sheet', args, ''));
    times.click.push(await shown());
  }
  report('native aufgaben-blatt (process start to end)', times.native);
  report("the sheets' module in a Worker", times.module);
  report('click on "Zeigen" to the sheet shown', times.click);
  report("ratio module / native, pair by pair",
         times.module.map((time, run) => time / times.native[run]), 'x');
  report("ratio click to sheet / native, pair by pair",
         times.click.map((time, run) => time / times.native[run]), 'x');
  await page.close();
}

// Takes a browser; prints the click to the offered 0..20 file against the
// page building a Blob of as many bytes.
async function measureClick(browser) {
  const page = await openPage(browser);
  console.log('\n== From the click to the offered file, 0..20 worksheet, against building a' +
              ` Blob of as many bytes (${runs} runs in turn)`);
  const clicks = [];
  const floors = [];
  let size = 0;
  for (let run = 0; run <= runs; ++run) {
    await startWorksheet(page, '0', '20');
    const click = await shownAfterClick(page, 'speichern=true');
    size = await page.$eval('#speichern', (link) => Number(link.title.replace(/\D/g, '')));
    const floor = await blobInPage(page, size);
    if (run > 0) {
      clicks.push(click);
      floors.push(floor);
    }
  }
  console.log(`  worksheet: ${size} bytes`);
  report('click to the offered file', clicks);
  report('the page building a Blob of as many bytes from 1 MiB parts', floors);
  report('ratio, pair by pair', clicks.map((time, run) => time / floors[run]), 'x');
  await page.close();
}

// Takes a browser; prints the longest task of the page's thread in the
// runs it must stay responsive in, and Stop and "Neu starten" to the new
// state.
async function measureTasks(browser) {
  console.log('\n== Longest task of the page\'s thread (Long Tasks API, wall time; and the');
  console.log('   thread time of the task with the most work, from the trace), and Stop or');
  console.log('   "Neu starten" to the new state');
  const scenarios = [
    ['loading the page', async () => {}],
    ['worksheet 34..100, start to end', async (tab) => {
      await startWorksheet(tab, '34', '100');
      await tab.waitForFunction(
          () => document.getElementById('fortschritt').dataset.zustand !== 'laeuft',
          {polling: 10, timeout: 120000});
    }],
    ['worksheet -100..100, Stop after 2 s', async (tab) => {
      await startWorksheet(tab, '-100', '100');
      await sleep(2000);
      await tab.click('#stopp');
      // The limit may have come first.
      await tab.waitForFunction(
          () => document.getElementById('fortschritt').dataset.zustand !== 'laeuft',
          {polling: 10});
      const state = await tab.$eval('#fortschritt', (element) => element.dataset.zustand);
      return state === 'gestoppt' ? shownAfterClick(tab, 'fortschritt=gestoppt')
                                  : `not stopped: ${state} first`;
    }],
    // (At 34..100 the tutor ends within the first second, too soon for a
    // restart in the middle.)
    ['tutor j -2147483648 100, "Neu starten" after 1 s', async (tab) => {
      await tab.focus('#eingabe');
      for (const line of ['j', '-2147483648', '100']) {
        await tab.keyboard.type(line);
        await tab.keyboard.press('Enter');
      }
      await sleep(1000);
      await tab.click('#neustart');
      await tab.click('#neustart');
      return shownAfterClick(tab, 'zustand=startet');
    }],
  ];
  for (const [name, scenario] of scenarios) {
    const walls = [];
    const works = [];
    const latencies = [];
    for (let run = 0; run < 3; ++run) {
      const tab = await openPage(browser, true);
      const latency = await scenario(tab);
      await sleep(300);
      const {wall, work} = await longestTask(tab);
      walls.push(wall);
      works.push(work);
      if (latency !== undefined)
        latencies.push(latency);
      await tab.close();
    }
    const shown = (values) => values.map((ms) => (typeof ms === 'number' ? ms.toFixed(0) : ms));
    console.log(`  ${name}: longest task ${shown(walls).join(', ')} ms` +
                ` (thread time ${shown(works).join(', ')} ms)` +
                (latencies.length ? `; new state after ${shown(latencies).join(', ')} ms` : ''));
  }
}

// Takes a browser ('chrome' or 'firefox'); prints its memory over ten 0..20
// worksheets in a row in one tab of it, fresh, each saved and checked
// whole, and its peak during the first.
async function measureMemory(name) {
  console.log(`\n== ${name}'s memory (PSS of all its processes) over ten 0..20 worksheets in ` +
              'a row,\n   each saved, in one tab of a fresh browser');
  const downloads = mkdtempSync(path.join(scratch, 'downloads-'));
  const browser = await launch(name, downloads);
  const pid = browser.process().pid;
  const file = path.join(downloads, 'aufgaben.txt');
  let session = null;
  if (name === 'chrome') {
    session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior',
                       {behavior: 'allow', downloadPath: downloads, eventsEnabled: true});
  }
  // Takes nothing; returns a promise kept once the download has ended.
  const saved = () => {
    if (session) {
      return new Promise((resolve) => {
        session.on('Browser.downloadProgress', ({state}) => {
          if (state === 'inProgress')
            return;
          session.removeAllListeners('Browser.downloadProgress');
          resolve();
        });
      });
    }
    // Firefox writes beside the file until it is whole.
    return (async () => {
      for (let tries = 0; !existsSync(file) || readdirSync(downloads).length > 1; ++tries) {
        if (tries > 1200)
          return;
        await sleep(100);
      }
    })();
  };
  const page = await openPage(browser);
  await sleep(1000);
  const loaded = browserMemory(pid);
  let peak = 0;
  let sampling = true;
  const sampler = (async () => {
    for (; sampling; await sleep(50))
      peak = Math.max(peak, browserMemory(pid));
  })();
  const after = [];
  let firstPeak = 0;
  for (let worksheet = 1; worksheet <= 10; ++worksheet) {
    peak = 0;
    await startWorksheet(page, '0', '20');
    await page.waitForFunction(() => document.getElementById('speichern').hasAttribute('href'),
                               {polling: 20, timeout: 120000});
    if (worksheet === 1)
      firstPeak = peak;
    const done = saved();
    await page.click('#speichern');
    await done;
    const size = existsSync(file) ? statSync(file).size : 0;
    rmSync(file, {force: true});
    if (size !== 127990837)
      console.log(`  worksheet ${worksheet} not saved whole: ${size} bytes`);
    after.push(browserMemory(pid));
  }
  sampling = false;
  await sampler;
  const mb = (value) => `${value.toFixed(0)} MB`;
  const more = (value) => `${Math.round(value) < 0 ? '' : '+'}${mb(value)}`;
  console.log(`  loaded: ${mb(loaded)}; peak during the first worksheet: ${mb(firstPeak)}` +
              ` (${more(firstPeak - loaded)})`);
  console.log(`  after each: ${after.map((value) => value.toFixed(0)).join(' ')} MB`);
  console.log(`  after the tenth against after the first: ${more(after[9] - after[0])}; the ` +
              `most after any: ${more(Math.max(...after) - after[0])} (goal: within 400 MB)`);
  await browser.close();
}

// Takes nothing; prints whether Blobs of 1 MiB parts of growing size read
// back whole, each in a fresh browser.
async function measureBlobs() {
  console.log('\n== A Blob of 1 MiB parts read back whole, each in a fresh browser');
  for (const mebibytes of [256, 512, 1024, 1536]) {
    const fresh = await launch();
    const tab = await openPage(fresh);
    const outcome = await blobInPage(tab, mebibytes * 1024 * 1024).then(
        (ms) => `read back (${ms.toFixed(0)} ms)`, (error) => `broken: ${error}`);
    console.log(`  ${mebibytes} MiB: ${outcome}`);
    await fresh.close();
  }
}

const browser = await launch();
if (measured.has('program'))
  await measureProgram(browser);
if (measured.has('click'))
  await measureClick(browser);
if (measured.has('tasks'))
  await measureTasks(browser);
if (measured.has('sheet')) {
  await measureSheet(browser, '-10', '10');
  await measureSheet(browser, '-100', '100');
}
await browser.close();
if (measured.has('memory'))
  await measureMemory('chrome');
if (measured.has('memory') && firefoxPath)
  await measureMemory('firefox');
if (measured.has('blobs'))
  await measureBlobs();
rmSync(scratch, {recursive: true, force: true});

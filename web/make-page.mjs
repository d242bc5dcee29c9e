// SPDX-License-Identifier: MIT
// Puts the page together:
//   node make-page.mjs PAGE.html TUTOR.js WORKSHEET.js OUT.html
// writes PAGE.html with its marks filled: both modules of the program
// (TUTOR.wasm and WORKSHEET.wasm beside their loaders) as base64, their
// loaders, the code of a run's Worker (protocol.js and worker.js) and the
// page's own script (protocol.js, runs.js, tutor.js, worksheet.js and
// page.js), all from beside this file. The page so needs nothing else.
import {readFileSync, writeFileSync} from 'node:fs';

const [template, tutor, worksheet, out] = process.argv.slice(2);
const here = new URL('.', import.meta.url);
const text = (path) => readFileSync(path, 'utf8');
const ours = (...names) => names.map((name) => text(new URL(name, here))).join('\n');
const base64 = (loader) => readFileSync(loader.replace(/\.js$/, '.wasm')).toString('base64');
const parts = {
  '@TUTOR_BASE64@': base64(tutor),
  '@WORKSHEET_BASE64@': base64(worksheet),
  '@TUTOR_LOADER@': text(tutor),
  '@WORKSHEET_LOADER@': text(worksheet),
  '@WORKER_JS@': ours('protocol.js', 'worker.js'),
  '@PAGE_JS@': ours('protocol.js', 'runs.js', 'tutor.js', 'worksheet.js', 'page.js'),
};

let page = text(template);
for (const [mark, part] of Object.entries(parts)) {
  if (page.split(mark).length !== 2)
    throw new Error(`${template}: the mark ${mark} must stand exactly once`);
  if (/<\/script/i.test(part))
    throw new Error(`${mark}: the part would end its script early`);
  page = page.replace(mark, () => part);
}
writeFileSync(out, page);

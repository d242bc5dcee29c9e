// SPDX-License-Identifier: MIT
// Puts the page together: node make-page.mjs PAGE.html PROGRAM.js OUT.html
// writes PAGE.html with its marks filled: the program's module
// (PROGRAM.wasm beside PROGRAM.js) as base64, its loader, and host.js and
// page.js from beside this file. The page so needs nothing else.
import {readFileSync, writeFileSync} from 'node:fs';

const [template, loader, out] = process.argv.slice(2);
const here = new URL('.', import.meta.url);
const text = (path) => readFileSync(path, 'utf8');
const parts = {
  '@PROGRAM_BASE64@': readFileSync(loader.replace(/\.js$/, '.wasm')).toString('base64'),
  '@MODULE_JS@': text(loader),
  '@HOST_JS@': text(new URL('host.js', here)),
  '@PAGE_JS@': text(new URL('page.js', here)),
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

// SPDX-License-Identifier: MIT
// The style of the sheets, for the page's policy: the preview of a sheet is
// a document in a frame (srcdoc), which keeps the page's
// Content-Security-Policy, so the sheet's <style> must be allowed there by
// its hash. Runs the sheets' module under node through worker.js, as a
// Worker of the page does, and writes the text of the one <style> element
// of the HTML it makes, for make-page.mjs --style:
//   node sheet-style.mjs SHEETS.js OUT.css
//
// Uses protocol.js and worker.js.
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
globalThis.Protocol = require('./protocol.js');
const ProgramWorker = require('./worker.js');

const [loader, out] = process.argv.slice(2).map((file) => path.resolve(file));
const program = new WebAssembly.Module(readFileSync(loader.replace(/\.js$/, '.wasm')));
const chunks = [];
const status = await ProgramWorker.run(require(loader), program, {
  args: ['--format', 'html', '--von', '-3', '--bis', '3'],
  read: () => new Uint8Array(0),
  write: (bytes) => chunks.push(Buffer.from(bytes)),
  writeError: () => {},
});
const styles = [...Buffer.concat(chunks).toString('utf8').matchAll(/<style>([\s\S]*?)<\/style>/g)];
if (status !== 0 || styles.length !== 1)
  throw new Error(`${loader}: status ${status}, ${styles.length} styles in its sheet`);
writeFileSync(out, styles[0][1]);

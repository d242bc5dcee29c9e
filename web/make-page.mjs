// SPDX-License-Identifier: MIT
// Puts the page together:
//   node make-page.mjs PAGE.html OUT.html NAME=LOADER.js... [--style FILE]...
// writes PAGE.html with its marks filled: each program NAME, its module
// (LOADER.wasm beside its loader) as base64 and its loader; the code of a
// program's Worker (protocol.js and worker.js) and of the parts Worker
// (protocol.js and parts-worker.js); and the page's own script (protocol.js,
// page.js, runs.js and a file for each card), all from beside this file.
// The page so needs nothing else.
//
// Its Content-Security-Policy allows the inline scripts and styles that the
// page runs by their hashes (SHA-256), worked out here, and those of the
// further style texts given with --style, each a file holding exactly the
// text of a <style> element: a document shown in a frame with srcdoc keeps
// the page's policy, so its own style must be allowed here too.
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';

// The page's own script, in this order: each file's object is there before
// the files that use it.
const kPageScripts = ['protocol.js', 'page.js', 'runs.js', 'sheet.js', 'tutor.js', 'worksheet.js',
                      'task.js', 'practice.js'];

const [template, out, ...rest] = process.argv.slice(2);
const programs = rest.filter((arg, at) => arg !== '--style' && rest[at - 1] !== '--style');
const styles = rest.filter((arg, at) => rest[at - 1] === '--style');
const here = new URL('.', import.meta.url);
const text = (path) => readFileSync(path, 'utf8');
const ours = (...names) => names.map((name) => text(new URL(name, here))).join('\n');

// Takes a reason; stops with it.
function fail(reason) {
  throw new Error(reason);
}

// Takes what goes into a script element and where it comes from; returns
// it, unless it would end its element early.
function inScript(content, from) {
  if (/<\/script/i.test(content))
    fail(`${from}: it would end its script early`);
  return content;
}

// Takes NAME=LOADER.js; returns the script elements of that program.
function programElements(program) {
  const [, name, loader] = /^([a-z]+)=(.+\.js)$/.exec(program) ??
                           fail(`${program}: expected NAME=LOADER.js`);
  const base64 = readFileSync(loader.replace(/\.js$/, '.wasm')).toString('base64');
  return `<script data-program="${name}" type="application/octet-stream">\n${base64}\n` +
         `</script>\n<script data-loader="${name}" type="text/plain">\n` +
         `${inScript(text(loader), loader)}\n</script>`;
}

// Takes a text; returns its CSP hash source.
function hashSource(content) {
  return `'sha256-${createHash('sha256').update(content, 'utf8').digest('base64')}'`;
}

// Takes the page and an element's name; returns the texts of those of its
// elements that the browser runs: for script, those without a type.
function runTexts(page, element) {
  const pattern = new RegExp(`<${element}(\\s[^>]*)?>([\\s\\S]*?)</${element}>`, 'gi');
  return [...page.matchAll(pattern)]
      .filter(([, attributes = '']) => !/\stype=/i.test(attributes))
      .map(([, , content]) => content);
}

let page = text(template);
// What the policy cannot allow by a hash: a style or a handler in an
// attribute.
if (/<[^>]*\s(style|on[a-z]+)=/i.test(page))
  fail(`${template}: an attribute holds a style or a script`);
const parts = {
  '@PROGRAMS@': programs.map(programElements).join('\n'),
  '@PROGRAM_WORKER_JS@': inScript(ours('protocol.js', 'worker.js'), 'worker.js'),
  '@PARTS_WORKER_JS@': inScript(ours('protocol.js', 'parts-worker.js'), 'parts-worker.js'),
  '@PAGE_JS@': inScript(ours(...kPageScripts), 'the page\'s script'),
};
for (const [mark, part] of Object.entries(parts)) {
  if (page.split(mark).length !== 2)
    fail(`${template}: the mark ${mark} must stand exactly once`);
  page = page.replace(mark, () => part);
}
// The parser reads a CR LF as LF, and the browser hashes what it has read.
if (page.includes('\r'))
  fail(`${template}: the page holds a carriage return`);
const scripts = runTexts(page, 'script');
const styleTexts = [...runTexts(page, 'style'), ...styles.map(text)];
page = page.replace('@SCRIPT_HASHES@', scripts.map(hashSource).join(' '))
           .replace('@STYLE_HASHES@', styleTexts.map(hashSource).join(' '));
writeFileSync(out, page);

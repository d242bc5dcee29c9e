// SPDX-License-Identifier: MIT
// The page's start: it compiles both modules and makes the code of their
// Workers, then starts the tutor; where WebAssembly or Workers are missing
// or blocked, it says so instead.
'use strict';

// Takes the id of a script element that holds a module as base64; returns
// a promise of the compiled module. Compiling does not hold up the page.
function compileProgram(id) {
  const text = atob(byId(id).textContent.trim());
  const bytes = new Uint8Array(text.length);
  for (let at = 0; at < text.length; ++at)
    bytes[at] = text.charCodeAt(at);
  return WebAssembly.compile(bytes);
}

// Takes the id of a script element that holds a module's loader; returns a
// blob: URL of the code of a Worker that runs that module.
function workerUrl(loaderId) {
  const code = [byId(loaderId).textContent, byId('lauf').textContent];
  return URL.createObjectURL(new Blob(code, {type: 'text/javascript'}));
}

// Takes nothing; starts the page.
function startPage() {
  byId('eingabe').focus();
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') {
    cannotRun('WebAssembly fehlt oder ist gesperrt');
    return;
  }
  if (typeof Worker !== 'function' || typeof URL.createObjectURL !== 'function') {
    cannotRun('Web Worker fehlen oder sind gesperrt');
    return;
  }
  workerUrls.tutor = workerUrl('tutor-lader');
  workerUrls.worksheet = workerUrl('blatt-lader');
  Promise.all([compileProgram('tutor-programm'), compileProgram('blatt-programm')])
      .then(([tutor, worksheet]) => {
        programs.tutor = tutor;
        programs.worksheet = worksheet;
        byId('arbeitsblatt').disabled = false;
        startTutor();
      })
      .catch((error) => cannotRun(`WebAssembly ist gesperrt oder fehlerhaft (${error.message})`));
}

startPage();

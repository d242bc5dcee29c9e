// SPDX-License-Identifier: MIT
// The page's start: it has both modules compiled in a Worker and makes the
// code of their Workers, then starts the tutor; where WebAssembly or Workers are missing
// or blocked, it says so instead.
'use strict';

// What the Worker that compiles the modules runs: it takes the modules as
// base64 and gives them back compiled. Decoding them takes the page's
// thread tens of milliseconds, compiling them longer.
function compileInWorker() {
  onmessage = ({data: texts}) => {
    const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    Promise.all(texts.map((text) => WebAssembly.compile(decode(text))))
        .then((compiled) => postMessage(compiled), (error) => postMessage(String(error)));
  };
}

// Takes the ids of the script elements that hold the modules as base64;
// returns a promise of the compiled modules.
function compilePrograms(ids) {
  return new Promise((resolve, reject) => {
    const code = new Blob([`(${compileInWorker})()`], {type: 'text/javascript'});
    const url = URL.createObjectURL(code);
    const worker = new Worker(url);
    worker.onmessage = ({data}) => {
      worker.terminate();
      URL.revokeObjectURL(url);
      if (Array.isArray(data))
        resolve(data);
      else
        reject(new Error(data));
    };
    worker.onerror = (event) => {
      event.preventDefault();
      reject(new Error(event.message || 'Web Worker gesperrt'));
    };
    worker.postMessage(ids.map((id) => byId(id).textContent.trim()));
  });
}

// Takes the id of a script element that holds a module's loader; returns a
// blob: URL of the code of a Worker that runs that module.
function workerUrl(loaderId) {
  const code = [byId(loaderId).textContent, byId('lauf').textContent];
  return URL.createObjectURL(new Blob(code, {type: 'text/javascript'}));
}

// Takes nothing; starts the page.
function startPage() {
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
  workerUrls.parts = workerUrls.worksheet;
  compilePrograms(['tutor-programm', 'blatt-programm'])
      .then(([tutor, worksheet]) => {
        programs.tutor = tutor;
        programs.worksheet = worksheet;
        byId('arbeitsblatt').disabled = false;
        startTutor();
      })
      .catch((error) => cannotRun(`WebAssembly ist gesperrt oder fehlerhaft (${error.message})`));
}

startPage();

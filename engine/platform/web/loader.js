// Starts the game in the page: checks for WebGL 2, mounts the saved-game folder on
// IndexedDB and reads it back before the game starts, turns the page's address into
// the game's arguments, and publishes the run's report when a bot run ends.
'use strict';

(function () {
  const SAVE_DIR = '/save';
  const REPORT_PATH = '/report.json';
  const status = document.getElementById('status');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');
  const timings = { pageStart: performance.now() };

  function fail(text) {
    status.style.display = 'none';
    canvas.style.display = 'none';
    message.textContent = text;
    message.style.display = 'flex';
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('Zorvan Drive needs WebGL 2, which this browser does not offer. ' +
         'Try an up-to-date Chrome, Firefox or Safari.');
    // Stop the runtime from starting at all.
    window.Module = { noInitialRun: true, preRun: [() => { throw new Error('no WebGL 2'); }] };
    return;
  }

  // The page's address gives the test switches: ?autoplay=N&seed=S&frames=F&level=L.
  function gameArguments() {
    const query = new URLSearchParams(window.location.search);
    const args = ['--data-dir', SAVE_DIR];
    const autoplay = query.get('autoplay');
    if (autoplay !== null && /^\d{1,4}$/.test(autoplay)) args.push('--autoplay=' + autoplay);
    for (const name of ['seed', 'frames', 'level']) {
      const value = query.get(name);
      if (value !== null && /^\d{1,9}$/.test(value)) args.push('--' + name, value);
    }
    // A run that ends by itself (the bot's, or one of a fixed length) leaves its report.
    if (args.some((a) => a.startsWith('--autoplay') || a === '--frames')) args.push('--report', REPORT_PATH);
    return args;
  }

  // Flushes of the IndexedDB mount never overlap; a request during one runs after it.
  let flushing = false;
  let flushAgain = false;
  let whenFlushed = [];
  function flush() {
    if (flushing) { flushAgain = true; return; }
    flushing = true;
    FS.syncfs(false, (error) => {
      flushing = false;
      if (error) console.warn('saving to the browser storage failed: ' + error);
      if (flushAgain) {
        flushAgain = false;
        flush();
        return;
      }
      const waiting = whenFlushed;
      whenFlushed = [];
      waiting.forEach((callback) => callback());
    });
  }
  // Runs `callback` once everything written so far is in IndexedDB.
  function afterFlush(callback) {
    if (flushing) whenFlushed.push(callback); else callback();
  }

  function publishReport() {
    let text = '';
    try {
      text = FS.readFile(REPORT_PATH, { encoding: 'utf8' });
    } catch (e) {
      text = JSON.stringify({ error: 'the run wrote no report' });
    }
    const element = document.getElementById('report');
    element.textContent = text;
    element.dataset.ready = '1';
  }

  // Browsers keep audio silent until the first touch or key: the audio back end hands
  // its context here and it is resumed on the next gesture.
  const audioContexts = [];
  function unlockAudio() {
    for (const context of audioContexts) {
      if (context.state === 'suspended') context.resume();
    }
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  }
  window.autoResumeAudioContext = (context) => { audioContexts.push(context); };

  // The browser's back action is the game's back key; one history entry is kept so
  // that back never leaves the page while the game runs.
  history.pushState({ game: true }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ game: true }, '');
    if (window.Module && Module._zorvan_browser_back) Module._zorvan_browser_back();
  });

  window.zorvanTimings = timings;
  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    arguments: [],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    flushPersistentStorage: flush,
    onPageEvent: (name) => { if (timings[name] === undefined) timings[name] = performance.now(); },
    setStatus: (text) => { status.textContent = text; },
    preRun: [() => {
      FS.mkdir(SAVE_DIR);
      FS.mount(IDBFS, {}, SAVE_DIR);
      addRunDependency('load-saved-game');
      FS.syncfs(true, (error) => {
        if (error) console.warn('reading the browser storage failed: ' + error);
        removeRunDependency('load-saved-game');
      });
    }],
    onRuntimeInitialized: () => {
      timings.runtimeReady = performance.now();
      status.style.display = 'none';
      callMain(gameArguments());
    },
    onExit: (code) => {
      timings.exited = performance.now();
      // The report says the run is over only once its saves are safe.
      afterFlush(() => {
        document.body.dataset.exitCode = String(code);
        publishReport();
      });
    },
    onAbort: (what) => {
      fail('Zorvan Drive stopped: ' + what);
      publishReport();
    },
  };
})();

// Starts the game in the page and looks after the page around it:
//   - nothing is downloaded without WebGL 2, or while the game is open in another tab
//     (one tab plays at a time, so two never overwrite each other's progress);
//   - the code and data are downloaded with one progress bar over all their bytes;
//   - the saved-game folder lives in IndexedDB: one flush after each frame that wrote,
//     failures counted and told to the player, and a plain notice where the browser
//     keeps nothing;
//   - the page's life: sound off while hidden, a pause screen on return during a
//     level, a message if the graphics are lost, a goodbye page when the game quits;
//   - the whole screen: the canvas follows the viewport at a capped pixel ratio,
//     fullscreen and portrait lock on the first tap, a wake lock during a level;
//   - the service worker that keeps the game playable offline.
// The page's address gives the test switches: ?autoplay=N&seed=S&frames=F&level=L.
'use strict';

(function () {
  const SAVE_DIR = '/save';
  const REPORT_PATH = '/report.json';
  const LOCK_NAME = 'zorvan-drive-game';
  const $ = (id) => document.getElementById(id);
  const status = $('status');
  const progress = $('progress');
  const message = $('message');
  const notice = $('notice');
  const canvas = $('canvas');
  const query = new URLSearchParams(window.location.search);
  const timings = { pageStart: performance.now() };
  window.zorvanTimings = timings;
  // What the page saw, for the browser tests and the report.
  const page = { frames: [], storage: 'indexeddb', failedFlushes: 0, flushes: 0, inLevel: false };
  window.zorvanPage = page;

  function showMessage(text, button) {
    status.style.display = 'none';
    message.replaceChildren();
    const p = document.createElement('p');
    p.textContent = text;
    message.appendChild(p);
    if (button) {
      const b = document.createElement('button');
      b.textContent = button.label;
      b.addEventListener('click', button.action);
      message.appendChild(b);
    }
    message.style.display = 'flex';
  }
  function fail(text, button) {
    canvas.style.display = 'none';
    showMessage(text, button);
  }
  let noticeTimer = 0;
  function showNotice(text, seconds) {
    notice.textContent = text;
    notice.style.display = 'block';
    clearTimeout(noticeTimer);
    if (seconds) noticeTimer = setTimeout(() => { notice.style.display = 'none'; }, seconds * 1000);
  }

  const noWebGl2 = () => fail('Zorvan Drive needs WebGL 2, which this browser does not offer. ' +
                              'Try an up-to-date Chrome, Firefox or Safari.');
  // A browser without the API downloads nothing. Whether a context can really be had
  // (a blocked GPU, say) is asked once the download is under way: making a throwaway
  // context starts the browser's graphics and takes about half a second on a phone.
  if (typeof WebGL2RenderingContext === 'undefined') {
    noWebGl2();
    return;
  }
  const webGl2Works = () => !!document.createElement('canvas').getContext('webgl2');

  function gameArguments() {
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
  const unattended = query.has('autoplay') || query.has('frames');

  // ---- the build's files and the download --------------------------------------------
  const build = JSON.parse($('build').textContent);

  async function download(onBytes, signal) {
    const fetchOne = async (file) => {
      const response = await fetch(file.name, { signal });
      if (!response.ok) throw new Error(`${file.name}: HTTP ${response.status}`);
      const reader = response.body.getReader();
      const chunks = [];
      let got = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        got += value.length;
        onBytes(value.length);
      }
      const bytes = new Uint8Array(got);
      let at = 0;
      for (const c of chunks) { bytes.set(c, at); at += c.length; }
      return bytes;
    };
    const [code, wasm, data] = await Promise.all([build.js, build.wasm, build.data].map(fetchOne));
    return { code, wasm, data };
  }

  function showProgress(done, total) {
    const share = total > 0 ? Math.min(1, done / total) : 0;
    progress.firstElementChild.style.width = (100 * share).toFixed(1) + '%';
    status.textContent = `Loading… ${(done / 1048576).toFixed(1)} of ${(total / 1048576).toFixed(1)} MB`;
  }

  // ---- saves -------------------------------------------------------------------------
  const storageAvailable = (() => {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB !== null && typeof indexedDB.open === 'function';
    } catch (e) {
      return false;
    }
  })();
  if (!storageAvailable) page.storage = 'none';

  function storageLost(why) {
    page.storage = 'failing';
    console.warn('saving to the browser storage failed: ' + why);
    showNotice('Your progress could not be saved: this browser refused to store it. ' +
               'Keep this page open, or allow site storage for it.', 0);
  }

  // Writes of one frame (the save, its backup, the settings) become one flush, run
  // after the frame; flushes never overlap, and a request during one runs after it.
  let flushing = false;
  let flushAgain = false;
  let flushQueued = false;
  let whenFlushed = [];
  function requestFlush() {
    if (flushQueued) return;
    flushQueued = true;
    setTimeout(() => { flushQueued = false; flush(); }, 0);
  }
  function flush() {
    if (flushing) { flushAgain = true; return; }
    if (page.storage === 'none') {
      page.failedFlushes++;  // nothing is kept: every save is a lost one
      runFlushWaiters();
      return;
    }
    flushing = true;
    page.flushes++;
    syncWithRetry((error) => {
      flushing = false;
      if (error) {
        page.failedFlushes++;
        storageLost(error);
      } else if (page.storage === 'failing') {
        page.storage = 'indexeddb';
        showNotice('Your progress is being saved again.', 4);
      }
      if (flushAgain) {
        flushAgain = false;
        flush();
        return;
      }
      runFlushWaiters();
    });
  }
  function runFlushWaiters() {
    const waiting = whenFlushed;
    whenFlushed = [];
    waiting.forEach((callback) => callback());
  }
  // A database closed under the game (site data cleared) is opened afresh once.
  function syncWithRetry(done) {
    FS.syncfs(false, (error) => {
      if (!error) { done(null); return; }
      for (const name of Object.keys(IDBFS.dbs)) delete IDBFS.dbs[name];
      FS.syncfs(false, (again) => done(again ? String(again.message || again) : null));
    });
  }
  function afterFlush(callback) {
    if (flushing || flushQueued) whenFlushed.push(callback); else callback();
  }

  // Temporary files of an atomic write and the folder's lock file never reach
  // IndexedDB: only what a write left behind is kept.
  function keepTransientFilesLocal() {
    const original = IDBFS.getLocalSet;
    IDBFS.getLocalSet = function (mount, callback) {
      original.call(IDBFS, mount, (error, set) => {
        if (!error && set && set.entries) {
          for (const path of Object.keys(set.entries)) {
            if (/\.tmp$|\/game\.lock$/.test(path)) delete set.entries[path];
          }
        }
        callback(error, set);
      });
    };
  }

  function publishReport() {
    let text = '';
    try {
      const report = JSON.parse(FS.readFile(REPORT_PATH, { encoding: 'utf8' }));
      // Flushes fail after the game wrote its save; the page adds what it saw.
      if (report.saves) {
        report.saves.failed += page.failedFlushes;
        report.saves.storage = page.storage;
        report.saves.flushes = page.flushes;
      }
      text = JSON.stringify(report, null, 2);
    } catch (e) {
      text = JSON.stringify({ error: 'the run wrote no report' });
    }
    const element = $('report');
    element.textContent = text;
    element.dataset.ready = '1';
  }

  // ---- sound -------------------------------------------------------------------------
  // Browsers keep audio silent until the first touch or key: the audio back end hands
  // its context here and it is resumed on the next gesture, unless the game is held.
  const audioContexts = [];
  function setAudio(on) {
    for (const context of audioContexts) {
      if (on && context.state === 'suspended') context.resume();
      if (!on && context.state === 'running') context.suspend();
    }
  }
  window.autoResumeAudioContext = (context) => { audioContexts.push(context); };

  // ---- the page's life ---------------------------------------------------------------
  let wakeLock = null;
  async function holdScreenAwake(on) {
    try {
      if (on && !wakeLock && navigator.wakeLock && !document.hidden) {
        wakeLock = await navigator.wakeLock.request('screen');
        wakeLock.addEventListener('release', () => { wakeLock = null; });
      } else if (!on && wakeLock) {
        await wakeLock.release();
        wakeLock = null;
      }
    } catch (e) {
      wakeLock = null;  // refused (battery saver, no permission): the screen may dim
    }
    page.wakeLock = wakeLock !== null;
  }

  function hold(on) {
    Module.pageHoldsGame = on;
    setAudio(!on && !document.hidden);
  }
  const pauseScreen = $('pause');
  $('continue').addEventListener('click', () => {
    pauseScreen.style.display = 'none';
    hold(false);
    holdScreenAwake(page.inLevel);
  });
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      setAudio(false);
      page.hiddenAudio = audioContexts.map((c) => c.state);
    } else if (page.inLevel && !page.ended) {
      // Back mid-level: the player says when to drive on.
      hold(true);
      pauseScreen.style.display = 'flex';
    } else if (!Module.pageHoldsGame) {
      setAudio(true);
    }
  });

  // A lost graphics context is held still (sent to the background, which saves it)
  // while the browser is asked for it back; when it comes, the game makes its GPU
  // resources again and plays on. Only where the browser keeps it does the player see
  // a message, with a reload.
  const RESTORE_WAIT_MS = 4000;
  let restoreTimer = 0;
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();  // without this the browser never gives the context back
    page.contextLost = true;
    hold(true);
    clearTimeout(restoreTimer);
    restoreTimer = setTimeout(() => {
      showMessage('The browser took the game\u2019s graphics away (this happens when a phone runs short ' +
                  'of memory). Your progress is saved.', { label: 'Reload', action: () => location.reload() });
    }, RESTORE_WAIT_MS);
  });
  canvas.addEventListener('webglcontextrestored', () => {
    clearTimeout(restoreTimer);
    page.contextLost = false;
    page.contextRestored = (page.contextRestored || 0) + 1;
    message.style.display = 'none';
    if (Module._zorvan_graphics_restored) Module._zorvan_graphics_restored();
    // The pause screen, if up, still holds the game until Continue.
    if (getComputedStyle(pauseScreen).display === 'none') hold(false);
  });

  // The browser's back action is the game's back key; one history entry is kept so
  // that back never leaves the page while the game runs.
  history.pushState({ game: true }, '');
  function onBack() {
    history.pushState({ game: true }, '');
    if (window.Module && Module._zorvan_browser_back) Module._zorvan_browser_back();
  }
  window.addEventListener('popstate', onBack);

  function leave() {
    // The game quit (Leave on the home screen): back to where the player came from,
    // or a goodbye page with a way back in; never a blank one.
    window.removeEventListener('popstate', onBack);
    canvas.style.display = 'none';
    showMessage('Thanks for playing Zorvan Drive!', { label: 'Play again', action: () => location.reload() });
    page.left = true;
    if (history.length > 2) history.go(-2);
  }

  // ---- the whole screen --------------------------------------------------------------
  const maxPixelRatio = Number(query.get('dpr')) || Number(canvas.dataset.maxPixelRatio) || 1.5;
  const coarse = window.matchMedia('(pointer: coarse)').matches;
  let firstTap = true;
  window.addEventListener('pointerdown', () => {
    if (!Module.pageHoldsGame) setAudio(true);
    if (!firstTap) return;
    firstTap = false;
    // A phone gets the whole screen, upright; where the browser refuses, nothing changes.
    if (coarse && query.get('fullscreen') !== '0' && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
        .catch(() => {});
    }
  }, { capture: true, passive: true });
  window.addEventListener('keydown', () => { if (!Module.pageHoldsGame) setAudio(true); }, { capture: true });

  // The notch, rounded corners and home bar, as the browser reports them, handed to the
  // game as shares of the screen so its screens keep clear of them.
  const safeProbe = document.createElement('div');
  safeProbe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;padding:' +
    'env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(safeProbe);
  function reportSafeArea() {
    if (!window.Module || !Module._zorvan_set_safe_area) return;
    const s = getComputedStyle(safeProbe);
    const w = window.innerWidth || 1, h = window.innerHeight || 1;
    page.safeArea = [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft].map(parseFloat);
    Module._zorvan_set_safe_area(page.safeArea[0] / h, page.safeArea[1] / w, page.safeArea[2] / h, page.safeArea[3] / w);
  }
  window.addEventListener('resize', reportSafeArea);

  // ---- the game ----------------------------------------------------------------------
  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    arguments: [],
    pageHoldsGame: false,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    pixelRatio: () => Math.min(window.devicePixelRatio || 1, maxPixelRatio),
    flushPersistentStorage: requestFlush,
    onBrowserFrame: (t) => {
      if (page.steeringShown === false) { page.steeringShown = true; page.steeringShownAt = t; }
      page.frames.push(t);
      if (page.frames.length > 600) page.frames.splice(0, 300);
    },
    onPageValue: (name, value) => {
      if (name === 'steering') {
        page.steering = value;
        page.steeringChanges = (page.steeringChanges || 0) + 1;
        page.steeringShown = false;  // the next animation frame presents it
      }
    },
    onPageEvent: (name) => {
      if (timings[name] === undefined) timings[name] = performance.now();
      if (name === 'levelStarted') { page.inLevel = true; holdScreenAwake(true); }
      if (name === 'levelEnded') { page.inLevel = false; holdScreenAwake(false); }
    },
    setStatus: () => {},
    preRun: [() => {
      FS.mkdir(SAVE_DIR);
      if (page.storage === 'none') return;
      keepTransientFilesLocal();
      FS.mount(IDBFS, {}, SAVE_DIR);
      addRunDependency('load-saved-game');
      FS.syncfs(true, (error) => {
        if (error) {
          page.storage = 'none';
          console.warn('reading the browser storage failed: ' + error);
        }
        removeRunDependency('load-saved-game');
      });
    }],
    onRuntimeInitialized: () => {
      timings.runtimeReady = performance.now();
      status.style.display = 'none';
      progress.style.display = 'none';
      if (page.storage === 'none') {
        showNotice('This browser keeps no site data here (a private window?): ' +
                   'you can play, but your progress will not be kept.', 8);
      }
      reportSafeArea();
      callMain(gameArguments());
    },
    onExit: (code) => {
      timings.exited = performance.now();
      page.ended = true;
      holdScreenAwake(false);
      // The report says the run is over only once its saves are safe.
      afterFlush(() => {
        document.body.dataset.exitCode = String(code);
        publishReport();
        if (!unattended) leave();
      });
    },
    onAbort: (what) => {
      fail('Zorvan Drive stopped: ' + what, { label: 'Reload', action: () => location.reload() });
      publishReport();
    },
  };

  async function start() {
    let done = 0;
    const total = build.js.size + build.wasm.size + build.data.size;
    showProgress(0, total);
    let files;
    const abort = new AbortController();
    const downloading = download((n) => { done += n; showProgress(done, total); }, abort.signal);
    if (!webGl2Works()) {
      abort.abort();
      downloading.catch(() => {});
      noWebGl2();
      return;
    }
    try {
      files = await downloading;
    } catch (e) {
      fail('Zorvan Drive could not be downloaded (' + e.message + '). Check the connection and try again.',
           { label: 'Try again', action: () => location.reload() });
      return;
    }
    timings.downloaded = performance.now();
    Module.wasmBinary = files.wasm;
    Module.getPreloadedPackage = () => files.data.buffer;
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([files.code], { type: 'text/javascript' }));
    document.body.appendChild(script);
    if (storageAvailable && navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then((granted) => { page.persisted = granted; }).catch(() => {});
    }
  }

  if ('serviceWorker' in navigator && location.protocol.startsWith('http') && query.get('sw') !== '0') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline play unavailable: ' + e));
  }

  // One tab at a time: the lock is held for the page's life; a second tab downloads
  // nothing and writes nothing.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
      if (!lock) {
        page.blocked = true;
        fail('Zorvan Drive is already open in another tab or window. Close it there, then reload this page.',
             { label: 'Reload', action: () => location.reload() });
        return undefined;
      }
      start();
      return new Promise(() => {});  // held until the page goes
    });
  } else {
    start();
  }
})();

// Functions the game calls in the page (linked with --js-library). The page's loader
// (loader.js) fills in the Module hooks they use; each works without them.
mergeInto(LibraryManager.library, {
  // Suspends the game until the browser's next animation frame, so frames are paced by
  // the display and the page gets its turn (input, painting) between them. A hidden page
  // gets no animation frames: the wait then ends on a short timer, or at once when the
  // page's visibility changes, so the game still sees the page go and come back.
  zorvan_wait_next_frame__deps: ['$Asyncify', '$zorvanMainOnlySuspends'],
  zorvan_wait_next_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      var done = false;
      var finish = function () {
        if (done) return;
        done = true;
        document.removeEventListener('visibilitychange', finish);
        if (Module.onBrowserFrame) Module.onBrowserFrame(performance.now());
        wakeUp();
      };
      if (document.hidden) {
        setTimeout(finish, 100);
      } else {
        requestAnimationFrame(finish);
        document.addEventListener('visibilitychange', finish);
      }
    });
  },

  // The runtime wraps every export of the module to track which ones are on the stack
  // when the game suspends, and the exception wrappers reach the module through exports
  // (dynCall_*) on every guarded call: a JavaScript frame with a try/finally each time.
  // Only main is ever at the bottom of a suspended stack (everything else is called
  // from it), so only main keeps the wrapper. Optimised builds shorten export names:
  // main's is read from the runtime's own stub for it, and where it cannot be found
  // every export stays wrapped, as the runtime has it.
  $zorvanMainOnlySuspends__deps: ['$Asyncify'],
  $zorvanMainOnlySuspends__postset:
    '(function () {' +
    '  var wrapAll = Asyncify.instrumentWasmExports;' +
    '  Asyncify.instrumentWasmExports = function (exports) {' +
    '    var wrapped = wrapAll(exports);' +
    '    var stub = /\\["asm"\\]\\["([^"]+)"\\]/.exec(String(Module["_main"]));' +
    '    var main = stub ? stub[1] : "main";' +
    '    if (typeof exports[main] !== "function") return wrapped;' +
    '    var kept = {};' +
    '    for (var name in exports) kept[name] = name === main ? wrapped[name] : exports[name];' +
    '    return kept;' +
    '  };' +
    '})();',
  $zorvanMainOnlySuspends: {},

  // A file's or folder's sync is a no-op in the browser: the files live in memory and
  // the page copies them to IndexedDB once after a frame that saved (loader.js). The
  // runtime's own version would suspend the game mid-frame for a whole IndexedDB sync
  // on every call, from functions not built to be suspended.
  fd_sync: function (fd) {
    return 0;
  },

  // 1 while the page holds the game still (its pause screen, a lost graphics context).
  zorvan_page_holds_game: function () {
    return Module.pageHoldsGame ? 1 : 0;
  },

  // The canvas's backing store follows this ratio of device pixels to CSS pixels: the
  // device's own, capped by the page's setting (fill rate is what a phone lacks).
  emscripten_get_device_pixel_ratio: function () {
    if (Module.pixelRatio) return Module.pixelRatio();
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },

  // One pulse of the phone's vibration motor, where the browser has the Vibration API.
  zorvan_vibrate: function (milliseconds) {
    // Browsers refuse (with a console warning) before the page's first touch.
    var active = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    if (typeof navigator !== 'undefined' && navigator.vibrate && active) {
      try {
        navigator.vibrate(milliseconds);
      } catch (e) {
        // A browser may refuse before the first touch; a pulse is not worth an error.
      }
    }
  },
});

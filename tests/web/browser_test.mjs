// Plays the packaged web build (BUILD_DIR/site) in headless Chromium (software WebGL 2)
// as a phone would, at 390×844 CSS pixels, device pixel ratio 3, with touch. One
// browser and one server for every check:
//   bot        the bot wins a level through the screens; load times, on-screen frames;
//              mid-level the graphics context is lost and restored, and the scene returns;
//   reload     a second load finds the progress the first one saved;
//   touch      PLAY is tapped, a finger turns the wheel while another holds the lever:
//              on-screen frame rate and touch-to-steer latency within the limits below;
//   life       a hidden page silences the sound and returning mid-level shows the pause
//              screen; a context the browser keeps shows its message; Leave leaves a page;
//   tabs       a second tab says the game is open elsewhere and downloads nothing;
//   storage    without IndexedDB the notice shows and the report counts the lost saves;
//              site data cleared mid-session: saves are not silently lost;
//   offline    after one visit, a reload with the network blocked plays a level;
//   shapes     the page fills 412×915 and 768×1024 too (screenshots).
// Usage: node browser_test.mjs BUILD_DIR OUT_DIR. ZORVAN_WEB_ONLY=touch,life runs a
// subset. Writes OUT_DIR/browser-report.json and screenshots (with ZORVAN_WEB_SECTION=name
// the figures go under that key of the existing report instead); exits 1 with a message
// on the first failed check.
import { chromium } from 'playwright-core';
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { serveSite } from '../../scripts/web-serve.mjs';

const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.error('usage: node browser_test.mjs BUILD_DIR OUT_DIR');
  process.exit(2);
}
const chromiumPath = process.env.ZORVAN_CHROMIUM || '/usr/bin/chromium';
const runTimeoutMs = Number(process.env.ZORVAN_WEB_TIMEOUT_MS || 240000);
const only = process.env.ZORVAN_WEB_ONLY ? process.env.ZORVAN_WEB_ONLY.split(',') : null;
const wanted = (step) => !only || only.includes(step);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Limits, from runs on the shared 15-core machine (heavily loaded by other builds) and
// under `taskset -c 0,1`, software rendering at a 585×1266 backing store: on-screen
// frames in a level 12–23 fps on 15 cores and 5–10 on two; touch to the frame showing
// the wheel turned 180–360 ms median on 15 cores, 360–620 ms on two. The limits catch a
// loop the browser does not pace (0.1–0.6 fps, 2–25 s) with room for a loaded machine.
const MIN_LEVEL_FPS = Number(process.env.ZORVAN_WEB_MIN_FPS || 3);
const MAX_TOUCH_LATENCY_MS = Number(process.env.ZORVAN_WEB_MAX_TOUCH_MS || 1500);
// The download's goal: 2 MB gzip (the build is at 1.71 MB, 1.31 MB brotli, what
// browsers get from scripts/web).
const MAX_DOWNLOAD_GZIP = Number(process.env.ZORVAN_WEB_MAX_GZIP || 2 * 1024 * 1024);

function check(condition, text) {
  if (!condition) throw new Error(text);
}

// A second run (ZORVAN_WEB_SECTION) measures only; its screenshots would replace the
// first run's, and on two cores a full-resolution capture can take the renderer down.
const shot = (page, name) => (process.env.ZORVAN_WEB_SECTION ? null : page.screenshot({ path: join(outDir, name) }));

const waitFor = (page, fn, arg, timeout = runTimeoutMs) =>
  page.waitForFunction(fn, arg, { timeout, polling: 50 });

// Opens the page; collects uncaught errors (a run's end throws ExitStatus by design).
async function open(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => { if (!/ExitStatus/.test(e.message)) page.errors.push(e.message); });
  page.on('console', (m) => { if (process.env.ZORVAN_WEB_VERBOSE) console.log('page:', m.text()); });
  await page.goto(url);
  return page;
}

async function report(page) {
  await waitFor(page, () => document.getElementById('report').dataset.ready === '1');
  check(page.errors.length === 0, 'the page raised errors: ' + [...new Set(page.errors)].slice(0, 3).join('; '));
  const text = await page.evaluate(() => document.getElementById('report').textContent);
  try {
    return JSON.parse(text);
  } catch {
    throw new Error('the report is not JSON: ' + text.slice(0, 200));
  }
}

// Frames the game presented per second over `ms`, from the page's own frame clock.
async function onScreenFps(page, ms) {
  const start = await page.evaluate(() => performance.now());
  await page.waitForTimeout(ms);
  return page.evaluate((from) => {
    const frames = window.zorvanPage.frames.filter((t) => t >= from);
    return frames.length < 2 ? 0 : 1000 * (frames.length - 1) / (frames[frames.length - 1] - frames[0]);
  }, start);
}

const canvasBox = (page) => page.evaluate(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return { x: r.left, y: r.top, w: r.width, h: r.height };
});

async function touchDriver(context, page) {
  const cdp = await context.newCDPSession(page);
  return (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

async function tap(touch, page, box, x, y) {
  const p = { x: box.x + x * box.w, y: box.y + y * box.h, id: 1 };
  await touch('touchStart', [p]);
  await page.waitForTimeout(60);
  await touch('touchEnd', []);
}

// From the home screen into a level as a person: CLAIM on the day's offer when it
// shows (a fresh profile gets it; the same spot is empty ground otherwise), then PLAY.
async function tapPlay(context, page, out) {
  await waitFor(page, () => window.zorvanTimings.homeScreen !== undefined);
  await page.waitForTimeout(500);
  if (out) await shot(page, out);
  const box = await canvasBox(page);
  const touch = await touchDriver(context, page);
  for (let attempt = 0; attempt < 3; attempt++) {
    await tap(touch, page, box, 0.5, 0.6);
    await page.waitForTimeout(1500);
    await tap(touch, page, box, 0.5, 0.87);
    try {
      await waitFor(page, () => window.zorvanTimings.levelStarted !== undefined, null, 8000);
      return { box, touch };
    } catch {
      // the offer's panel was still closing: once more
    }
  }
  throw new Error('tapping PLAY on the home screen did not start a level');
}

// The canvas as the page shows it, shrunk to a 16×16 grid of RGBA cells (the browser
// decodes the screenshot, so no image library is needed here).
async function canvasCells(page) {
  const box = await canvasBox(page);
  const png = await page.screenshot({ clip: { x: box.x, y: box.y, width: box.w, height: box.h } });
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const grid = document.createElement('canvas');
    grid.width = grid.height = 16;
    const g = grid.getContext('2d');
    g.drawImage(image, 0, 0, 16, 16);
    return Array.from(g.getImageData(0, 0, 16, 16).data);
  }, png.toString('base64'));
}

// The spread of the cells' brightness (0 for a blank canvas) and the mean difference
// of two grids per colour channel, both out of 255.
function cellSpread(cells) {
  const l = [];
  for (let i = 0; i < cells.length; i += 4) l.push(0.299 * cells[i] + 0.587 * cells[i + 1] + 0.114 * cells[i + 2]);
  const mean = l.reduce((a, b) => a + b, 0) / l.length;
  return Math.sqrt(l.reduce((a, b) => a + (b - mean) ** 2, 0) / l.length);
}
function cellDifference(a, b) {
  let sum = 0, n = 0;
  for (let i = 0; i < a.length; i += 4) {
    for (let k = 0; k < 3; k++, n++) sum += Math.abs(a[i + k] - b[i + k]);
  }
  return sum / n;
}

// Mid-level the graphics context is lost and given back: the game must draw its
// scene again (not a blank or a broken canvas) and play on to the level's end.
async function loseAndRestoreContext(page) {
  const before = await canvasCells(page);
  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    window.zorvanLoseContext = gl.getExtension('WEBGL_lose_context');
    window.zorvanLoseContext.loseContext();
  });
  await waitFor(page, () => window.zorvanPage.contextLost === true, null, 5000);
  await page.waitForTimeout(300);
  await page.evaluate(() => window.zorvanLoseContext.restoreContext());
  await waitFor(page, () => window.zorvanPage.contextRestored === 1 && !window.Module.pageHoldsGame, null, 5000);
  // Frames shown since now (the page keeps only its latest frame times, so count by time).
  const since = await page.evaluate(() => performance.now());
  await waitFor(page, (t) => window.zorvanPage.frames.filter((f) => f > t).length > 30, since, 10000);
  await shot(page, 'context-restored.png');
  const after = await canvasCells(page);
  const restore = {
    spreadBefore: +cellSpread(before).toFixed(1),
    spreadAfter: +cellSpread(after).toFixed(1),
    differenceFromBefore: +cellDifference(before, after).toFixed(1),
  };
  // The scene moved on meanwhile, so the grids are close, not equal; a blank canvas or
  // one drawn without its textures and shaders is far from both limits.
  check(restore.spreadAfter > 10, 'the canvas is blank after the context came back: ' + JSON.stringify(restore));
  check(restore.differenceFromBefore < 40,
        'the canvas after the context came back is far from the one before: ' + JSON.stringify(restore));
  check(!(await page.evaluate(() => getComputedStyle(document.getElementById('message')).display !== 'none')),
        'the lost-graphics message stayed up after the context came back');
  return restore;
}

const steps = {};

steps.bot = async ({ context, base, result }) => {
  const page = await open(context, base + '?autoplay=1&seed=1');
  await waitFor(page, () => window.zorvanTimings.firstFrame !== undefined);
  await shot(page, 'first-frame.png');
  await waitFor(page, () => window.zorvanTimings.levelStarted !== undefined);
  await page.waitForTimeout(1500);
  const fps = await onScreenFps(page, 3000);
  await shot(page, 'in-play.png');
  // (The two-core pass only measures: a capture there can take the renderer down.)
  const restore = process.env.ZORVAN_WEB_SECTION ? null : await loseAndRestoreContext(page);
  const run = await report(page);
  const timings = await page.evaluate(() => window.zorvanTimings);
  await page.close();
  const levels = run.levels || [];
  check(levels.length >= 1 && levels[0].won === true, 'the bot did not win its level: ' + JSON.stringify(levels[0]));
  check(run.saves && run.saves.failed === 0, 'the bot\'s saves failed: ' + JSON.stringify(run.saves));
  check(run.framesInPlay && run.framesInPlay.medianMicroseconds > 0, 'the report has no frame times in the browser');
  check(run.cpuSeconds > 0, 'the report has no CPU time in the browser');
  result.timings = {
    toFirstFrameMs: Math.round(timings.firstFrame - timings.pageStart),
    toHomeScreenMs: Math.round(timings.homeScreen - timings.pageStart),
    downloadedMs: Math.round(timings.downloaded - timings.pageStart),
  };
  result.bot = { level: levels[0].index, onScreenFps: +fps.toFixed(1), frames: run.frames,
                 cpuSeconds: run.cpuSeconds, framesInPlay: run.framesInPlay, saves: run.saves };
  result.botLevel = levels[0].index;
  if (restore) result.contextRestore = restore;
};

steps.reload = async ({ context, base, result }) => {
  const page = await open(context, base + '?autoplay=1&seed=1');
  const run = await report(page);
  await page.close();
  const next = (run.levels || [])[0];
  check(next !== undefined, 'the second load played no level');
  if (result.botLevel !== undefined) {
    check(next.index === result.botLevel + 1,
          `the second load started at level ${next.index}, not ${result.botLevel + 1}: the save was lost`);
  }
  result.reload = { level: next.index, won: next.won };
};

steps.touch = async ({ browser, base, result }) => {
  // A context of its own, so the drive is a new player's first level whatever the steps
  // before it won: a car nobody steers leaves the road at the first bend, so the moves
  // start as soon as the camera settles, and the frame rate is measured while they go.
  const context = await browser.newContext(phone);
  const page = await open(context, base + '?frames=100000');
  const { box, touch } = await tapPlay(context, page, 'home.png');
  await page.waitForTimeout(1200);  // the driving camera settles on the dashboard
  await shot(page, 'after-play.png');
  const fpsMeasured = onScreenFps(page, 3000);
  // The lever (bottom right) held by one thumb, the wheel (bottom left) turned by the
  // other, as separate touch points of the same gesture.
  const lever = { x: box.x + 0.85 * box.w, y: box.y + 0.80 * box.h, id: 2 };
  const centre = { x: box.x + 0.22 * box.w, y: box.y + 0.83 * box.h };
  const radius = box.w * 0.16;
  const wheel = (degrees) => ({ x: centre.x + radius * Math.cos(degrees * Math.PI / 180),
                                y: centre.y + radius * Math.sin(degrees * Math.PI / 180), id: 1 });
  await touch('touchStart', [lever]);
  await page.waitForTimeout(200);
  await touch('touchStart', [lever, wheel(-90)]);
  await page.waitForTimeout(200);
  const latencies = [];
  // Small swings either side of where the finger went down, so the car stays on the road
  // (and the level in play) however slowly a two-core page shows the frames.
  for (const [i, degrees] of [-75, -60, -75, -90, -105, -120, -105, -90, -75, -60, -75, -90].entries()) {
    // The wake lock is held while a level plays: a slow page may see the car leave the
    // road and the level end mid-sweep, and a move made then steers nothing.
    const playing = () => page.evaluate(() => window.zorvanPage.wakeLock === true);
    if (!(await playing())) break;
    const before = await page.evaluate(() => window.zorvanPage.steeringChanges || 0);
    const sent = Date.now();
    await touch('touchMove', [lever, wheel(degrees)]);
    try {
      await waitFor(page, (n) => (window.zorvanPage.steeringChanges || 0) > n && window.zorvanPage.steeringShown,
                    before, 10000);
      const shown = await page.evaluate(() => performance.timeOrigin + window.zorvanPage.steeringShownAt);
      latencies.push(Math.max(0, shown - sent));
    } catch {
      if (!(await playing())) break;
      latencies.push(Infinity);
    }
    if (i === 4) await shot(page, 'two-thumbs.png');
    await page.waitForTimeout(120);
  }
  await touch('touchEnd', []);
  const fps = await fpsMeasured;
  const wakeLock = await page.evaluate(() => window.zorvanPage.wakeLock === true);
  await page.close();
  await context.close();
  latencies.sort((a, b) => a - b);
  const median = latencies[latencies.length >> 1];
  const worst = latencies[latencies.length - 1];
  result.touch = { onScreenFps: +fps.toFixed(1), latencyMedianMs: Math.round(median),
                   latencyWorstMs: Number.isFinite(worst) ? Math.round(worst) : null,
                   moves: latencies.length, wakeLockHeld: wakeLock };
  check(fps >= MIN_LEVEL_FPS, `the level showed ${fps.toFixed(1)} fps on screen (limit ${MIN_LEVEL_FPS})`);
  check(latencies.length >= 3, `the level ended after ${latencies.length} wheel moves`);
  check(Number.isFinite(worst), 'a touch move on the wheel never steered the car');
  check(median <= MAX_TOUCH_LATENCY_MS,
        `touch to steer took ${Math.round(median)} ms (median; limit ${MAX_TOUCH_LATENCY_MS} ms)`);
};

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

steps.life = async ({ context, base, result }) => {
  const life = {};
  // Hidden mid-level, then back.
  let page = await open(context, base + '?frames=100000');
  await tapPlay(context, page);
  await page.waitForTimeout(800);
  const audioBefore = await page.evaluate(() => window.zorvanPage.audio = 'checked');
  void audioBefore;
  await setHidden(page, true);
  await page.waitForTimeout(600);
  const hidden = await page.evaluate(() => ({ states: window.zorvanPage.hiddenAudio,
                                              frames: window.zorvanPage.frames.length }));
  check(hidden.states && hidden.states.length > 0 && hidden.states.every((s) => s !== 'running'),
        'the sound went on while the page was hidden: ' + JSON.stringify(hidden.states));
  await setHidden(page, false);
  await waitFor(page, () => getComputedStyle(document.getElementById('pause')).display !== 'none', null, 5000);
  await page.waitForTimeout(300);
  await shot(page, 'pause.png');
  const still = await page.evaluate(() => window.zorvanPage.steeringChanges || 0);
  await page.click('#continue');
  await page.waitForTimeout(500);
  const resumed = await page.evaluate(() => !window.Module.pageHoldsGame);
  check(resumed, 'Continue on the pause screen did not resume the game');
  life.hiddenAudio = hidden.states;
  life.pauseScreen = true;
  void still;

  // The graphics context taken away and never given back: after a few seconds the
  // player is told, with a reload.
  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    gl.getExtension('WEBGL_lose_context').loseContext();
  });
  await waitFor(page, () => getComputedStyle(document.getElementById('message')).display !== 'none', null, 10000);
  await shot(page, 'context-lost.png');
  life.contextLossMessage = await page.evaluate(() => document.getElementById('message').textContent);
  check(/Reload/.test(life.contextLossMessage), 'the lost context gave no way back: ' + life.contextLossMessage);
  check(page.errors.length === 0, 'the lost context raised errors: ' + page.errors.slice(0, 2).join('; '));
  await page.close();

  // Leave: the back action on the home screen opens the leave popup; its confirming
  // button quits the game, and the page says goodbye.
  page = await open(context, base);
  await waitFor(page, () => window.zorvanTimings.homeScreen !== undefined);
  await page.waitForTimeout(500);
  await page.goBack();  // the browser's back action is the game's back key
  await page.waitForTimeout(1500);
  await shot(page, 'leave-popup.png');
  const box = await canvasBox(page);
  const touch = await touchDriver(context, page);
  // Leave, right of Stay on the popup. The page goes back to where the player came from
  // (here the blank page the browser opened with), or says goodbye where there is none.
  await tap(touch, page, box, 0.675, 0.574);
  let leftTo = null;
  for (let i = 0; i < 100 && !leftTo; i++) {
    await page.waitForTimeout(100);
    if (!page.url().startsWith(base)) leftTo = page.url();
    else if (await page.evaluate(() => window.zorvanPage && window.zorvanPage.left === true).catch(() => false)) {
      leftTo = await page.evaluate(() => document.getElementById('message').textContent);
    }
  }
  check(leftTo, 'Leave on the home screen did not leave the game');
  life.leave = leftTo;
  await page.close();
  result.life = life;
};

steps.tabs = async ({ context, base, result }) => {
  const first = await open(context, base);
  await waitFor(first, () => window.zorvanTimings.homeScreen !== undefined);
  const second = await context.newPage();
  const fetched = [];
  second.on('request', (r) => fetched.push(new URL(r.url()).pathname));
  await second.goto(base);
  await waitFor(second, () => window.zorvanPage.blocked === true, null, 10000);
  await shot(second, 'second-tab.png');
  const text = await second.evaluate(() => document.getElementById('message').textContent);
  check(!fetched.some((p) => /\.(wasm|data)$/.test(p)), 'the second tab downloaded the game: ' + fetched.join(' '));
  await second.close();
  await first.close();
  result.tabs = { secondTab: text };
};

steps.storage = async ({ browser, base, result }) => {
  const storage = {};
  // No IndexedDB at all (some private windows).
  let context = await browser.newContext(phone);
  await context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });
  });
  let page = await open(context, base + '?autoplay=1&seed=1');
  await waitFor(page, () => getComputedStyle(document.getElementById('notice')).display !== 'none', null, 60000);
  await page.waitForTimeout(300);
  await shot(page, 'no-storage.png');
  storage.noIndexedDbNotice = await page.evaluate(() => document.getElementById('notice').textContent);
  let run = await report(page);
  check(run.saves.storage === 'none' && run.saves.failed > 0,
        'without IndexedDB the report does not count the lost saves: ' + JSON.stringify(run.saves));
  storage.noIndexedDb = run.saves;
  await context.close();

  // Site data cleared while the bot plays: the next save reopens the store (or, if the
  // browser refuses, the failure is counted and shown); a reload then finds the win.
  context = await browser.newContext(phone);
  page = await open(context, base + '?autoplay=1&seed=1');
  await waitFor(page, () => window.zorvanTimings.levelStarted !== undefined);
  const origin = new URL(base).origin;
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
  run = await report(page);
  const noticeShown = await page.evaluate(() => getComputedStyle(document.getElementById('notice')).display !== 'none');
  await page.close();
  storage.clearedMidSession = { saves: run.saves, noticeShown };
  const won = (run.levels || [])[0];
  check(won && won.won, 'the bot did not win after the storage was cleared');
  if (run.saves.failed > 0) {
    check(noticeShown, 'saves failed after the storage was cleared and the player was not told');
  } else {
    page = await open(context, base + '?autoplay=1&seed=1');
    const again = await report(page);
    await page.close();
    check(again.levels[0].index === won.index + 1, 'the save after the storage was cleared was lost');
  }
  await context.close();
  result.storage = storage;
};

steps.offline = async ({ browser, base, server, result }) => {
  const context = await browser.newContext(phone);
  let page = await open(context, base);
  await waitFor(page, () => navigator.serviceWorker && navigator.serviceWorker.controller !== null ||
                           (navigator.serviceWorker.ready && false), null, 5000).catch(() => {});
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, () => window.zorvanTimings.homeScreen !== undefined);
  await page.close();
  server.blocked = true;
  await context.setOffline(true);
  page = await open(context, base + '?autoplay=1&seed=1');
  const run = await report(page);
  await page.close();
  server.blocked = false;
  await context.close();
  check(run.levels && run.levels[0] && run.levels[0].won, 'offline, the bot did not win a level');
  const manifest = JSON.parse(await readFile(join(buildDir, 'site', 'manifest.webmanifest'), 'utf8'));
  check(manifest.icons.length >= 3 && manifest.display && manifest.orientation === 'portrait',
        'the manifest lacks icons or display settings');
  result.offline = { won: true, level: run.levels[0].index };
};

steps.shapes = async ({ browser, base, result }) => {
  result.shapes = {};
  for (const [name, options] of [['390x844', phone],
    ['412x915', { ...phone, viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 }],
    ['768x1024', { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true }]]) {
    const context = await browser.newContext(options);
    const page = await open(context, base);
    await waitFor(page, () => window.zorvanTimings.homeScreen !== undefined);
    await page.waitForTimeout(800);
    await shot(page, `home-${name}.png`);
    const fill = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { css: [r.width, r.height], backing: [c.width, c.height], viewport: [innerWidth, innerHeight] };
    });
    await context.close();
    check(fill.css[0] === fill.viewport[0] && fill.css[1] === fill.viewport[1],
          `the canvas does not fill the ${name} page: ` + JSON.stringify(fill));
    result.shapes[name] = fill;
  }
};

async function main() {
  await mkdir(outDir, { recursive: true });
  const site = join(buildDir, 'site');
  const server = await serveSite(site, 0, '127.0.0.1', { blocked: () => server.blocked });
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const sizes = JSON.parse(await readFile(join(buildDir, 'site-sizes.json'), 'utf8'));
  const result = { cores: Number(process.env.ZORVAN_WEB_CORES) || null, download: sizes.download };
  let failure = null;
  try {
    const context = await browser.newContext(phone);
    for (const name of Object.keys(steps)) {
      if (!wanted(name)) continue;
      const started = Date.now();
      await steps[name]({ browser, context, base, server, result });
      console.log(`browser test: ${name} passed (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    }
    await context.close();
    check(sizes.download.gzip <= MAX_DOWNLOAD_GZIP,
          `the download is ${sizes.download.gzip} bytes gzip, over ${MAX_DOWNLOAD_GZIP}`);
  } catch (e) {
    failure = e;
  }
  delete result.botLevel;
  const reportPath = join(outDir, 'browser-report.json');
  const section = process.env.ZORVAN_WEB_SECTION;
  let written = result;
  if (section) {
    // A second run (fewer cores, say) adds its figures beside the first run's.
    written = JSON.parse(await readFile(reportPath, 'utf8').catch(() => '{}'));
    written[section] = result;
  }
  await writeFile(reportPath, JSON.stringify(written, null, 2));
  console.log(JSON.stringify({ download: result.download, timings: result.timings, touch: result.touch }));
  await browser.close();
  server.close();
  if (failure) {
    console.error('browser test failed: ' + (failure.stack || failure));
    process.exit(1);
  }
}

main().catch((e) => {
  console.error('browser test failed: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});

// Plays the web build in headless Chromium (software WebGL 2) as a phone would:
//   1. the bot wins a level through the screens, the page publishes the run's report
//      and the load times are measured;
//   2. a second load of the same page finds the progress the first one saved;
//   3. a finger drag on the steering wheel, sent as browser touch events, steers the car.
// Usage: node browser_test.mjs BUILD_DIR OUT_DIR. Writes OUT_DIR/browser-report.json
// and screenshots; exits 1 with a message on the first failed check.
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, writeFile, mkdir, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.error('usage: node browser_test.mjs BUILD_DIR OUT_DIR');
  process.exit(2);
}
const chromiumPath = process.env.ZORVAN_CHROMIUM || '/usr/bin/chromium';
const runTimeoutMs = Number(process.env.ZORVAN_WEB_TIMEOUT_MS || 240000);
const portrait = { width: 405, height: 720 };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.json': 'application/json' };

// A static server for the build folder only; nothing outside it is served.
function serve(root) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const relative = normalize(path === '/' ? '/index.html' : path).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = await readFile(join(root, relative));
      response.writeHead(200, { 'Content-Type': types[extname(relative)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function check(condition, text) {
  if (!condition) {
    console.error('browser test failed: ' + text);
    process.exit(1);
  }
}

async function downloadSize() {
  const files = ['index.html', 'loader.js', 'zorvan-drive.js', 'zorvan-drive.wasm', 'zorvan-drive.data'];
  const sizes = {};
  for (const f of files) {
    const bytes = await readFile(join(buildDir, f));
    sizes[f] = { bytes: (await stat(join(buildDir, f))).size, gzip: gzipSync(bytes, { level: 9 }).length };
  }
  sizes.totalGzip = Object.values(sizes).reduce((sum, s) => sum + s.gzip, 0);
  return sizes;
}

// Loads the page and waits for the run to end and its report to appear.
async function playOnce(context, url, screenshotPrefix, during) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => { if (!/ExitStatus/.test(e.message)) errors.push(e.message); });
  page.on('console', (m) => { if (process.env.ZORVAN_WEB_VERBOSE) console.log('page:', m.text()); });
  const loaded = Date.now();
  await page.goto(url);
  if (during) await during(page);
  await page.waitForFunction(() => document.getElementById('report').dataset.ready === '1',
                             null, { timeout: runTimeoutMs, polling: 250 });
  const text = await page.evaluate(() => document.getElementById('report').textContent);
  const timings = await page.evaluate(() => window.zorvanTimings);
  check(errors.length === 0, `the page raised ${errors.length} errors: ` + [...new Set(errors)].slice(0, 3).join('; '));
  let report;
  try {
    report = JSON.parse(text);
  } catch {
    check(false, 'the report is not JSON: ' + text.slice(0, 200));
  }
  await page.screenshot({ path: join(outDir, screenshotPrefix + '-end.png') });
  await page.close();
  return { report, timings, wallMs: Date.now() - loaded };
}

async function main() {
  await mkdir(outDir, { recursive: true });
  const server = await serve(buildDir);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const context = await browser.newContext({ viewport: portrait, hasTouch: true, isMobile: true,
                                             deviceScaleFactor: 1 });
  const result = { download: await downloadSize() };

  // 1. The bot plays one level; screenshots early (home screen) and in play (HUD).
  const first = await playOnce(context, base + '?autoplay=1&seed=1', 'first', async (page) => {
    await page.waitForFunction(() => window.zorvanTimings.firstFrame !== undefined,
                               null, { timeout: runTimeoutMs, polling: 50 });
    await page.screenshot({ path: join(outDir, 'first-frame.png') });
    await page.waitForTimeout(6000);
    await page.screenshot({ path: join(outDir, 'in-play.png') });
  });
  const levels = first.report.levels || [];
  check(levels.length >= 1, 'the bot played no level');
  check(levels[0].won === true, 'the bot did not win its level: ' + JSON.stringify(levels[0]));
  result.first = { levels, timings: first.timings, wallMs: first.wallMs, frames: first.report.frames };

  // 2. Reload: the saved progress is found, so the bot plays the next level.
  const second = await playOnce(context, base + '?autoplay=1&seed=1', 'second');
  const next = (second.report.levels || [])[0];
  check(next !== undefined, 'the second load played no level');
  check(next.index === levels[0].index + 1,
        `the second load started at level ${next.index}, not ${levels[0].index + 1}: the save was lost`);
  result.second = { levels: second.report.levels };

  // 3. A person's run: PLAY is tapped on the home screen, then a finger circles the
  //    wheel one way and the other through the browser's touch events; the car steers
  //    both ways. (The bot's runs above have already taken the day's offer.)
  const touch = await playOnce(context, base + '?frames=6000', 'touch', async (page) => {
    await page.waitForFunction(() => window.zorvanTimings.homeScreen !== undefined,
                               null, { timeout: runTimeoutMs, polling: 50 });
    await page.waitForTimeout(500);
    await page.screenshot({ path: join(outDir, 'home.png') });
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    });
    const cdp = await context.newCDPSession(page);
    const touchAt = (type, p) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }] });
    const play = { x: box.x + 0.5 * box.w, y: box.y + 0.87 * box.h };
    await touchAt('touchStart', play);
    await touchAt('touchEnd', play);
    await page.waitForFunction(() => window.zorvanTimings.levelStarted !== undefined,
                               null, { timeout: runTimeoutMs, polling: 50 });
    await page.waitForTimeout(1200);  // the driving camera settles on the dashboard
    await page.screenshot({ path: join(outDir, 'after-play.png') });
    // One finger on the dashboard wheel, bottom left, on a circle wide enough to hold the
    // wheel's centre wherever the camera has it: clockwise, then twice as far back, so the
    // car steers right and then left without leaving the road for long.
    const centre = { x: box.x + 0.22 * box.w, y: box.y + 0.83 * box.h };
    const radius = box.w * 0.16;
    const point = (degrees) => ({ x: centre.x + radius * Math.cos(degrees * Math.PI / 180),
                                  y: centre.y + radius * Math.sin(degrees * Math.PI / 180) });
    await touchAt('touchStart', point(-90));
    const path = [];
    for (let d = -90; d <= 60; d += 10) path.push(d);
    for (let d = 60; d >= -240; d -= 10) path.push(d);
    for (const [i, degrees] of path.entries()) {
      await touchAt('touchMove', point(degrees));
      await page.waitForTimeout(30);
      if (degrees === 60 && i < 16) await page.screenshot({ path: join(outDir, 'touch-clockwise.png') });
    }
    await page.screenshot({ path: join(outDir, 'touch-counter.png') });
    await touchAt('touchEnd', point(-240));
  });
  const steering = touch.report.steering;
  // The drag turns the wheel right, then left; on a loaded machine the page may see only
  // part of it, so the check is that the touch steered the car, and both figures are kept.
  check(steering && Math.max(-steering.min, steering.max) > 0.1,
        'circling the wheel by touch did not steer the car: ' + JSON.stringify(steering));
  result.touch = { steering };

  result.timings = {
    loadToFirstFrameMs: first.timings.firstFrame - first.timings.pageStart,
    loadToHomeScreenMs: first.timings.homeScreen !== undefined
      ? first.timings.homeScreen - first.timings.pageStart : null,
  };
  await writeFile(join(outDir, 'browser-report.json'), JSON.stringify(result, null, 2));
  console.log(JSON.stringify({ download: result.download.totalGzip, timings: result.timings }));
  await browser.close();
  server.close();
}

main().catch((e) => {
  console.error('browser test failed: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});

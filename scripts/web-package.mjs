// Turns the web build's output into the site that is deployed: BUILD/site/.
//   - the game's script, module and data and the loader get content-hashed names, so a
//     deploy can never pair a new script with an old module, and they can be cached
//     for good; the page names them, with their sizes for the loading bar;
//   - the manifest and the icons (drawn from a frame of the game, see scripts/web);
//   - the service worker, versioned by a hash over every file it caches;
//   - a .br and a .gz beside every file, for the server to send as they are.
// Usage: node scripts/web-package.mjs BUILD_DIR [ICON_SOURCE.png]
import { createHash } from 'node:crypto';
import { mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { decodePng, encodePng, squareIcon } from './web-png.mjs';

const [buildDir, iconSource] = process.argv.slice(2);
if (!buildDir) {
  console.error('usage: node scripts/web-package.mjs BUILD_DIR [ICON_SOURCE.png]');
  process.exit(2);
}
const site = join(buildDir, 'site');
await rm(site, { recursive: true, force: true });
await mkdir(site, { recursive: true });

const hash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const files = {};  // site name -> bytes

async function hashed(name) {
  const bytes = await readFile(join(buildDir, name));
  const dot = name.lastIndexOf('.');
  const siteName = `${name.slice(0, dot)}.${hash(bytes)}${name.slice(dot)}`;
  files[siteName] = bytes;
  return { name: siteName, size: bytes.length };
}

const build = {
  js: await hashed('zorvan-drive.js'),
  wasm: await hashed('zorvan-drive.wasm'),
  data: await hashed('zorvan-drive.data'),
};
const loader = await hashed('loader.js');

// Icons: the game's own picture, cut square; the maskable one keeps it inside the
// middle 80 % that every launcher's mask leaves whole.
const theme = '#1b2a3a';
if (iconSource) {
  const picture = decodePng(await readFile(iconSource));
  for (const [name, size, inset] of [['icon-192.png', 192, 0], ['icon-512.png', 512, 0],
                                     ['icon-maskable-512.png', 512, 0.1]]) {
    files[name] = encodePng(squareIcon(picture, size, inset, [0x1b, 0x2a, 0x3a]));
  }
}
const icons = iconSource ? [
  { src: 'icon-192.png', sizes: '192x192', type: 'image/png' },
  { src: 'icon-512.png', sizes: '512x512', type: 'image/png' },
  { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
] : [];
files['manifest.webmanifest'] = Buffer.from(JSON.stringify({
  name: 'Zorvan Drive',
  short_name: 'Zorvan Drive',
  description: 'Drive, collect coins, get away.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'portrait',
  background_color: theme,
  theme_color: theme,
  icons,
}, null, 2));

let page = (await readFile(join(buildDir, 'index.html'), 'utf8'))
  .replace(/<script id="build" type="application\/json">[^<]*<\/script>/,
           `<script id="build" type="application/json">${JSON.stringify(build)}</script>`)
  .replace('<script src="loader.js">', `<script src="${loader.name}">`);
if (!iconSource) page = page.replace(/<link rel="(icon|apple-touch-icon)"[^>]*>\n/g, '');
files['index.html'] = Buffer.from(page);

const cached = Object.keys(files).sort();
const version = hash(Buffer.concat(cached.map((name) => Buffer.concat([Buffer.from(name), files[name]]))));
const worker = await readFile(join(buildDir, 'service_worker.js'), 'utf8');
files['sw.js'] = Buffer.from(`const BUILD = ${JSON.stringify({ version, files: cached })};\n${worker}`);

const sizes = { version, files: {} };
for (const [name, bytes] of Object.entries(files)) {
  await writeFile(join(site, name), bytes);
  const gz = gzipSync(bytes, { level: 9 });
  const br = brotliCompressSync(bytes, { params: {
    [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  await writeFile(join(site, name + '.gz'), gz);
  await writeFile(join(site, name + '.br'), br);
  sizes.files[name] = { raw: bytes.length, gzip: gz.length, brotli: br.length };
}
const download = [build.js.name, build.wasm.name, build.data.name, loader.name, 'index.html'];
sizes.download = ['raw', 'gzip', 'brotli'].reduce((sum, kind) => {
  sum[kind] = download.reduce((n, name) => n + sizes.files[name][kind], 0);
  return sum;
}, {});
await writeFile(join(buildDir, 'site-sizes.json'), JSON.stringify(sizes, null, 2));
console.log('Download (index, loader, script, module, data):');
for (const kind of ['raw', 'gzip', 'brotli']) console.log(`  ${kind.padEnd(7)} ${sizes.download[kind]} bytes`);

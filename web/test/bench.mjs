// The web page's speed and numbers in Debian's headless Chromium: page load to the first played
// frame, playback pace against the native window (under Xvfb), the largest film computed in the
// dialog, and how the films computed in the page differ from the native ones.
// Usage: node bench.mjs WEB_BUILD_DIR NATIVE_BUILD_DIR
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  openBrowser, openPage, pageFile, press, serve, sleep, waitForTitle, waitUntilStored,
} from './page-driver.mjs';

const [webDir, nativeDir] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const filmview = path.join(nativeDir, 'src/player/filmview');
const stategen = path.join(nativeDir, 'src/generator/stategen');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'filmview-web-bench-'));
const server = await serve(path.resolve(webDir));
const address = `http://127.0.0.1:${server.address().port}/filmview.html`;
const largestKeys = ['', '', '', '', '', '254', '255', '80', 'big'];  // N 80, F 254, P 255

// A first visit: the page in a fresh profile until the default film plays.
async function firstVisit() {
  const browser = await openBrowser(scratch);
  const start = Date.now();
  const page = await openPage(browser, address);
  await waitForTitle(page, 'squeeze1.osz');
  await page.waitForFunction((n) => filmviewPage.pictures > n, {}, 2);
  return { browser, page, ms: Date.now() - start };
}

const modified = (page, name) => page.evaluate((n) => {
  try {
    return FS.stat(filmviewPage.folder + '/' + n).mtime.getTime();
  } catch (error) {
    return 0;
  }
}, name);

// The counts and parts of a film file, from its end: levels, shapes, extremes, Var(N), ⟨N⟩.
function filmParts(bytes) {
  const frames = bytes[31] + 1, points = bytes.readUInt16LE(32) + 1;
  const tail = bytes.length - 22;
  const shapes = tail - 3 * frames;
  const levels = shapes - frames * points;
  return {
    frames, points,
    reals: bytes.subarray(0, levels), levels: bytes.subarray(levels, shapes),
    shapes: bytes.subarray(shapes, tail), tail: bytes.subarray(tail),
  };
}

function compareFilms(name, mine, native) {
  const a = filmParts(mine), b = filmParts(native);
  if (a.frames !== b.frames || a.points !== b.points || mine.length !== native.length)
    return `${name}: not the same counts`;
  let levels = 0, largest = 0, shapes = 0, reals = 0;
  for (let i = 0; i < a.levels.length; ++i) {
    const d = Math.abs(a.levels[i] - b.levels[i]);
    if (d) ++levels;
    largest = Math.max(largest, d);
  }
  for (let i = 0; i < a.frames; ++i)
    if (a.shapes.subarray(3 * i, 3 * i + 3).compare(b.shapes.subarray(3 * i, 3 * i + 3))) ++shapes;
  for (let i = 0; i < a.reals.length; ++i) if (a.reals[i] !== b.reals[i]) ++reals;
  const extremes = a.tail.subarray(0, 2).equals(b.tail.subarray(0, 2)) ? 'same' : 'differ';
  return `${name}: ${levels} of ${a.levels.length} levels differ (by at most ${largest}), ` +
    `${shapes} of ${a.frames} shapes, extreme frames ${extremes}, ${reals} of ${a.reals.length} bytes of reals`;
}

// The native window's presents in ten seconds of the default film, under Xvfb.
function nativePresents() {
  const dir = fs.mkdtempSync(path.join(scratch, 'window-'));
  const shim = path.join(dir, 'present_count.so');
  const built = spawnSync('cc', ['-shared', '-fPIC', '-O2', '-o', shim,
    path.join(here, '../../bench/web/present_count.c'), '-ldl']);
  if (built.status !== 0) return 'not measured (cc: ' + built.stderr + ')';
  spawnSync(filmview, ['--headless'], { cwd: dir });  // the default film, computed beforehand
  return new Promise((resolve) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    xvfb.stdio[3].once('data', (data) => {
      const countFile = path.join(dir, 'count');
      const env = { ...process.env, DISPLAY: ':' + String(data).trim(), SDL_VIDEODRIVER: 'x11',
        SDL_RENDER_DRIVER: 'software', LD_PRELOAD: shim, PRESENT_COUNT_FILE: countFile };
      const app = spawn(filmview, [], { cwd: dir, env, stdio: 'ignore' });
      const started = Date.now();
      const timer = setInterval(() => {
        if (!fs.existsSync(countFile) && Date.now() - started < 20000) return;
        clearInterval(timer);
        app.kill();
        xvfb.kill();
        resolve(fs.existsSync(countFile) ? Number(fs.readFileSync(countFile, 'utf8')) : 'not measured');
      }, 200);
    });
  });
}

async function answer(page, lines, asked) {
  for (let i = 0; i < lines.length; ++i) {
    await page.waitForFunction((n) => filmviewPage.lineRequests > n, { timeout: 5000 }, asked + i)
      .catch(async (error) => {
        await page.screenshot({ path: path.join(scratch, 'dialog.png') });
        throw new Error(`prompt ${i + 1}: ${error.message}; see ${scratch}/dialog.png`);
      });
    if (lines[i]) await page.keyboard.type(lines[i]);
    await page.keyboard.press('Enter');
  }
}

const figures = [];
const note = (text) => { if (process.env.BENCH_VERBOSE) console.log("... " + text); };
const loads = [];
for (let i = 0; i < 3; ++i) {
  const visit = await firstVisit();
  loads.push(visit.ms);
  if (i < 2) {
    await visit.browser.close();
    continue;
  }
  const { browser, page } = visit;
  figures.push(`page load to the first played frame, first visits (default film computed): ${loads.join(', ')} ms`);
  await waitUntilStored(page, 'squeeze1.osz');
  const start = Date.now();
  await page.reload({ waitUntil: 'load' });
  await waitForTitle(page, '.osz');
  await page.waitForFunction(() => filmviewPage.pictures > 2);
  figures.push(`page load to the first played frame, a later visit: ${Date.now() - start} ms`);
  await waitForTitle(page, '2squ.osz');  // the catalog's first film

  note('The default film computed in the page');
  // The default film computed in the page against the native one.
  const empty = fs.mkdtempSync(path.join(scratch, 'default-'));
  spawnSync(filmview, ['--headless'], { cwd: empty });
  figures.push(compareFilms('default film', await pageFile(page, 'squeeze1.osz'),
    fs.readFileSync(path.join(empty, 'squeeze1.osz'))));

  note('Playback of the default film.');
  // Playback of the default film.
  await press(page, [String(2)]);
  await waitForTitle(page, 'squeeze1.osz');
  await sleep(1000);
  const before = await page.evaluate(() => filmviewPage.pictures);
  await sleep(10000);
  const shown = (await page.evaluate(() => filmviewPage.pictures)) - before;
  figures.push(`pictures presented in 10 s of the default film: page ${shown}, native window ${await nativePresents()}`);

  note('The five coefficient');
  // The five coefficient files of stategen, each computed in the page as on the command line.
  const generated = fs.mkdtempSync(path.join(scratch, 'stategen-'));
  spawnSync(stategen, [], { cwd: generated });
  for (const ber of fs.readdirSync(generated).filter((n) => n.endsWith('.ber')).sort()) {
    const film = ber.replace(/\.ber$/, '.osz');
    const was = await modified(page, film);
    await (await page.$('#file')).uploadFile(path.join(generated, ber));
    await page.waitForFunction((n, t) => {
      try {
        return FS.stat(filmviewPage.folder + '/' + n).mtime.getTime() > t;
      } catch (error) {
        return false;
      }
    }, { timeout: 60000 }, film, was);
    await waitForTitle(page, film);
    spawnSync(filmview, ['--headless', ber.replace(/\.ber$/, '')], { cwd: generated });
    figures.push(compareFilms(film, await pageFile(page, film), fs.readFileSync(path.join(generated, film))));
  }

  note('The largest film, computed');
  // The largest film, computed in the dialog from the default film's values.
  await press(page, ['2']);
  await waitForTitle(page, 'squeeze1.osz');
  const picturesBefore = await page.evaluate(() => filmviewPage.pictures);
  const asked = await page.evaluate(() => filmviewPage.lineRequests);
  await press(page, ['q']);
  await answer(page, largestKeys.slice(0, -1), asked);
  await page.waitForFunction((n) => filmviewPage.lineRequests > n, {}, asked + largestKeys.length - 1);
  await sleep(200);
  await page.keyboard.type('big');
  const computeStart = Date.now();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => {
    try {
      return FS.stat(filmviewPage.folder + '/big.osz').size > 0;
    } catch (error) {
      return false;
    }
  }, { timeout: 120000, polling: 20 });
  const computeMs = Date.now() - computeStart;
  const previews = (await page.evaluate(() => filmviewPage.pictures)) - picturesBefore;
  figures.push(`largest film (N 80, F 254, P 255) computed in the dialog: ${computeMs} ms, ${previews} pictures shown meanwhile`);
  const largest = fs.mkdtempSync(path.join(scratch, 'largest-'));
  spawnSync(filmview, ['--headless'], { cwd: largest });
  const keys = 'Q' + largestKeys.map((k) => k + '{Enter}').join('');
  spawnSync(filmview, ['--headless', '--film', 'squeeze1.osz', '--keys', keys], { cwd: largest });
  figures.push(compareFilms('largest film', await pageFile(page, 'big.osz'), fs.readFileSync(path.join(largest, 'big.osz'))));

  note('The largest film in both arithmetics');
  // The largest film computed in the page in double-double and in long double (quad), by turns.
  const times = await page.evaluate(() => {
    const best = { pairs: Infinity, quad: Infinity };
    for (let i = 0; i < 3; ++i) {
      best.pairs = Math.min(best.pairs, Module._filmview_time_largest_film(1));
      best.quad = Math.min(best.quad, Module._filmview_time_largest_film(0));
    }
    return best;
  });
  figures.push(`largest film computed in the page on one thread: double-double ${Math.round(times.pairs)} ms, ` +
    `long double (quad) ${Math.round(times.quad)} ms, ${(times.quad / times.pairs).toFixed(2)} times as fast (target >= 3)`);

  note('The largest film as a GIF');
  // The largest film's GIF export in the page against the native one of the same film.
  for (const scale of [1, 4]) {
    const exported = await page.evaluate((folder, size) => {
      const texts = [folder + '/big.osz', '/tmp/big.gif'].map((text) => {
        const length = lengthBytesUTF8(text) + 1;
        const pointer = _malloc(length);
        stringToUTF8(text, pointer, length);
        return pointer;
      });
      const start = performance.now();
      const code = Module._filmview_export(...texts, size);
      const ms = performance.now() - start;
      texts.forEach((pointer) => _free(pointer));
      const bytes = code === 0 ? FS.stat('/tmp/big.gif').size : 0;
      if (code === 0) FS.unlink('/tmp/big.gif');
      return { ms, bytes };
    }, await page.evaluate(() => filmviewPage.folder), scale);
    const nativeGif = path.join(largest, `big${scale}.gif`);
    const nativeStart = Date.now();
    spawnSync(filmview, ['--export', nativeGif, '--scale', String(scale), '--film', 'big.osz'], { cwd: largest });
    const nativeMs = Date.now() - nativeStart;
    const nativeBytes = fs.existsSync(nativeGif) ? fs.statSync(nativeGif).size : 0;
    figures.push(`largest film as a GIF at scale ${scale}: page ${Math.round(exported.ms)} ms, ` +
      `${(exported.bytes / 1e6).toFixed(2)} MB; native ${nativeMs} ms, ${(nativeBytes / 1e6).toFixed(2)} MB; ` +
      `page/native size ${(exported.bytes / nativeBytes).toFixed(3)} (target <= 1.5)`);
  }
  await browser.close();
}
server.close();
for (const line of figures) console.log('web: ' + line);

// The web page in Debian's headless Chromium, driven by puppeteer-core: start-up in an empty
// folder, pictures compared pixel for pixel with the native headless program, keys, the dialog,
// files brought in and saved, the folder kept across a reload, pictures downloaded.
// Usage: node run.mjs WEB_BUILD_DIR NATIVE_BUILD_DIR
import { spawn, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  downloadsInto, dropFiles, loadFilm, openBrowser, waitUntilStored, openPage as open, pageFile, pageFiles, press, serve, showView,
  sleep, storedFile, storedNames, waitForFileInPage, waitForMessage, waitForQuestion, waitForTitle,
} from './page-driver.mjs';
import { classTests } from './class-tests.mjs';

const [webDir, nativeDir] = process.argv.slice(2);
process.env.LC_ALL = 'C';  // the native programs in German, as the page is pinned to German
const filmview = path.join(nativeDir, 'src/player/filmview');
const stategen = path.join(nativeDir, 'src/generator/stategen');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'filmview-web-'));

// ---- pictures -------------------------------------------------------------------------------

// The pixels of a PNG (a data URL), decoded by the browser, as its size and their digest.
async function pixelsOf(page, dataUrl) {
  return page.evaluate(async (url) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
    return image.width + 'x' + image.height + ':' + Array.from(digest, (b) => b.toString(16)).join('');
  }, dataUrl);
}

const pngUrl = (file) => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');

// The native headless program's pictures of every frame of a film in single step.
function nativeFrames(dir, film, frames) {
  let keys = 'B';
  for (let i = 0; i <= frames; ++i) keys += `{shot frame${i}.png} `;
  const run = spawnSync(filmview, ['--headless', '--film', film, '--keys', keys], { cwd: dir });
  if (run.status !== 0) throw new Error('native filmview: ' + run.stderr);
  return [...Array(frames + 1).keys()].map((i) => path.join(dir, `frame${i}.png`));
}

// A folder of the native program with the page's films, so that both list the same catalog.
async function nativeFolder(page, name) {
  const dir = fs.mkdtempSync(path.join(scratch, name + '-'));
  for (const file of await pageFiles(page))
    if (file.endsWith('.osz')) fs.writeFileSync(path.join(dir, file), await pageFile(page, file));
  return dir;
}

// The page in single step shows one frame of the film: it must be one of the native frames.
async function expectNativeFrame(page, film) {
  const dir = await nativeFolder(page, 'native');
  const info = spawnSync(filmview, ['--info', '--json', film], { cwd: dir, encoding: 'utf8' });
  const native = [];
  for (const file of nativeFrames(dir, film, JSON.parse(info.stdout).maxFrame)) if (fs.existsSync(file)) native.push(await pixelsOf(page, pngUrl(file)));
  await press(page, ['b']);
  await sleep(400);
  const shown = await pixelsOf(page, await page.evaluate(() => filmviewSnapshot()));
  if (!native.includes(shown)) {
    fs.writeFileSync(path.join(scratch, 'page-' + film + '.png'),
      Buffer.from((await page.evaluate(() => filmviewSnapshot())).split(',')[1], 'base64'));
    throw new Error(`the page's picture of ${film} is none of the ${native.length} native frames`);
  }
}

// ---- the tests ------------------------------------------------------------------------------

const results = [];
const only = process.env.WEB_TESTS ? new RegExp(process.env.WEB_TESTS) : null;  // a choice of tests, by name
async function test(name, body) {
  if (only && !only.test(name)) return;
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok - ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    results.push({ name, ok: false });
    console.log(`not ok - ${name}: ${error.stack}`);
    const shot = path.join(scratch, `failed-${results.length}.png`);
    if (page) await page.screenshot({ path: shot }).then(() => console.log('  screenshot: ' + shot), () => {});
  }
}

const figures = [];

const server = await serve(path.resolve(webDir));
const address = `http://127.0.0.1:${server.address().port}/filmview.html`;
const problems = [];  // uncaught errors of the page
const openPage = (b, motion) => open(b, address, problems, motion);
const browser = await openBrowser(scratch);
let page = null;

await test('an empty folder starts with the default film, computed in the page', async () => {
  const start = Date.now();
  page = await openPage(browser);
  await waitForTitle(page, 'squeeze1.osz');
  await page.waitForFunction(() => filmviewPage.pictures > 3);
  figures.push(`page load to the first played frame: ${Date.now() - start} ms`);
  await sleep(500);
  const files = await pageFiles(page);
  for (const name of ['squeeze1.osz', '2squ.osz', '2squ.ber', 'squkoh.osz', 'test.ber'])
    if (!files.includes(name)) throw new Error(`${name} is not in the folder: ${files}`);
});

await test('playback keeps the pace of the window', async () => {
  const before = await page.evaluate(() => filmviewPage.pictures);
  await sleep(10000);
  const shown = (await page.evaluate(() => filmviewPage.pictures)) - before;
  figures.push(`pictures shown in 10 s of the default film: ${shown}`);
  if (shown < 100) throw new Error(`only ${shown} pictures in 10 s`);
});

await test('the default film looks as the native program shows it', async () => {
  await expectNativeFrame(page, 'squeeze1.osz');
  await press(page, ['f']);
});

await test('a digit loads the film of its catalog row', async () => {
  await loadFilm(page, '2squ.osz');
  await expectNativeFrame(page, '2squ.osz');
  await press(page, ['f']);
});

await test('the help screen, Esc and a new run', async () => {
  await press(page, ['h']);
  await sleep(300);
  const help = await pixelsOf(page, await page.evaluate(() => filmviewSnapshot()));
  const dir = await nativeFolder(page, 'help');
  spawnSync(filmview, ['--headless', '--film', '2squ.osz', '--keys', 'H{shot help.png}'], { cwd: dir });
  if (help !== await pixelsOf(page, pngUrl(path.join(dir, 'help.png'))))
    throw new Error('the help screen differs from the native one');
  await press(page, ['Escape']);  // any key returns from the help screen
  await sleep(300);
  await press(page, ['Escape']);  // ends the run
  await page.waitForSelector('#again:not([hidden])', { timeout: 5000 });
  await page.click('#again-button');
  await waitForTitle(page, '.osz');
});

// A tap at a point of the 640×350 picture, wherever the canvas is on the page.
async function tap(page, x, y) {
  const box = await page.$eval('#screen', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  await page.mouse.click(box.left + (x + 0.5) * box.width / 640, box.top + (y + 0.5) * box.height / 350);
  await sleep(300);
}
const shownPicture = async (page) => pixelsOf(page, await page.evaluate(() => filmviewSnapshot()));
const catalogRowY = (row) => 295 + 10 * row;  // the catalog's six rows, 10 pixels each from y 290

await test('the controls follow the mode the program shows, and every command has one', async () => {
  const shown = (mode) => page.$$eval(`#controls button[data-mode="${mode}"]`,
    (buttons) => buttons.filter((button) => button.offsetParent !== null).length);
  for (const key of ['B', '-', '+', 'D', 'C', 'M', 'X', 'R', 'U', 'W', 'H', '0', '9', 'ArrowUp', 'Backspace', 'Escape', 'PageDown', 'Enter', 'J', 'N'])
    if (!(await page.$(`#controls button[data-key="${key}"]`))) throw new Error(`no control for ${key}`);
  if (await shown('player') < 20 || await shown('help') !== 0) throw new Error('the player\'s controls are not the ones shown');
  await press(page, ['h']);
  await page.waitForFunction(() => filmviewPage.keyMode === 'help');
  if (await shown('player') !== 0 || await shown('help') !== 2) throw new Error('the help screen\'s controls are not the ones shown');
  await page.click('#controls button[data-mode="help"][data-key="PageDown"]');
  await page.waitForFunction(() => filmviewPage.keyMode === 'morehelp');
  await sleep(300);
  const dir = await nativeFolder(page, 'morehelp');
  spawnSync(filmview, ['--headless', '--film', '2squ.osz', '--keys', 'H{PgDn}{shot more.png}'], { cwd: dir });
  if (await shownPicture(page) !== await pixelsOf(page, pngUrl(path.join(dir, 'more.png'))))
    throw new Error('the help screen\'s second page differs from the native one');
  await page.click('#controls button[data-mode="morehelp"]');
  await page.waitForFunction(() => filmviewPage.keyMode === 'player');
  await page.click('#controls button[data-key="D"]');  // the momentum view, then back to position
  await page.waitForFunction(() => filmviewPage.shown.view === 'momentum', { timeout: 10000 });
  await showView(page, 'position');
  await press(page, ['f']);
});

await test('a tap on a catalog row loads its film; on an empty row or the help screen it does nothing', async () => {
  // Two films fewer, so that the catalog has empty rows on the screen.
  await page.evaluate(() => ['2squ2.osz', 'squkoh2.osz'].forEach((n) => FS.unlink(filmviewPage.folder + '/' + n)));
  await press(page, ['l']);
  await loadFilm(page, 'squeeze1.osz');
  const films = (await pageFiles(page)).filter((n) => n.toLowerCase().endsWith('.osz'))
    .sort((a, b) => a.toLowerCase().localeCompare(b.toLowerCase()));
  if (films.length > 5) throw new Error('no empty row on the screen');
  await tap(page, 520, catalogRowY(films.indexOf('2squ.osz')));
  await waitForTitle(page, '2squ.osz', 5000);
  await press(page, ['b']);  // single step: a key would show the next frame
  await sleep(300);
  const still = await shownPicture(page);
  await tap(page, 520, catalogRowY(films.length));
  if (await shownPicture(page) !== still) throw new Error('a tap on an empty row changed the picture');
  await press(page, ['h']);
  await sleep(300);
  const help = await shownPicture(page);
  await tap(page, 520, catalogRowY(films.indexOf('squkoh.osz')));
  await tap(page, 100, 100);
  if (await shownPicture(page) !== help || await page.evaluate(() => filmviewPage.keyMode) !== 'help')
    throw new Error('a tap on the help screen left it');
  await press(page, ['Escape']);
  await sleep(300);
  if ((await page.title()).includes('squkoh.osz')) throw new Error('a tap on the help screen loaded a film');
  await press(page, ['f']);
});

await test('a hammered keyboard leaves at most 64 keys waiting; Esc and presses are still taken', async () => {
  const [hammered, withEsc, withPress] = await page.evaluate(() => {
    const key = (name) => document.dispatchEvent(new KeyboardEvent('keydown', { key: name, cancelable: true }));
    for (let i = 0; i < 2000; ++i) key('g');
    const hammered = filmviewPage.waiting;
    key('Escape');
    const withEsc = filmviewPage.waiting;
    const box = document.querySelector('#screen').getBoundingClientRect();
    document.querySelector('#screen').dispatchEvent(new PointerEvent('pointerdown', { clientX: box.left + 1, clientY: box.top + 1 }));
    return [hammered, withEsc, filmviewPage.waiting];
  });
  if (hammered > 64 || withEsc !== hammered + 1 || withPress !== withEsc + 1)
    throw new Error(`waiting: ${hammered} after 2000 keys, ${withEsc} after Esc, ${withPress} after a press`);
  await page.waitForSelector('#again:not([hidden])', { timeout: 10000 });  // Esc ended the run
  await page.click('#again-button');
  await waitForTitle(page, '.osz');
  // A line pasted into the dialog's field, and the field emptied again, are one key each.
  const asked = await page.evaluate(() => filmviewPage.lineRequests);
  await press(page, ['k']);
  await page.waitForFunction((n) => filmviewPage.lineRequests > n, { timeout: 5000 }, asked);
  const edits = await page.evaluate(() => {
    const line = document.querySelector('#line');
    const before = filmviewPage.waiting;
    line.value = '1'.repeat(100);
    line.dispatchEvent(new Event('input'));
    const pasted = filmviewPage.waiting;
    line.value = '';
    line.dispatchEvent(new Event('input'));
    const emptied = filmviewPage.waiting;
    line.value = '2'.repeat(1000);  // more than the program takes at once: refused, not stuck
    line.dispatchEvent(new Event('input'));
    return [pasted - before, emptied - pasted, filmviewPage.waiting - emptied, line.value.length];
  });
  if (edits.join() !== '1,1,0,0') throw new Error(`the field's edits took ${edits.slice(0, 3)} keys, the field holds ${edits[3]}`);
  await page.focus('#line');
  await press(page, ['Escape']);
  await page.waitForFunction(() => filmviewPage.keyMode === 'player', { timeout: 5000 });
});

await test('Q with Enter at every prompt computes and saves the film, C shows the parts', async () => {
  await loadFilm(page, 'squeeze1.osz');
  const modified = () => page.evaluate(() => FS.stat(filmviewPage.folder + '/squeeze1.osz').mtime.getTime());
  const before = await modified();
  const asked = await page.evaluate(() => filmviewPage.lineRequests);
  await press(page, ['q']);
  let prompts = 0;
  for (;; ++prompts) {  // Enter at every prompt, in the dialog's text field
    const next = await page.waitForFunction((n) => filmviewPage.lineRequests > n, { timeout: 2000 },
      asked + prompts).catch(() => null);
    if (!next) break;
    await page.keyboard.press('Enter');
  }
  if (prompts < 9) throw new Error(`only ${prompts} prompts`);
  await press(page, ['j']);  // the offered name exists: overwrite it
  await page.waitForFunction((t) => FS.stat(filmviewPage.folder + '/squeeze1.osz').mtime.getTime() > t,
    { timeout: 10000 }, before);
  await waitForTitle(page, 'squeeze1.osz');
  await press(page, ['c']);
  await sleep(300);
  if (!(await page.title()).includes('squeeze1.osz')) throw new Error('title after C: ' + await page.title());
});

await test('a coefficient file brought in is computed into its film and shown', async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'upload-'));
  spawnSync(stategen, [], { cwd: dir });
  fs.copyFileSync(path.join(dir, 'squkoh.ber'), path.join(dir, 'mine.ber'));
  const input = await page.$('#file');
  await input.uploadFile(path.join(dir, 'mine.ber'));
  await waitForTitle(page, 'mine.osz', 60000);
  const pageFilm = await pageFile(page, 'mine.osz');
  spawnSync(filmview, ['--headless', 'mine'], { cwd: dir });
  const nativeFilm = fs.readFileSync(path.join(dir, 'mine.osz'));
  if (pageFilm.length !== nativeFilm.length) throw new Error('the film has another size than the native one');
  let differing = 0;
  for (let i = 0; i < pageFilm.length; ++i) if (pageFilm[i] !== nativeFilm[i]) ++differing;
  figures.push(`squkoh.ber computed in the page: ${differing} of ${pageFilm.length} bytes differ from the native film`);
});

await test('files of other kinds are refused, a coefficient file waits until the dialog is left', async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'refused-'));
  fs.writeFileSync(path.join(dir, 'notes.txt'), 'no film\n');
  const input = await page.$('#file');
  await input.uploadFile(path.join(dir, 'notes.txt'));
  await page.waitForFunction(() => document.querySelector('#message').textContent.includes('notes.txt'));
  if ((await pageFiles(page)).includes('notes.txt')) throw new Error('notes.txt was written');

  spawnSync(stategen, [], { cwd: dir });
  fs.copyFileSync(path.join(dir, 'test.ber'), path.join(dir, 'later.ber'));
  const asked = await page.evaluate(() => filmviewPage.lineRequests);
  await press(page, ['k']);
  await page.waitForFunction((n) => filmviewPage.lineRequests > n, { timeout: 5000 }, asked);
  await input.uploadFile(path.join(dir, 'later.ber'));
  await page.waitForFunction(() => document.querySelector('#message').textContent.includes('later.ber'));
  if (!(await page.evaluate(() => filmviewPage.lineRequests > 0 && !document.querySelector('#entry').hidden)))
    throw new Error('the dialog was interrupted');
  for (let i = 0; i < 12; ++i) {
    if (!(await page.evaluate(() => !document.querySelector('#entry').hidden))) break;
    await page.keyboard.press('Enter');
    await sleep(200);
  }
  await press(page, ['j']);  // the dialog ends: the waiting coefficient file is computed
  await waitForTitle(page, 'later.osz', 60000);
});

await test('the films are still there after a reload', async () => {
  await waitUntilStored(page, 'mine.osz');
  await page.reload({ waitUntil: 'load' });
  await waitForTitle(page, '.osz');
  const files = await pageFiles(page);
  for (const name of ['mine.osz', 'mine.ber', 'squeeze1.osz', '2squ.osz'])
    if (!files.includes(name)) throw new Error(`${name} is gone: ${files}`);
});

await test('the shown film is saved to the disk as it is in the folder', async () => {
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const film = (await page.title()).split(' — ')[1];
  await page.click('#save');
  const target = path.join(downloads, film);
  for (let i = 0; i < 50 && !fs.existsSync(target); ++i) await sleep(100);
  await sleep(200);
  if (!fs.existsSync(target)) throw new Error('no download of ' + film);
  if (!fs.readFileSync(target).equals(await pageFile(page, film))) throw new Error('the download differs');
});

// Frame count and the digest of every frame's pixels of a GIF or PNG, decoded by the browser.
const picturesOf = (page, base64, type) => page.evaluate(async (data, kind) => {
  const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
  const decoder = new ImageDecoder({ data: bytes, type: kind });
  await decoder.tracks.ready;
  const count = decoder.tracks.selectedTrack.frameCount;
  const digests = [];
  for (let i = 0; i < count; ++i) {
    const { image } = await decoder.decode({ frameIndex: i });
    const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
    canvas.getContext('2d').drawImage(image, 0, 0);
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', pixels));
    digests.push(canvas.width + 'x' + canvas.height + ':' + Array.from(digest, (b) => b.toString(16)).join(''));
    image.close();
  }
  return digests;
}, base64, type);

// Whether a PNG (base64) is the page's 640×350 picture (a data URL) as the export writes it:
// each picture row stretched to the export's 480 rows, every pixel scale times.
const isExportOf = (page, base64, shotUrl, scale) => page.evaluate(async (data, url, s) => {
  const decode = async (source) => {
    const image = new Image();
    image.src = source;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    canvas.getContext('2d').drawImage(image, 0, 0);
    return canvas.getContext('2d').getImageData(0, 0, image.width, image.height);
  };
  const png = await decode('data:image/png;base64,' + data), shot = await decode(url);
  if (png.width !== 640 * s || png.height !== 480 * s) return `${png.width}x${png.height}`;
  for (let y = 0; y < png.height; ++y) {
    const row = Math.floor(Math.floor(y / s) * 350 / 480);
    for (let x = 0; x < png.width; ++x) {
      const at = 4 * (y * png.width + x), from = 4 * (row * 640 + Math.floor(x / s));
      for (let c = 0; c < 3; ++c) if (png.data[at + c] !== shot.data[from + c]) return `differs at ${x},${y}`;
    }
  }
  return '';
}, base64, shotUrl, scale);

await test('the GIF records the shown view as the native export does, the PNG is the picture as shown', async () => {
  const downloads = fs.mkdtempSync(path.join(scratch, 'pictures-'));
  const downloaded = await downloadsInto(page, downloads);
  await loadFilm(page, 'squeeze1.osz');
  const dir = await nativeFolder(page, 'export');
  await page.select('#scale', '2');
  for (const [keys, view] of [[[], 'position'], [['d'], 'momentum'], [['d'], 'wigner'], [['d'], 'reim'],
    [['d'], 'phase']]) {
    await press(page, ['b', 'b', 'b', ...keys]);  // single step, a few frames on
    await page.waitForFunction((v) => filmviewPage.shown.view === v && filmviewPage.shown.mode === 'step',
      { timeout: 10000 }, view);
    await sleep(300);
    const shot = await page.evaluate(() => filmviewSnapshot());
    for (const name of ['squeeze1.gif', 'squeeze1.png']) fs.rmSync(path.join(downloads, name), { force: true });
    await page.click('#png');
    const png = (await downloaded('squeeze1.png')).toString('base64');
    const mismatch = await isExportOf(page, png, shot, 2);
    if (mismatch) throw new Error(`the PNG in the ${view} view is not the picture shown: ${mismatch}`);
    await page.click('#gif');
    await sleep(300);
    const gifBytes = await downloaded('squeeze1.gif');
    spawnSync(filmview, ['--export', 'native.gif', '--scale', '2', '--view', view, '--film', 'squeeze1.osz'], { cwd: dir });
    const nativeBytes = fs.readFileSync(path.join(dir, 'native.gif'));
    const shown = await picturesOf(page, gifBytes.toString('base64'), 'image/gif');
    const native = await picturesOf(page, nativeBytes.toString('base64'), 'image/gif');
    if (shown.length !== native.length || shown.some((d, i) => d !== native[i]))
      throw new Error(`GIF in the ${view} view: ${shown.length} pictures, native ${native.length}, not the same`);
    // The page compresses its animations with its own LZW writer, as well as giflib does.
    if (gifBytes.length > 1.5 * nativeBytes.length)
      throw new Error(`GIF in the ${view} view: ${gifBytes.length} bytes, more than 1.5 times the native ${nativeBytes.length}`);
  }
  await showView(page, 'position');
  await press(page, ['f']);
  await page.select('#scale', '1');
});

await classTests({ test, page: () => page, openPage: (b, motion) => openPage(b, motion), browser, figures, address, webDir,
  openAt: (b, at) => open(b, at, problems), newBrowser: () => openBrowser(scratch) });

await test('the language chosen on the page is the screen\'s, kept across a reload', async () => {
  await loadFilm(page, '2squ.osz');
  const dir = await nativeFolder(page, 'english');
  for (const language of ['en', 'de']) {
    await page.select('#language', language);
    await page.waitForNavigation({ waitUntil: 'load' });
    await waitForTitle(page, '.osz');
    const label = await page.$eval('#fullscreen', (button) => button.textContent);
    if (label !== (language === 'en' ? 'Full screen' : 'Vollbild'))
      throw new Error(`the ${language} page labels its full-screen button "${label}"`);
    // The controls in the screen's language, the key that answers yes too.
    const words = await page.evaluate(() => [document.querySelector('#controls [data-group="play"] h2').textContent,
      document.querySelector('#controls button[data-command="Yes"] kbd').textContent,
      document.querySelector('#controls button[data-command="Play"] span').textContent]);
    const wanted = language === 'en' ? ['Play and step', 'Y', 'play the film'] : ['Abspielen und Schritte', 'J', 'Film abspielen'];
    if (words.join() !== wanted.join()) throw new Error(`the ${language} controls say ${words}`);
    await loadFilm(page, '2squ.osz');
    await press(page, ['h']);
    await sleep(300);
    const help = await pixelsOf(page, await page.evaluate(() => filmviewSnapshot()));
    spawnSync(filmview, ['--headless', '--lang', language, '--film', '2squ.osz', '--keys', 'H{shot help.png}'], { cwd: dir });
    if (help !== await pixelsOf(page, pngUrl(path.join(dir, 'help.png'))))
      throw new Error(`the ${language} help screen differs from the native one`);
    await press(page, ['Escape']);
    await sleep(300);
  }
});

// ---- the folder kept in the browser's storage ---------------------------------------------

const squkohFilm = fs.readFileSync(path.join(webDir, 'src/player/seed/squkoh.osz'));
const coefficients = fs.readFileSync(path.join(webDir, 'src/player/seed/test.ber'));
const noTemporaries = async (p) => {
  const left = (await storedNames(p)).filter((n) => n.endsWith('.tmp'));
  if (left.length) throw new Error('temporary files in the storage: ' + left);
};
// The page's figure of a film: in memory and in the storage, the same bytes.
async function expectKept(p, name, bytes) {
  const memory = await pageFile(p, name).catch(() => null);
  const stored = await storedFile(p, name);
  if (!memory || !stored || (bytes && !memory.equals(bytes)) || !stored.equals(memory))
    throw new Error(`${name} is not kept as it should be (${memory && memory.length} bytes in memory, ${stored && stored.length} stored)`);
}
async function startedPage(b, at = address) {
  const p = await open(b, at, problems);
  await waitForTitle(p, '.osz');
  await p.waitForFunction(() => filmviewPage.atPlayerScreen, { timeout: 30000 });
  return p;
}

// A fresh browser of its own for a test, closed after it.
async function withBrowser(body) {
  const own = await openBrowser(scratch);
  try {
    await body(own);
  } finally {
    await own.close();
  }
}

const storeBrowser = await openBrowser(scratch);
page = await startedPage(storeBrowser);
await waitUntilStored(page, 'test.ber');

await test('a file of the name of one in the folder replaces it only when the user says J, however it comes in', async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'same-name-'));
  fs.writeFileSync(path.join(dir, 'squkoh.osz'), squkohFilm.subarray(0, 500));
  const ways = {
    opened: async () => (await page.$('#file')).uploadFile(path.join(dir, 'squkoh.osz')),
    dropped: () => dropFiles(page, [{ name: 'squkoh.osz', bytes: squkohFilm.subarray(0, 500) }]),
  };
  for (const [way, bringIn] of Object.entries(ways)) {
    await bringIn();
    await waitForQuestion(page, 'Datei squkoh.osz existiert. Überschreiben (J/N)?');
    await press(page, ['n']);
    await waitForMessage(page, 'squkoh.osz nicht geladen');
    await expectKept(page, 'squkoh.osz', squkohFilm).catch((error) => { throw new Error(`${way}: ${error.message}`); });
  }
  await dropFiles(page, [{ name: 'extra.osz', bytes: squkohFilm }]);
  await waitUntilStored(page, 'extra.osz');
  await dropFiles(page, [{ name: 'EXTRA.osz', bytes: squkohFilm.subarray(0, 500) }]);
  await waitForQuestion(page, 'Datei EXTRA.osz existiert.');
  await press(page, ['j']);
  await waitForMessage(page, 'EXTRA.osz ist im Ordner');
  await expectKept(page, 'EXTRA.osz', squkohFilm.subarray(0, 500));
  if ((await pageFiles(page)).includes('extra.osz') || (await storedNames(page)).includes('extra.osz'))
    throw new Error('the replaced extra.osz stays');
});

await test('a file is deleted from the folder only after J', async () => {
  await page.select('#files', 'EXTRA.osz');
  for (const key of ['n', 'j']) {
    await page.click('#delete');
    await waitForQuestion(page, 'Datei EXTRA.osz löschen (J/N)?');
    await press(page, [key]);
    await page.waitForFunction(() => !filmviewPage.question);
  }
  await waitForMessage(page, 'EXTRA.osz gelöscht');
  if ((await pageFiles(page)).includes('EXTRA.osz') || (await storedNames(page)).includes('EXTRA.osz'))
    throw new Error('EXTRA.osz is still there');
  await expectKept(page, 'squkoh.osz', squkohFilm);
});

await test('several coefficient files brought in at once are computed one after the other', async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'several-'));
  for (const name of ['one.ber', 'two.ber']) fs.writeFileSync(path.join(dir, name), coefficients);
  await (await page.$('#file')).uploadFile(path.join(dir, 'one.ber'), path.join(dir, 'two.ber'));
  await waitForTitle(page, 'two.osz', 120000);
  await page.waitForFunction(() => filmviewPage.atPlayerScreen && filmviewPage.running);
  for (const name of ['one.osz', 'two.osz']) await expectKept(page, name);
});

await test('a coefficient file dropped on the help or white screen is computed once that screen is left', async () => {
  for (const key of ['h', 'w']) {
    const name = `on-${key}`;
    await press(page, [key]);
    await page.waitForFunction(() => !filmviewPage.atPlayerScreen);
    await dropFiles(page, [{ name: name + '.ber', bytes: coefficients }]);
    await waitForMessage(page, name + '.ber im Ordner; wird berechnet, sobald dieser Bildschirm verlassen ist');
    await sleep(300);  // time it would have had to start wrongly
    if ((await pageFiles(page)).includes(name + '.osz') || (await page.evaluate(() => filmviewPage.atPlayerScreen)))
      throw new Error(`the drop on the ${key} screen did not wait for it to be left`);
    await press(page, ['Escape']);  // leaves that screen only
    await waitForTitle(page, name + '.osz', 60000);
    await page.waitForFunction(() => filmviewPage.atPlayerScreen && filmviewPage.running);
    await expectKept(page, name + '.osz');
  }
});

await test('a reload 0, 30 or 100 ms after a save is reported keeps the film, nothing temporary stays', async () => {
  for (const delay of [0, 30, 100]) {
    const name = `reload${delay}`;
    // The reload comes from the page itself, timed from the title that reports the film.
    await page.evaluate((film, ms) => {
      const setTitle = filmviewPage.setTitle;
      filmviewPage.setTitle = (text) => {
        setTitle(text);
        if (text.includes(film)) setTimeout(() => location.reload(), ms);
      };
    }, name + '.osz', delay);
    const reloaded = page.waitForNavigation({ waitUntil: 'load', timeout: 60000 });
    await dropFiles(page, [{ name: name + '.ber', bytes: coefficients }]);
    await reloaded;
    await waitForTitle(page, '.osz');
    await expectKept(page, name + '.osz');
    await noTemporaries(page);
    await page.select('#files', name + '.osz');
    await page.click('#delete');
    await waitForQuestion(page, name + '.osz');
    await press(page, ['j']);
    await waitForMessage(page, name + '.osz gelöscht');
  }
});

await test('a film named with spaces is saved, exported and downloaded by its own name', async () => {
  const downloaded = await downloadsInto(page, fs.mkdtempSync(path.join(scratch, 'names-')));
  for (const name of ['my film', 'test.osz copy']) {
    await dropFiles(page, [{ name: name + '.ber', bytes: coefficients }]);
    await waitForTitle(page, name + '.osz', 60000);
    await page.waitForFunction((n) => filmviewPage.shownFilm === n, { timeout: 5000 }, name + '.osz');
    await page.click('#save');
    if (!(await downloaded(name + '.osz')).equals(await pageFile(page, name + '.osz')))
      throw new Error(`the download of ${name}.osz is another film`);
    await page.click('#png');
    if ((await downloaded(name + '.png')).subarray(1, 4).toString() !== 'PNG') throw new Error(`${name}.png is no PNG`);
  }
});

await test('the folder downloads as one zip of every file', async () => {
  const dir = fs.mkdtempSync(path.join(scratch, 'zip-'));
  const downloaded = await downloadsInto(page, dir);
  await page.click('#zip');
  await downloaded('filmview-films.zip');
  const listing = spawnSync('python3', ['-c', `import hashlib, json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(json.dumps({i.filename: hashlib.sha256(z.read(i)).hexdigest() for i in z.infolist()}))`,
  path.join(dir, 'filmview-films.zip')], { encoding: 'utf8' });
  if (listing.status !== 0) throw new Error('the zip does not read: ' + listing.stderr);
  const zipped = JSON.parse(listing.stdout);
  const files = await pageFiles(page);
  if (Object.keys(zipped).sort().join() !== files.join()) throw new Error(`the zip holds ${Object.keys(zipped)}, the folder ${files}`);
  for (const name of files) {
    if (zipped[name] !== crypto.createHash('sha256').update(await pageFile(page, name)).digest('hex'))
      throw new Error(`${name} differs in the zip`);
  }
});
await storeBrowser.close();

// Two pages of one folder at once: the one that saves a film, then goes, and the other.
async function expectTwoPagesKeepFilms(b, first, second) {
  let one = await startedPage(b, first);
  let two = await startedPage(b, second);
  page = two;
  await dropFiles(two, [{ name: 'fromtwo.ber', bytes: coefficients }]);
  await waitForTitle(two, 'fromtwo.osz', 60000);
  await waitForFileInPage(one, 'fromtwo.osz', 10000);  // the other page hears of it at once
  await two.close();
  page = one;
  await dropFiles(one, [{ name: 'fromone.osz', bytes: squkohFilm }]);
  await waitForMessage(one, 'fromone.osz ist im Ordner');
  await press(one, ['l']);
  await loadFilm(one, 'fromtwo.osz');
  await expectKept(one, 'fromtwo.osz');
  two = await startedPage(b, second);
  for (const name of ['fromtwo.osz', 'fromtwo.ber', 'fromone.osz']) await expectKept(two, name);
  await noTemporaries(two);
}

await test('two tabs: a film saved in one is never removed by the other, which lists it', async () => {
  await withBrowser((b) => expectTwoPagesKeepFilms(b, address, address));
});

await test('two copies of the page opened from the disk share the folder the same way', async () => {
  const copies = ['a', 'b'].map((name) => {
    const dir = fs.mkdtempSync(path.join(scratch, 'copy-' + name + '-'));
    fs.copyFileSync(path.join(webDir, 'filmview.html'), path.join(dir, 'filmview.html'));
    return 'file://' + path.join(dir, 'filmview.html');
  });
  await withBrowser((b) => expectTwoPagesKeepFilms(b, ...copies));
});

// A browser whose storage for the page's site holds at most quota bytes from the first visit.
async function withQuota(quota, body) {
  await withBrowser(async (b) => {
    const blank = await b.newPage();
    const session = await blank.createCDPSession();
    await session.send('Storage.overrideQuotaForOrigin', { origin: new URL(address).origin, quotaSize: quota });
    page = await startedPage(b);
    await body(page);
  });
}

await test('a full storage: refused saves end in a message, the film stays shown, the page goes on', async () => {
  await withQuota(100 * 1024, async (p) => {
    const shown = await p.evaluate(() => filmviewPage.pictures);
    await p.waitForFunction((n) => filmviewPage.pictures > n + 30, { timeout: 20000 }, shown);
    const stored = await storedNames(p);
    // Whatever was refused is not listed as if it were kept.
    for (const name of await pageFiles(p)) if (!stored.includes(name)) throw new Error(name + ' is listed but not stored');
    await noTemporaries(p);
    await dropFiles(p, [{ name: 'full.ber', bytes: Buffer.concat([coefficients, crypto.randomBytes(200 * 1024)]) }]);
    await waitForMessage(p, 'full.ber: nicht gespeichert, der Speicher des Browsers ist voll');
    if ((await pageFiles(p)).includes('full.ber')) throw new Error('the refused full.ber is listed');
    await press(p, ['h']);
    await p.waitForFunction(() => !filmviewPage.atPlayerScreen);
    await press(p, ['Escape']);
    await p.waitForFunction(() => filmviewPage.atPlayerScreen);
  });
  await withQuota(3 * 1024 * 1024, async (p) => {
    // Random bytes: the browser's storage compresses what it can.
    await dropFiles(p, [{ name: 'huge.osz', bytes: crypto.randomBytes(4 * 1024 * 1024) }]);
    await waitForMessage(p, 'huge.osz: nicht gespeichert');
    if ((await pageFiles(p)).includes('huge.osz')) throw new Error('the refused huge.osz is listed');
    await waitUntilStored(p, 'test.ber');
    await dropFiles(p, [{ name: 'afterwards.ber', bytes: coefficients }]);
    await waitForTitle(p, 'afterwards.osz', 60000);
    await expectKept(p, 'afterwards.osz');
  });
});

// Fills the site's storage up to its last few bytes with records of a database of its own.
const fillStorage = (p) => p.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open('filler');
  open.onupgradeneeded = () => open.result.createObjectStore('junk', { autoIncrement: true });
  open.onsuccess = () => {
    const put = (size) => {
      if (size < 512) {
        resolve();
        return;
      }
      const transaction = open.result.transaction('junk', 'readwrite');
      transaction.objectStore('junk').put(new Uint8Array(size).map(() => Math.random() * 256));
      transaction.oncomplete = () => put(size);
      transaction.onabort = () => put(size / 2);
    };
    put(64 * 1024);
  };
}));

// Enter at every prompt of the dialog that key opens, J where it asks to overwrite.
async function computeWithDialog(p, key) {
  const asked = await p.evaluate(() => filmviewPage.lineRequests);
  await press(p, [key]);
  for (let prompts = 0; ; ++prompts) {
    const next = await p.waitForFunction((n) => filmviewPage.lineRequests > n, { timeout: 2000 }, asked + prompts)
      .catch(() => null);
    if (!next) break;
    await p.keyboard.press('Enter');
  }
  await press(p, ['j']);
}

await test('a save the storage refuses ends in the program\'s failed-save message, the film stays shown', async () => {
  await withQuota(1024 * 1024, async (p) => {
    const said = [];
    p.on('console', (m) => said.push(m.text()));
    await waitUntilStored(p, 'test.ber');
    await fillStorage(p);
    const before = await pageFiles(p);
    const film = await p.evaluate(() => filmviewPage.shownFilm);
    const old = await storedFile(p, film);
    await computeWithDialog(p, 'k');
    await waitForMessage(p, 'nicht gespeichert, der Speicher des Browsers ist voll', 60000);
    await p.waitForFunction(() => filmviewPage.atPlayerScreen, { timeout: 60000 });
    // The dialog offers the film shown and is told to overwrite it.
    if (!said.includes(film + ' konnte nicht gespeichert werden')) throw new Error('the program said ' + JSON.stringify(said));
    if ((await p.evaluate(() => filmviewPage.shownFilm)) !== film) throw new Error('another film is shown');
    await expectKept(p, film, old);
    if ((await pageFiles(p)).join() !== before.join()) throw new Error('the folder changed: ' + await pageFiles(p));
    await noTemporaries(p);
    const shown = await p.evaluate(() => filmviewPage.pictures);
    await p.waitForFunction((n) => filmviewPage.pictures > n + 30, { timeout: 20000 }, shown);
  });
});

await test('make web-serve serves the page and nothing else, and a port in use ends it with one line', async () => {
  const serveScript = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'serve.py');
  const pagePath = path.join(webDir, 'filmview.html');
  const taken = spawnSync('python3', [serveScript, pagePath, String(server.address().port)], { encoding: 'utf8', timeout: 10000 });
  const lines = (taken.stdout + taken.stderr).trim().split('\n');
  if (taken.status !== 1 || lines.length !== 1 || !lines[0].includes('in use'))
    throw new Error(`a port in use: status ${taken.status}, said ${JSON.stringify(lines)}`);
  const child = spawn('python3', [serveScript, pagePath, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const first = await new Promise((resolve) => child.stdout.once('data', (data) => resolve(String(data))));
    const at = first.match(/http:\/\/127\.0\.0\.1:\d+/)[0];
    const statuses = {};
    for (const name of ['/filmview.html', '/CMakeCache.txt', '/compile_commands.json', '/src/player/filmview.js', '/..%2fCMakeCache.txt'])
      statuses[name] = (await fetch(at + name, { redirect: 'manual' })).status;
    const expected = { '/filmview.html': 200, '/CMakeCache.txt': 404, '/compile_commands.json': 404,
      '/src/player/filmview.js': 404, '/..%2fCMakeCache.txt': 404 };
    if (JSON.stringify(statuses) !== JSON.stringify(expected)) throw new Error('served: ' + JSON.stringify(statuses));
  } finally {
    child.kill();
  }
});

// The builder screen in a browser of its own with a touch screen: |0>+|1> built with a finger
// and played, |2> and a cat by the buttons, one state kept; a builder update measured.
await test('the builder by touch: states built with a finger and the buttons, seen, played and kept', async () => {
  const touchBrowser = await openBrowser(scratch);
  const p = await openPage(touchBrowser);
  try {
    await p.setViewport({ width: 1024, height: 768, hasTouch: true });
    await waitForTitle(p, 'squeeze1.osz');
    await p.waitForFunction(() => filmviewPage.atPlayerScreen, { timeout: 30000 });
    // The canvas where it is now (a click on a control below it may have scrolled the page).
    let box = null;
    const canvasInView = async () => {
      box = await p.$eval('#screen', (canvas) => {
        canvas.scrollIntoView({ block: 'end' });
        const r = canvas.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      });
    };
    await canvasInView();
    const at = (x, y) => [box.left + (x + 0.5) * box.width / 640, box.top + (y + 0.5) * box.height / 350];
    const clock = (slot) => ({ x: 30 + (slot % 11) * 58, y: 215 + Math.floor(slot / 11) * 70 });
    const across = 45 * box.width / 640;
    figures.push(`a builder clock in a page 1024 px wide: ${across.toFixed(0)} CSS pixels across`);
    if (across < 44) throw new Error(`a clock is only ${across} CSS pixels across`);
    const shown = (mode) => p.$$eval(`#controls button[data-mode="${mode}"]`,
      (buttons) => buttons.filter((button) => button.offsetParent !== null).length);
    const mode = (m) => p.waitForFunction((wanted) => filmviewPage.keyMode === wanted, { timeout: 10000 }, m);
    // Once the program has taken what waits, it has drawn what it did (it yields only then).
    const settled = () => p.waitForFunction(() => filmviewPage.waiting === 0, { timeout: 10000 });
    const control = async (key) => {
      await p.click(`#controls button[data-mode="builder"][data-key="${key}"]`);
      await settled();
    };
    // The key that asks, then the answers, each once its line is asked for.
    const answer = async (key, lines) => {
      const asked = await p.evaluate(() => filmviewPage.lineRequests);
      await control(key);
      for (let i = 0; i < lines.length; ++i) {
        await p.waitForFunction((n) => filmviewPage.lineRequests > n, { timeout: 10000 }, asked + i);
        if (lines[i]) await p.keyboard.type(lines[i]);
        await p.keyboard.press('Enter');
      }
    };
    const builder = async () => {
      await press(p, ['e']);
      await mode('builder');
    };

    // |0> + |1>: a tap on clock 0's rim, a drag on clock 1 from near its centre out beyond it.
    await builder();
    if (await shown('builder') < 18 || await shown('player') !== 0) throw new Error('the builder\'s controls are not the ones shown');
    await control('Delete');
    const cleared = await shownPicture(p);
    await canvasInView();
    await p.touchscreen.tap(...at(clock(0).x + 22, clock(0).y));
    await settled();
    const one = await shownPicture(p);
    const touch = await p.touchscreen.touchStart(...at(clock(1).x + 5, clock(1).y));
    for (let dx = 9; dx <= 33; dx += 4) await touch.move(...at(clock(1).x + dx, clock(1).y));
    await touch.end();
    await settled();
    const both = await shownPicture(p);
    if (one === cleared || both === one) throw new Error('the builder screen did not follow the finger');
    const files = await pageFiles(p);
    await control('F');
    await mode('player');
    await waitForTitle(p, 'eigen.osz', 10000);
    if ((await pageFiles(p)).join() !== files.join()) throw new Error('playing wrote a file');

    // Kept from the played film: NAME.ber with both levels alike, and its film, listed.
    await builder();
    await answer('S', ['', 'slosh']);
    await mode('player');
    await waitForTitle(p, 'slosh.osz', 20000);
    await waitForFileInPage(p, 'slosh.osz');
    const ber = (await pageFile(p, 'slosh.ber')).toString('latin1').split('\r\n').filter((line) => line.trim());
    if (ber[0] !== 'Eigene \x9Aberlagerung' || ber.length !== 5 || ber[3] !== ber[4] || !(Number(ber[3].trim().split(/\s+/)[0]) > 0))
      throw new Error('slosh.ber holds ' + JSON.stringify(ber));

    // |2> by the arrows and N, and the even cat of the α offered, each seen and played.
    await builder();
    await control('Delete');
    await control('ArrowRight');
    await control('ArrowRight');
    const chosen = await shownPicture(p);
    await control('N');
    if (await shownPicture(p) === chosen) throw new Error('|2> was not drawn');
    await control('F');
    await mode('player');
    await builder();
    await answer('+', ['', '']);
    await mode('builder');
    const cat = await shownPicture(p);
    await control('F');
    await mode('player');
    await waitForTitle(p, 'eigen.osz');
    if (cat === chosen) throw new Error('the cat was not drawn');

    // One builder update (N = 20 on 255 points): 60 length steps and Esc, against Esc alone.
    const levels = Array.from({ length: 21 }, () => ' 2.00000000000000E-0001  1.00000000000000E-0001').join('\r\n');
    await dropFiles(p, [{ name: 'twenty.ber', bytes: Buffer.from(`Zwanzig Stufen\r\n 6.0E+0000 15 255\r\n1 1\r\n${levels}\r\n`, 'latin1') }]);
    await waitForTitle(p, 'twenty.osz', 30000);
    await p.waitForFunction(() => filmviewPage.atPlayerScreen, { timeout: 30000 });
    const leaving = async (steps) => {
      await builder();
      return p.evaluate(async (count) => {
        const tick = () => new Promise((resolve) => {
          const channel = new MessageChannel();
          channel.port1.onmessage = resolve;
          channel.port2.postMessage(0);
        });
        const key = (name) => document.dispatchEvent(new KeyboardEvent('keydown', { key: name, cancelable: true }));
        const start = performance.now();
        for (let i = 0; i < count; ++i) key(i % 2 ? 'ArrowDown' : 'ArrowUp');
        key('Escape');
        while (filmviewPage.keyMode !== 'player') await tick();
        return performance.now() - start;
      }, steps);
    };
    const alone = await leaving(0);
    const stepped = await leaving(60);
    figures.push(`one builder update in the page (N = 20, 255 points, drawn): ${((stepped - alone) / 60).toFixed(2)} ms`);
  } finally {
    await touchBrowser.close();
  }
});

await test('filmview.html?seed=N measures as --seed N does natively: the energy, then the position', async () => {
  await withBrowser(async (b) => {
    const seeded = await startedPage(b, address + '?seed=7');
    await sleep(500);  // the films of the first visit brought in and listed
    const dir = await nativeFolder(seeded, 'seeded');
    const native = (keys, shot) => {
      const run = spawnSync(filmview, ['--headless', '--seed', '7', '--film', 'squeeze1.osz', '--keys', keys + `{shot ${shot}}`], { cwd: dir });
      if (run.status !== 0) throw new Error('native filmview: ' + run.stderr);
      return pixelsOf(seeded, pngUrl(path.join(dir, shot)));
    };
    const thousand = 'RRRRRRRRRR';
    // The energy's histogram and the eigenstate found are the same whatever frame was shown.
    await press(seeded, ['m', ...thousand.toLowerCase()]);
    await sleep(400);
    if (await shownPicture(seeded) !== await native('M' + thousand, 'energy.png'))
      throw new Error('the energy measured in the page differs from the native one');
    // The position at the frame single step stops at: one of the native runs' pictures.
    await press(seeded, ['b']);
    await sleep(300);
    await press(seeded, ['x', ...thousand.toLowerCase()]);
    await sleep(400);
    const shown = await shownPicture(seeded);
    for (let k = 0; k <= 15; ++k)
      if (shown === await native('M' + thousand + 'B' + ' '.repeat(k) + 'X' + thousand, `position${k}.png`)) return;
    throw new Error('the position measured in the page is none of the native ones');
  });
});

await test('the page raised no error', async () => {
  if (problems.length) throw new Error(problems.join('; '));
});

await browser.close();
server.close();
for (const line of figures) console.log('figure: ' + line);
const failed = results.filter((r) => !r.ok).length;
console.log(`web: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

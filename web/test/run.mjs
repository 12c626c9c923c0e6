// The web page in Debian's headless Chromium, driven by puppeteer-core: start-up in an empty
// folder, pictures compared pixel for pixel with the native headless program, keys, the dialog,
// files brought in and saved, the folder kept across a reload, pictures downloaded.
// Usage: node run.mjs WEB_BUILD_DIR NATIVE_BUILD_DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  loadFilm, openBrowser, waitUntilStored, openPage as open, pageFile, pageFiles, press, serve, sleep, waitForTitle,
} from './page-driver.mjs';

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
async function test(name, body) {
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
const openPage = (b) => open(b, address, problems);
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

await test('files of other kinds are refused, a coefficient file waits for the dialog', async () => {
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
  await press(page, ['j']);
  await sleep(500);
  await press(page, ['Escape']);  // the run ends: the waiting coefficient file is computed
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

await test('the GIF and PNG downloads show what the native export shows', async () => {
  const downloads = fs.mkdtempSync(path.join(scratch, 'pictures-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await loadFilm(page, 'squeeze1.osz');
  const dir = await nativeFolder(page, 'export');
  await page.select('#scale', '2');
  for (const kind of ['gif', 'png']) {
    await page.click('#' + kind);
    const target = path.join(downloads, 'squeeze1.' + kind);
    for (let i = 0; i < 100 && !fs.existsSync(target); ++i) await sleep(100);
    await sleep(300);
    if (!fs.existsSync(target)) throw new Error('no download of squeeze1.' + kind);
    spawnSync(filmview, ['--export', 'native.' + kind, '--scale', '2', '--film', 'squeeze1.osz'], { cwd: dir });
    const type = 'image/' + kind;
    const pageBytes = fs.readFileSync(target);
    const nativeBytes = fs.readFileSync(path.join(dir, 'native.' + kind));
    const shown = await picturesOf(page, pageBytes.toString('base64'), type);
    const native = await picturesOf(page, nativeBytes.toString('base64'), type);
    if (shown.length !== native.length || shown.some((d, i) => d !== native[i]))
      throw new Error(`${kind}: ${shown.length} pictures, native ${native.length}, not the same`);
    // The page compresses its animations with its own LZW writer, as well as giflib does.
    if (kind === 'gif' && pageBytes.length > 1.5 * nativeBytes.length)
      throw new Error(`gif: ${pageBytes.length} bytes, more than 1.5 times the native ${nativeBytes.length}`);
  }
});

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

await test('the page raised no error', async () => {
  if (problems.length) throw new Error(problems.join('; '));
});

await browser.close();
server.close();
for (const line of figures) console.log('figure: ' + line);
const failed = results.filter((r) => !r.ok).length;
console.log(`web: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

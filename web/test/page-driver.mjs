// Driving filmview's web page in Debian's headless Chromium: the page served on this machine
// only, fresh browser profiles, keys, and the files of the page's folder.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// ---- the page served on this machine only -------------------------------------------------

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png' };

// Serves dir (a folder's index.html for the folder) until closed.
export function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    let file = path.join(dir, name);
    if (file.startsWith(dir) && fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Every browser gets a profile of its own, so that no stored folder leaks between tests.
export async function openBrowser(scratch) {
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  const args = ['--user-data-dir=' + profile, '--no-first-run', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
}

// A page of the browser at address; its uncaught errors are added to problems.
export async function openPage(browser, address, problems = [], motion = 'no-preference') {
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 800 });
  page.on('pageerror', (error) => problems.push(error.message));
  // The page starts playing unless the user wishes less motion; the tests choose.
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: motion }]);
  // German, whatever the browser's language, unless a test chooses another on the page.
  await page.evaluateOnNewDocument(() => {
    if (!localStorage.getItem('filmview-language')) localStorage.setItem('filmview-language', 'de');
  });
  await page.goto(address, { waitUntil: 'load' });
  return page;
}

export const waitForTitle = (page, text, timeout = 30000) =>
  page.waitForFunction((t) => document.title.includes(t), { timeout }, text);

export async function press(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await sleep(60);
  }
}

// Presses D until the program says that view is shown, however many views D cycles through.
export async function showView(page, wanted) {
  for (let view = await page.evaluate(() => filmviewPage.shown.view), n = 0; view !== wanted; ++n) {
    if (n > 10) throw new Error(`D never showed the ${wanted} view`);
    await press(page, ['d']);
    await page.waitForFunction((v) => filmviewPage.shown.view !== v, { timeout: 10000 }, view);
    view = await page.evaluate(() => filmviewPage.shown.view);
  }
}

export async function pageFile(page, name) {
  const bytes = await page.evaluate((n) => Array.from(FS.readFile(filmviewPage.folder + '/' + n)), name);
  return Buffer.from(bytes);
}

export async function pageFiles(page) {
  return page.evaluate(() => FS.readdir(filmviewPage.folder).filter((n) => !n.startsWith('.')).sort());
}

// Loads a film by the digit of its catalog row (the folder's films by name, ignoring case).
export async function loadFilm(page, film) {
  const films = (await pageFiles(page)).filter((n) => n.toLowerCase().endsWith('.osz'))
    .sort((a, b) => a.toLowerCase().localeCompare(b.toLowerCase()));
  await press(page, [String(films.indexOf(film))]);
  await waitForTitle(page, film);
}


// The names the browser's storage holds for the folder.
export const storedNames = (page) => page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open(filmviewPage.folder);
  open.onerror = () => resolve([]);
  open.onsuccess = () => {
    const db = open.result;
    const request = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    request.onsuccess = () => resolve(request.result.map((key) => key.split('/').pop()));
  };
}));

// Waits until the browser's storage holds the film (the page stores each film it saves).
export async function waitUntilStored(page, name) {
  for (let i = 0; i < 50 && !(await storedNames(page)).includes(name); ++i) await sleep(100);
  if (!(await storedNames(page)).includes(name)) throw new Error(name + ' was not stored');
}

// The stored record's content of a file of the folder, null when the storage has none.
export const storedFile = (page, name) => page.evaluate((n) => new Promise((resolve) => {
  const open = indexedDB.open(filmviewPage.folder);
  open.onsuccess = () => {
    const request = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(filmviewPage.folder + '/' + n);
    request.onsuccess = () => resolve(request.result ? Array.from(request.result.contents) : null);
  };
  open.onerror = () => resolve(null);
}), name).then((bytes) => bytes && Buffer.from(bytes));

// Files ({ name, bytes }) dropped on the page as the user drops them from the disk.
export async function dropFiles(page, files) {
  await page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const { name, data } of list) transfer.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map(({ name, bytes }) => ({ name, data: Buffer.from(bytes).toString('base64') })));
}

export const waitForQuestion = (page, text) =>
  page.waitForFunction((t) => filmviewPage.question.includes(t), { timeout: 10000, polling: 100 }, text);
// Waits on a page that may be behind another one, where no animation frame comes to poll.
// Waits until the page has said text in one of its messages.
export const waitForMessage = (page, text, timeout = 30000) =>
  page.waitForFunction((t) => filmviewPage.messages.some((m) => m.includes(t)), { timeout, polling: 100 }, text)
    .catch(async (error) => {
      throw new Error(`no message "${text}" among ${JSON.stringify(await page.evaluate(() => filmviewPage.messages))}: ${error.message}`);
    });
export const waitForFileInPage = (page, name, timeout = 60000) =>
  page.waitForFunction((n) => FS.readdir(filmviewPage.folder).includes(n), { timeout, polling: 100 }, name);

// Downloads of the page go into dir; returns a wait for the file of a name there.
export async function downloadsInto(page, dir) {
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  return async (name) => {
    const file = path.join(dir, name);
    for (let i = 0; i < 200 && !fs.existsSync(file); ++i) await sleep(100);
    if (!fs.existsSync(file)) throw new Error('no download of ' + name);
    return fs.readFileSync(file);
  };
}

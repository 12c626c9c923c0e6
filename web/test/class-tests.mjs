// The page as a class uses it: sharp at every pixel ratio, phones and tablets, what a screen
// reader hears, an accessibility check, and a start without motion for those who wish it.
import path from 'node:path';
import { downloadsInto, pageFiles, press, serve, showView, sleep, waitForMessage, waitForQuestion, waitForTitle } from './page-driver.mjs';
import fs from 'node:fs';
import os from 'node:os';

const kAxe = path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules/axe-core/axe.min.js');

// A picture of one-pixel black lines on white, every 13th column and every 11th row, as RGBA.
function linePicture() {
  const rgba = new Uint8Array(640 * 350 * 4).fill(255);
  for (let y = 0; y < 350; ++y) {
    for (let x = 0; x < 640; ++x) {
      if (x % 13 !== 6 && y % 11 !== 5) continue;
      rgba.fill(0, 4 * (y * 640 + x), 4 * (y * 640 + x) + 3);
    }
  }
  return Array.from(rgba);
}

// The widths in device pixels of the dark runs across the screen as the browser shows it (a
// screenshot of the canvas's place) along a row and down a column between the picture's lines.
async function lineWidths(page) {
  // At the top of the page, where the canvas's place in the viewport is its place in the page.
  const box = await page.$eval('#screen', (canvas) => {
    window.scrollTo(0, 0);
    return canvas.getBoundingClientRect().toJSON();
  });
  const shot = await page.screenshot({ encoding: 'base64', clip: { x: box.x, y: box.y, width: box.width, height: box.height } });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    canvas.getContext('2d').drawImage(image, 0, 0);
    const pixels = canvas.getContext('2d').getImageData(0, 0, image.width, image.height).data;
    const dark = (x, y) => pixels[4 * (y * image.width + x)] < 128;
    const runs = (length, at) => {
      const widths = [];
      let run = 0;
      for (let i = 0; i < length; ++i) {
        if (at(i)) ++run;
        else if (run) widths.push(run), run = 0;
      }
      if (run) widths.push(run);
      return widths;
    };
    // Through the middle of picture row 11 and picture column 3, which cross no line.
    const row = Math.floor(11.5 * image.height / 350);
    const column = Math.floor(3.5 * image.width / 640);
    return { size: [image.width, image.height], across: runs(image.width, (x) => dark(x, row)),
      down: runs(image.height, (y) => dark(column, y)) };
  }, shot);
}

// The viewport set and the canvas sized for it; the picture is shown again, as the program
// shows its next one, in case no event tells the page of a new pixel ratio.
async function atViewport(page, viewport, picture = null) {
  await page.setViewport(viewport);
  await page.waitForFunction((rgba) => {
    if (rgba) filmviewPage.showPicture(Uint8Array.from(rgba));
    const box = document.getElementById('screen').getBoundingClientRect();
    const size = filmviewPage.screenSize;
    return Math.abs(size.width - box.width * devicePixelRatio) <= 1 && Math.abs(size.height - box.height * devicePixelRatio) <= 1;
  }, { timeout: 10000, polling: 100 }, picture);
}

export async function classTests({ test, page: currentPage, openPage, openAt, newBrowser, address, browser, figures, webDir }) {
  const page = currentPage();

  await test('one-pixel lines are equally thick within one device pixel at pixel ratios 1, 2 and 3', async () => {
    await press(page, ['b']);  // single step: the program shows no picture until a key
    await sleep(300);
    const lines = linePicture();
    for (const ratio of [1, 2, 3]) {
      await atViewport(page, { width: 1200, height: 800, deviceScaleFactor: ratio }, lines);
      const started = await page.evaluate((rgba) => {
        const picture = Uint8Array.from(rgba);
        const start = performance.now();
        for (let i = 0; i < 50; ++i) filmviewPage.showPicture(picture);
        return (performance.now() - start) / 50;
      }, lines);
      figures.push(`a picture on the canvas at ratio ${ratio}: ${started.toFixed(2)} ms`);
      const { size, across, down } = await lineWidths(page);
      for (const [name, widths, count] of [['columns', across, 49], ['rows', down, 32]]) {
        if (widths.length !== count) throw new Error(`ratio ${ratio} (${size}): ${widths.length} lines of ${name}, not ${count}`);
        if (Math.max(...widths) - Math.min(...widths) > 1)
          throw new Error(`ratio ${ratio} (${size}): lines of ${name} from ${Math.min(...widths)} to ${Math.max(...widths)} pixels`);
      }
    }
    await atViewport(page, { width: 1200, height: 800, deviceScaleFactor: 1 }, lines);
    await press(page, ['f']);
  });

  await test('laptops, tablets and phones: the screen across the width, nothing wider than the viewport', async () => {
    const sizes = [
      { width: 1366, height: 768, hasTouch: false, beside: true },
      { width: 1024, height: 768, hasTouch: true, isMobile: true },
      { width: 390, height: 844, hasTouch: true, isMobile: true },
      { width: 844, height: 390, hasTouch: true, isMobile: true },
    ];
    // A page of its own for each: a new touch setting reloads the page.
    for (const { beside, ...viewport } of sizes) {
      const tried = await openPage(browser);
      try {
        await tried.setViewport({ deviceScaleFactor: 1, ...viewport });
        await waitForTitle(tried, '.osz');
        await atViewport(tried, { deviceScaleFactor: 1, ...viewport });
        const laid = await tried.evaluate(() => {
          const screen = document.getElementById('screen').getBoundingClientRect();
          const controls = document.querySelector('aside').getBoundingClientRect();
          return { wide: document.documentElement.scrollWidth, inner: innerWidth, screen: screen.toJSON(),
            controls: controls.toJSON(), viewport: document.querySelector('meta[name=viewport]').content };
        });
        const name = `${viewport.width}×${viewport.height}`;
        if (laid.wide > laid.inner) throw new Error(`${name}: the page is ${laid.wide} px wide`);
        if (/user-scalable\s*=\s*no|maximum-scale/.test(laid.viewport)) throw new Error(`${name}: no pinch zoom: ${laid.viewport}`);
        if (beside) {
          if (laid.controls.left < laid.screen.right || laid.screen.bottom > viewport.height)
            throw new Error(`${name}: screen ${JSON.stringify(laid.screen)}, controls ${JSON.stringify(laid.controls)}`);
        } else if (laid.screen.width < laid.inner - 1 || laid.controls.top < laid.screen.bottom) {
          throw new Error(`${name}: screen ${JSON.stringify(laid.screen)} in ${laid.inner} px, controls at ${laid.controls.top}`);
        }
      } finally {
        await tried.close();
      }
    }
  });

  // The controls a finger can hit: each shown button, field and link of the page.
  const smallTargets = (p) => p.evaluate(() => [...document.querySelectorAll('aside button, aside select, aside a, #again button')]
    .filter((element) => element.checkVisibility())
    .map((element) => ({ id: element.id || element.dataset.key || element.textContent.trim().slice(0, 20), box: element.getBoundingClientRect() }))
    .filter(({ box }) => box.width < 44 || box.height < 44)
    .map(({ id, box }) => `${id} ${Math.round(box.width)}×${Math.round(box.height)}`));

  await test('the controls in words, in the key table\'s groups, each with its key, none smaller than 44 CSS pixels', async () => {
    const laid = await page.evaluate(() => ({
      groups: [...document.querySelectorAll('#controls [data-group]')].map((box) => box.dataset.group),
      headings: [...document.querySelectorAll('#controls [data-group] h2')].map((h) => h.textContent),
      unnamed: [...document.querySelectorAll('#controls button[data-key]')].filter((button) => {
        const word = button.querySelector('span'), hint = button.querySelector('kbd');
        if (!hint || !hint.textContent) return true;
        return button.classList.contains('key-only') ? !button.getAttribute('aria-label').includes(hint.textContent)
          : !word || word.textContent.length < 2;
      }).map((button) => button.dataset.key),
      commands: [...document.querySelectorAll('#controls button[data-command]')].map((button) => button.dataset.command),
    }));
    // Every group the key table names, in its order.
    const wanted = await page.evaluate(() => filmviewKeys.groups.map((group) => group.name));
    if (laid.groups.join() !== wanted.join()) throw new Error('groups: ' + laid.groups);
    if (laid.headings.some((h) => !h)) throw new Error('a group without a heading: ' + laid.headings);
    if (laid.unnamed.length) throw new Error('controls without a word or key: ' + laid.unnamed);
    for (const command of ['SingleStep', 'StepOn', 'StepBack', 'Play', 'CycleView', 'ComputeSqueezed', 'ComputeCoherent',
      'ComputeNumberStates', 'ListDown', 'Faster', 'Help', 'Quit', 'TakeLine', 'Yes', 'No'])
      if (!laid.commands.includes(command)) throw new Error('no control for ' + command);
    for (const viewport of [{ width: 390, height: 844 }, { width: 1024, height: 768 }]) {
      const tried = await openPage(browser);
      try {
        await tried.setViewport({ deviceScaleFactor: 1, hasTouch: true, isMobile: true, ...viewport });
        await waitForTitle(tried, '.osz');
        const small = await smallTargets(tried);
        if (small.length) throw new Error(`${viewport.width}×${viewport.height}: smaller than 44 px: ${small.join(', ')}`);
      } finally {
        await tried.close();
      }
    }
  });

  await test('the folder\'s films as rows of text; a tap loads one as its digit would, the panel turned to its page', async () => {
    // Three more films than the panel's six rows.
    await page.evaluate(async () => {
      const film = FS.readFile(filmviewPage.folder + '/squeeze1.osz');
      for (const name of ['zz1.osz', 'zz2.osz', 'zz3.osz']) await Module.filmviewStore.write(filmviewPage.folder + '/' + name, film);
    });
    await press(page, ['l']);
    const films = (await pageFiles(page)).filter((n) => n.toLowerCase().endsWith('.osz'))
      .sort((a, b) => a.toLowerCase().localeCompare(b.toLowerCase()));
    await page.waitForFunction((n) => document.querySelectorAll('#catalog-rows button').length === n, { timeout: 10000 }, films.length);
    const rows = await page.$$eval('#catalog-rows button', (buttons) => buttons.map((b) => ({
      name: b.querySelector('.name').textContent, description: b.querySelector('.description').textContent,
      digit: b.querySelector('kbd') ? b.querySelector('kbd').textContent : '' })));
    if (rows.map((r) => r.name).join() !== films.join()) throw new Error('listed: ' + rows.map((r) => r.name));
    if (!rows[films.indexOf('squeeze1.osz')].description.startsWith('squeezed  1.0+i1.0'))
      throw new Error('squeeze1.osz is described as ' + rows[films.indexOf('squeeze1.osz')].description);
    if (rows.slice(0, 6).map((r) => r.digit).join('') !== '012345' || rows[6].digit) throw new Error('digits: ' + rows.map((r) => r.digit));
    await page.click(`#catalog-rows button[data-entry="${films.indexOf('zz3.osz')}"]`);
    await waitForTitle(page, 'zz3.osz', 10000);
    const catalog = await page.evaluate(() => filmviewPage.catalog);
    if (catalog.firstShown !== films.length - 6) throw new Error('the panel shows from entry ' + catalog.firstShown);
    const marked = await page.$eval('#catalog-rows button[aria-current]', (b) => b.querySelector('.name').textContent);
    if (marked !== 'zz3.osz') throw new Error('the list marks ' + marked);
    await page.click(`#catalog-rows button[data-entry="0"]`);
    await waitForTitle(page, films[0], 10000);
    if ((await page.evaluate(() => filmviewPage.catalog)).firstShown !== 0) throw new Error('the panel did not turn back');
    await page.evaluate(async () => {
      for (const name of ['zz1.osz', 'zz2.osz', 'zz3.osz']) await Module.filmviewStore.remove(filmviewPage.folder + '/' + name);
    });
    await press(page, ['l', 'f']);
  });

  await test('by touch alone on a phone: a film from the list, play, pause, step, the Wigner view, a coherent film, its GIF', async () => {
    const phone = await openPage(browser);
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'filmview-touch-'));
    try {
      await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
      await waitForTitle(phone, '.osz');
      const downloaded = await downloadsInto(phone, downloads);
      const shown = () => phone.evaluate(() => filmviewPage.shown);
      const until = (test, what) => phone.waitForFunction(test, { timeout: 20000, polling: 100 }).catch(async () => {
        throw new Error(`${what}: the page shows ${JSON.stringify(await shown())} in mode ${await phone.evaluate(() => filmviewPage.keyMode)}`);
      });
      const tapCommand = (command) => phone.tap(`#controls button[data-command="${command}"]:not([hidden])`);
      const entry = await phone.$$eval('#catalog-rows .name', (names) => names.findIndex((n) => n.textContent === '2squ.osz'));
      await phone.tap(`#catalog-rows button[data-entry="${entry}"]`);
      await waitForTitle(phone, '2squ.osz');
      await until(() => filmviewPage.shown.mode === 'play', 'playing');
      await phone.tap('#play-pause');
      await until(() => filmviewPage.shown.mode === 'step', 'paused');
      await phone.tap('#play-pause');
      await until(() => filmviewPage.shown.mode === 'play', 'playing again');
      await phone.tap('#play-pause');
      await until(() => filmviewPage.shown.mode === 'step', 'paused again');
      const frame = (await shown()).frame;
      await tapCommand('StepOn');
      await phone.waitForFunction((f) => filmviewPage.shown.frame !== f, { timeout: 10000 }, frame);
      for (let i = 0; i < 3 && (await shown()).view !== 'wigner'; ++i) {
        const view = (await shown()).view;
        await tapCommand('CycleView');
        await phone.waitForFunction((v) => filmviewPage.shown.view !== v, { timeout: 20000 }, view);
      }
      if ((await shown()).view !== 'wigner') throw new Error('no Wigner view: ' + (await shown()).view);
      const asked = await phone.evaluate(() => filmviewPage.lineRequests);
      await tapCommand('ComputeCoherent');
      // α (two parts), half-width, frames, points and N as offered; then a new name.
      for (let line = 1; line <= 6; ++line) {
        await phone.waitForFunction((n) => filmviewPage.lineRequests >= n, { timeout: 10000 }, asked + line);
        await tapCommand('TakeLine');
      }
      await phone.waitForFunction((n) => filmviewPage.lineRequests >= n, { timeout: 10000 }, asked + 7);
      await phone.type('#line', 'touch1');
      await tapCommand('TakeLine');
      await waitForTitle(phone, 'touch1.osz', 60000);
      await until(() => filmviewPage.atPlayerScreen && filmviewPage.shown.view === 'wigner', 'the new film in the Wigner view');
      if (!(await shown()).film.includes('kind=coherent')) throw new Error('not a coherent film: ' + (await shown()).film);
      await phone.tap('#gif');
      const gif = await downloaded('touch1.gif');
      if (gif.subarray(0, 4).toString() !== 'GIF8') throw new Error('no GIF');
      await phone.evaluate(async () => Module.filmviewStore.remove(filmviewPage.folder + '/touch1.osz'));
    } finally {
      await phone.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
    // The first page heard of the film and its removal: its catalog is the folder's again.
    await page.waitForFunction(() => !FS.readdir(filmviewPage.folder).includes('touch1.osz'), { timeout: 10000 });
    await press(page, ['l']);
    await page.waitForFunction(() => filmviewPage.catalog.entries.length ===
      FS.readdir(filmviewPage.folder).filter((n) => /\.osz$/i.test(n)).length, { timeout: 10000 });
  });

  await test('a screen reader hears the title line, view, mode and frame when they change, not at every frame', async () => {
    const said = () => page.$eval('#shown', (region) => region.textContent);
    const cases = [
      [['b'], ['<N>=', 'Var(N)=', 'Ortsdichte', 'Bild für Bild', 'Bild ']],
      [['d'], ['Impulsdichte', 'Bild für Bild']],
      [['d'], ['Wignerfunktion']],
      [['d'], ['Real- und Imaginärteil']],
      [['d'], ['Phase der Wellenfunktion']],
      [async () => { await showView(page, 'position'); await press(page, ['a']); }, ['Ortsdichte', 'alle Zwischenbilder']],
      [['f'], ['Film läuft']],
    ];
    for (const [keys, words] of cases) {
      if (typeof keys === 'function') await keys(); else await press(page, keys);
      await page.waitForFunction((w) => w.every((word) => document.getElementById('shown').textContent.includes(word)),
        { timeout: 10000 }, words).catch(async () => {
        throw new Error(`after ${keys} the page said "${await said()}", not ${JSON.stringify(words)}`);
      });
    }
    if (/Bild \d+ von/.test(await said())) throw new Error('a playing film reads out its frame: ' + await said());
    const changes = await page.evaluate(() => new Promise((resolve) => {
      let count = 0;
      const watch = new MutationObserver(() => ++count);
      watch.observe(document.getElementById('shown'), { childList: true, characterData: true, subtree: true });
      setTimeout(() => { watch.disconnect(); resolve(count); }, 2000);
    }));
    if (changes) throw new Error(`the live region changed ${changes} times while the film played`);
    const described = await page.$eval('#screen', (canvas) =>
      document.getElementById(canvas.getAttribute('aria-describedby')).textContent);
    if (!described.includes('Titelzeile')) throw new Error('the screen has no description: ' + described);
  });

  await test('the accessibility checker finds no serious or critical fault, focus is visible', async () => {
    await page.addScriptTag({ path: kAxe });
    const faults = await page.evaluate(async () => {
      const result = await axe.run(document, { resultTypes: ['violations'] });
      return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`);
    });
    if (faults.length) throw new Error(faults.join('; '));
    await page.focus('#fullscreen');
    await page.keyboard.press('Tab');
    const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    if (outline === 'none') throw new Error('the focused control shows no outline');
    await page.focus('#screen');
  });

  await test('with less motion wished the page starts in single step', async () => {
    const still = await openPage(browser, 'reduce');
    try {
      await waitForTitle(still, '.osz');
      await still.waitForFunction(() => filmviewPage.shown.mode === 'step', { timeout: 30000 });
      const pictures = await still.evaluate(() => filmviewPage.pictures);
      await sleep(1000);
      if ((await still.evaluate(() => filmviewPage.pictures)) !== pictures) throw new Error('the film plays on');
    } finally {
      await still.close();
    }
  });

  // Waits until a page shows the film of a link as the link says, and returns what it shows.
  const shownAsLinked = (p, state) => p.waitForFunction((wanted) => {
    const shown = filmviewPage.shown;
    return /^L[0-9a-f]{7}\.osz$/.test(filmviewPage.shownFilm) && !filmviewPage.steering && filmviewPage.atPlayerScreen &&
      ['view', 'mode', 'film', 'title'].every((key) => shown[key] === wanted[key]) &&
      (wanted.mode !== 'step' || shown.frame === wanted.frame) && shown.delay === wanted.delay;
  }, { timeout: 120000, polling: 200 }, state).then(() => p.evaluate(() => filmviewPage.shown), async (error) => {
    const seen = await p.evaluate(() => JSON.stringify({ film: filmviewPage.shownFilm, shown: filmviewPage.shown,
      steering: filmviewPage.steering, messages: filmviewPage.messages }));
    throw new Error(`wanted ${JSON.stringify(state)}, the page: ${seen}: ${error.message}`);
  });

  // The link of what the page shows, from its button, as the clipboard has it.
  async function copiedLink(p) {
    await browser.defaultBrowserContext().overridePermissions(new URL(address).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await p.click('#copy-link');
    await waitForMessage(p, 'Link kopiert');
    const link = await p.evaluate(() => navigator.clipboard.readText());
    if (link !== await p.evaluate(() => filmviewPage.lastLink)) throw new Error('the clipboard holds ' + link);
    return link;
  }

  await test('a copied link shows its film in a colleague\'s browser, as it was shown, asking before it replaces', async () => {
    // A squeezed film in the Wigner view, stepped, slower; and a coefficient-file film.
    await waitForTitle(page, '.osz');
    const digits = (await pageFiles(page)).filter((n) => n.toLowerCase().endsWith('.osz'))
      .sort((a, b) => a.toLowerCase().localeCompare(b.toLowerCase()));
    const links = [];
    for (const [film, keys] of [['squeeze1.osz', ['d', 'd', '*', 'b', 'b', 'b']], ['2squ.osz', ['b', 'b']]]) {
      await press(page, [String(digits.indexOf(film))]);
      await waitForTitle(page, film);
      await press(page, keys);
      await sleep(500);
      const shown = await page.evaluate(() => filmviewPage.shown);
      const link = await copiedLink(page);
      for (const part of ['kind=', `view=${shown.view}`, `mode=${shown.mode}`, `frame=${shown.frame}`])
        if (!link.includes(part)) throw new Error(`the link ${link} has no ${part}`);
      links.push({ link, shown });
      await showView(page, 'position');  // for the film after; playing
      await press(page, ['f']);
    }
    const colleague = await newBrowser();
    try {
      for (const { link, shown } of links) {
        const p = await openAt(colleague, link);
        const seen = await shownAsLinked(p, shown);
        if (seen.frames !== shown.frames) throw new Error(`${seen.frames} frames, not ${shown.frames}`);
        await p.close();
      }
      // Opened again, the film is there and shown as it is; a coefficient file of the link's
      // name with another content is replaced only after a question.
      const again = await openAt(colleague, links[0].link);
      await shownAsLinked(again, links[0].shown);
      const name = (await again.evaluate(() => filmviewPage.shownFilm)).replace('.osz', '');
      const saidAgain = await again.evaluate(() => filmviewPage.messages);
      if (saidAgain.some((m) => m.includes('wird berechnet')))
        throw new Error('the film of the link was computed again: ' + JSON.stringify(saidAgain));
      await again.close();
      const other = await openAt(colleague, address);
      await waitForTitle(other, '.osz');
      const coefficientName = await other.evaluate((link) => {
        const files = FS.readdir(filmviewPage.folder).filter((n) => /^L[0-9a-f]{7}\.ber$/.test(n));
        return files[0];
      }, links[1].link);
      if (!coefficientName) throw new Error('no coefficient file of the link in ' + await pageFiles(other));
      await other.evaluate(async (n) => {
        await Module.filmviewStore.remove(filmviewPage.folder + '/' + n.replace('.ber', '.osz'));
        await Module.filmviewStore.write(filmviewPage.folder + '/' + n, new TextEncoder().encode('another state\r\n 6 15 127\r\n0 0\r\n1 0\r\n'));
      }, coefficientName);
      await other.close();
      const asked = await openAt(colleague, links[1].link);
      await waitForQuestion(asked, coefficientName);
      await asked.keyboard.press('n');
      await waitForMessage(asked, coefficientName + ' nicht geladen');
      const kept = await asked.evaluate((n) => new TextDecoder().decode(FS.readFile(filmviewPage.folder + '/' + n)), coefficientName);
      if (!kept.startsWith('another state')) throw new Error('the file was replaced');
      await asked.close();
      if (name === coefficientName.replace('.ber', '')) throw new Error('two links, one name');
    } finally {
      await colleague.close();
    }
  });

  await test('an address the page cannot read shows one message and the first film, nothing stored changes', async () => {
    const before = await pageFiles(page);
    for (const fragment of ['#kind=squeezed&alpha=zz', '#kind=wave', '#kind=number&xmax=6&frames=15&points=127&N=99',
      '#kind=coefficients&title=x&xmax=6&frames=15&points=127&time=0&phase=0&c=1,2,3', '#%E0%A4%A',
      '#kind=squeezed&alpha=1%2B1i&s=0.5&theta=0&xmax=1e9999&frames=15&points=127&N=59', '#kind=coherent&alpha=1e999i&xmax=6&frames=15&points=127&N=9',
      '#kind=coefficients&title=x&xmax=6&frames=15&points=127&time=0&phase=0&c=1e9999', '#kind=coefficients&title=x&xmax=6&frames=15&points=127&time=0&phase=0&c=0;0,0']) {
      const p = await openAt(browser, address + fragment);
      await waitForTitle(p, '.osz');
      await p.waitForFunction(() => filmviewPage.atPlayerScreen, { timeout: 30000 });
      await sleep(500);
      const said = (await p.evaluate(() => filmviewPage.messages)).filter((m) => m.includes('Link'));
      if (said.length !== 1 || !said[0].includes('nicht lesbar')) throw new Error(`${fragment}: said ${JSON.stringify(said)}`);
      if (await p.evaluate(() => filmviewPage.steering)) throw new Error(fragment + ' is being shown');
      await p.close();
    }
    if ((await pageFiles(page)).join() !== before.join()) throw new Error('the folder changed: ' + await pageFiles(page));
  });

  await test('?embed shows the screen across the frame and a minimal bar', async () => {
    const p = await openAt(browser, address + '?embed');
    try {
      await waitForTitle(p, '.osz');
      const laid = await p.evaluate(() => {
        const shown = (id) => document.getElementById(id).checkVisibility();
        return { screen: document.getElementById('screen').getBoundingClientRect().width, inner: innerWidth,
          shown: ['play-pause', 'fullscreen', 'copy-link', 'whole-page', 'files', 'save', 'tasten', 'catalog'].filter(shown),
          whole: document.getElementById('whole-page').href };
      });
      if (laid.shown.join() !== 'play-pause,fullscreen,copy-link,whole-page') throw new Error('shown: ' + laid.shown);
      if (laid.screen < laid.inner - 1) throw new Error(`the screen is ${laid.screen} of ${laid.inner} px`);
      if (laid.whole.includes('embed')) throw new Error('the whole page is ' + laid.whole);
    } finally {
      await p.close();
    }
  });

  await test('the site folder installs without errors and, after one visit, loads and plays with the network off', async () => {
    const site = path.join(webDir, 'site');
    for (const name of ['index.html', 'manifest.webmanifest', 'sw.js', 'icon-192.png', 'icon-512.png'])
      if (!fs.existsSync(path.join(site, name))) throw new Error('the site has no ' + name);
    const server = await serve(site);
    const visitor = await newBrowser();
    try {
      const p = await openAt(visitor, `http://127.0.0.1:${server.address().port}/`);
      await waitForTitle(p, '.osz');
      await p.evaluate(() => navigator.serviceWorker.ready);
      const session = await p.createCDPSession();
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      if (installabilityErrors.length) throw new Error('not installable: ' + JSON.stringify(installabilityErrors));
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
      await p.reload({ waitUntil: 'load' });
      await waitForTitle(p, '.osz');
      const shown = await p.evaluate(() => filmviewPage.pictures);
      await p.waitForFunction((n) => filmviewPage.pictures > n + 30, { timeout: 20000 }, shown);
      if (await p.evaluate(() => !navigator.serviceWorker.controller)) throw new Error('the page came from no service worker');
    } finally {
      await visitor.close();
      server.close();
    }
  });

  await test('the single file has no manifest and registers no service worker', async () => {
    if (await page.evaluate(() => document.querySelector('link[rel=manifest]') !== null)) throw new Error('the single file names a manifest');
    if (await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length)) throw new Error('a service worker');
  });
}

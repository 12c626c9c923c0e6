// The page as a class uses it: sharp at every pixel ratio, phones and tablets, what a screen
// reader hears, an accessibility check, and a start without motion for those who wish it.
import path from 'node:path';
import { press, sleep, waitForTitle } from './page-driver.mjs';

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

// The widths in device pixels of the dark runs across the canvas along a row (or down a column)
// between the picture's lines.
const lineWidths = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const dark = (x, y) => data[4 * (y * canvas.width + x)] < 128;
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
  const row = Math.floor(11.5 * canvas.height / 350);
  const column = Math.floor(3.5 * canvas.width / 640);
  return { size: [canvas.width, canvas.height], across: runs(canvas.width, (x) => dark(x, row)),
    down: runs(canvas.height, (y) => dark(column, y)) };
});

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

export async function classTests({ test, page: currentPage, openPage, browser, figures }) {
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

  await test('a screen reader hears the title line, view, mode and frame when they change, not at every frame', async () => {
    const said = () => page.$eval('#shown', (region) => region.textContent);
    const cases = [
      [['b'], ['<N>=', 'Var(N)=', 'Ortsdichte', 'Bild für Bild', 'Bild ']],
      [['d'], ['Impulsdichte', 'Bild für Bild']],
      [['d'], ['Wignerfunktion']],
      [['d', 'a'], ['Ortsdichte', 'alle Zwischenbilder']],
      [['f'], ['Film läuft']],
    ];
    for (const [keys, words] of cases) {
      await press(page, keys);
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
}

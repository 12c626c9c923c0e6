// The page around filmview's canvas: the picture, the keys (keyboard, buttons, the text field of
// the dialog), the folder kept in the browser's storage, files to and from the user's disk, and
// a new run after Esc. The program reaches it as Module.filmviewPage (src/platform/Web*.cpp).
'use strict';

const filmviewPage = (() => {
  const kWidth = 640, kHeight = 350;
  // The marks, command codes and controls come from the key table (filmviewKeys, made at
  // build time).
  const kCommandMark = filmviewKeys.commandMark, kPointerMark = filmviewKeys.pointerMark;
  const kEntryMark = filmviewKeys.entryMark;
  const kCommands = filmviewKeys.commands;
  const kPointerActions = { pointerdown: 0, pointermove: 1, pointerup: 2 };
  const kMove = kPointerActions.pointermove;
  const kStoreEveryMs = 2000;

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const picture = context.createImageData(kWidth, kHeight);
  const encoder = new TextEncoder();
  let queue = [];          // Uint8Arrays of typed keys and pointer events, each whole
  let keyWaiter = null;    // resolves the program's wait for a key
  let lineInput = false;   // the dialog asks for a line
  let running = false;     // a run of the program goes on
  let folder = '/films';
  let storing = null;      // the store into the browser's storage under way
  let storeAgain = false;
  let nextRun = null;      // resolves the wait for the next run
  let pendingRun = '';     // the arguments of the run asked for while one was ending
  let firstFrameAt = 0;    // performance.now() of the first picture shown
  let pictures = 0;        // pictures shown so far
  let seedDir = '';        // files to bring into the folder at the run's first picture
  let storeSoon = null;    // the store that follows a file written

  function pushBytes(bytes) {
    queue.push(bytes);
    if (keyWaiter) keyWaiter();
  }
  const isPointer = (bytes) => bytes[0] === kPointerMark;
  function waitingKeys() {
    return queue.filter((bytes) => !isPointer(bytes)).length;
  }
  // A hammered keyboard cannot delay the next command for long: keys beyond the most that
  // wait are dropped, Esc never.
  // A key longer than the program takes at once (a huge paste) is refused.
  function pushKey(bytes, always) {
    if (bytes.length >= filmviewKeys.keyBytes) return false;
    if (!always && waitingKeys() >= filmviewKeys.mostWaiting) return false;
    pushBytes(bytes);
    return true;
  }
  const commandBytes = (name) => [kCommandMark, kCommands[name]];
  function pushText(text) {
    if (text) pushKey(encoder.encode(text), false);
  }
  function pushCommand(name) {
    pushKey(new Uint8Array(commandBytes(name)), name === 'Escape');
  }
  // Presses and releases always wait; a move replaces the move that still waits.
  function pushPointer(action, x, y) {
    if (action === kMove) queue = queue.filter((bytes) => !(isPointer(bytes) && bytes[1] === kMove));
    pushBytes(new Uint8Array([kPointerMark, action, x & 0xFF, x >> 8, y & 0xFF, y >> 8]));
  }

  function onKeyDown(event) {
    if (event.target === $('line') || !running) return;
    if (event.key === 'F11' || (event.altKey && event.key === 'Enter')) {
      toggleFullScreen();
    } else if (event.ctrlKey || event.metaKey || (event.altKey && event.key.length === 1)) {
      return;  // the browser's own shortcuts
    } else if (event.key in kCommands) {
      pushCommand(event.key);
    } else if (event.key.length === 1 || /^.$/u.test(event.key)) {
      pushText(event.key);
    } else {
      return;
    }
    event.preventDefault();
  }

  // The dialog's text field: what is typed in it reaches the program as keys at once, so that
  // the text screen echoes it; Enter ends the line.
  let lineValue = '';
  function onLineInput() {
    const now = $('line').value;
    let common = 0;
    while (common < now.length && common < lineValue.length && now[common] === lineValue[common]) ++common;
    // One key however much changed: the characters erased, then those put in.
    const erased = [...lineValue.slice(common)].flatMap(() => commandBytes('Backspace'));
    const edit = new Uint8Array([...erased, ...encoder.encode(now.slice(common))]);
    if (edit.length && !pushKey(edit, false)) {
      $('line').value = lineValue;  // not taken: the field keeps what the program has
      return;
    }
    lineValue = now;
  }
  function onLineKey(event) {
    if (event.key === 'Enter' || event.key === 'Escape') {
      pushCommand(event.key);
      $('line').value = lineValue = '';
      event.preventDefault();
    }
  }

  let lineRequests = 0;    // lines asked for so far
  function setLineInput(active) {
    lineInput = active;
    if (active) ++lineRequests;
    $('entry').hidden = !active;
    if (active) {
      $('line').value = lineValue = '';
      $('line').focus({ preventScroll: true });
    } else if (document.activeElement === $('line')) {
      canvas.focus({ preventScroll: true });
    }
  }

  function showPicture(rgba) {
    picture.data.set(rgba);
    context.putImageData(picture, 0, 0);
    if (pictures++ === 0) firstFrameAt = performance.now();
    if (seedDir) fillFolder();
  }

  function fillFolderAfterStartUp(dir) {
    seedDir = dir;
  }
  function fillFolder() {
    for (const name of FS.readdir(seedDir)) {
      if (name === '.' || name === '..') continue;
      FS.writeFile(folder + '/' + name, FS.readFile(seedDir + '/' + name));
    }
    seedDir = '';
    pushText('L');
    storeFolder();
  }

  // Each key is ended by its mark, so that the program queues it as one.
  function takeKeys(view) {
    let written = 0;
    while (queue.length && written + queue[0].length + 1 <= view.length) {
      const bytes = queue.shift();
      view.set(bytes, written);
      written += bytes.length;
      if (!isPointer(bytes)) view[written++] = kEntryMark;
    }
    return written;
  }

  function waitForKeys(timeoutMs) {
    if (queue.length) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = setTimeout(done, timeoutMs);
      function done() {
        clearTimeout(timer);
        keyWaiter = null;
        resolve();
      }
      keyWaiter = done;
    });
  }

  function setTitle(text) {
    document.title = text;
    $('title').textContent = text;
  }
  function setBorder(rgb) {
    $('frame').style.background = '#' + rgb.toString(16).padStart(6, '0');
  }
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else $('frame').requestFullscreen().catch(() => {});
  }

  function sync(populate) {
    return new Promise((resolve) => FS.syncfs(populate, (error) => {
      if (error) console.warn('filmview: the browser storage: ' + error);
      resolve();
    }));
  }
  async function mountStoredFolder(path) {
    folder = path;
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    await sync(true);
    setInterval(storeFolder, kStoreEveryMs);
    // A film is saved by a rename of its temporary file: it goes into the storage at once.
    const rename = FS.rename;
    FS.rename = function (...args) {
      const result = rename.apply(this, args);
      clearTimeout(storeSoon);
      storeSoon = setTimeout(storeFolder, 50);
      return result;
    };
  }
  // Runs one store at a time; a store asked for meanwhile follows it.
  async function storeFolder() {
    if (storing) {
      storeAgain = true;
      return storing;
    }
    storing = sync(false);
    await storing;
    storing = null;
    if (storeAgain) {
      storeAgain = false;
      await storeFolder();
    }
  }

  function waitForNextRun() {
    running = false;
    setLineInput(false);
    $('again').hidden = false;
    $('again-button').focus({ preventScroll: true });
    return new Promise((resolve) => { nextRun = resolve; });
  }
  function startRun(argumentsText) {
    if (!nextRun) return false;
    $('again').hidden = true;
    const resolve = nextRun;
    nextRun = null;
    running = true;
    queue = [];
    setTitle('filmview');
    canvas.focus({ preventScroll: true });
    resolve(argumentsText);
    return true;
  }
  function takePendingRun() {
    const text = pendingRun;
    pendingRun = '';
    return text;
  }

  // The film shown, as the title names it ("filmview — NAME").
  function shownFilm() {
    const at = document.title.indexOf(' — ');
    return at < 0 ? '' : document.title.slice(at + 3).split(' ')[0];
  }

  function download(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  function saveShownFilm() {
    const name = shownFilm();
    if (!name) return;
    try {
      download(name, FS.readFile(folder + '/' + name), 'application/octet-stream');
    } catch (error) {
      message(name + say(' nicht lesbar', ' cannot be read'));
    }
  }

  // The shown film as a looping GIF or the screen as a PNG, as `--export` writes them (640×480
  // times the chosen scale).
  function exportShownFilm(kind) {
    const name = shownFilm();
    if (!name || lineInput) return false;
    const out = '/tmp/' + name.replace(/\.osz$/i, '') + '.' + kind;
    // A direct call: ccall would wait for the run's own pause to end.
    const texts = [name, out].map((text) => {
      const size = lengthBytesUTF8(text) + 1;
      const pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      return pointer;
    });
    const code = Module._filmview_export(...texts, Number($('scale').value));
    texts.forEach((pointer) => _free(pointer));
    if (code !== 0) {
      message(name + say(': kein Bild', ': no picture'));
      return false;
    }
    download(out.slice(5), FS.readFile(out), kind === 'gif' ? 'image/gif' : 'image/png');
    FS.unlink(out);
    return true;
  }

  function say(german, english) {
    return $('language').value === 'en' ? english : german;
  }
  function message(text) {
    $('message').textContent = text;
  }

  // Film files are listed at once, a coefficient file is computed into its film and shown
  // (a new run, as on the command line).
  async function bringFiles(files) {
    let coefficientFile = '';
    for (const file of files) {
      const name = file.name.replace(/[\/\\]/g, '_');
      const lower = name.toLowerCase();
      if (!lower.endsWith('.osz') && !lower.endsWith('.ber')) {
        message(name + say(': nur .osz- und .ber-Dateien', ': only .osz and .ber files'));
        continue;
      }
      FS.writeFile(folder + '/' + name, new Uint8Array(await file.arrayBuffer()));
      if (lower.endsWith('.ber')) coefficientFile = name;
      message(name + say(' ist im Ordner', ' is in the folder'));
    }
    storeFolder();
    if (coefficientFile) {
      if (!startRun(coefficientFile)) {
        pendingRun = coefficientFile;
        // The dialog is not interrupted: the file is computed when this run ends.
        if (lineInput) message(coefficientFile + say(' ist im Ordner; Esc nach dem Dialog berechnet es', ' is in the folder; Esc after the dialog computes it'));
        else pushCommand('Escape');
      }
    } else if (running && !lineInput) {
      pushText('L');
    }
  }

  // The pointer on the canvas goes to the program as a point of the picture; the program
  // decides what it means.
  function onPointer(event) {
    if (!running) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * kWidth / box.width);
    const y = Math.floor((event.clientY - box.top) * kHeight / box.height);
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    pushPointer(kPointerActions[event.type], x, y);
    if (event.type === 'pointerdown') canvas.focus({ preventScroll: true });
  }

  // One control for each key of each mode, in its group; only the shown mode's are offered.
  // The list of keys below the page names the playback loop's.
  function makeControls(language) {
    const groups = new Map();
    for (const control of filmviewKeys.controls) {
      if (!groups.has(control.group)) {
        const box = document.createElement('div');
        box.className = 'keys';
        box.dataset.group = control.group;
        $('controls').append(box);
        groups.set(control.group, box);
      }
      const button = document.createElement('button');
      button.dataset.key = control.key;
      button.dataset.mode = control.mode;
      button.title = control.label[language] || control.label.de;
      button.textContent = control.name;
      groups.get(control.group).append(button);
      if (control.mode !== 'player') continue;
      const row = $('key-rows').insertRow();
      row.insertCell().textContent = control.name;
      row.insertCell().textContent = button.title;
    }
    showKeyMode('player');
  }
  let keyMode = 'player';  // the mode the program shows
  function showKeyMode(mode) {
    keyMode = mode;
    for (const box of $('controls').children) {
      let shown = false;
      for (const button of box.children) {
        button.hidden = button.dataset.mode !== mode;
        shown = shown || !button.hidden;
      }
      box.hidden = !shown;
    }
  }

  function snapshot() {
    return canvas.toDataURL('image/png');
  }

  // The screen's language: the one chosen on the page, kept with the site, else the browser's,
  // which the program reads from LANG as emscripten sets it (navigator.languages[0]).
  const kLanguageKey = 'filmview-language';
  function chosenLanguage() {
    try {
      return localStorage.getItem(kLanguageKey) || '';
    } catch (error) {
      return '';  // storage refused: the browser's language
    }
  }
  // The page's own labels follow the screen: German as written, English from data-en attributes.
  function labelPage(language) {
    document.documentElement.lang = language;
    if (language !== 'en') return;
    for (const element of document.querySelectorAll('[data-en]')) element.textContent = element.dataset.en;
    for (const element of document.querySelectorAll('[data-en-html]')) element.innerHTML = element.dataset.enHtml;
    for (const element of document.querySelectorAll('[data-en-title]')) element.title = element.dataset.enTitle;
  }
  function setUpLanguage() {
    const chosen = chosenLanguage();
    if (chosen) Module.ENV.LC_ALL = chosen;
    const browser = ((navigator.languages && navigator.languages[0]) || navigator.language || '');
    $('language').value = chosen || (browser.toLowerCase().startsWith('de') ? 'de' : 'en');
    labelPage($('language').value);
    // Another language is a new start of the page, once the folder is stored.
    $('language').addEventListener('change', async () => {
      try {
        localStorage.setItem(kLanguageKey, $('language').value);
      } catch (error) {
        message('Sprache nicht speicherbar / language cannot be kept');
        return;
      }
      await storeFolder();
      location.reload();
    });
  }

  function setUp() {
    setUpLanguage();
    document.addEventListener('keydown', onKeyDown);
    $('line').addEventListener('input', onLineInput);
    $('line').addEventListener('keydown', onLineKey);
    for (const type of Object.keys(kPointerActions)) canvas.addEventListener(type, onPointer);
    makeControls($('language').value);
    $('fullscreen').addEventListener('click', toggleFullScreen);
    $('again-button').addEventListener('click', () => startRun(''));
    for (const button of document.querySelectorAll('[data-key]')) {
      button.addEventListener('click', () => {
        if (!running) return;
        const key = button.dataset.key;
        if (key in kCommands) pushCommand(key);
        else pushText(key);
        if (!lineInput) canvas.focus({ preventScroll: true });
      });
    }
    $('open').addEventListener('click', () => $('file').click());
    $('file').addEventListener('change', () => {
      bringFiles([...$('file').files]);
      $('file').value = '';
    });
    $('save').addEventListener('click', saveShownFilm);
    $('gif').addEventListener('click', () => exportShownFilm('gif'));
    $('png').addEventListener('click', () => exportShownFilm('png'));
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      bringFiles([...event.dataTransfer.files]);
    });
    window.addEventListener('pagehide', () => storeFolder());
    running = true;
    canvas.focus({ preventScroll: true });
  }

  return {
    showPicture, takeKeys, waitForKeys, setTitle, setBorder, toggleFullScreen, setLineInput, showKeyMode,
    mountStoredFolder, storeFolder, fillFolderAfterStartUp, waitForNextRun, takePendingRun, setUp, snapshot,
    saveShownFilm, shownFilm, bringFiles, exportShownFilm,
    get folder() { return folder; },
    get running() { return running; },
    get firstFrameAt() { return firstFrameAt; },
    get pictures() { return pictures; },
    get lineRequests() { return lineRequests; },
    get keyMode() { return keyMode; },
    get waiting() { return queue.length; },
  };
})();

window.filmviewSnapshot = filmviewPage.snapshot;
window.filmviewPage = filmviewPage;
var Module = {
  filmviewPage,
  print: (text) => console.log(text),
  printErr: (text) => { console.warn(text); },
  preRun: [() => filmviewPage.setUp()],
};

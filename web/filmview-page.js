// The page around filmview's canvas: the picture, the keys (keyboard, buttons, the text field of
// the dialog), the folder kept in the browser's storage, files to and from the user's disk, and
// a new run after Esc. The program reaches it as Module.filmviewPage (src/platform/web/).
'use strict';

// A zip archive of files ({ name, bytes, time }) in the format's stored method: no compression,
// so that the archive is written here in a few lines and read by every unzip.
function storedZip(files) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc32 = (bytes) => {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  };
  const dosTime = (t) => (t.getHours() << 11) | (t.getMinutes() << 5) | (t.getSeconds() >> 1);
  const dosDate = (t) => ((Math.max(t.getFullYear(), 1980) - 1980) << 9) | ((t.getMonth() + 1) << 5) | t.getDate();
  const encoder = new TextEncoder();
  const parts = [], directory = [];
  let offset = 0;
  // The fields a local header and a central directory entry share, from "version needed" on.
  const common = (name, file, crc) => [[20, 2], [0x0800, 2], [0, 2], [dosTime(file.time), 2],
    [dosDate(file.time), 2], [crc, 4], [file.bytes.length, 4], [file.bytes.length, 4], [name.length, 2], [0, 2]];
  const record = (fields, name) => {
    const size = fields.reduce((sum, [, width]) => sum + width, 0);
    const bytes = new Uint8Array(size + name.length);
    const view = new DataView(bytes.buffer);
    let at = 0;
    for (const [value, width] of fields) {
      if (width === 2) view.setUint16(at, value, true);
      else view.setUint32(at, value, true);
      at += width;
    }
    bytes.set(name, at);
    return bytes;
  };
  for (const file of files) {
    const name = encoder.encode(file.name);  // UTF-8, as flag 0x0800 says
    const crc = crc32(file.bytes);
    const local = record([[0x04034B50, 4], ...common(name, file, crc)], name);
    directory.push(record([[0x02014B50, 4], [20, 2], ...common(name, file, crc), [0, 2], [0, 2], [0, 2],
      [0, 4], [offset, 4]], name));
    parts.push(local, file.bytes);
    offset += local.length + file.bytes.length;
  }
  const size = directory.reduce((sum, entry) => sum + entry.length, 0);
  const end = record([[0x06054B50, 4], [0, 2], [0, 2], [files.length, 2], [files.length, 2], [size, 4],
    [offset, 4], [0, 2]], new Uint8Array(0));
  return new Blob([...parts, ...directory, end]);
}

// The page's folder in the browser's storage (IndexedDB): one record a file, each save, rename
// and removal a transaction of its own that has completed before the program hears that it is
// done; nothing is ever written or removed for the whole folder at once, so that pages open
// at the same time (tabs, copies opened from the disk) never remove each other's films. The
// records have the layout emscripten's IDBFS gave them (a database named as the folder, paths
// as keys), so that a folder kept by an earlier page is read back. Temporary files (".NAME.tmp")
// live only in memory.
const filmStore = (() => {
  const kRecords = 'FILE_DATA', kVersion = 21;
  let folder = '';
  let db = null;                // the storage, null where the browser keeps nothing
  let chain = Promise.resolve();  // the store's operations, one after another in order
  let channel = null;           // tells the other pages of the folder that a file changed
  const listeners = { changed: () => {}, refused: () => {} };

  const isTemporary = (name) => name.startsWith('.') && name.endsWith('.tmp');
  const nameOf = (path) => path.slice(path.lastIndexOf('/') + 1);
  const keeps = (path) => path.startsWith(folder + '/') && !path.slice(folder.length + 1).includes('/') &&
    !isTemporary(nameOf(path));

  function serial(operation) {
    const result = chain.then(operation);
    chain = result.catch(() => {});
    return result;
  }

  function openDatabase(name) {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(name, kVersion);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => {
        const records = request.result.objectStoreNames.contains(kRecords)
          ? request.transaction.objectStore(kRecords) : request.result.createObjectStore(kRecords);
        if (!records.indexNames.contains('timestamp')) records.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = (event) => { event.preventDefault(); resolve(null); };
      request.onblocked = () => resolve(null);
    });
  }

  // One transaction on the records; resolves with what body returns once it has completed,
  // rejects with the browser's error when it is refused or aborted (a full storage aborts it).
  function transact(mode, body) {
    return new Promise((resolve, reject) => {
      let transaction, result;
      try {
        transaction = db.transaction(kRecords, mode, { durability: 'strict' });
        result = body(transaction.objectStore(kRecords));
      } catch (error) {
        reject(error);
        return;
      }
      transaction.oncomplete = () => resolve(result);
      transaction.onabort = () => reject(transaction.error || new DOMException('aborted', 'AbortError'));
    });
  }
  const request = (r) => new Promise((resolve) => { r.onsuccess = () => resolve(r.result); });

  // The stored files' names and times of change.
  async function storedTimes() {
    const times = new Map();
    await transact('readonly', (records) => {
      records.index('timestamp').openKeyCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) return;
        const path = String(cursor.primaryKey);
        if (path.startsWith(folder + '/')) times.set(path.slice(folder.length + 1), new Date(cursor.key).getTime());
        cursor.continue();
      };
    });
    return times;
  }

  function putInMemory(path, record) {
    FS.writeFile(path, record.contents, { canOwn: true });
    if (record.mode) FS.chmod(path, record.mode & 0o7777);
    const time = new Date(record.timestamp).getTime();
    FS.utime(path, time, time);
  }
  const inMemory = (path) => FS.analyzePath(path).exists;
  const timeInMemory = (path) => FS.stat(path).mtime.getTime();

  // Memory takes over what the storage holds: files saved, changed or removed by another page.
  // Files only in memory are ones the storage no longer holds, so they go.
  async function takeStored() {
    const times = await storedTimes();
    let changed = false;
    for (const [name, time] of times) {
      const path = folder + '/' + name;
      if (name.includes('/') || isTemporary(name) || (inMemory(path) && timeInMemory(path) === time)) continue;
      const stored = await transact('readonly', (records) => request(records.get(path)));
      if (!stored || !stored.contents) continue;
      putInMemory(path, stored);
      changed = true;
    }
    for (const name of FS.readdir(folder)) {
      const path = folder + '/' + name;
      if (isTemporary(name) || times.has(name) || !FS.isFile(FS.stat(path).mode)) continue;
      FS.unlink(path);
      changed = true;
    }
    return changed;
  }

  // Temporary files an earlier page wrote into the storage: never films, so they go.
  async function removeStoredTemporaries() {
    const names = [...(await storedTimes()).keys()].filter(isTemporary);
    if (names.length) await transact('readwrite', (records) => names.forEach((n) => records.delete(folder + '/' + n)));
  }

  function tellOthers() {
    if (channel) channel.postMessage('changed');
  }
  function refresh() {
    if (!db) return Promise.resolve(false);
    return serial(takeStored).then((changed) => {
      if (changed) listeners.changed();
      return changed;
    }, () => false);
  }

  async function mount(path) {
    folder = path;
    FS.mkdir(path);
    db = typeof indexedDB === 'undefined' ? null : await openDatabase(path);
    if (!db) {
      console.warn('filmview: the browser keeps no files for this page');
      return;
    }
    db.onversionchange = () => db.close();
    await serial(removeStoredTemporaries).catch(() => {});
    await serial(takeStored).catch((error) => console.warn('filmview: the stored folder: ' + error));
    if (typeof BroadcastChannel !== 'undefined') {
      channel = new BroadcastChannel('filmview:' + path);
      channel.onmessage = () => refresh();
    }
    document.addEventListener('visibilitychange', () => { if (!document.hidden) refresh(); });
  }

  function refused(path, error) {
    console.warn('filmview: the browser did not store ' + path + ': ' + error);
    listeners.refused(nameOf(path), error);
    return false;
  }
  const record = (path, contents) => ({ timestamp: FS.stat(path).mtime, mode: FS.stat(path).mode, contents });

  // A file's new content under the name to: the storage has it before memory renames.
  function rename(from, to) {
    return serial(async () => {
      if (db) await transact('readwrite', (records) => records.put(record(from, FS.readFile(from)), to));
      FS.rename(from, to);
      tellOthers();
      return true;
    }).catch((error) => refused(to, error));
  }
  function remove(path) {
    return serial(async () => {
      if (db) await transact('readwrite', (records) => records.delete(path));
      if (inMemory(path)) FS.unlink(path);
      tellOthers();
      return true;
    }).catch((error) => refused(path, error));
  }
  // A file brought in from outside: stored, then in memory; false when the storage refused it.
  function write(path, bytes) {
    return serial(async () => {
      const time = Date.now();
      const entry = { timestamp: new Date(time), mode: 0o100666, contents: bytes };
      if (db) await transact('readwrite', (records) => records.put(entry, path));
      putInMemory(path, entry);
      tellOthers();
      return true;
    }).catch((error) => refused(path, error));
  }

  return {
    mount, keeps, rename, remove, write, refresh, isTemporary,
    onChanged(listener) { listeners.changed = listener; },
    onRefused(listener) { listeners.refused = listener; },
    get stored() { return db !== null; },
  };
})();

const filmviewPage = (() => {
  const kWidth = 640, kHeight = 350;
  // The marks, command codes and controls come from the key table (filmviewKeys, made at
  // build time).
  const kCommandMark = filmviewKeys.commandMark, kPointerMark = filmviewKeys.pointerMark;
  const kEntryMark = filmviewKeys.entryMark, kChoiceMark = filmviewKeys.choiceMark;
  const kCommands = filmviewKeys.commands;
  const kPointerActions = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 2 };
  const kMove = kPointerActions.pointermove;

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const screen = sharpScreen(canvas, kWidth, kHeight);
  const reader = shownReader($('shown'), (german, english) => say(german, english));
  const encoder = new TextEncoder();
  let queue = [];          // Uint8Arrays of typed keys and pointer events, each whole
  let keyWaiter = null;    // resolves the program's wait for a key
  let lineInput = false;   // the dialog asks for a line
  let running = false;     // a run of the program goes on
  let folder = '/films';
  let nextRun = null;      // resolves the wait for the next run
  let pendingRuns = [];    // coefficient files brought in, each computed by a run of its own
  let atPlayerScreen = false;  // the program shows its player, where Esc ends the run
  let shownFilm = '';      // the file of the film shown, as the program names it
  let firstFrameAt = 0;    // performance.now() of the first picture shown
  let pictures = 0;        // pictures shown so far
  let seedDir = '';        // files to bring into the folder at the run's first picture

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
  // A control's key: a command key by its name, else its text.
  function pushControlKey(key) {
    if (key in kCommands) pushCommand(key);
    else pushText(key);
  }
  // The player's key of a command of the key table ("Play", "CycleView", ...).
  const playerKey = (command) => {
    const control = filmviewKeys.controls.find((c) => c.mode === 'player' && c.command === command);
    return control ? control.key : '';
  };
  const runCommand = (command) => pushControlKey(playerKey(command));
  // An entry of the whole catalog, chosen in the page's list: the program loads it as its row's
  // digit would, the catalog turned to its page.
  function pushChoice(entry) {
    if (running && entry >= 0 && entry < 256) pushKey(new Uint8Array([kChoiceMark, entry]), false);
  }
  // Presses and releases always wait; a move replaces the move that still waits.
  function pushPointer(action, x, y) {
    if (action === kMove) queue = queue.filter((bytes) => !(isPointer(bytes) && bytes[1] === kMove));
    pushBytes(new Uint8Array([kPointerMark, action, x & 0xFF, x >> 8, y & 0xFF, y >> 8]));
  }

  function onKeyDown(event) {
    if (answerKey(event)) return;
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
    screen.show(rgba);
    if (pictures++ === 0) firstFrameAt = performance.now();
    if (seedDir) fillFolder();
  }

  function fillFolderAfterStartUp(dir) {
    seedDir = dir;
  }
  async function fillFolder() {
    const dir = seedDir;
    seedDir = '';
    for (const name of FS.readdir(dir)) {
      if (name !== '.' && name !== '..') await bringIn(name, FS.readFile(dir + '/' + name), IfThere.Keep);
    }
    runCommand('NewFileList');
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

  async function mountStoredFolder(path) {
    folder = path;
    filmStore.onRefused((name, error) => message(name + ': ' + refusal(error)));
    await filmStore.mount(path);
    if (!filmStore.stored) message(say('Der Browser behält keine Dateien: die Filme gehen mit der Seite',
      'The browser keeps no files: the films go with the page'));
  }
  function refusal(error) {
    return error && error.name === 'QuotaExceededError'
      ? say('nicht gespeichert, der Speicher des Browsers ist voll', "not stored, the browser's storage is full")
      : say('nicht gespeichert, der Browser hat es verweigert', 'not stored, the browser refused it');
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
    atPlayerScreen = false;
    stillAtStart = startsStill();
    reader.forget();
    queue = [];
    setTitle('filmview');
    canvas.focus({ preventScroll: true });
    resolve(argumentsText);
    return true;
  }
  // A pending run: a coefficient file's name, or { run, label } for other arguments (one a line).
  const runOf = (pending) => (typeof pending === 'string' ? { run: pending, label: pending } : pending);
  function takePendingRun() {
    const pending = pendingRuns.shift();
    if (!pending) return '';
    const { run, label } = runOf(pending);
    if (label) message(label + say(' wird berechnet', ' is being computed'));
    return run;
  }

  // Coefficient files brought in are computed one after the other, each by a run of its own:
  // at once when no run goes on, else once the run is at its player screen (not in the help,
  // the white screen or a dialog), where Esc ends it.
  function computePendingRuns() {
    if (!pendingRuns.length) return;
    if (!running) {
      if (nextRun) startRun(takePendingRun());  // else the run that is ending takes it next
    } else if (atPlayerScreen) {
      atPlayerScreen = false;
      runCommand('Quit');
    } else {
      message(pendingRuns.map((p) => runOf(p).label).filter(Boolean).join(', ') + say(' im Ordner; wird berechnet, sobald dieser Bildschirm verlassen ist',
        ' in the folder; computed once this screen is left'));
    }
  }
  let stillAtStart = false;  // the run is yet to be put into single step for less motion
  function setAtPlayerScreen(shown) {
    atPlayerScreen = Boolean(shown);
    if (shown && stillAtStart) {
      stillAtStart = false;
      runCommand('SingleStep');
    }
    if (shown && lesson) openLesson();  // which computes the pending runs
    else if (shown) computePendingRuns();
  }
  function setShownState(state) {
    if (!state.settled) return;  // the next frame follows at once
    reader.tell(state);
    showPlayPause();
    steerToLesson(state);
  }

  // ---- a lesson by link ------------------------------------------------------------------

  let lesson = null;  // the address's lesson, opened once the first run shows its player
  let steering = null;  // how the lesson's film is to be shown, once it is

  // The film of the address comes as a dropped file comes: a coefficient file brought in by
  // the one rule (asking before it replaces another), or the dialog answered by a key script,
  // whose own question asks before a film file is replaced; a film of the lesson's name that
  // is there already is the lesson's film, and shown as it is.
  async function openLesson() {
    const opened = lesson;
    lesson = null;
    const name = lessonLink.name(opened);
    steering = { film: name + '.osz', view: opened.view, mode: opened.mode, speed: opened.speed,
      frame: opened.frame, keys: 0, modeTried: 0 };
    const label = say('der Film des Links', "the link's film");
    if (fileNamed(name + '.osz')) {
      pendingRuns.push({ run: '--film\n' + fileNamed(name + '.osz'), label: '' });
    } else if (opened.kind === 'coefficients') {
      const bytes = lessonLink.coefficientFile(opened);
      const there = fileNamed(name + '.ber');
      const same = there && FS.readFile(folder + '/' + there).join() === bytes.join();
      const brought = same ? there : await bringIn(name + '.ber', bytes, IfThere.Ask);
      if (!brought) {
        steering = null;
        return;
      }
      pendingRuns.push(brought);
    } else {
      pendingRuns.push({ run: '--keys\n' + lessonLink.dialogScript(opened, name), label });
    }
    computePendingRuns();
  }

  // Once the lesson's film is shown: one key at a time, each after the program has told what it
  // shows, until view, speed, mode and frame are the link's.
  function steerToLesson(state) {
    if (!steering || !atPlayerScreen || queue.length || lineInput) return;
    if (shownFilm.toLowerCase() !== steering.film.toLowerCase()) return;
    const command = lessonCommand(state, steering);
    if (!command || ++steering.keys > 300) {
      steering = null;
      return;
    }
    runCommand(command);
  }
  function lessonCommand(state, wanted) {
    const modeCommands = { play: 'Play', step: 'SingleStep', all: 'OverlayAll', some: 'OverlaySome' };
    if (state.view !== wanted.view) return 'CycleView';
    if (wanted.speed && state.delay !== wanted.speed) return state.delay > wanted.speed ? 'Faster' : 'Slower';
    if (state.mode !== wanted.mode) return wanted.modeTried++ > 2 ? '' : modeCommands[wanted.mode];
    if (wanted.mode === 'step' && state.frame !== wanted.frame % state.frames) return 'SingleStep';
    return '';
  }

  // "Copy link": the shown film's address on the clipboard; where the browser refuses, the
  // message shows it to be copied by hand.
  let lastLink = '';
  async function copyLink() {
    const base = location.href.split('#')[0];
    const link = lessonLink.write(base, reader.state);
    if (!link) {
      message(say('Dieser Film lässt sich nicht als Link weitergeben', 'This film cannot be passed on as a link'));
      return '';
    }
    lastLink = link;
    try {
      await navigator.clipboard.writeText(link);
      message(say('Link kopiert', 'Link copied'));
    } catch (error) {
      message(say('Link: ', 'Link: ') + link);
    }
    return link;
  }

  function readLessonOfAddress() {
    const read = lessonLink.read(location.hash);
    if (read && read.error) {
      message(say('Der Link ist nicht lesbar (bei „' + read.error + '“); es läuft der erste Film',
        "The link cannot be read (at “" + read.error + "”); the first film plays"));
      return null;
    }
    return read;
  }
  function setShownFilm(diskName) {
    const changed = diskName !== shownFilm;
    shownFilm = diskName;
    listFolder();
    if (changed) showCatalog();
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
    const name = shownFilm;
    if (!name) return;
    try {
      download(name, FS.readFile(folder + '/' + name), 'application/octet-stream');
    } catch (error) {
      message(name + say(' nicht lesbar', ' cannot be read'));
    }
  }

  // A direct call of the program with text arguments: ccall would wait for the run's own pause
  // to end.
  function callWithTexts(call, texts, ...numbers) {
    const pointers = texts.map((text) => {
      const size = lengthBytesUTF8(text) + 1;
      const pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      return pointer;
    });
    try {
      return call(...pointers, ...numbers);
    } finally {
      pointers.forEach((pointer) => _free(pointer));
    }
  }

  // The shown film as a looping GIF in the shown view, or the picture on the screen (its view,
  // mode and frame) as a PNG, as `--export` writes them (640×480 times the chosen scale).
  function exportShownFilm(kind) {
    const name = shownFilm;
    if ((!name && kind === 'gif') || lineInput) return false;
    const out = '/tmp/' + (name ? name.replace(/\.osz$/i, '') : 'filmview') + '.' + kind;
    const scale = Number($('scale').value);
    const code = kind === 'gif'
      ? callWithTexts((...a) => Module._filmview_export(...a), [name, out, reader.view], scale)
      : callWithTexts((...a) => Module._filmview_export_shown(...a), [out], scale);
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
  const messages = [];  // the page's messages so far, the last ones
  function message(text) {
    $('message').textContent = text;
    messages.push(text);
    if (messages.length > 100) messages.shift();
  }

  // ---- questions on the page, answered by a button or J/Y and N ---------------------------

  let question = null;     // resolves the question shown with the answer
  const questionsWaiting = [];  // questions asked while another one is shown
  function ask(text) {
    return new Promise((resolve) => {
      questionsWaiting.push({ text, resolve });
      if (!question) showNextQuestion();
    });
  }
  function showNextQuestion() {
    const next = questionsWaiting.shift();
    question = next ? next.resolve : null;
    $('question').hidden = !next;
    if (next) {
      $('question-text').textContent = next.text;
      $('question-yes').focus({ preventScroll: true });
    }
  }
  function answer(yes) {
    const resolve = question;
    showNextQuestion();
    if (!question) (lineInput ? $('line') : canvas).focus({ preventScroll: true });
    if (resolve) resolve(yes);
  }
  // A key while a question is shown answers it: J or Y yes, N or Esc no; other keys are the
  // program's.
  function answerKey(event) {
    if (!question) return false;
    const key = event.key.toLowerCase();
    if (key !== 'j' && key !== 'y' && key !== 'n' && key !== 'escape') return false;
    answer(key === 'j' || key === 'y');
    event.preventDefault();
    event.stopPropagation();
    return true;
  }
  const yesNo = () => say('(J/N)?', '(Y/N)?');

  // ---- files coming in, files going ------------------------------------------------------

  // What is done when a file of the name of one in the folder comes in.
  const IfThere = { Ask: 'ask', Keep: 'keep' };
  const kFileKinds = /\.(osz|ber)$/i;

  // The file of the folder that a name means, case ignored as the program ignores it.
  function fileNamed(name) {
    const wanted = name.toLowerCase();
    return FS.readdir(folder).find((n) => n.toLowerCase() === wanted && !filmStore.isTemporary(n)) || '';
  }

  // The one way a file comes into the folder (opened, dropped, the first visit's files): a
  // file of the name of one there replaces it only when the user says so, and a file the
  // browser's storage refuses is not kept. Returns its name in the folder, '' when it is not.
  async function bringIn(givenName, bytes, ifThere = IfThere.Ask) {
    const name = givenName.replace(/[\/\\\0]/g, '_');
    if (!kFileKinds.test(name) || filmStore.isTemporary(name)) {
      message(name + say(': nur .osz- und .ber-Dateien', ': only .osz and .ber files'));
      return '';
    }
    const there = fileNamed(name);
    if (there) {
      if (ifThere === IfThere.Keep) return '';
      const text = say(`Datei ${name} existiert. Überschreiben `, `File ${name} exists. Overwrite `) + yesNo();
      if (!(await ask(text))) {
        message(name + say(' nicht geladen, die Datei im Ordner bleibt', ' not loaded, the file in the folder stays'));
        return '';
      }
    }
    if (!(await filmStore.write(folder + '/' + name, bytes))) return '';
    if (there && there !== name) await filmStore.remove(folder + '/' + there);
    if (ifThere === IfThere.Ask) message(name + say(' ist im Ordner', ' is in the folder'));
    return name;
  }

  // Files from the user's disk: each brought in; films are listed at once, and each coefficient
  // file is computed into its film and shown, one after the other (a run each, as on the
  // command line).
  let bringing = Promise.resolve();  // the files brought in before, one lot after the other
  function bringFiles(files) {
    bringing = bringing.then(() => bringFilesNow(files));
    return bringing;
  }
  async function bringFilesNow(files) {
    let films = 0;
    for (const file of files) {
      const name = await bringIn(file.name, new Uint8Array(await file.arrayBuffer()));
      if (/\.ber$/i.test(name)) pendingRuns.push(name);
      else if (name) ++films;
    }
    if (pendingRuns.length) computePendingRuns();
    else if (films && running && atPlayerScreen && !lineInput) runCommand('NewFileList');
  }

  // Removes a file of the folder, once the user has said so.
  async function deleteFile(name) {
    if (!name || !fileNamed(name)) return false;
    const text = say(`Datei ${name} löschen `, `Delete file ${name} `) + yesNo();
    if (!(await ask(text))) return false;
    if (!(await filmStore.remove(folder + '/' + name))) return false;
    message(name + say(' gelöscht', ' deleted'));
    listFolder();
    if (running && atPlayerScreen && !lineInput) runCommand('NewFileList');
    return true;
  }

  // The folder's files, by name ignoring case, as the list to choose from.
  function folderFiles() {
    return FS.readdir(folder).filter((n) => kFileKinds.test(n) && !filmStore.isTemporary(n) &&
      FS.isFile(FS.stat(folder + '/' + n).mode)).sort((a, b) => a.toLowerCase().localeCompare(b.toLowerCase()));
  }
  function listFolder() {
    const list = $('files');
    const chosen = list.value || shownFilm;
    list.replaceChildren(...folderFiles().map((name) => new Option(name, name, false, name === chosen)));
  }

  function downloadFolder() {
    const files = folderFiles().map((name) => ({ name, bytes: FS.readFile(folder + '/' + name),
      time: FS.stat(folder + '/' + name).mtime }));
    download('filmview-films.zip', storedZip(files), 'application/zip');
  }

  // The pointer on the canvas goes to the program as a point of the picture; the program
  // decides what it means. A press holds the pointer to the canvas, so that a drag that leaves
  // the picture goes on at its edge and its release (or the browser's cancel) is not lost.
  function onPointer(event) {
    if (!running) return;
    const box = canvas.getBoundingClientRect();
    let x = Math.floor((event.clientX - box.left) * kWidth / box.width);
    let y = Math.floor((event.clientY - box.top) * kHeight / box.height);
    const inside = x >= 0 && y >= 0 && x < kWidth && y < kHeight;
    if (event.type === 'pointerdown') {
      if (!inside) return;
      try {
        canvas.setPointerCapture(event.pointerId);
      } catch (error) {
        // a pointer the browser has no record of (an event made by a script): nothing to hold
      }
      canvas.focus({ preventScroll: true });
    } else if (!inside) {
      x = Math.min(Math.max(x, 0), kWidth - 1);
      y = Math.min(Math.max(y, 0), kHeight - 1);
    }
    pushPointer(kPointerActions[event.type], x, y);
  }

  // The groups of controls in the table's order, each with its heading; the page's own controls
  // for pictures and files are the files group. One control for each key of each mode, its word
  // in the screen's language and its key as a hint; keys that share a word (the digits) are
  // one line of keys under it. Only the shown mode's controls are offered. The list of keys
  // below the page names the playback loop's.
  const inLanguage = (text, language) => (typeof text === 'string' ? text : text[language] || text.de);
  function makeGroup(group, language) {
    const box = group.name === 'files' ? $('files-group') : document.createElement('section');
    box.classList.add('keys');
    box.dataset.group = group.name;
    const heading = document.createElement('h2');
    heading.textContent = inLanguage(group.label, language);
    heading.id = 'group-' + group.name;
    box.setAttribute('aria-labelledby', heading.id);
    let grid = box.querySelector('.grid');
    if (!grid) {
      grid = document.createElement('div');
      grid.className = 'grid';
      box.append(grid);
    }
    box.prepend(heading);
    $('controls').append(box);
    return grid;
  }
  function makeControl(control, language, shared) {
    const label = inLanguage(control.label, language), name = inLanguage(control.name, language);
    const button = document.createElement('button');
    button.dataset.key = control.key;
    button.dataset.mode = control.mode;
    button.dataset.command = control.command;
    button.title = `${label} (${name})`;
    const hint = document.createElement('kbd');
    hint.textContent = name;
    if (shared) {
      button.classList.add('key-only');
      button.setAttribute('aria-label', `${label} ${name}`);
      button.append(hint);
    } else {
      const word = document.createElement('span');
      word.textContent = label;
      button.append(word, ' ', hint);
    }
    return button;
  }
  function makeControls(language) {
    const grids = new Map(filmviewKeys.groups.map((group) => [group.name, makeGroup(group, language)]));
    const sharing = (control) => filmviewKeys.controls.filter((c) => c.mode === control.mode &&
      c.group === control.group && c.label.de === control.label.de).length > 1;
    const captioned = new Set();
    for (const control of filmviewKeys.controls) {
      const grid = grids.get(control.group);
      const shared = sharing(control);
      const caption = control.mode + control.label.de;
      if (shared && !captioned.has(caption)) {
        captioned.add(caption);
        const line = document.createElement('span');
        line.className = 'caption';
        line.dataset.mode = control.mode;
        line.textContent = inLanguage(control.label, language);
        grid.append(line);
      }
      const button = makeControl(control, language, shared);
      grid.append(button);
      if (control.mode !== 'player') continue;
      const row = $('key-rows').insertRow();
      row.insertCell().textContent = inLanguage(control.name, language);
      row.insertCell().textContent = inLanguage(control.label, language);
    }
    showKeyMode('player');
  }
  let keyMode = 'player';  // the mode the program shows
  function showKeyMode(mode) {
    keyMode = mode;
    for (const box of $('controls').children) {
      let shown = box.dataset.group === 'files';
      for (const element of box.querySelectorAll('[data-mode]')) {
        element.hidden = element.dataset.mode !== mode;
        shown = shown || !element.hidden;
      }
      box.hidden = !shown;
    }
    showPlayPause();
  }

  // The visible pause while a film plays, and play while it does not.
  function showPlayPause() {
    const button = $('play-pause');
    const playing = reader.mode === 'play';
    const command = playing ? 'SingleStep' : 'Play';
    button.hidden = keyMode !== 'player';
    button.dataset.command = command;
    button.querySelector('span').textContent = playing ? say('Anhalten', 'Pause') : say('Abspielen', 'Play');
    button.querySelector('kbd').textContent = playerKey(command);
    button.setAttribute('aria-pressed', String(playing));
  }

  // ---- the catalog as a list to read and tap ---------------------------------------------

  let catalogComing = [];  // the entries the program is telling
  const catalog = { entries: [], firstShown: 0, rowsPerPage: 0 };
  function catalogEntry(fileName, description) {
    catalogComing.push({ fileName, description: description.trim() });
  }
  function setCatalog(firstShown, rowsPerPage) {
    catalog.entries = catalogComing;
    catalogComing = [];
    catalog.firstShown = firstShown;
    catalog.rowsPerPage = rowsPerPage;
    showCatalog();
  }
  // One row a film: its file name and description; the rows on the catalog panel's page carry
  // their digit, the shown film is marked.
  function showCatalog() {
    const rows = catalog.entries.map((entry, i) => {
      const button = document.createElement('button');
      button.dataset.entry = i;
      const name = document.createElement('span');
      name.className = 'name';
      name.textContent = entry.fileName;
      const description = document.createElement('span');
      description.className = 'description';
      description.textContent = entry.description;
      button.append(name, ' ', description);
      const row = i - catalog.firstShown;
      if (row >= 0 && row < catalog.rowsPerPage && row <= 9) {
        const digit = document.createElement('kbd');
        digit.textContent = String(row);
        button.append(' ', digit);
      }
      if (entry.fileName.toLowerCase() === shownFilm.toLowerCase()) button.setAttribute('aria-current', 'true');
      button.addEventListener('click', () => pushChoice(i));
      const item = document.createElement('li');
      item.append(button);
      return item;
    });
    $('catalog-rows').replaceChildren(...rows);
    $('catalog-empty').hidden = rows.length > 0;
  }

  function snapshot() {
    return screen.snapshot();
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
      location.reload();
    });
  }

  function setUp() {
    setUpLanguage();
    // filmview.html?seed=N measures with the random numbers of seed N, as --seed N does.
    const seed = new URLSearchParams(location.search).get('seed');
    if (seed !== null) Module.ENV.FILMVIEW_SEED = seed;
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
        pushControlKey(button.dataset.key);
        if (!lineInput) canvas.focus({ preventScroll: true });
      });
    }
    $('play-pause').addEventListener('click', () => {
      if (running) runCommand($('play-pause').dataset.command);
    });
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
    $('question-yes').addEventListener('click', () => answer(true));
    $('question-no').addEventListener('click', () => answer(false));
    $('files').addEventListener('focus', listFolder);
    $('files').addEventListener('pointerdown', listFolder);
    $('delete').addEventListener('click', () => deleteFile($('files').value));
    $('zip').addEventListener('click', downloadFolder);
    filmStore.onChanged(listFolder);
    $('copy-link').addEventListener('click', copyLink);
    lesson = readLessonOfAddress();
    // A link opened in the page's own tab changes only the fragment.
    window.addEventListener('hashchange', () => {
      lesson = readLessonOfAddress();
      if (lesson && running && atPlayerScreen && !lineInput) openLesson();
    });
    if (new URLSearchParams(location.search).has('embed')) {
      document.body.classList.add('embed');
      const whole = new URL(location.href);
      whole.searchParams.delete('embed');
      $('whole-page').href = whole.href;
    }
    running = true;
    stillAtStart = startsStill() && !lesson;
    canvas.focus({ preventScroll: true });
  }

  return {
    showPicture, takeKeys, waitForKeys, setTitle, setBorder, toggleFullScreen, setLineInput, showKeyMode,
    mountStoredFolder, fillFolderAfterStartUp, waitForNextRun, takePendingRun, setUp, snapshot,
    saveShownFilm, bringFiles, bringIn, deleteFile, downloadFolder, exportShownFilm, setShownFilm,
    setAtPlayerScreen, setShownState, answer, listFolder, copyLink, catalogEntry, setCatalog, pushChoice,
    get catalog() { return { ...catalog, entries: catalog.entries.slice() }; },
    get lastLink() { return lastLink; },
    get steering() { return steering; },
    get shown() { return reader.state; },
    get said() { return reader.said; },
    get screenSize() { return screen.deviceSize; },
    get shownFilm() { return shownFilm; },
    get atPlayerScreen() { return atPlayerScreen; },
    get messages() { return messages.slice(); },
    get question() { return question ? $('question-text').textContent : ''; },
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
  filmviewStore: filmStore,
  print: (text) => console.log(text),
  printErr: (text) => { console.warn(text); },
  preRun: [() => filmviewPage.setUp()],
};

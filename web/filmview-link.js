// A lesson by link: the page's address (its fragment) carries a film and how it is shown. A film
// is either the parameters a new state is computed from, as the dialog asks for them (kind,
// α, s, θ, half-width, frames, points, N), or a coefficient list (title, half-width, frames,
// points, panels, up to 81 complex numbers as "re,im;re;…"), and then the view, mode, speed
// (the pause in ms) and frame. The program names the shown film's parameters (FilmLink.cpp);
// this part writes and reads the address, and turns a film into what the program computes:
// the dialog's answers as a key script, or a coefficient file.
'use strict';

const lessonLink = (() => {
  const kKinds = ['squeezed', 'coherent', 'number', 'coefficients'];
  const kViews = ['position', 'momentum', 'wigner', 'reim', 'phase'];
  const kModes = ['play', 'step', 'all', 'some'];
  const kMaxCoefficients = 81;
  // What each kind carries, in the order the dialog asks for it.
  const kAsked = {
    squeezed: ['alpha', 's', 'theta', 'xmax', 'frames', 'points', 'N'],
    coherent: ['alpha', 'xmax', 'frames', 'points', 'N'],
    number: ['xmax', 'frames', 'points', 'N'],
    coefficients: ['title', 'xmax', 'frames', 'points', 'time', 'phase', 'c'],
  };
  const kDialogKey = { squeezed: 'Q', coherent: 'K', number: 'N' };

  const isNumber = (text) => /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(text);
  // A number the program reads: one beyond its range (1e9999) would be asked again by the
  // dialog, and every later answer would go to the prompt before its own.
  const isReal = (text) => isNumber(text) && Number.isFinite(Number(text));
  const wholeIn = (low, high) => (text) => /^\d+$/.test(text) && Number(text) >= low && Number(text) <= high;
  // The complex number "a", "a+bi", "a-bi" or "bi" as [re, im] texts; null when it is none.
  function readComplex(text) {
    const match = /^([-+]?[\d.]+(?:[eE][-+]?\d+)?)?(?:([-+]?[\d.]*(?:[eE][-+]?\d+)?)i)?$/.exec(text);
    if (!match || (!match[1] && match[2] === undefined)) return null;
    const re = match[1] || '0';
    let im = match[2] === undefined ? '0' : match[2];
    if (im === '' || im === '+') im = '1';
    if (im === '-') im = '-1';
    return isReal(re) && isReal(im) ? [re, im] : null;
  }
  const writeComplex = (re, im) => (Number(im) === 0 ? re : `${Number(re) === 0 ? '' : re}${im.startsWith('-') ? '' : '+'}${im}i`);

  const kChecks = {
    alpha: (text) => readComplex(text) !== null,
    s: isReal,
    theta: wholeIn(0, 359),
    xmax: (text) => isReal(text) && Number(text) > 0,
    frames: wholeIn(0, 255),
    points: wholeIn(1, 65535),
    N: wholeIn(0, kMaxCoefficients - 1),
    title: (text) => text.length <= 255,
    time: wholeIn(0, 1),
    phase: wholeIn(0, 1),
    c: (text) => {
      const list = text.split(';');
      // A list of zeros is no film either: its file would only be refused in the folder.
      return list.length <= kMaxCoefficients && list.every((c) => /^[^,]+(,[^,]+)?$/.test(c) && c.split(',').every(isReal)) &&
        list.some((c) => c.split(',').some((part) => Number(part) !== 0));
    },
    view: (text) => kViews.includes(text),
    mode: (text) => kModes.includes(text),
    speed: (text) => wholeIn(1, 32768)(text) && (Number(text) & (Number(text) - 1)) === 0,
    frame: wholeIn(0, 255),
  };

  // The lesson of an address's fragment: null for none, { error } when it cannot be read.
  function read(hash) {
    const text = hash.replace(/^#/, '');
    if (!text) return null;
    let fields;
    try {
      fields = new URLSearchParams(text);
    } catch (error) {
      return { error: text };
    }
    const kind = fields.get('kind');
    if (!kKinds.includes(kind)) return { error: 'kind' };
    const lesson = { kind, film: {}, view: 'position', mode: 'play', speed: 0, frame: 0 };
    for (const key of kAsked[kind]) {
      const value = fields.get(key);
      if (value === null || !kChecks[key](value)) return { error: key };
      lesson.film[key] = value;
    }
    for (const key of ['view', 'mode', 'speed', 'frame']) {
      const value = fields.get(key);
      if (value === null) continue;
      if (!kChecks[key](value)) return { error: key };
      lesson[key] = key === 'speed' || key === 'frame' ? Number(value) : value;
    }
    for (const key of fields.keys()) {
      if (key !== 'kind' && !kAsked[kind].includes(key) && !['view', 'mode', 'speed', 'frame'].includes(key)) return { error: key };
    }
    return lesson;
  }

  // The address of what is shown (the program's lines of the film and its ShownState); '' when
  // the film is of no kind a link carries.
  function write(base, shown) {
    const lines = Object.fromEntries(shown.film.split('\n').filter(Boolean).map((line) => {
      const at = line.indexOf('=');
      return [line.slice(0, at), line.slice(at + 1)];
    }));
    if (!kKinds.includes(lines.kind)) return '';
    const fields = new URLSearchParams({ kind: lines.kind });
    if ('re' in lines) lines.alpha = writeComplex(lines.re, lines.im);
    for (const key of kAsked[lines.kind]) fields.set(key, lines[key]);
    fields.set('view', shown.view);
    fields.set('mode', shown.mode);
    fields.set('speed', String(shown.delay));
    fields.set('frame', String(shown.frame));
    return base + '#' + fields.toString();
  }

  // A name of eight letters for the lesson's film, the same for the same film: another link's
  // film never takes its place.
  function name(lesson) {
    const text = lesson.kind + JSON.stringify(kAsked[lesson.kind].map((key) => lesson.film[key]));
    let hash = 0x811C9DC5;
    for (const c of new TextEncoder().encode(text)) hash = Math.imul(hash ^ c, 0x01000193) >>> 0;
    return 'L' + hash.toString(16).padStart(8, '0').slice(0, 7);
  }

  // The key script that answers the dialog for the lesson's film and names it.
  function dialogScript(lesson, filmName) {
    const answers = [];
    for (const key of kAsked[lesson.kind]) {
      if (key === 'alpha') answers.push(...readComplex(lesson.film.alpha));
      else answers.push(lesson.film[key]);
    }
    answers.push(filmName);
    return kDialogKey[lesson.kind] + answers.map((answer) => answer + '{Enter}').join('');
  }

  // CP437 for the letters of titles beyond ASCII; others become "?".
  const kCp437 = { 'ä': 0x84, 'ö': 0x94, 'ü': 0x81, 'Ä': 0x8E, 'Ö': 0x99, 'Ü': 0x9A, 'ß': 0xE1, 'é': 0x82,
    'α': 0xE0, 'Γ': 0xE2, 'π': 0xE3, 'Σ': 0xE4, 'σ': 0xE5, 'µ': 0xE6, 'τ': 0xE7, 'Φ': 0xE8, 'Θ': 0xE9,
    'Ω': 0xEA, 'δ': 0xEB, '∞': 0xEC, 'φ': 0xED, 'ε': 0xEE, '±': 0xF1, '°': 0xF8, '·': 0xFA, '²': 0xFD };
  const cp437 = (text) => Uint8Array.from([...text], (c) => (c.charCodeAt(0) >= 32 && c.charCodeAt(0) < 127 ? c.charCodeAt(0) : kCp437[c] || 0x3F));

  // The coefficient file of a coefficient-list lesson, as stategen writes one.
  function coefficientFile(lesson) {
    const film = lesson.film;
    const lines = [film.title, ` ${film.xmax} ${film.frames} ${film.points}`, `${film.time} ${film.phase}`,
      ...film.c.split(';').map((c) => {
        const [re, im = '0'] = c.split(',');
        return `${re} ${im}`;
      })];
    const parts = lines.map((line, i) => (i === 0 ? cp437(line) : new TextEncoder().encode(line)));
    const bytes = [];
    for (const part of parts) bytes.push(...part, 13, 10);
    return Uint8Array.from(bytes);
  }

  return { read, write, name, dialogScript, coefficientFile };
})();

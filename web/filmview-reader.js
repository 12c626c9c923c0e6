// What the screen shows, in words, for screen readers: the program tells the page its title
// line, view, play mode and frame at each command and each single step (never at each frame
// played); the page's live region reads them out when the words change.
'use strict';

function shownReader(region, say) {
  const views = {
    position: () => say('Ortsdichte', 'position density'),
    momentum: () => say('Impulsdichte', 'momentum density'),
    wigner: () => say('Wignerfunktion', 'Wigner function'),
    reim: () => say('Real- und Imaginärteil der Wellenfunktion', 'real and imaginary part of the wave function'),
    phase: () => say('Phase der Wellenfunktion', 'phase of the wave function'),
  };
  const modes = {
    play: () => say('Film läuft', 'film playing'),
    step: () => say('Bild für Bild', 'frame by frame'),
    all: () => say('alle Zwischenbilder', 'all frames overlaid'),
    some: () => say('einige Zwischenbilder', 'some frames overlaid'),
  };
  let shown = { title: '', view: 'position', mode: 'play', frame: 0, frames: 0, delay: 0 };
  let said = '';

  // The words for what is shown; the frame only where it stands still.
  function words(state) {
    const parts = [state.title, (views[state.view] ? views[state.view]() : state.view), (modes[state.mode] || modes.play)()];
    if (state.mode === 'step') parts.push(say(`Bild ${state.frame + 1} von ${state.frames}`, `frame ${state.frame + 1} of ${state.frames}`));
    return parts.filter(Boolean).join('. ');
  }

  return {
    tell(state) {
      shown = { ...state };
      const text = words(shown);
      if (text === said) return;
      said = text;
      region.textContent = text;
    },
    /// Forgets what was said, so that the next state is read out even if it is the same.
    forget() {
      said = '';
    },
    get view() { return shown.view; },
    get mode() { return shown.mode; },
    get state() { return { ...shown }; },
    get said() { return said; },
  };
}

// With the user's wish for less motion a run starts in single step: the page presses B once the
// run is at its player screen.
function startsStill() {
  return typeof matchMedia !== 'undefined' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}

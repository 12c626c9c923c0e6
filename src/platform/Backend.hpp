// Where the picture goes and where keys come from: a window on the desktop, or nothing at
// all for scripted runs. Everything in which the two differ is an operation or a property of
// this interface, so that its callers never ask which one they have.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.hpp"  // Page
#include "platform/Keyboard.hpp"  // Keyboard, which events go to; WhenScriptEnds

namespace filmview {

/// What the player's screen shows, in words, for a page that reads it out: told at each command
/// and each single step, not at each frame played.
struct ShownState {
  std::string title;   // the title line: the state and its figures, UTF-8
  std::string view;    // the density panel's view as the command line names it
  std::string mode;    // the play mode: "play", "step", "all" or "some"
  int frame = 0;       // the frame shown, 0 .. frames − 1
  int frames = 0;      // frames of the film
  int frameDelay = 0;  // the pause after each frame, ms
  std::string film;    // what a link needs to show the film again: "key=value" lines, UTF-8
  // False when the screen changes again before the next key: in single step a command is
  // followed by the next frame.
  bool settled = true;
  bool operator==(const ShownState&) const = default;
};

/// The film catalog as a page lists it: each entry's file name and the catalog panel's
/// description of it (UTF-8), and which entries the panel's page shows.
struct ShownCatalog {
  struct Entry {
    std::string fileName;
    std::string description;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> entries;
  int firstShown = 0;
  int rowsPerPage = 0;
  bool operator==(const ShownCatalog&) const = default;
};

/// Whether a present waits for the display's refresh (a page flip) or shows at once.
enum class PresentTiming { Immediate, Retrace };

class Backend {
 public:
  virtual ~Backend() = default;

  /// What a look does once no key waits and the key script has nothing more to type.
  virtual WhenScriptEnds AtScriptEnd() const = 0;
  /// False when nobody sees what is presented: the screen then neither renders nor compares
  /// pictures, and presents only mark the page flips.
  virtual bool ShowsPictures() const = 0;
  /// Shows the 640×350 picture; with Retrace it waits until one refresh of the display has
  /// passed since the previous page flip and returns once the picture is on the display, at
  /// once where there is no display.
  virtual void Present(const Page& picture, PresentTiming timing) = 0;
  /// True when a Retrace present would not wait: a refresh has passed since the last page
  /// flip shown; always where there is no display.
  virtual bool RefreshDue() const = 0;
  /// Waits ms milliseconds, or until a key waits in keyboard, while passing window events to
  /// keyboard (without a window it returns at once); throws QuitRequested once the window was
  /// closed.
  virtual void Delay(int ms, Keyboard& keyboard) = 0;
  /// Passes the window events that arrived to keyboard, without waiting.
  virtual void PumpEvents(Keyboard& keyboard) = 0;
  /// Waits at most timeoutMs for a window event and passes what arrived to keyboard; without
  /// a window there is nothing to wait for and it returns at once.
  virtual void WaitForEvents(Keyboard& keyboard, int timeoutMs) = 0;
  /// The window's title, UTF-8.
  virtual void SetTitle(const std::string& utf8) = 0;
  /// The colour of the window area around the picture.
  virtual void SetBorderColour(Colour colour) = 0;
  /// The colour last set for the area around the picture.
  virtual Colour BorderColour() const = 0;
  /// Switches between the window and full screen.
  virtual void ToggleFullScreen() = 0;
  /// Told when a line of text is asked for and when it has been typed, so that a touch
  /// screen can offer its keyboard meanwhile.
  virtual void SetLineInput(bool /*active*/) {}
  /// Told the name on disk of the film shown (UTF-8, empty when it is in no file), so that a
  /// page can offer that file for download.
  virtual void SetShownFilm(const std::string& /*diskName*/) {}
  /// Told when the player's screen, where a key is a command and Esc ends the run, is shown
  /// (true) and when it is left for the help, the white screen, a dialog or the run's end.
  virtual void SetAtPlayerScreen(bool /*shown*/) {}
  /// Told which keys mean something now, by the name of the screen shown ("player", "help",
  /// ...), so that a page can offer their controls.
  virtual void ShowKeyMode(std::string_view /*mode*/) {}
  /// Told what the player's screen shows, so that a page can read it out when it changes.
  virtual void SetShownState(const ShownState& /*shown*/) {}
  /// Told the catalog when it or its page changed, so that a page can list it to choose from.
  virtual void SetShownCatalog(const ShownCatalog& /*catalog*/) {}
};

}  // namespace filmview

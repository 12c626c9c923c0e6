// filmview's player: the playback loop and its key commands, the full redraw of the static
// panels, the overlays, the computation dialog and the help screen. It works on the one film,
// the one catalog and the two-page screen, which its owner creates for the whole run.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "display/DensityViews.hpp"
#include "files/FileSystem.hpp"  // FileIdentity
#include "files/FilmCatalog.hpp"
#include "files/NewFilm.hpp"  // ExistingFilm
#include "film/Film.hpp"
#include "film/FrameWorkers.hpp"         // the program's threads, lent for every computation
#include "measurement/Measurements.hpp"  // the outcomes measured and their histograms
#include "platform/Backend.hpp"          // ShownCatalog
#include "platform/PointerEvent.hpp"
#include "platform/Screen.hpp"
#include "player/KeyTable.hpp"  // KeyMode
#include "player/PlayerState.hpp"
#include "player/StartUpValues.hpp"  // the values the owner creates the film with

namespace filmview {

class BuilderSession;
enum class BuilderOutcome;

class Player {
 public:
  /// The player draws on screen, shows film, computes films and views on workers and lists
  /// catalog; all four outlive it. Messages for the user go to messages (UTF-8 lines) and to
  /// the window title. A press of the pointer on a catalog row of the screen loads its film as
  /// the row's digit does.
  Player(Screen& screen, Film& film, FrameWorkers& workers, FilmCatalog& catalog,
         std::ostream& messages);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  /// Shows the first film: computed from the coefficient file if one of that name exists, else
  /// the first catalog film that loads, else the default squeezed film, computed and saved.
  /// Then redraws every panel and chooses the first play mode.
  void StartUp(const std::optional<std::string>& coefficientFile);
  /// Shows the film file at the path first instead; false (with a message) when it cannot be
  /// loaded.
  bool StartUpWithFilm(const std::string& filmFile);
  /// Shows the film computed from the named coefficient file first, with no other film to fall
  /// back on; false (with a message) when the file is missing or gives no film. A film file of
  /// its name that is already there is kept.
  bool StartUpWithCoefficientFile(const std::string& coefficientFile);

  /// Runs passes of the playback loop until Esc has been read.
  void RunLoop();

  /// Reports CP437 lines to the user: on the message stream, on the text console while it is
  /// shown, and in the window title until the next key command; the last of them also on a strip
  /// over the picture once the command or the start-up is done, until the next key.
  void Report(const std::vector<std::string>& cp437Lines);
  /// Reports the catalog's messages of start-up; the lines are not reported again when the
  /// start-up lists the folder once more.
  void ReportCatalog(const CatalogMessages& lines);

  /// The loop's settings as they stand: play mode, overlay choice, pause and last key.
  const PlayerState& state() const { return state_; }

  /// Shows the density panel in the view at index of the view table from now on, redrawing the
  /// panels.
  void SetView(ViewIndex index);
  /// The views of the density panel; their DrawCurrentFrame draws in the view chosen.
  DensityViews& views() { return views_; }

  /// Measures from now on with random numbers from seed (else from the clock), as if no
  /// measurement had been made.
  void SeedMeasurements(std::uint64_t seed);
  /// The outcomes measured since the histograms were last cleared.
  const Measurements& measurements() const { return measurements_; }
  /// Draws the next frame as playback does, on the page being drawn, with the histogram and
  /// the outcome measured of it, and advances the current frame.
  void DrawPlayedFrame();
  /// Returns from the eigenstate an energy outcome shows to the screen of the prepared state:
  /// the same mode, frame, overlay, view and catalog page; nothing while none is shown.
  void EndCollapse();
  /// Whether the player's own screen is shown, not the help, white or builder screen or a
  /// dialog: the one screen an export's key script may leave for the picture.
  bool AtPlayerScreen() const { return keyMode_ == KeyMode::Player; }

 private:
  friend class PlayerTestAccess;  // single commands and passes, and settings set directly

  /// Loads the catalog's films in turn until one loads; false when none does.
  bool LoadFirstCatalogFilm();
  /// Computes the default squeezed film from the start-up values, announcing it on both pages,
  /// and saves it as "squeeze1.osz".
  void ComputeDefaultFilm();
  /// One pass: shows the film by the play mode, pauses, and carries out a waiting key command.
  /// Returns false after Esc.
  bool Pass();
  /// Carries out the command of a key (upper-cased; 0 and the scan code for an extended key)
  /// as a command of the loop: the title and the message strip follow it; false for Esc.
  bool CarryOut(const std::string& codes);
  /// Carries out what the pointer events waiting first mean; false after Esc.
  bool HandlePointer(Keyboard& keyboard);
  bool HandleChoice(int entry);
  /// The command itself, as the key table has it for the playback loop; false for Esc.
  bool HandleKey(const std::string& codes);
  void ChangeOverlay(int countStep, int startStep);
  /// Draws every static panel on both pages and returns to the double-buffer state.
  void RedrawPanels();
  /// Piles up the frames of the overlay modes on the shown page; nothing in the other modes.
  void DrawOverlay();
  /// The text screen with the key commands; its one key to the second page shows the keys
  /// beyond the first page's, any other key returns to the screen as it was.
  void ShowHelp();
  void WriteHelpPage(const std::vector<std::string>& lines);
  /// The builder screen until it is left, or its state played or kept; the film it leaves is
  /// shown then.
  void BuildState();
  /// Waits for a key or the pointer on the builder screen and hands it to session.
  BuilderOutcome BuilderStep(BuilderSession& session);
  /// Reports the lines of one builder command, in place of those before.
  void ReportOnBuilder(const std::vector<std::string>& lines);
  /// Tells the back end which keys mean something now.
  void ShowKeyMode(KeyMode mode);
  /// Asks for a new state's parameters and the film's file name, computes and saves the film;
  /// false, changing nothing, when Esc left the dialog or the kind is none of coherent,
  /// squeezed and number states.
  bool RunComputationDialog(StateKind kind);
  /// Computes the state just stored in the film and saves the film, reporting what went wrong;
  /// a refused state gives way to before again.
  void ComputeAndSave(const StateRecord& before, ExistingFilm existing);
  /// Notes whether the film shown is now the content of its file, film_.fileName.
  void NoteFilmFile(bool inFile);
  /// Lists the folder again after start-up made a film, reporting only what is new.
  void RescanCatalog();

  void ShowByMode();
  /// Measures the energy of count preparations of the state shown; the eigenstate found is
  /// shown, standing still, until the next key.
  void MeasureEnergy(int count);
  /// Measures what the view's curve is the distribution of (position or momentum) at the frame
  /// shown, count times, and stops the film at that frame.
  void MeasureOnGrid(int count);
  /// Measures 100 more preparations as the last measurement did.
  void RepeatMeasurement();
  void ClearMeasurements();
  void DrawCollapsedPanels(Graphics& graphics, const Outcome& outcome);
  /// The coefficient panel with the energy histogram when it counts the state shown.
  void DrawCoefficients(Graphics& graphics);
  /// The histogram and the latest outcome that belong to the frame just drawn.
  void DrawGridMarks(Graphics& graphics);
  /// Redraws the panels; single-step mode draws the frame shown again, an overlay is piled up
  /// again.
  void RedrawAsShown();
  std::uint8_t FrameShown() const;
  void DiscardWaitingKeys();
  void LoadFromCatalog(std::uint8_t row);
  void ChooseModeForNewFilm(int framesDrawn);
  void SetModeUnlessNumberStates(PlayMode mode);
  void ToggleReIm();
  void ToggleTraces();
  void NewFileList();
  void WhiteScreen();
  void ComputeDialogKey(StateKind kind);
  void DrawNewFilmPanels(Graphics& graphics);
  void FinishStartUp();
  void DrawStaticPanels(Graphics& graphics);
  void UpdateTitle();
  /// Tells the back end what the screen shows: state, figures, view, mode and frame; settled
  /// when it stays so until the next key.
  void TellShownState(bool settled);
  /// Tells the back end the catalog, when it changed since it was last told.
  void TellCatalog();
  void ShowMessageStrip();
  void ClearMessageStrip();
  template <class Draw>
  void DrawOnEachPage(Draw draw);
  /// The catalog row (0 to 9) a press of the pointer falls on while the catalog is shown;
  /// nothing for every other event and place.
  std::optional<int> RowPressed(const PointerEvent& event) const;

  Screen& screen_;          // both pages, the console and the keyboard
  Film& film_;              // the one film, overwritten by every load and computation
  FrameWorkers& workers_;   // the threads that compute the film's frames and the views
  FilmCatalog& catalog_;    // the film files the digit keys choose from
  std::ostream& messages_;  // where messages for the user are written, UTF-8
  PlayerState state_;       // play mode, overlay choice, pause, last key
  DensityViews views_;      // what the density panel shows, and the views computed for it
  std::string message_;     // shown in the window title until the next key command
  // The file the film shown was loaded from or saved to; saving there again asks nothing.
  std::optional<FileIdentity> filmFile_;
  CatalogMessages catalogReported_;          // the catalog's lines reported during start-up
  std::vector<std::string> actionMessages_;  // reported since the last key, CP437
  std::size_t stripLines_ = 0;               // lines of the message strip on the pages, or 0
  bool catalogShown_ = false;  // the catalog panel is on the screen, so its rows can be clicked
  Measurements measurements_{ClockSeed()};  // the outcomes since the histograms were cleared
  bool collapsed_ = false;             // an energy outcome's eigenstate is shown until the next key
  ShownCatalog catalogTold_;           // what the back end was last told of the catalog
  KeyMode keyMode_ = KeyMode::Player;  // the screen shown, by the keys it takes
};

}  // namespace filmview

#include "player/Player.hpp"

#include <algorithm>
#include <ostream>

#include "display/CatalogPanel.hpp"      // DrawCatalog, ScrollPage, CatalogRowAt
#include "display/CoefficientPanel.hpp"  // DrawCoefficientPanel
#include "display/DensityPanel.hpp"      // DrawCurrentFrame, SetCurrentFrame, MakeFrameShown
#include "display/MessageStrip.hpp"      // the messages of a command over the picture
#include "display/PanelText.hpp"         // TitleStateText, StatisticsText, CatalogDescription
#include "display/TitleLine.hpp"         // the title lines, DrawDensityAxes
#include "display/TracePanel.hpp"        // NoTracesMessage
#include "files/CoefficientFile.hpp"     // LoadCoefficientFile
#include "files/FileSystem.hpp"          // FileExists, IdentifyFile
#include "files/FilmFile.hpp"            // LoadFilm
#include "files/NewFilm.hpp"             // ComputeAndSaveFilm
#include "film/States.hpp"               // MakeCoherentState, MakeSqueezedState
#include "language/Language.hpp"         // Tr: the texts in the chosen language
#include "platform/Backend.hpp"          // the window title
#include "platform/Keyboard.hpp"
#include "platform/TextConsole.hpp"
#include "player/FilmLink.hpp"  // the film as a page's link carries it
#include "player/HelpText.hpp"
#include "player/KeyTable.hpp"  // what each key of each mode does
#include "player/builder/BuilderSession.hpp"
#include "player/dialog/ComputationDialog.hpp"
#include "player/dialog/Prompts.hpp"  // WaitForKey, the text screens' colours
#include "text/Case.hpp"              // UpCase: command keys are read in upper case
#include "text/CodePage.hpp"          // Cp437ToShownUtf8 for messages and the title

namespace filmview {

namespace {

// The dash is spelled as its UTF-8 bytes, so the title does not depend on the source file's
// encoding; the space after \x94 also ends that hex escape.
constexpr char kTitlePrefix[] = "filmview \xE2\x80\x94 ";  // "filmview — "

// Whether the player's screen is shown, told to the back end while this lives and the other way
// round when it goes (also when a closed window ends the run there): shown for the playback
// loop, not shown for a screen or dialog of its own.
class PlayerScreenShown {
 public:
  PlayerScreenShown(Backend& backend, bool shown) : backend_(backend), shown_(shown) {
    backend_.SetAtPlayerScreen(shown_);
  }
  PlayerScreenShown(const PlayerScreenShown&) = delete;
  PlayerScreenShown& operator=(const PlayerScreenShown&) = delete;
  ~PlayerScreenShown() { backend_.SetAtPlayerScreen(!shown_); }

 private:
  Backend& backend_;
  const bool shown_;  // what was told at the start
};

// The next key's codes, upper-cased: 0 and the scan code for an extended key. Only a leading 0
// opens an extended key; two ordinary keys typed quickly are two commands.
std::string ReadCommandCodes(Keyboard& keyboard) {
  std::string codes(1, static_cast<char>(UpCase(keyboard.ReadKey())));
  if (codes[0] == static_cast<char>(keys::kExtended))
    codes += static_cast<char>(UpCase(keyboard.ReadKey()));
  return codes;
}

// The film's file on disk, empty while it has none.
std::string DiskNameOf(const std::string& fileName) {
  if (fileName.empty()) return {};
  return ResolveExisting(fileName).value_or("");
}

}  // namespace

Player::Player(Screen& screen, Film& film, FrameWorkers& workers, FilmCatalog& catalog,
               std::ostream& messages)
    : screen_(screen),
      film_(film),
      workers_(workers),
      catalog_(catalog),
      messages_(messages),
      views_(workers) {}

Player::~Player() = default;

std::optional<int> Player::RowPressed(const PointerEvent& event) const {
  if (event.action != PointerAction::Press || !catalogShown_ || !screen_.InGraphics()) return {};
  // Rows under the message strip cannot be seen.
  if (stripLines_ > 0 && event.y >= MessageStripTop(stripLines_)) return {};
  const std::optional<int> row = CatalogRowAt(catalog_, event.x, event.y);
  if (!row || *row > 9) return {};
  return row;
}

void Player::ShowKeyMode(KeyMode mode) {
  keyMode_ = mode;
  screen_.backend().ShowKeyMode(KeyModeName(mode));
}

void Player::StartUp(const std::optional<std::string>& coefficientFile) {
  bool shown = false;
  if (coefficientFile && (FileExists(*coefficientFile) || FileExists(*coefficientFile + ".ber"))) {
    const auto result =
        LoadCoefficientFile(film_, *coefficientFile, workers_, MakeFrameShown(film_, screen_));
    Report(result.messages);
    if (result.computed) NoteFilmFile(result.saved);
    RescanCatalog();
    shown = result.computed;
  }
  // A film that was never computed or loaded is never played: when the coefficient file gave
  // none, the catalog's films are tried in turn, and the default film is the last resort.
  if (!shown) shown = LoadFirstCatalogFilm();
  if (!shown) ComputeDefaultFilm();
  FinishStartUp();
}

bool Player::StartUpWithCoefficientFile(const std::string& coefficientFile) {
  const auto result = LoadCoefficientFile(film_, coefficientFile, workers_,
                                          MakeFrameShown(film_, screen_), ExistingFilm::Keep);
  if (!result.found) Report({Tr("{0} nicht gefunden", {coefficientFile})});  // the reader is silent
  Report(result.messages);
  if (!result.computed) return false;
  NoteFilmFile(result.saved);
  RescanCatalog();
  FinishStartUp();
  return true;
}

bool Player::StartUpWithFilm(const std::string& filmFile) {
  const auto result = LoadFilmFrom(film_, filmFile);
  if (!result.ok()) {
    Report({result.message()});
    return false;
  }
  // The identity is taken from the path that was opened, not from film_.fileName as NoteFilmFile
  // does.
  filmFile_ = IdentifyFile(filmFile);
  FinishStartUp();
  return true;
}

void Player::FinishStartUp() {
  measurements_.Clear();
  RedrawPanels();
  state_.playMode = film_.kind == Kind::NumberStates ? PlayMode::SingleStep : PlayMode::Play;
  state_.lastKey = '?';
  UpdateTitle();
}

bool Player::LoadFirstCatalogFilm() {
  for (int i = 0; i < catalog_.count(); ++i) {
    // A film that fails to load is reported and the next entry tried; an empty catalog falls
    // straight through to false.
    const auto result = LoadFilm(film_, catalog_.entry(i).fileName);
    if (result.ok()) {
      NoteFilmFile(true);
      return true;
    }
    Report({result.message()});
  }
  return false;
}

void Player::ComputeDefaultFilm() {
  // Earlier attempts leave the film unchanged, but the default film is always made from the
  // start-up values.
  const StateRecord before = film_.KeepState();
  DialogAnswers defaults = OfferedAnswers(
      GeneratorRecord(kFirstWidth, kFirstMaxCoefficient, kFirstMaxFrame, kFirstMaxPoint));
  defaults.fileName = kDefaultFilmName;
  StoreAnswers(defaults, film_);

  screen_.DrawOnBothPages([](Graphics& graphics) {
    graphics.SetTextStyle(kTitleTextSize);
    graphics.SetColor(Colour::Black);
    graphics.OutTextXY(0, 0, Tr("Bitte warten, ich rechne"));
  });
  // Works on the values StoreAnswers has just put into the film, so it has to come after it.
  MakeSqueezedState(film_);
  // The start-up could not show the file of that name, or did not look at it: it stays.
  ComputeAndSave(before, ExistingFilm::Keep);
}

bool Player::RunComputationDialog(StateKind kind) {
  if (kind != Kind::Coherent && kind != Kind::Squeezed && kind != Kind::NumberStates) return false;
  screen_.CloseGraph();
  ShowKeyMode(KeyMode::Dialog);
  DialogAnswers offered = OfferedAnswers(film_);
  offered.fileHoldsFilm = filmFile_ && IdentifyFile(film_.fileName) == filmFile_;
  const std::optional<DialogAnswers> answers =
      ComputationDialog(screen_).Ask(kind, offered, film_.maxBuffer);
  ShowKeyMode(KeyMode::Player);
  screen_.InitScreen();
  screen_.ClearBothPages();
  catalogShown_ = false;
  if (!answers) return false;
  const StateRecord before = film_.KeepState();
  StoreAnswers(*answers, film_);
  if (kind == Kind::Coherent) MakeCoherentState(film_);
  if (kind == Kind::Squeezed) MakeSqueezedState(film_);
  screen_.DrawOnBothPages([this](Graphics& graphics) { DrawNewFilmPanels(graphics); });
  ComputeAndSave(before, ExistingFilm::Replace);
  return true;
}

// The computation previews position frames, so the panel has the position axes meanwhile.
void Player::DrawNewFilmPanels(Graphics& graphics) {
  DrawCoefficientPanel(graphics, film_);
  DrawComputingTitleLine(graphics, film_);
  DrawDensityAxes(graphics, film_);
}

void Player::ComputeAndSave(const StateRecord& before, ExistingFilm existing) {
  const auto made =
      ComputeAndSaveFilm(film_, before, workers_, MakeFrameShown(film_, screen_), existing);
  if (!made) {
    Report({made.message()});
    return;
  }
  if (!made->saved) Report({made->saved.message()});
  NoteFilmFile(made->saved.ok());
}

void Player::NoteFilmFile(bool inFile) {
  filmFile_ = inFile ? IdentifyFile(film_.fileName) : std::nullopt;
}

// Remembers the lines before reporting them, which is what lets RescanCatalog leave them out
// later.
void Player::ReportCatalog(const CatalogMessages& lines) {
  catalogReported_.insert(catalogReported_.end(), lines.begin(), lines.end());
  Report(lines);
}

void Player::RescanCatalog() {
  CatalogMessages fresh;
  for (auto& line : catalog_.ScanFilmFiles()) {
    // Lines are compared by their whole text, so a message that differs in a single character
    // counts as new and is reported.
    if (std::find(catalogReported_.begin(), catalogReported_.end(), line) == catalogReported_.end())
      fresh.push_back(std::move(line));
  }
  ReportCatalog(fresh);
}

void Player::RunLoop() {
  const PlayerScreenShown atPlayer(screen_.backend(), true);
  ShowMessageStrip();  // what start-up reported
  TellShownState(state_.playMode != PlayMode::SingleStep);
  TellCatalog();
  while (Pass()) {
  }
}

bool Player::Pass() {
  ShowByMode();
  if (state_.frameDelay > 1) screen_.Delay(state_.frameDelay);
  Keyboard& keyboard = screen_.keyboard();
  const Keyboard::Ahead ahead = keyboard.Poll();
  if (ahead == Keyboard::Ahead::Nothing) return true;
  if (ahead == Keyboard::Ahead::Pointer) return HandlePointer(keyboard);
  if (ahead == Keyboard::Ahead::Choice) return HandleChoice(*keyboard.ReadChoice());
  return CarryOut(ReadCommandCodes(keyboard));
}

// A press on a catalog row loads its film as the row's digit does. The events that mean nothing
// are passed over, and so are those that came with the press, so that a click costs one pass.
bool Player::HandlePointer(Keyboard& keyboard) {
  std::optional<int> row;
  while (!row && keyboard.PeekPointer()) row = RowPressed(*keyboard.ReadPointer());
  const bool goOn = !row || CarryOut(std::string(1, static_cast<char>('0' + *row)));
  while (keyboard.PeekPointer() && !RowPressed(*keyboard.PeekPointer())) keyboard.ReadPointer();
  return goOn;
}

// An entry chosen in a page's list: the catalog turns page by page to the entry, whose row's
// digit then loads it. An entry the catalog does not have means nothing.
bool Player::HandleChoice(int entry) {
  if (entry >= catalog_.count()) return true;
  while (entry < catalog_.firstShown() && catalog_.ScrollPage(-1)) {
  }
  while (entry >= catalog_.firstShown() + catalog_.rowsPerPage() && catalog_.ScrollPage(+1)) {
  }
  const int row = entry - catalog_.firstShown();
  if (row < 0 || row > 9) return true;
  return CarryOut(std::string(1, static_cast<char>('0' + row)));
}

bool Player::CarryOut(const std::string& codes) {
  state_.lastKey = static_cast<std::uint8_t>(codes.back());
  message_.clear();
  ClearMessageStrip();
  EndCollapse();
  const bool goOn = HandleKey(codes);
  UpdateTitle();
  if (goOn) ShowMessageStrip();
  if (goOn) TellShownState(collapsed_ || state_.playMode != PlayMode::SingleStep);
  if (goOn) TellCatalog();
  return goOn;
}

void Player::ShowByMode() {
  if (collapsed_) return;  // the eigenstate found stands still
  switch (state_.playMode) {
    case PlayMode::Play:
      DrawPlayedFrame();
      screen_.FlipPages();
      break;
    case PlayMode::SingleStep:
      DrawPlayedFrame();
      screen_.FlipPages();
      TellShownState(/*settled=*/true);
      // A press that loads a film ends the wait as its digit would; others mean nothing.
      WaitForKeyOrPointer(
          screen_, [this](const PointerEvent& event) { return RowPressed(event).has_value(); });
      break;
    case PlayMode::AllOverlaid:
    case PlayMode::SomeOverlaid:
      break;
  }
}

// Needed after WaitForKey, which does not take the key: the key that ends a still screen would
// otherwise run as a command in the next pass.
void Player::DiscardWaitingKeys() {
  Keyboard& keyboard = screen_.keyboard();
  while (keyboard.KeyPressed()) keyboard.ReadKey();
}

bool Player::HandleKey(const std::string& codes) {
  const KeyRow* row = FindKey(KeyMode::Player, codes);
  if (!row) return true;
  switch (row->command) {
    case Command::StepBack:
      film_.currentFrame = StepBack(film_.currentFrame, film_.maxFrame);
      break;
    case Command::OverlayAll:
      SetModeUnlessNumberStates(PlayMode::AllOverlaid);
      DrawOverlay();
      break;
    case Command::OverlaySome:
      ChangeOverlay(0, 0);
      break;
    case Command::FewerOverlaid:
      ChangeOverlay(state_.overlayCount > 1 ? -1 : 0, 0);
      break;
    case Command::MoreOverlaid:
      ChangeOverlay(state_.overlayCount < 255 ? 1 : 0, 0);
      break;
    case Command::EarlierStart:
      ChangeOverlay(0, state_.overlayStart > 0 ? -1 : 0);
      break;
    case Command::LaterStart:
      ChangeOverlay(0, state_.overlayStart < 255 ? 1 : 0);
      break;
    case Command::SingleStep:
      SetModeUnlessNumberStates(PlayMode::SingleStep);
      break;
    case Command::Play:
      SetModeUnlessNumberStates(PlayMode::Play);
      break;
    case Command::Help:
      ShowHelp();
      break;
    case Command::ComputeCoherent:
      ComputeDialogKey(Kind::Coherent);
      break;
    case Command::ComputeSqueezed:
      ComputeDialogKey(Kind::Squeezed);
      break;
    case Command::ComputeNumberStates:
      ComputeDialogKey(Kind::NumberStates);
      break;
    case Command::NewFileList:
      NewFileList();
      break;
    case Command::BuildState:
      BuildState();
      break;
    case Command::ShowReIm:
      ToggleReIm();
      break;
    case Command::CycleView:
      views_.ShowNext();
      RedrawAsShown();
      break;
    case Command::ShowTraces:
      ToggleTraces();
      break;
    case Command::ShowTwin:
      views_.ShowTwin(!views_.twinShown());
      RedrawAsShown();
      break;
    case Command::MeasureEnergy:
      MeasureEnergy(1);
      break;
    case Command::MeasureOnGrid:
      MeasureOnGrid(1);
      break;
    case Command::RepeatMeasurement:
      RepeatMeasurement();
      break;
    case Command::ClearMeasurements:
      ClearMeasurements();
      break;
    case Command::WhiteScreen:
      WhiteScreen();
      break;
    case Command::Slower:
      state_.frameDelay = SlowerDelay(state_.frameDelay);
      break;
    case Command::Faster:
      state_.frameDelay = FasterDelay(state_.frameDelay);
      break;
    case Command::Fastest:
      state_.frameDelay = 1;
      break;
    case Command::ListUp:
      ScrollPage(screen_, catalog_, -1);
      break;
    case Command::ListDown:
      ScrollPage(screen_, catalog_, +1);
      break;
    case Command::LoadEntry:
      LoadFromCatalog(static_cast<std::uint8_t>(row->argument));
      break;
    case Command::Quit:
      return false;
    default:  // keys that only end a wait (+), or that the back end takes (full screen)
      break;
  }
  return true;
}

// The overlay keys choose "some frames" and move its count or its start within 1..255, 0..255.
void Player::ChangeOverlay(int countStep, int startStep) {
  SetModeUnlessNumberStates(PlayMode::SomeOverlaid);
  state_.overlayCount = static_cast<std::uint8_t>(state_.overlayCount + countStep);
  state_.overlayStart = static_cast<std::uint8_t>(state_.overlayStart + startStep);
  DrawOverlay();
}

void Player::SetModeUnlessNumberStates(PlayMode mode) {
  if (film_.kind != Kind::NumberStates) state_.playMode = mode;
}

void Player::LoadFromCatalog(std::uint8_t row) {
  const std::string name = catalog_.EntryFileName(row);
  if (!name.empty()) {
    const auto result = LoadFilm(film_, name);
    if (result.ok()) {
      NoteFilmFile(true);
      measurements_.Clear();
    } else {
      Report({result.message()});
    }
  }
  RedrawPanels();
  ChooseModeForNewFilm(film_.maxFrame + 1);
}

// Films with maxFrame below 10 are overlaid instead of played: maxFrame 9 is piled up, maxFrame 10
// plays. framesDrawn matters in the overlaid case alone.
void Player::ChooseModeForNewFilm(int framesDrawn) {
  if (film_.kind == Kind::NumberStates) {
    state_.playMode = PlayMode::SingleStep;
    film_.currentFrame = 0;
  } else if (film_.maxFrame >= 10) {
    state_.playMode = PlayMode::Play;
  } else {
    state_.playMode = PlayMode::AllOverlaid;
    // The frames have to be drawn here, onto the page being shown, because ShowByMode draws
    // nothing in this mode.
    screen_.DrawAndShowSamePage();
    for (int i = 0; i < framesDrawn; ++i)
      views_.DrawCurrentFrame(screen_.graphics(), film_, /*clear=*/false);
  }
}

void Player::ToggleReIm() {
  film_.showReIm = !film_.showReIm;
  DrawCoefficients(screen_.graphics());
  screen_.DrawOnShownPage();
  DrawCoefficients(screen_.graphics());
  screen_.DrawOnHiddenPage();
}

void Player::SetView(ViewIndex index) {
  views_.Show(index);
  RedrawPanels();
}

void Player::ToggleTraces() {
  // A number-state film's frames are different states at t = 0: they have no traces.
  if (!HasTime(film_.kind)) {
    Report({NoTracesMessage()});
    return;
  }
  views_.ShowTraces(!views_.tracesShown());
  RedrawAsShown();
}

void Player::NewFileList() {
  // Reports every line of the scan, also those known from start-up, because the user asked for the
  // list; RescanCatalog filters them.
  Report(catalog_.ScanFilmFiles());
  screen_.DrawOnBothPages([this](Graphics& graphics) { DrawCatalog(graphics, catalog_); });
}

void Player::WhiteScreen() {
  const PlayerScreenShown away(screen_.backend(), false);
  catalogShown_ = false;
  Graphics& graphics = screen_.graphics();
  graphics.SetFillStyle(Colour::White);
  graphics.Bar(0, 0, graphics.GetMaxX(), graphics.GetMaxY());
  screen_.FlipPages();
  ShowKeyMode(KeyMode::White);
  WaitForKey(screen_);
  DiscardWaitingKeys();
  ShowKeyMode(KeyMode::Player);
  RedrawPanels();
  ChooseModeForNewFilm(2 * film_.maxFrame + 1);
}

void Player::ComputeDialogKey(StateKind kind) {
  const PlayerScreenShown away(screen_.backend(), false);
  if (RunComputationDialog(kind)) {
    measurements_.Clear();
    Report(catalog_.ScanFilmFiles());
    RedrawPanels();
    return;
  }
  // Left with Esc: the screen as it was, the catalog on the same page.
  RedrawPanels();
  DrawOverlay();
}

void Player::BuildState() {
  const PlayerScreenShown away(screen_.backend(), false);
  catalogShown_ = false;
  BuilderOutcome outcome = BuilderOutcome::Stay;
  {
    BuilderSession session(screen_, film_, workers_);
    ShowKeyMode(KeyMode::Builder);  // once its screen is shown
    while (outcome == BuilderOutcome::Stay) outcome = BuilderStep(session);
  }
  ShowKeyMode(KeyMode::Player);
  screen_.ClearBothPages();
  if (outcome == BuilderOutcome::Left) {
    RedrawPanels();
    DrawOverlay();
    return;
  }
  // A film built here is another film: the histograms of the one before go.
  measurements_.Clear();
  NoteFilmFile(outcome == BuilderOutcome::Kept);
  if (outcome == BuilderOutcome::Kept) Report(catalog_.ScanFilmFiles());
  RedrawPanels();
  ChooseModeForNewFilm(film_.maxFrame + 1);
}

BuilderOutcome Player::BuilderStep(BuilderSession& session) {
  Keyboard& keyboard = screen_.keyboard();
  WaitForKeyOrPointer(screen_, [](const PointerEvent&) { return true; });
  if (keyboard.Poll() == Keyboard::Ahead::Pointer) {
    // Each event is drawn at once; of the moves waiting, the keyboard keeps only the last.
    while (const std::optional<PointerEvent> event = keyboard.ReadPointer()) {
      if (event->action == PointerAction::Press) session.Press(event->x, event->y);
      if (event->action == PointerAction::Move) session.Move(event->x, event->y);
      if (event->action == PointerAction::Release) session.Release(event->x, event->y);
    }
    return BuilderOutcome::Stay;
  }
  const KeyRow* row = FindKey(KeyMode::Builder, ReadCommandCodes(keyboard));
  if (!row) return BuilderOutcome::Stay;
  const BuilderOutcome outcome = session.Command(static_cast<BuilderCommand>(row->argument));
  ReportOnBuilder(session.messages());
  return outcome;
}

void Player::ReportOnBuilder(const std::vector<std::string>& lines) {
  // The builder screen shows them itself; the title and the message stream get them here.
  message_.clear();
  actionMessages_.clear();
  Report(lines);
}

void Player::DrawStaticPanels(Graphics& graphics) {
  views_.DrawSidePanels(graphics, film_);
  DrawCoefficients(graphics);
  views_.DrawTitle(graphics, film_);
  views_.DrawAxes(graphics, film_);
  DrawCatalog(graphics, catalog_);
}

void Player::RedrawPanels() {
  // Overlays draw on the page being shown; this goes back to drawing hidden before anything is
  // painted.
  screen_.DrawOnHiddenPage();
  screen_.DrawOnBothPages([this](Graphics& graphics) { DrawStaticPanels(graphics); });
  catalogShown_ = true;
}

void Player::DrawOverlay() {
  Graphics& graphics = screen_.graphics();
  // An int, like the loop counters, so that the loops end even for maxFrame 255, where an 8-bit
  // counter would wrap to 0 and never pass the limit.
  const int lastFrame = film_.maxFrame;
  if (state_.playMode == PlayMode::AllOverlaid) {
    screen_.DrawAndShowSamePage();
    for (int i = 0; i <= lastFrame; ++i) views_.DrawCurrentFrame(graphics, film_, i < 2);
  } else if (state_.playMode == PlayMode::SomeOverlaid) {
    screen_.DrawAndShowSamePage();
    // overlayCount sets the spacing, not an exact number: maxFrame 20 and count 8 give step 2, so
    // j = 0, 2, ... 20 are drawn, eleven frames. j counts from overlayStart and is not itself a
    // frame number.
    const int step = OverlayStep(film_.maxFrame, state_.overlayCount);
    int drawn = 0;
    SetCurrentFrame(film_, state_.overlayStart);
    for (int j = 0; j <= lastFrame; ++j) {
      if (j % step == 0) {
        views_.DrawCurrentFrame(graphics, film_, drawn < 2);
        ++drawn;
      } else {
        // Passed-over frames still have to be stepped through, or the film's position would fall
        // behind j.
        SkipFrame(film_);
      }
    }
  }
}

void Player::ShowHelp() {
  const PlayerScreenShown away(screen_.backend(), false);
  screen_.CloseGraph();
  ShowKeyMode(KeyMode::Help);
  WriteHelpPage(HelpLines(film_));
  // The one key of the first page that is no way back leads to the second page.
  Keyboard& keyboard = screen_.keyboard();
  WaitForKey(screen_);
  std::string codes(1, static_cast<char>(keyboard.ReadKey()));
  if (codes[0] == static_cast<char>(keys::kExtended))
    codes += static_cast<char>(keyboard.ReadKey());
  const KeyRow* row = FindKey(KeyMode::Help, codes);
  if (row && row->command == Command::MoreHelp) {
    DiscardWaitingKeys();
    ShowKeyMode(KeyMode::MoreHelp);
    WriteHelpPage(MoreHelpLines());
    WaitForKey(screen_);
  }
  DiscardWaitingKeys();
  ShowKeyMode(KeyMode::Player);
  screen_.InitScreen();
  screen_.ClearBothPages();
  RedrawPanels();
  DrawOverlay();
}

void Player::WriteHelpPage(const std::vector<std::string>& lines) {
  TextConsole& console = screen_.console();
  console.TextBackground(kTextScreenBackground);
  console.TextColor(kHeadingColour);
  console.ClrScr();
  // A line that fills the last row ends without a line break, which would scroll.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i + 1 < lines.size()) {
      console.WriteLine(lines[i]);
    } else {
      console.Write(lines[i]);
    }
  }
}

// Lines arrive in CP437 and are kept so; conversion happens on the way to the stream and the
// title, while the console takes them as they are.
void Player::Report(const std::vector<std::string>& cp437Lines) {
  for (const auto& line : cp437Lines) {
    if (line.empty()) continue;
    messages_ << Cp437ToShownUtf8(line) << '\n';
    if (!screen_.InGraphics()) screen_.console().WriteLine(line);
    message_ = line;
    actionMessages_.push_back(line);
  }
  messages_.flush();
  UpdateTitle();
}

// Both pages get the strip and lose it again without a flip, so that an overlay on the shown
// page stays where it is.
template <class Draw>
void Player::DrawOnEachPage(Draw draw) {
  Graphics& graphics = screen_.graphics();
  // The active page is the shown one during an overlay and the hidden one otherwise, so it is
  // remembered rather than assumed.
  const int drawn = graphics.ActivePage();
  for (const int page : {0, 1}) {
    graphics.SetActivePage(page);
    draw(graphics);
  }
  graphics.SetActivePage(drawn);
  screen_.PresentShown();
}

void Player::ShowMessageStrip() {
  if (actionMessages_.empty() || !screen_.InGraphics()) return;
  const std::vector<std::string> lines = MessageStripLines(actionMessages_);
  DrawOnEachPage([&lines](Graphics& graphics) { DrawMessageStrip(graphics, lines); });
  // Remembered so that KeyOfClick ignores the rows covered and ClearMessageStrip knows how much to
  // wipe.
  stripLines_ = lines.size();
}

void Player::ClearMessageStrip() {
  actionMessages_.clear();
  if (stripLines_ == 0) return;
  // The strip covers the coefficient panel and the catalog, both static: white again, they are
  // drawn anew.
  const int top = MessageStripTop(stripLines_);
  stripLines_ = 0;
  if (!screen_.InGraphics()) return;
  DrawOnEachPage([this, top](Graphics& graphics) {
    graphics.SetColor(Colour::White);
    graphics.Bar(0, top, graphics.GetMaxX(), graphics.GetMaxY());
    DrawCoefficients(graphics);
    DrawCatalog(graphics, catalog_);
  });
}

void Player::UpdateTitle() {
  const std::string& shown = message_.empty() ? film_.fileName : message_;
  screen_.backend().SetTitle(kTitlePrefix + Cp437ToShownUtf8(shown));
  screen_.backend().SetShownFilm(DiskNameOf(film_.fileName));
}

void Player::TellShownState(bool settled) {
  ShownState shown;
  shown.settled = settled;
  shown.frames = film_.maxFrame + 1;
  // The frame drawn last: the current frame has moved on to the next one.
  shown.frame = (film_.currentFrame + film_.maxFrame) % shown.frames;
  StateRecord drawn = film_;  // a number-state film's title names the frame drawn
  drawn.currentFrame = static_cast<std::uint8_t>(shown.frame);
  shown.title =
      Cp437ToShownUtf8(TitleStateText(drawn) + "  " + StatisticsText(film_.meanN, film_.varN));
  shown.view = std::string(views_.view().OptionName());
  shown.mode = PlayModeName(state_.playMode);
  shown.frameDelay = state_.frameDelay;
  shown.film = FilmLinkLines(film_);
  screen_.backend().SetShownState(shown);
}

void Player::TellCatalog() {
  ShownCatalog catalog;
  catalog.firstShown = catalog_.firstShown();
  catalog.rowsPerPage = catalog_.rowsPerPage();
  for (int i = 0; i < catalog_.count(); ++i) {
    const CatalogEntry& entry = catalog_.entry(i);
    catalog.entries.push_back({entry.fileName, Cp437ToShownUtf8(CatalogDescription(entry))});
  }
  if (catalog == catalogTold_) return;
  catalogTold_ = std::move(catalog);
  screen_.backend().SetShownCatalog(catalogTold_);
}

}  // namespace filmview

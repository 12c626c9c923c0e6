// The key table: every key and command of filmview in one list, by the mode it belongs to. The
// player's dispatch, the help screen, the key section of --help and (generated at build time)
// the web page's controls, its key table and its command codes all read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filmview {

/// What the keys mean at the moment: the screen shown. A new screen adds a mode here and its
/// rows to the table.
enum class KeyMode {
  Player,    // the playback loop
  Help,      // the help screen's first page
  MoreHelp,  // the help screen's second page, the keys beyond the first page's
  White,     // the white screen
  Dialog,    // the computation dialog's questions for a line
  Question,  // the dialog's yes/no question
  Builder,   // the builder screen of a superposition by hand
};

/// The mode's name as the page knows it ("player", "help", ...).
std::string_view KeyModeName(KeyMode mode);

enum class Command {
  SingleStep,
  StepBack,
  StepOn,
  Play,
  OverlayAll,
  OverlaySome,
  FewerOverlaid,
  MoreOverlaid,
  EarlierStart,
  LaterStart,
  ComputeSqueezed,
  ComputeCoherent,
  ComputeNumberStates,
  NewFileList,
  ListUp,
  ListDown,
  Faster,
  Slower,
  Fastest,
  ShowReIm,
  Help,
  WhiteScreen,
  CycleView,
  ShowTraces,  // the time panel's rectangle: the time panel itself or the traces
  ShowTwin,    // the classical particle beside the state
  MeasureEnergy,
  MeasureOnGrid,  // the position, or the momentum in its view
  RepeatMeasurement,
  ClearMeasurements,
  LoadEntry,         // argument: the catalog row
  LoadCatalogEntry,  // no key: the entry of the whole catalog comes with the command (a list)
  FullScreen,        // the back ends' own key
  Quit,
  MoreHelp,
  Return,  // any key leaves the screen
  TakeLine,
  LeaveDialog,
  EraseCharacter,
  Yes,
  No,
  BuildState,  // the builder screen
  Builder,     // argument: the BuilderCommand of the builder screen
};

/// The page's groups of controls, in the order they are shown; a new row names its group. Files
/// holds the page's own controls for pictures and files; Levels and Presets are the builder's.
enum class ControlGroup {
  Play,
  Overlay,
  Speed,
  View,
  Compute,
  Measure,
  Catalog,
  Files,
  Help,
  Answer,
  Levels,
  Presets
};
inline constexpr int kControlGroups = 12;

/// The group's name as the page knows it.
std::string_view ControlGroupName(ControlGroup group);
/// The group's heading on the page, German CP437 (Tr gives the language's).
std::string_view ControlGroupLabel(ControlGroup group);

/// The command's name as the page's script knows it ("Play", "CycleView", ...).
std::string_view CommandName(Command command);

/// One key of one mode.
struct KeyRow {
  KeyMode mode = KeyMode::Player;
  Command command = Command::Quit;
  int argument = 0;        // LoadEntry: the catalog row; Builder: the BuilderCommand
  std::string codes;       // PC codes the key sends ("" for a command with no key of its own)
  std::string pageKey;     // what the page sends: a character, or a key name ("ArrowUp")
  std::string_view name;   // how the key is written on the control and in the manual (UTF-8)
  std::string_view label;  // what the control does, German CP437 (Tr gives the language's)
  ControlGroup group = ControlGroup::Play;
  std::string_view help;        // its line on the help screen's second page (German, CP437); ""
                                // where a first-page line or another row's line covers it
  std::string_view usageKeys;   // its line in --help: the keys column ("" for no line)
  std::string_view usage;       // and the description
  bool nameInLanguage = false;  // name is a text of the language (J for yes is Y in English)
};

/// The whole table, in the order of the help screen, of --help and of the page's controls.
const std::vector<KeyRow>& KeyTable();

/// The row of mode whose key sends codes (the first codes of an extended key: 0 and scan code);
/// nullptr for a key that means nothing there.
const KeyRow* FindKey(KeyMode mode, std::string_view codes);

/// The help screen's second page: a heading, then one line for each row of the table that
/// has one (the keys beyond the first page's; the builder screen's after the key that opens
/// it), CP437 in the chosen language.
std::vector<std::string> MoreHelpLines();

/// The key section of --help, English.
std::string UsageKeyLines();

}  // namespace filmview

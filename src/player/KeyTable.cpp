/*
 * Keeps the player's keyboard as one table of rows, each tying a mode and a code string to a
 * command, with the texts that describe the key. KeyTable builds it on its first call, and the key
 * lookup, the second help page and the usage text all read that one copy. Row order matters: both
 * text builders emit lines in table order, and the lookup takes the first match. Help texts are
 * stored as CP437 and go through Tr when a page is put together, not when the table is made. The
 * names of modes, groups and commands come from separate functions that depend on the
 * enumerations.
 */
#include "player/KeyTable.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "language/Language.hpp"  // Tr: help lines in the chosen language
#include "platform/Keyboard.hpp"  // the PC codes of the command keys
#include "player/BuilderCommand.hpp"

namespace filmview {

namespace {

// Codes are strings, not characters, because FindKey compares whole strings: the row made with 'B'
// answers to "B" and not to "b".
std::string Code(char c) {
  return std::string(1, c);
}

std::string Codes(CommandKey key) {
  return CommandKeyCodes(key);
}

using M = KeyMode;
using C = Command;
using G = ControlGroup;
using B = BuilderCommand;

// A key of the builder screen: its command travels as the row's argument.
KeyRow BuilderKey(B command, std::string codes, std::string pageKey, std::string_view name,
                  std::string_view label, G group, std::string_view help = "") {
  // All builder rows share Command::Builder, so the argument is what tells them apart, and whoever
  // handles the command has to turn it back into a BuilderCommand. The last two values, the usage
  // texts, stay empty: UsageKeyLines skips these keys, and the player's E row describes them
  // instead.
  return {M::Builder,
          C::Builder,
          static_cast<int>(command),
          std::move(codes),
          std::move(pageKey),
          name,
          label,
          group,
          help,
          "",
          ""};
}

// The builder screen's keys, and the three lines that name them on the help screen's second page.
// CP437: \x18 \x19 \x1A \x1B the arrows, \xE0 α.
std::vector<KeyRow> BuilderRows() {
  // Some literals are split because a hex escape takes in every hex digit that follows:
  // "\x84chste" would read the c as part of the number, so the string ends after \x84 and a new
  // one starts. "\x8Enderung" needs no split, since n is no hex digit. Labels and help are CP437,
  // while the key names are UTF-8, such as \xE2\x86\x90 for the left arrow. The help lines start
  // with two spaces to stand indented below the line of the E key.
  return {
      BuilderKey(B::PreviousLevel, Codes(CommandKey::Left), "ArrowLeft", "\xE2\x86\x90",
                 N_("Stufe davor"), G::Levels,
                 N_("  \x1B \x1A Stufe, \x18 \x19 L\x84nge, < > Phase, 0 Stufe l\x94schen, "
                    "Bild\x18 Bild\x19 Seite")),
      BuilderKey(B::NextLevel, Codes(CommandKey::Right), "ArrowRight", "\xE2\x86\x92",
                 N_("n\x84"
                    "chste Stufe"),
                 G::Levels),
      BuilderKey(B::GoOn, Codes(CommandKey::Enter), "Enter", "\xE2\x8F\x8E", N_("weiter"),
                 G::Levels),
      BuilderKey(B::Longer, Codes(CommandKey::Up), "ArrowUp", "\xE2\x86\x91", N_("l\x84nger"),
                 G::Levels),
      BuilderKey(B::Shorter, Codes(CommandKey::Down), "ArrowDown", "\xE2\x86\x93", N_("k\x81rzer"),
                 G::Levels),
      BuilderKey(B::TurnBack, Code('<'), "<", "<", N_("Phase -15\xF8"), G::Levels),
      BuilderKey(B::TurnOn, Code('>'), ">", ">", N_("Phase +15\xF8"), G::Levels),
      BuilderKey(B::ClearLevel, Code('0'), "0", "0", N_("Stufe l\x94schen"), G::Levels),
      BuilderKey(B::PreviousPage, Codes(CommandKey::PgUp), "PageUp", "Bild\xE2\x86\x91",
                 N_("Seite davor"), G::Levels),
      BuilderKey(B::NextPage, Codes(CommandKey::PgDn), "PageDown", "Bild\xE2\x86\x93",
                 N_("n\x84"
                    "chste Seite"),
                 G::Levels),
      BuilderKey(B::NumberState, Code('N'), "N", "N", N_("nur diese Stufe |n>"), G::Presets,
                 N_("  N |n>, U |0>+|1>, + - gerade/ungerade Katze, Entf alles l\x94schen")),
      BuilderKey(B::ZeroPlusOne, Code('U'), "U", "U",
                 N_("\x9A"
                    "berlagerung |0>+|1>"),
                 G::Presets),
      BuilderKey(B::EvenCat, Code('+'), "+", "+", N_("gerade Katze |\xE0>+|-\xE0>"), G::Presets),
      BuilderKey(B::OddCat, Code('-'), "-", "\xE2\x88\x92", N_("ungerade Katze |\xE0>-|-\xE0>"),
                 G::Presets),
      BuilderKey(B::ClearAll, Codes(CommandKey::Del), "Delete", "Entf", N_("alles l\x94schen"),
                 G::Presets),
      BuilderKey(B::Play, Code('F'), "F", "F", N_("Film abspielen"), G::Play,
                 N_("  F Film abspielen, S behalten (NAME.ber und NAME.osz), Esc zur\x81"
                    "ck")),
      BuilderKey(B::Keep, Code('S'), "S", "S", N_("behalten"), G::Play),
      BuilderKey(B::Leave, Codes(CommandKey::Esc), "Escape", "Esc",
                 N_("zur\x81"
                    "ck ohne \x8Enderung"),
                 G::Help),
  };
}

// CP437 in the help texts: \x81 ü, \x84 ä, \x94 ö, \xE1 ß, \x19 the down arrow.
std::vector<KeyRow> MakeTable() {
  // A row with empty help stays off the second help page. HelpLines names those keys in its own
  // texts, so filling in help for B or F would show the key on both pages. Keys described together
  // carry their usage once, on the first row of the group: "A, Z" stands at A, and Z has none. A
  // line break inside a usage text starts a continuation line. F11 has a page key but no codes, so
  // FindKey cannot return its row.
  std::vector<KeyRow> rows = {
      {M::Player, C::SingleStep, 0, Code('B'), "B", "B", N_("Bild f\x81r Bild"), G::Play, "", "B",
       "single step: each key shows the next frame, - goes back"},
      {M::Player, C::StepBack, 0, Code('-'), "-", "\xE2\x88\x92",
       N_("ein Bild zur\x81"
          "ck"),
       G::Play, "", "", ""},
      {M::Player, C::StepOn, 0, Code('+'), "+", "+", N_("ein Bild weiter"), G::Play, "", "", ""},
      {M::Player, C::Play, 0, Code('F'), "F", "F", N_("Film abspielen"), G::Play, "", "F",
       "play the film"},
      {M::Player, C::OverlayAll, 0, Code('A'), "A", "A", N_("alle Zwischenbilder"), G::Overlay, "",
       "A, Z", "overlay all or some frames; < > how many, ( ) from where"},
      {M::Player, C::OverlaySome, 0, Code('Z'), "Z", "Z", N_("einige Zwischenbilder"), G::Overlay,
       "", "", ""},
      {M::Player, C::FewerOverlaid, 0, Code('<'), "<", "<", N_("weniger Zwischenbilder"),
       G::Overlay, "", "", ""},
      {M::Player, C::MoreOverlaid, 0, Code('>'), ">", ">", N_("mehr Zwischenbilder"), G::Overlay,
       "", "", ""},
      {M::Player, C::EarlierStart, 0, Code('('), "(", "(", N_("fr\x81herer Anfang"), G::Overlay, "",
       "", ""},
      {M::Player, C::LaterStart, 0, Code(')'), ")", ")", N_("sp\x84terer Anfang"), G::Overlay, "",
       "", ""},
      {M::Player, C::ComputeSqueezed, 0, Code('Q'), "Q", "Q", N_("gequetschter Zustand"),
       G::Compute, "", "Q, K, N",
       "compute a squeezed, a coherent or the number-state film\n"
       "(Enter keeps the offered value, Esc leaves the dialog)"},
      {M::Player, C::ComputeCoherent, 0, Code('K'), "K", "K", N_("koh\x84renter Zustand"),
       G::Compute, "", "", ""},
      {M::Player, C::ComputeNumberStates, 0, Code('N'), "N", "N", N_("Energieeigenzust\x84nde"),
       G::Compute, "", "", ""},
      {M::Player, C::BuildState, 0, Code('E'), "E", "E", N_("Zustand bauen"), G::Compute,
       N_("E eigene \x9A"
          "berlagerung bauen: Zeiger der Uhren ziehen oder"),
       "E",
       "build a superposition by hand: drag its levels' clocks;\n"
       "Left/Right a level, Up/Down its length, < > its phase,\n"
       "0 clears it, PgUp/PgDn more levels; presets N |n>,\n"
       "U |0>+|1>, + and - the cats, Del all cleared;\n"
       "F plays it, S keeps it (NAME.ber, NAME.osz), Esc leaves"},
      {M::Player, C::NewFileList, 0, Code('L'), "L", "L", N_("neue Dateiliste"), G::Catalog, "",
       "L", "read the list of film files again"},
      {M::Player, C::ListUp, 0, Codes(CommandKey::Up), "ArrowUp", "\xE2\x86\x91", N_("Liste hoch"),
       G::Catalog, "", "Up, Down", "catalog one page up or down"},
      {M::Player, C::ListDown, 0, Codes(CommandKey::Down), "ArrowDown", "\xE2\x86\x93",
       N_("Liste runter"), G::Catalog, "", "", ""},
      {M::Player, C::Faster, 0, Code('/'), "/", "/", N_("schneller"), G::Speed, "", "/ and *",
       "faster and slower; Backspace: as fast as possible"},
      {M::Player, C::Slower, 0, Code('*'), "*", "*", N_("langsamer"), G::Speed, "", "", ""},
      {M::Player, C::Fastest, 0, Codes(CommandKey::Backspace), "Backspace", "\xE2\x86\x90",
       N_("so schnell wie m\x94glich"), G::Speed, "", "", ""},
      {M::Player, C::ShowReIm, 0, Code('C'), "C", "C", N_("Real- und Imagin\x84rteil"), G::View, "",
       "C", "also the real and imaginary parts of the coefficients"},
      {M::Player, C::CycleView, 0, Code('D'), "D", "D", N_("Darstellung wechseln"), G::View,
       N_("D Darstellung wechseln: Ortsdichte, Impulsdichte, Wigner-Funktion, Re/Im, Phase"), "D",
       "density panel: position, momentum, Wigner, Re/Im, phase"},
      {M::Player, C::ShowTraces, 0, Code('T'), "T", "T", N_("Verl\x84ufe"), G::View,
       N_("T Zeitfeld: Verlauf von <x>, <p> und \xEBx\xFA\xEBp \x81"
          "ber eine Periode ein/aus"),
       "T", "time panel: <x>, <p> and dx*dp over one period, or back"},
      {M::Player, C::ShowTwin, 0, Code('P'), "P", "P", N_("klassisches Teilchen"), G::View,
       N_("P klassisches Teilchen neben dem Zustand ein/aus"), "P",
       "the classical particle beside the state, on or off"},
      {M::Player, C::MeasureEnergy, 0, Code('M'), "M", "M", N_("Energie messen"), G::Measure,
       N_("M Energie messen: der gefundene Eigenzustand steht bis zur n\x84"
          "chsten Taste"),
       "M, X",
       "measure the energy (its eigenstate is shown until a key),\n"
       "or the position (the momentum in its view), stopping there"},
      {M::Player, C::MeasureOnGrid, 0, Code('X'), "X", "X", N_("Ort oder Impuls messen"),
       G::Measure, N_("X Ort messen, in der Impulsdichte den Impuls; der Film h\x84lt dort an"), "",
       ""},
      {M::Player, C::RepeatMeasurement, 0, Code('R'), "R", "R", N_("100 weitere Messungen"),
       G::Measure, N_("R die letzte Messung 100mal wiederholen: Histogramm der H\x84ufigkeiten"),
       "R, U", "100 more of the last measurement; clear the histograms"},
      {M::Player, C::ClearMeasurements, 0, Code('U'), "U", "U", N_("Histogramme l\x94schen"),
       G::Measure, N_("U Histogramme l\x94schen"), "", ""},
      {M::Player, C::Help, 0, Code('H'), "H", "H", N_("Hilfe"), G::Help, "", "H, W",
       "help screen, white screen (any key returns)"},
      {M::Player, C::WhiteScreen, 0, Code('W'), "W", "W", N_("Bildschirm wei\xE1"), G::View, "", "",
       ""},
      {M::Player, C::FullScreen, 0, "", "F11", "F11", N_("Vollbild ein/aus"), G::View,
       N_("F11, Alt+Enter Vollbild ein/aus"), "F11, Alt+Enter", "full screen and back"},
  };
  // One row per digit, the argument being the catalog row: for 7 the codes and the page key are
  // "7" and the argument is 7. Help and usage are filled in for row 0 alone, so that the ten rows
  // give a single "0-9" line in each text. The name is left empty here and set in the next loop.
  for (int row = 0; row <= 9; ++row) {
    rows.push_back(
        {M::Player, C::LoadEntry, row, Code(static_cast<char>('0' + row)),
         std::string(1, static_cast<char>('0' + row)), "", N_("Film dieser Listenzeile laden"),
         G::Catalog, row == 0 ? N_("0-9 Film dieser Listenzeile laden") : "",
         row == 0 ? "0-9, mouse click" : "", row == 0 ? "load the film of that catalog row" : ""});
  }
  // The digits' names are their keys.
  static const std::array<std::string_view, 10> kDigits = {"0", "1", "2", "3", "4",
                                                           "5", "6", "7", "8", "9"};
  // This has to run before the remaining rows are added. They contain a LoadEntry row with
  // argument -1 for the mouse, which as an unsigned index would lie far outside the ten digits.
  for (KeyRow& row : rows) {
    if (row.command == C::LoadEntry) row.name = kDigits[static_cast<std::size_t>(row.argument)];
  }
  // Rows kept apart until the digits have their names. In help mode the PgDn row must come before
  // the Return row, because HelpLines prints them in this order and the second text, "any other
  // key", refers to the first. The Return rows have no codes: FindKey gives null for the keys they
  // stand for, and the rows supply the page key, label and help.
  const std::vector<KeyRow> rest = {
      // A press on a catalog row loads its entry: the pointer's use, not a key of its own.
      {M::Player, C::LoadEntry, -1, "", "", "", "", G::Catalog,
       N_("Mausklick auf Listenzeile l\x84"
          "dt ihren Film"),
       "", ""},
      // A page's list of the whole catalog loads its entries, each as its row's digit would.
      {M::Player, C::LoadCatalogEntry, 0, "", "", "", N_("Film aus der Liste laden"), G::Catalog,
       "", "", ""},
      {M::Player, C::Quit, 0, Codes(CommandKey::Esc), "Escape", "Esc", N_("Ende"), G::Help,
       N_("Esc Ende"), "Esc", "quit"},
      {M::Help, C::MoreHelp, 0, Codes(CommandKey::PgDn), "PageDown", "Bild\xE2\x86\x93",
       N_("weitere Tasten"), G::Help, N_("Bild\x19 weitere Tasten"), "PgDn",
       "on the help screen: the keys beyond its first page"},
      {M::Help, C::Return, 0, "", "Escape", "Esc",
       N_("zur\x81"
          "ck"),
       G::Help,
       N_("jede andere Taste zur\x81"
          "ck"),
       "", ""},
      {M::MoreHelp, C::Return, 0, "", "Escape", "Esc",
       N_("zur\x81"
          "ck"),
       G::Help,
       N_("Jede Taste kehrt zur\x81"
          "ck"),
       "", ""},
      {M::White, C::Return, 0, "", "Escape", "Esc",
       N_("zur\x81"
          "ck"),
       G::View, "", "", ""},
      {M::Dialog, C::TakeLine, 0, Codes(CommandKey::Enter), "Enter", "\xE2\x8F\x8E",
       N_("\x81"
          "bernehmen"),
       G::Answer, "", "", ""},
      {M::Dialog, C::EraseCharacter, 0, Codes(CommandKey::Backspace), "Backspace", "\xE2\x86\x90",
       N_("Zeichen l\x94schen"), G::Answer, "", "", ""},
      {M::Dialog, C::LeaveDialog, 0, Codes(CommandKey::Esc), "Escape", "Esc",
       N_("Dialog verlassen"), G::Answer, "", "", ""},
      {M::Question, C::Yes, 0, Code('J'), "J", N_("J"), N_("Ja"), G::Answer, "", "", "", true},
      {M::Question, C::No, 0, Code('N'), "N", "N", N_("Nein"), G::Answer, "", "", ""},
      {M::Question, C::LeaveDialog, 0, Codes(CommandKey::Esc), "Escape", "Esc",
       N_("Dialog verlassen"), G::Answer, "", "", ""},
  };
  // Appending here puts Esc after the digits and the mouse row, and so last among the player's
  // keys on the help page and in the usage text.
  rows.insert(rows.end(), rest.begin(), rest.end());
  const std::vector<KeyRow> builder = BuilderRows();
  // The builder rows can stand at the very end without moving their help lines, since
  // MoreHelpLines fetches them when it reaches the E row.
  rows.insert(rows.end(), builder.begin(), builder.end());
  return rows;
}

}  // namespace

// The names are fixed lower-case words, not translated. The switch has no default, so a compiler
// that checks enumerations can point out a mode added without a name.
std::string_view KeyModeName(KeyMode mode) {
  switch (mode) {
    case KeyMode::Player:
      return "player";
    case KeyMode::Help:
      return "help";
    case KeyMode::MoreHelp:
      return "morehelp";
    case KeyMode::White:
      return "white";
    case KeyMode::Dialog:
      return "dialog";
    case KeyMode::Question:
      return "question";
    case KeyMode::Builder:
      return "builder";
  }
  // Reached only by a value that is none of the enumerators above; it is then treated as the
  // player's mode.
  return "player";
}

namespace {

// The name is a fixed identifier, the label the German text to be translated for display.
struct GroupText {
  std::string_view name;
  std::string_view label;
};
// The position of an entry is the numeric value of its ControlGroup, so value 2 gives "speed".
// Reordering the enumeration without this list would silently mislabel groups. With too few
// entries the array still compiles and ends in empty texts; with too many it does not compile.
constexpr std::array<GroupText, kControlGroups> kGroups = {{
    {"play", N_("Abspielen und Schritte")},
    {"overlay", N_("Zwischenbilder")},
    {"speed", N_("Tempo")},
    {"view", N_("Ansicht")},
    {"compute", N_("Neuer Zustand")},
    {"measure", N_("Messen")},
    {"catalog", N_("Filmliste")},
    {"files", N_("Bilder und Dateien")},
    {"help", N_("Hilfe und Ende")},
    {"answer", N_("Eingabe")},
    {"levels", N_("Stufen")},
    {"presets", N_("Vorlagen")},
}};

}  // namespace

// The index is not checked, so the group must be a real enumerator below kControlGroups.
std::string_view ControlGroupName(ControlGroup group) {
  return kGroups[static_cast<std::size_t>(group)].name;
}

// Gives the label as it stands in the list. No Tr is applied here, so a caller that shows it has
// to translate it. The same limit on the index holds as for the name.
std::string_view ControlGroupLabel(ControlGroup group) {
  return kGroups[static_cast<std::size_t>(group)].label;
}

// Returns the enumerator's own spelling, so renaming an enumerator means changing its string as
// well. Every builder key yields "Builder"; the row's argument is needed to tell such keys apart.
std::string_view CommandName(Command command) {
  switch (command) {
    case Command::SingleStep:
      return "SingleStep";
    case Command::StepBack:
      return "StepBack";
    case Command::StepOn:
      return "StepOn";
    case Command::Play:
      return "Play";
    case Command::OverlayAll:
      return "OverlayAll";
    case Command::OverlaySome:
      return "OverlaySome";
    case Command::FewerOverlaid:
      return "FewerOverlaid";
    case Command::MoreOverlaid:
      return "MoreOverlaid";
    case Command::EarlierStart:
      return "EarlierStart";
    case Command::LaterStart:
      return "LaterStart";
    case Command::ComputeSqueezed:
      return "ComputeSqueezed";
    case Command::ComputeCoherent:
      return "ComputeCoherent";
    case Command::ComputeNumberStates:
      return "ComputeNumberStates";
    case Command::NewFileList:
      return "NewFileList";
    case Command::ListUp:
      return "ListUp";
    case Command::ListDown:
      return "ListDown";
    case Command::Faster:
      return "Faster";
    case Command::Slower:
      return "Slower";
    case Command::Fastest:
      return "Fastest";
    case Command::ShowReIm:
      return "ShowReIm";
    case Command::Help:
      return "Help";
    case Command::WhiteScreen:
      return "WhiteScreen";
    case Command::CycleView:
      return "CycleView";
    case Command::LoadEntry:
      return "LoadEntry";
    case Command::LoadCatalogEntry:
      return "LoadCatalogEntry";
    case Command::FullScreen:
      return "FullScreen";
    case Command::Quit:
      return "Quit";
    case Command::MoreHelp:
      return "MoreHelp";
    case Command::Return:
      return "Return";
    case Command::TakeLine:
      return "TakeLine";
    case Command::LeaveDialog:
      return "LeaveDialog";
    case Command::EraseCharacter:
      return "EraseCharacter";
    case Command::Yes:
      return "Yes";
    case Command::No:
      return "No";
    case Command::ShowTraces:
      return "ShowTraces";
    case Command::ShowTwin:
      return "ShowTwin";
    case Command::MeasureEnergy:
      return "MeasureEnergy";
    case Command::MeasureOnGrid:
      return "MeasureOnGrid";
    case Command::RepeatMeasurement:
      return "RepeatMeasurement";
    case Command::ClearMeasurements:
      return "ClearMeasurements";
    case Command::BuildState:
      return "BuildState";
    case Command::Builder:
      return "Builder";
  }
  // An empty name marks a value outside the enumeration.
  return "";
}

const std::vector<KeyRow>& KeyTable() {
  // Built once, on the first call, and constant afterwards. The vector does not grow again, so
  // references to it and pointers to its rows stay good until the program ends.
  static const std::vector<KeyRow> table = MakeTable();
  return table;
}

// Finds the row by mode and exact code string. The mode decides between keys used more than once:
// "N" computes number states in the player, means No in a question, and sets a single level in the
// builder.
const KeyRow* FindKey(KeyMode mode, std::string_view codes) {
  const auto& table = KeyTable();
  const auto found = std::find_if(table.begin(), table.end(), [&](const KeyRow& row) {
    // Rows without codes are passed over explicitly, or an empty code string would match the first
    // of them, in player mode the F11 row.
    return row.mode == mode && !row.codes.empty() && row.codes == codes;
  });
  // The pointer leads into the static table: the caller does not own it, and null means that no
  // row of this mode has these codes.
  return found == table.end() ? nullptr : &*found;
}

// Assembles the second help page: heading, blank line, the player rows that have help, a blank
// line and the closing line. With the present table that is 2 + 12 + 3 builder lines + 1 + 1 = 19
// lines, and each help text added to a player or builder row makes it one longer.
std::vector<std::string> MoreHelpLines() {
  std::vector<std::string> lines = {std::string(Tr("Weitere Tasten")), ""};
  for (const KeyRow& row : KeyTable()) {
    if (row.mode != KeyMode::Player || row.help.empty()) continue;
    lines.emplace_back(Tr(row.help));
    // Below the line for E come the builder's own help lines, so that they read as its details;
    // other rows go straight on to the next.
    if (row.command != Command::BuildState) continue;
    for (const KeyRow& key : KeyTable()) {
      if (key.mode == KeyMode::Builder && !key.help.empty()) lines.emplace_back(Tr(key.help));
    }
  }
  lines.emplace_back("");
  // A pass of its own, because the row with the closing text stands in the table before the
  // builder rows and its line has to come after everything else.
  for (const KeyRow& row : KeyTable()) {
    if (row.mode == KeyMode::MoreHelp && !row.help.empty()) lines.emplace_back(Tr(row.help));
  }
  return lines;
}

// Lays out the keys for the usage text in two columns, keys on the left and description on the
// right. The texts are used as written in the table, without Tr.
std::string UsageKeyLines() {
  constexpr std::size_t kColumn = 19;
  std::string text;
  for (const KeyRow& row : KeyTable()) {
    if (row.usageKeys.empty()) continue;
    // A view of its own, which the loop shortens from the front while the table's row stays
    // unchanged.
    std::string_view usage = row.usage;
    std::string keys(row.usageKeys);
    // Runs once for each line of the description, and at least once, so a row with keys but an
    // empty description would still get its line.
    for (;;) {
      const std::size_t end = usage.find('\n');
      // Pads the keys to 19 characters after the indent of two: "A, Z" has 4, so 15 spaces follow
      // and the description starts after 21 characters. The inner minimum caps the length at 18,
      // which leaves at least one space and keeps the unsigned subtraction from wrapping round;
      // longer keys push their description to the right.
      text += "  " + keys + std::string(kColumn - std::min(kColumn - 1, keys.size()), ' ');
      // On the last line end is npos, and substr then takes all that is left.
      text += usage.substr(0, end);
      text += '\n';
      // Must come before the prefix is removed: npos + 1 wraps to 0, nothing would be cut off, and
      // the loop would repeat the last line without end.
      if (end == std::string_view::npos) break;
      usage.remove_prefix(end + 1);
      // Continuation lines have no keys, so the padding fills the whole column and their text
      // lines up under the first line.
      keys.clear();
    }
  }
  return text;
}

}  // namespace filmview

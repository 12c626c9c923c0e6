/*
 * Turns the argument list into a CommandLine, or into a one-line refusal at the first thing that
 * is wrong. ParseCommandLine goes through the arguments once, checking each value as it is read;
 * only then does CheckCombination judge the options together, since they may come in any order.
 * Nothing is carried out here: help, version and the rest are only recorded for the caller.
 * UsageText describes the same options by hand, so an option added to the parser needs its line
 * there too.
 */
#include "player/CommandLine.hpp"

#include <charconv>
#include <set>
#include <utility>

#include "language/Language.hpp"              // IsAvailableLanguage, LanguageChoices
#include "measurement/MeasurementRandom.hpp"  // ParseSeed
#include "player/KeyTable.hpp"                // UsageKeyLines
#include "player/pictures/Export.hpp"         // kLargestExportScale
#include "text/Case.hpp"                      // EndsWithIgnoringCase: extensions in either case

namespace filmview {

namespace {

// GIF players show a frame for at least 20 ms, and a frame delay holds at most 655350 ms.
constexpr int kShortestFrameMs = 20;
// The largest 16-bit GIF delay: 65535 hundredths of a second.
constexpr int kLongestFrameMs = 655350;

// Refuses in two steps so that the message fits the mistake: "0", "40ms" and "655351" are no
// usable number at all, while "19" is a proper number that is merely too short.
Result<int> ReadMilliseconds(const std::string& text) {
  int value = 0;
  const auto* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so only last == end shows that the
  // whole text was read. Empty and overflowing texts set error.
  if (error != std::errc{} || last != end || value < 1 || value > kLongestFrameMs)
    return Result<int>::Failed("--frame-ms needs a whole number of milliseconds, not " + text);
  if (value < kShortestFrameMs)
    return Result<int>::Failed("--frame-ms " + text +
                               " is below 20 ms, the shortest frame time GIF players show");
  return value;
}

// Gives no message of its own. The one in ParseCommandLine and the usage text spell the range out
// as 1 to 4, so both must follow a change of kLargestExportScale.
std::optional<int> ReadScale(const std::string& text) {
  int value = 0;
  const auto* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || last != end || value < 1 || value > kLargestExportScale)
    return std::nullopt;
  return value;
}

// Whether the options go together; refused with the line naming those that do not.
Status CheckCombination(const CommandLine& line) {
  // The first rule broken gives the message, so the order of the checks decides what the user
  // reads when several are broken.
  if (line.json && !line.info) return Status::Failed("--json goes with --info");
  if (line.info && line.files.empty()) return Status::Failed("--info needs at least one file");
  if (line.info && (line.exportPath || line.keys))
    return Status::Failed("--info does not go with --export or --keys");
  // The test of exportPath comes first because the optional may be dereferenced only when it is
  // set.
  if (line.frameMs && !(line.exportPath && EndsWithIgnoringCase(*line.exportPath, ".gif")))
    return Status::Failed("--frame-ms goes with --export OUT.gif");
  if (line.exportPath && !EndsWithIgnoringCase(*line.exportPath, ".gif") &&
      !EndsWithIgnoringCase(*line.exportPath, ".png"))
    return Status::Failed("--export writes a .gif or a .png file: " + *line.exportPath);
  // The view has a default, so its value cannot tell whether --view was typed; viewGiven can.
  if (line.viewGiven && !line.exportPath) return Status::Failed("--view goes with --export");
  if (line.film && line.film->empty()) return Status::Failed("--film needs a file name, not \"\"");
  // With --info the file arguments are files to describe, not a film to compute, so this rule and
  // the next leave them alone.
  if (line.film && line.coefficientFile && !line.info)
    return Status::Failed("--film does not go with a coefficient file: " + *line.coefficientFile);
  // Its film would be written under its own name.
  if (line.exportPath && line.coefficientFile && !line.info &&
      EndsWithIgnoringCase(*line.coefficientFile, ".osz"))
    return Status::Failed(*line.coefficientFile +
                          " names a film file, not a coefficient file: export it with --film " +
                          *line.coefficientFile);
  if (line.scale && !line.exportPath) return Status::Failed("--scale goes with --export");
  return Status();
}

}  // namespace

// Options and files may be mixed. Since --help only sets a flag, the arguments after it are still
// checked: "--help --bogus" is refused.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  std::set<std::string> valued;  // the options with a value seen so far
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded && argument == "-h") {  // the short form every user tries first
      line.help = true;
      continue;
    }
    // rfind from position 0 matches only at the start. Anything without a leading "--" is a file,
    // even "-x"; after a bare "--" so is everything, "--help" and "-h" included.
    if (optionsEnded || argument.rfind("--", 0) != 0) {
      line.files.push_back(argument);
      continue;
    }
    // Advances i itself, so the loop goes on behind the value. The next argument is taken whatever
    // it looks like: "--keys --json" makes "--json" the key script.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--headless") {
      line.headless = true;
    } else if (argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument == "--info") {
      line.info = true;
    } else if (argument == "--json") {
      line.json = true;
    } else if (argument == "--keys" || argument == "--export" || argument == "--film" ||
               argument == "--frame-ms" || argument == "--view" || argument == "--scale" ||
               argument == "--lang" || argument == "--seed") {
      const auto given = value();
      // Only an option at the very end of the line lacks a value; an empty argument counts as one
      // and is left to the checks of each option.
      if (!given) return Result<CommandLine>::Failed(argument + " needs a value");
      // One of two values would be ignored.
      if (!valued.insert(argument).second)
        return Result<CommandLine>::Failed(argument + " given twice");
      if (argument == "--keys") line.keys = *given;
      if (argument == "--export") line.exportPath = *given;
      if (argument == "--film") line.film = *given;
      if (argument == "--lang" && !IsAvailableLanguage(*given))
        return Result<CommandLine>::Failed("--lang is " + LanguageChoices() + ", not " + *given);
      if (argument == "--lang") line.language = *given;
      if (argument == "--seed") {
        line.seed = ParseSeed(*given);
        if (!line.seed)
          return Result<CommandLine>::Failed(
              "--seed needs a whole number from 0 to 18446744073709551615, not " + *given);
      }
      if (argument == "--view") {
        const auto view = FindView(*given);
        if (!view)
          return Result<CommandLine>::Failed("--view is " + ViewChoices() + ", not " + *given);
        line.view = *view;
        line.viewGiven = true;
      }
      if (argument == "--scale") {
        line.scale = ReadScale(*given);
        if (!line.scale)
          return Result<CommandLine>::Failed("--scale needs a whole number from 1 to 4, not " +
                                             *given);
      }
      if (argument == "--frame-ms") {
        const Result<int> ms = ReadMilliseconds(*given);
        if (!ms) return Result<CommandLine>::Failed(ms.status());
        line.frameMs = *ms;
      }
    } else {
      return Result<CommandLine>::Failed("unknown option " + argument + " (try --help)");
    }
  }
  // Must come before CheckCombination, which reads coefficientFile. Of several files the first is
  // taken; files keeps them all, as --info needs.
  if (!line.files.empty()) line.coefficientFile = line.files.front();
  if (const Status combination = CheckCombination(line); !combination)
    return Result<CommandLine>::Failed(combination);
  return line;
}

// The languages and the key lines are fetched at each call from the code that defines them, so
// only the option list is kept up by hand.
std::string UsageText() {
  return "Usage: filmview [OPTIONS] [COEFFICIENT-FILE]\n"
         "Plays and computes films of the quantum harmonic oscillator.\n"
         "\n"
         "  COEFFICIENT-FILE   compute the film of this coefficient file (\".ber\" optional)\n"
         "  --headless         run without a window\n"
         "  --keys SCRIPT      type these keys first: {Esc} {Enter} {Backspace} {Tab} {Up}\n"
         "                     {Down} {Left} {Right} {{ {idle N} {shot FILE.png}\n"
         "                     {click X Y} {press X Y} {move X Y} {release X Y}\n"
         "                     (a point of the 640x350 screen)\n"
         "  --export OUT.gif   record one period of the first film as a looping animation\n"
         "  --export OUT.png   write the screen once the first frame is shown\n"
         "                     (with --keys: once the script has typed its last key)\n"
         "  --frame-ms N       frame time of the animation in milliseconds (at least 20)\n"
         "  --view VIEW        the exported density panel: position (default), momentum,\n"
         "                     wigner, reim (real and imaginary part of the wave function)\n"
         "                     or phase (the key D cycles them while playing)\n"
         "  --scale N          export N times as large (1 to 4: 640x480 to 2560x1920)\n"
         "  --film NAME.osz    show this film file first\n"
         "  --seed N           measure with the random numbers of seed N (default: the\n"
         "                     clock's); the same seed gives the same outcomes\n"
         "  --info FILE...     describe film and coefficient files (--json: as JSON)\n"
         "  --lang " +
         LanguageChoices() +
         "       the screen's language (default: the locale's)\n"
         "  -h, --help         show this text\n"
         "  --version          show the version\n"
         "\n"
         "Keys (the help screen, H, lists them in the screen's language):\n" +
         UsageKeyLines();
}

}  // namespace filmview

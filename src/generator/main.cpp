// stategen: writes five fixed superpositions of squeezed and coherent oscillator states as
// coefficient files into the current directory, for the player to turn into films.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "files/CoefficientFile.hpp"
#include "film/Film.hpp"
#include "film/States.hpp"
#include "language/Language.hpp"  // the language of the messages
#include "system/Process.hpp"     // PrepareProcess, RunReportingOutOfMemory
#include "text/CodePage.hpp"      // WriteConsoleLine, ShownUtf8

#ifndef FILMVIEW_VERSION
#define FILMVIEW_VERSION "unknown"
#endif

namespace filmview {

namespace {

void Squeezed(GeneratorRecord& state, long double a, long double angle) {
  state.alpha.SetValue(a, 0);
  state.squeezeDegree = 1;
  state.squeezeAngle = angle;  // radians: 180 is the number 180, not half a turn
  MakeSqueezedState(state);
}

void Coherent(GeneratorRecord& state, long double a) {
  state.alpha.SetValue(a, 0);
  state.squeezeDegree = 1;
  state.squeezeAngle = 0;
  MakeCoherentState(state);
}

// The normalised sum of the squeezed state of α = 3 and the state second makes.
template <class MakeSecond>
void SqueezedPlus(GeneratorRecord& state, MakeSecond second) {
  Squeezed(state, 3, 0);
  CopyToSaved(state);
  second(state);
  AddSavedAndNormalise(state);
}

std::string Usage() {
  return "Usage: stategen [--lang " + LanguageChoices() + "] [--help | --version]\n";
}

// Chooses the language of the messages (--lang, else the environment's), answers --help and
// --version and refuses any other argument; the exit code when the program ends there,
// nullopt when it writes its files.
std::optional<int> AnswerArguments(int argc, char** argv) {
  std::vector<std::string> rest;
  std::optional<std::string> language;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument != "--lang") {
      rest.push_back(argument);
      continue;
    }
    const bool given = i + 1 < argc;
    if (!given || language || !IsAvailableLanguage(argv[i + 1])) {
      const std::string why = !given ? "needs a language"
                              : language
                                  ? "given twice"
                                  : "is " + LanguageChoices() + ", not " + ShownUtf8(argv[i + 1]);
      std::cerr << "stategen: --lang " << why << '\n' << Usage();
      return 2;
    }
    language = argv[++i];
  }
  SetLanguage(language ? *language : LanguageOfEnvironment());
  if (rest.empty()) return std::nullopt;
  const std::string& argument = rest.front();
  if (rest.size() == 1 && argument == "--help") {
    std::cout << Usage()
              << "Writes five superpositions of squeezed and coherent states as coefficient "
                 "files\n(2squ.ber, squkoh.ber, squkoh2.ber, 2squ2.ber, test.ber) into the "
                 "current directory.\n";
    return 0;
  }
  if (rest.size() == 1 && argument == "--version") {
    std::cout << "stategen " << FILMVIEW_VERSION << '\n';
    return 0;
  }
  // --help and --version come alone, so a known first argument has another after it.
  const bool known = argument == "--help" || argument == "--version";
  const std::string refused = known ? rest[1] : argument;
  std::cerr << "stategen: unknown argument " << ShownUtf8(refused) << '\n' << Usage();
  return 2;
}

// Writes the state under name + ".ber"; a failure is named on standard error.
bool Write(const GeneratorRecord& state, const char* name) {
  const Status result = SaveCoefficientFile(state, name);
  if (!result) WriteConsoleLine(result.message());
  return result.ok();
}

}  // namespace

}  // namespace filmview

using namespace filmview;

namespace {

int WriteFiveFiles() {
  GeneratorRecord state(6, 59, 127, 127);
  bool allWritten = true;

  SqueezedPlus(state, [](GeneratorRecord& s) { Squeezed(s, -3, 0); });
  state.title = "2 gequetschte Zust\x84nde d\xE8=180";
  allWritten = Write(state, "2squ") && allWritten;

  SqueezedPlus(state, [](GeneratorRecord& s) { Coherent(s, 3); });
  state.showTimePanel = true;
  state.showPhasePanel = true;
  state.title = "gequetschter und koh\x84renter Zustand gemischt";
  allWritten = Write(state, "squkoh") && allWritten;
  state.showTimePanel = false;
  state.showPhasePanel = false;

  SqueezedPlus(state, [](GeneratorRecord& s) { Coherent(s, -3); });
  state.title = "gequetschter & koh\x84renter Zustand gegenphasig";
  allWritten = Write(state, "squkoh2") && allWritten;

  SqueezedPlus(state, [](GeneratorRecord& s) { Squeezed(s, -3, 180); });
  state.title = "2 gequetschte Zust\x84nde gegenphasig, d\xE8=180";
  allWritten = Write(state, "2squ2") && allWritten;

  Squeezed(state, -3, 0);
  state.title = "2 gequetschte Zust\x84nde gegenphasig, d\xE8=90";
  allWritten = Write(state, "test") && allWritten;

  return allWritten ? 0 : 1;
}

// What --help and --version print is the answer itself: when it could not be written (a full
// disk, a closed descriptor), the run has failed.
int Answered(int code) {
  if (std::cout.flush()) return code;
  std::cerr << "stategen: cannot write to standard output\n";
  return code == 0 ? 1 : code;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareProcess("stategen");
  return RunReportingOutOfMemory([argc, argv] {
    if (const auto answered = AnswerArguments(argc, argv)) return Answered(*answered);
    return WriteFiveFiles();
  });
}

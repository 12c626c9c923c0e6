// filmview: plays and computes films of the quantum harmonic oscillator.
#include <langinfo.h>  // nl_langinfo(CODESET)

#include <clocale>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "player/Filmview.hpp"
#include "system/Process.hpp"  // PrepareProcess, RunReportingOutOfMemory

namespace filmview {

namespace {

// The window title is UTF-8 ("filmview — squeeze1.osz"), and the window system takes it only
// when the character type of the locale is UTF-8; in the "C" locale it drops the title. Only
// the character type changes: numbers are read and written by the system's own routines, the
// same in every locale.
void UseUtf8Characters() {
  if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

}  // namespace

}  // namespace filmview

using namespace filmview;

int main(int argc, char** argv) {
  PrepareProcess("filmview");
  UseUtf8Characters();
  return RunReportingOutOfMemory([argc, argv] {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunFilmview(arguments, std::cout, std::cerr);
  });
}

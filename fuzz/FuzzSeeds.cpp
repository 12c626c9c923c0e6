// fuzz_seeds: writes the seed corpus of every fuzz target with the system's own writers — film
// files of each kind as the player saves them, coefficient files, start lists, numbers in the
// written form and key scripts — one folder per target below the given directory.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/PanelLayout.hpp"  // the film's areas
#include "files/CoefficientFile.hpp"
#include "files/FilmFile.hpp"
#include "files/NumberFormat.hpp"
#include "film/Film.hpp"
#include "film/FilmCompute.hpp"
#include "film/States.hpp"

namespace filmview {

namespace fs = std::filesystem;

namespace {

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// A small film (few coefficients, frames and samples) keeps each seed a few hundred bytes.
Film SmallFilm() {
  return Film(kFilmPanels, 6.0L, 12, 4, 31, PlentyOfMemory);
}

// Computes and saves one film of each kind into the current directory.
bool WriteFilms() {
  Film film = SmallFilm();
  FrameWorkers workers(1);
  bool ok = true;
  const auto save = [&](const char* name, bool numberStates) {
    ok = Compute(film, numberStates, workers) == ComputeStatus::Done && SaveFilm(film, name).ok() &&
         ok;
  };
  film.alpha.SetValue(1, 1);
  film.squeezeDegree = 0.5L;
  film.squeezeAngle = 0;
  MakeSqueezedState(film);
  save("squeeze", false);
  MakeCoherentState(film);
  save("kohaer", false);
  film.kind = Kind::NumberStates;
  save("eigen", true);
  MakeSqueezedState(film);
  CopyToSaved(film);
  film.alpha.SetValue(-1, 0);
  MakeCoherentState(film);
  AddSavedAndNormalise(film);
  film.title = "gequetschter und koh\x84renter Zustand gemischt";
  film.showTimePanel = true;
  save("gemischt", false);
  return ok;
}

bool WriteCoefficientFiles() {
  GeneratorRecord state(6, 12, 15, 127);
  state.alpha.SetValue(2, -0.5L);
  state.squeezeDegree = 1;
  state.squeezeAngle = 0.3L;
  MakeSqueezedState(state);
  state.title = "Gequetschter Zustand";
  bool ok = SaveCoefficientFile(state, "gequetscht").ok();
  MakeCoherentState(state);
  state.title.clear();
  state.showPhasePanel = true;
  return SaveCoefficientFile(state, "kohaerent.ber").ok() && ok;
}

bool WriteStartLists() {
  return WriteText("liste.ini", "squeeze\r\nC:\\FILME\\kohaer.ber\r\n\r\neigen.osz\r\ngemischt") &&
         WriteText("alt.ini",
                   "a/b/c.txt\nQUORVEL\n\x1A"
                   "danach\n");
}

bool WriteNumbers() {
  bool ok = true;
  int i = 0;
  for (const long double value : {0.0L, -1.5e-3L, 6.0L, 1e4000L, -0.0L, 3.14159265358979L}) {
    ok = WriteText("fixed" + std::to_string(i), FormatFixed(value, 8, 4)) && ok;
    ok = WriteText("scientific" + std::to_string(i++), FormatScientific(value)) && ok;
  }
  return WriteText("integer", FormatInteger(-2147483647LL, 12)) && WriteText("hex", "$7FFF") && ok;
}

bool WriteKeyScripts() {
  return WriteText("dialog", "Q{Enter}{Enter}{Enter}{Enter}{idle 3}{shot a.png}{Esc}") &&
         WriteText("catalog", "{Down}{Up}3{F1}{Esc}C\x84\x94\x81{Home}");
}

// Runs write inside the folder of one target, made fresh below root.
bool InFolder(const fs::path& root, const char* target, bool (*write)()) {
  const fs::path folder = root / target;
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path back = fs::current_path();
  if (error || chdir(folder.c_str()) != 0) return false;
  const bool ok = write();
  fs::current_path(back);
  if (!ok) std::fprintf(stderr, "fuzz_seeds: could not write the seeds of %s\n", target);
  return ok;
}

}  // namespace

}  // namespace filmview

using namespace filmview;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIRECTORY\n");
    return 2;
  }
  const fs::path root = fs::absolute(argv[1]);
  bool ok = InFolder(root, "film_file", WriteFilms);
  ok = InFolder(root, "film_header", WriteFilms) && ok;
  ok = InFolder(root, "film_panels", WriteFilms) && ok;
  ok = InFolder(root, "coefficient_file", WriteCoefficientFiles) && ok;
  ok = InFolder(root, "start_list", WriteStartLists) && ok;
  ok = InFolder(root, "numbers", WriteNumbers) && ok;
  ok = InFolder(root, "key_script", WriteKeyScripts) && ok;
  return ok ? 0 : 1;
}

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzTarget.hpp"
#include "display/CoefficientPanel.hpp"
#include "display/DensityPanel.hpp"
#include "display/PanelLayout.hpp"  // the film's areas
#include "display/ShapePanels.hpp"
#include "display/TitleLine.hpp"
#include "files/FilmFile.hpp"
#include "platform/Graphics.hpp"

namespace filmview {

// A film file from someone else's disk is loaded as the player loads it and every panel and
// every frame of it is drawn: whatever the reader lets through must draw inside the screen.
namespace {

struct Stage {
  Graphics graphics;
  std::unique_ptr<Film> film =
      std::make_unique<Film>(kFilmPanels, 6.0L, 59, 15, 127, PlentyOfMemory);
  std::string directory;  // a fresh folder for the input file
  std::string path;       // where each input is written as a film file

  Stage() {
    char pattern[] = "/tmp/fuzz-film-panels-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    directory = pattern;
    path = directory + "/input.osz";
  }
  ~Stage() {
    std::remove(path.c_str());
    rmdir(directory.c_str());
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

}  // namespace

void FuzzOne(const std::uint8_t* data, std::size_t size) {
  Stage& stage = TheStage();
  {
    std::ofstream out(stage.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Film& film = *stage.film;
  if (!LoadFilmFrom(film, stage.path).ok()) return;
  Graphics& graphics = stage.graphics;
  DrawTitleLine(graphics, film);
  DrawDensityAxes(graphics, film);
  DrawCoefficientPanel(graphics, film);
  DrawTimePanel(graphics, film);
  DrawPhasePanel(graphics, film);
  for (int i = 0; i <= film.maxFrame; ++i) DrawCurrentFrame(graphics, film, /*clear=*/true);
}

std::vector<std::string> FuzzSeeds() {
  return {};
}

}  // namespace filmview

#include "player/Filmview.hpp"

#include <cstdlib>  // getenv: FILMVIEW_THREADS
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "display/PanelLayout.hpp"  // the areas of the film and the catalog
#include "files/FileSystem.hpp"     // IdentifyFile, ReadFilePrefix: what an export would replace
#include "files/FilmFile.hpp"       // HasFilmSignature
#include "film/FrameWorkers.hpp"    // the program's threads; FILMVIEW_THREADS understood
#include "language/Language.hpp"    // LanguageScope: the language of this run
#include "measurement/MeasurementRandom.hpp"  // ParseSeed: FILMVIEW_SEED understood
#include "numerics/OscEigen.hpp"              // InitOscEigen
#include "platform/Platform.hpp"
#include "player/Info.hpp"  // RunInfo
#include "player/Player.hpp"
#include "player/pictures/Export.hpp"  // GifRecorder, ExportPng
#include "text/Case.hpp"               // EndsWithIgnoringCase: OUT.gif or OUT.GIF
#include "text/CodePage.hpp"           // ShownUtf8: names from the shell with their controls shown

namespace filmview {

#ifndef FILMVIEW_VERSION
#define FILMVIEW_VERSION "unknown"
#endif

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

/// Shows the next frame as the play mode does, a number-state film's title line and the
/// measurements' marks with it, and returns the page now on the display.
const Page& ShowNextFrame(Screen& screen, Player& player) {
  player.DrawPlayedFrame();
  screen.FlipPages();
  return screen.graphics().PagePixels(screen.ShownPage());
}

// A picture is never written over a film or over the coefficient file the film comes from:
// one mistyped name would lose the user's data.
// The refusal says why, after the name that the caller puts before it.
Status CheckPictureTarget(const std::string& path, const std::optional<std::string>& input) {
  const auto start = ReadFilePrefix(path, kFilmHeaderLimit);
  if (start && HasFilmSignature(*start))
    return Status::Failed("is a film file; a picture does not replace it");
  if (EndsWithIgnoringCase(path, ".osz") || EndsWithIgnoringCase(path, ".ber"))
    return Status::Failed("is named as a film or coefficient file, not as a picture");
  const auto target = IdentifyDiskPath(path);
  if (input && target && IdentifyFile(*input) == target)
    return Status::Failed("is the coefficient file the film is computed from");
  return Status();
}

// The key script of an export is typed first: its end, or its Esc, ends the loop but not the
// run, and the export shows the screen the script left (a GIF plays on from there).
bool RunScriptFirst(Player& player, Screen& screen, std::ostream& err) {
  try {
    player.RunLoop();
  } catch (const QuitRequested&) {
  }
  if (screen.InGraphics() && player.AtPlayerScreen()) return true;
  err << "filmview: --export: the key script ends away from the player's screen\n";
  return false;
}

int ExportFirstFilm(Screen& screen, Film& film, Player& player, const CommandLine& commandLine,
                    std::ostream& err) {
  const std::string& path = *commandLine.exportPath;
  if (const Status target = CheckPictureTarget(path, commandLine.coefficientFile); !target) {
    err << "filmview: " << ShownUtf8(path) << ' ' << target.message() << '\n';
    return kFailure;
  }
  const int scale = commandLine.scale.value_or(1);
  Status result;
  if (EndsWithIgnoringCase(path, ".gif")) {
    GifRecorder recorder(scale);
    player.EndCollapse();
    for (int i = 0; i <= film.maxFrame; ++i) recorder.AddFrame(ShowNextFrame(screen, player));
    result = recorder.Finish(path, commandLine.frameMs.value_or(DefaultFrameMs(film.maxFrame + 1)));
  } else if (commandLine.keys) {
    result = ExportPng(path, screen.graphics().PagePixels(screen.ShownPage()), scale);
  } else {
    result = ExportPng(path, ShowNextFrame(screen, player), scale);
  }
  if (!result) err << "filmview: " << result.message() << '\n';
  return result ? 0 : kFailure;
}

// The seed --seed names, else FILMVIEW_SEED's (how the page passes one on), else none: the
// clock's.
std::optional<std::uint64_t> MeasurementSeed(const CommandLine& commandLine, std::ostream& err) {
  if (commandLine.seed) return commandLine.seed;
  const char* text = std::getenv("FILMVIEW_SEED");
  if (text == nullptr || *text == '\0') return std::nullopt;
  const auto seed = ParseSeed(text);
  if (!seed)
    err << "filmview: FILMVIEW_SEED is not a whole number from 0 to 18446744073709551615; the "
           "clock seeds\n";
  return seed;
}

std::unique_ptr<Platform> MakePlatform(const CommandLine& commandLine, std::ostream& err) {
  const bool headless = commandLine.headless || commandLine.exportPath;
  auto created = CreatePlatform(headless ? BackendKind::Headless : BackendKind::Window);
  if (!created) {
    err << "filmview: " << created.message() << '\n';
    return nullptr;
  }
  return std::move(*created);
}

// Start-up with the film the command line asks for, then the export or the playback loop;
// returns the exit code. The caller closes the graphics screen on every way out.
int PlayFirstFilm(Platform& platform, const CommandLine& commandLine, std::ostream& err) {
  Screen& screen = platform.screen();
  InitOscEigen();
  FilmCatalog catalog;
  const auto catalogMessages = catalog.Init(kCatalogPage);
  // Graphics are not up yet, so the catalog's messages are seen on the text screen too.
  for (const auto& line : catalogMessages) platform.console().WriteLine(line);
  screen.InitScreen();
  screen.ClearBothPages();
  Film film(kFilmPanels, kFirstWidth, kFirstMaxCoefficient, kFirstMaxFrame, kFirstMaxPoint);
  const char* threads = std::getenv("FILMVIEW_THREADS");
  if (threads != nullptr && *threads != '\0' && !ThreadSetting(threads)) {
    err << "filmview: FILMVIEW_THREADS is not a whole number from 1 up; films are computed on "
        << ComputeThreadCount() << " threads\n";
  }
  // One pool for every computation of the run: the film's and those of the views.
  FrameWorkers workers(ComputeThreadCount());
  Player player(screen, film, workers, catalog, err);
  if (const auto seed = MeasurementSeed(commandLine, err)) player.SeedMeasurements(*seed);
  player.ReportCatalog(catalogMessages);
  if (commandLine.film) {
    if (!player.StartUpWithFilm(*commandLine.film)) return kFailure;
  } else if (commandLine.exportPath && commandLine.coefficientFile) {
    // An export of another film than the one asked for would pass for the asked one.
    if (!player.StartUpWithCoefficientFile(*commandLine.coefficientFile)) return kFailure;
  } else {
    player.StartUp(commandLine.coefficientFile);
  }
  if (commandLine.exportPath) {
    if (commandLine.view != kFirstView) player.SetView(commandLine.view);
    if (commandLine.keys && !RunScriptFirst(player, screen, err)) return kFailure;
    return ExportFirstFilm(screen, film, player, commandLine, err);
  }
  player.RunLoop();
  return 0;
}

}  // namespace

int RunSession(Platform& platform, const CommandLine& commandLine, std::ostream& err) {
  int code = 0;
  try {
    code = PlayFirstFilm(platform, commandLine, err);
  } catch (const QuitRequested&) {
    // The window was closed or the key script has ended: shut down as after Esc.
  } catch (const std::runtime_error& error) {
    err << "filmview: " << error.what() << '\n';
    code = kFailure;
  }
  platform.screen().CloseGraph();
  return code;
}

namespace {

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  const auto parsed = ParseCommandLine(arguments);
  if (!parsed) {
    err << "filmview: " << parsed.message() << '\n';
    return kUsageError;
  }
  const CommandLine& commandLine = *parsed;
  if (commandLine.help) {
    out << UsageText();
    return 0;
  }
  if (commandLine.version) {
    out << "filmview " << FILMVIEW_VERSION << '\n';
    return 0;
  }
  if (commandLine.info) return RunInfo(commandLine.files, commandLine.json, out, err);
  // Chosen for this run alone, so that a caller in the same process keeps its own.
  const LanguageScope language(commandLine.language ? std::string_view(*commandLine.language)
                                                    : LanguageOfEnvironment());
  if (commandLine.exportPath && commandLine.film) {
    const auto shown = IdentifyFile(*commandLine.film);
    if (shown && IdentifyDiskPath(*commandLine.exportPath) == shown) {
      err << "filmview: --export " << ShownUtf8(*commandLine.exportPath)
          << " would replace the film it shows\n";
      return kUsageError;
    }
  }

  auto script = ParseKeyScript(commandLine.keys.value_or(""));
  if (!script) {
    err << "filmview: --keys: " << script.message() << '\n';
    return kUsageError;
  }
  const auto platform = MakePlatform(commandLine, err);
  if (!platform) return kFailure;
  if (commandLine.keys) platform->keyboard().SetScript(KeyScript(std::move(*script)));
  platform->SetSnapshotGuard([](const std::string& path) -> Status {
    const Status target = CheckPictureTarget(path, std::nullopt);
    if (target) return target;
    return Status::Failed(ShownUtf8(path) + ": " + target.message());
  });
  const int code = RunSession(*platform, commandLine, err);
  // Each snapshot that could not be written has been reported; a script run for its pictures
  // has still failed.
  if (code == 0 && !platform->keyboard().FailedSnapshots().empty()) return kFailure;
  return code;
}

}  // namespace

int RunFilmview(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const int code = RunCommandLine(arguments, out, err);
  // What --help, --version and --info print is the answer itself: when it could not be
  // written (a full disk, a closed descriptor), the run has failed.
  if (!out.flush()) {
    err << "filmview: cannot write to standard output\n";
    return code == 0 ? kFailure : code;
  }
  return code;
}

}  // namespace filmview

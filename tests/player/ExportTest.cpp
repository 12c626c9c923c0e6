#include "player/pictures/Export.hpp"

#include <gif_lib.h>  // DGifOpenFileName, DGifSlurp: the animation read back
#include <gtest/gtest.h>
#include <sys/wait.h>  // WIFEXITED

#include <algorithm>
#include <cstdlib>  // std::system
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FailingCalls.hpp"
#include "SanitizerReports.hpp"  // MarkSanitizerReports
#include "ScratchDirectory.hpp"  // ScratchDirectory, ReadBytes, DirectoryNames
#include "platform/Png.hpp"      // ReadPngRgb

namespace filmview {

namespace fs = std::filesystem;

namespace {

// A fresh working directory per test, removed afterwards.
class Export : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  std::set<std::string> Entries() const {
    const std::vector<std::string> names = DirectoryNames();
    return {names.begin(), names.end()};
  }

  ScratchDirectory scratch_{"export-"};
  const fs::path& dir_ = scratch_.Path();  // the test's own directory
};

// A page whose every row and column differs from its neighbours, so that a wrong row map, a
// shifted column or a swapped frame shows in the pixels.
std::unique_ptr<Page> PatternPage(int seed) {
  auto page = std::make_unique<Page>();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      (*page)[y * kScreenWidth + x] = static_cast<std::uint8_t>((x + 3 * y + 5 * seed) % 16);
  return page;
}

struct DecodedGif {
  GifFileType* gif = nullptr;  // the whole file as giflib read it
  ~DecodedGif() {
    int error = 0;
    if (gif != nullptr) DGifCloseFile(gif, &error);
  }
};

// The animation at path read whole, or nullptr when giflib cannot read it all.
GifFileType* ReadGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif != nullptr && DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return nullptr;
  }
  return gif;
}

bool LoopsForever(const SavedImage& first) {
  for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = first.ExtensionBlocks[i];
    const ExtensionBlock& next = first.ExtensionBlocks[i + 1];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0")
      return next.ByteCount == 3 && next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0;
  }
  return false;
}

// ---- scaling and timing -----------------------------------------------------------------

TEST(ExportShape, ScreenRows_OnceOrTwiceInOrder) {
  std::vector<int> copies(kScreenHeight, 0);
  int previous = 0;
  for (int y = 0; y < kExportHeight; ++y) {
    const int row = SourceRow(y);
    ASSERT_GE(row, previous) << "export row " << y;
    ASSERT_LE(row, previous + 1) << "export row " << y;
    ASSERT_LT(row, kScreenHeight);
    ++copies[row];
    previous = row;
  }
  EXPECT_EQ(SourceRow(0), 0);
  EXPECT_EQ(SourceRow(kExportHeight - 1), kScreenHeight - 1);
  for (int row = 0; row < kScreenHeight; ++row) {
    EXPECT_GE(copies[row], 1) << "screen row " << row;
    EXPECT_LE(copies[row], 2) << "screen row " << row;
  }
}

TEST(ExportShape, Size_FourByThree) {
  EXPECT_EQ(kExportWidth * 3, kExportHeight * 4);
}

TEST(ExportTiming, FrameMs_WholeCentiseconds) {
  const struct {
    int frameMs;
    int centiseconds;
  } cases[] = {{-5, 2}, {0, 2},    {10, 2},     {24, 2},         {25, 3},
               {40, 4}, {250, 25}, {1000, 100}, {655350, 65535}, {1000000, 65535}};
  for (const auto& c : cases)
    EXPECT_EQ(FrameDelayCentiseconds(c.frameMs), c.centiseconds) << c.frameMs << " ms";
}

TEST(ExportTiming, Default_PeriodInFourSeconds) {
  const struct {
    int frames;
    int frameMs;
  } cases[] = {{0, 4000}, {1, 4000}, {16, 250}, {128, 31}, {200, 20}, {255, 20}};
  for (const auto& c : cases) EXPECT_EQ(DefaultFrameMs(c.frames), c.frameMs) << c.frames;
}

// ---- the animation ----------------------------------------------------------------------

TEST_F(Export, Animation_EveryFrameScaledLooping) {
  const struct {
    int frames;
    int frameMs;
  } cases[] = {{1, 250}, {3, 40}, {16, DefaultFrameMs(16)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames");
    GifRecorder recorder;
    for (int i = 0; i < c.frames; ++i) recorder.AddFrame(*PatternPage(i));
    EXPECT_EQ(recorder.FrameCount(), static_cast<std::size_t>(c.frames));
    const std::string path = PathOf("film.gif");
    const Status result = recorder.Finish(path, c.frameMs);
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(Entries(), std::set<std::string>{"film.gif"});

    DecodedGif decoded{ReadGif(path)};
    ASSERT_NE(decoded.gif, nullptr);
    GifFileType& gif = *decoded.gif;
    EXPECT_EQ(gif.SWidth, kExportWidth);
    EXPECT_EQ(gif.SHeight, kExportHeight);
    ASSERT_NE(gif.SColorMap, nullptr);
    ASSERT_EQ(gif.SColorMap->ColorCount, 16);
    for (int i = 0; i < 16; ++i) {
      const GifColorType& colour = gif.SColorMap->Colors[i];
      EXPECT_EQ((colour.Red << 16) | (colour.Green << 8) | colour.Blue,
                static_cast<int>(kEgaPalette[i]))
          << "colour " << i;
    }
    ASSERT_EQ(gif.ImageCount, c.frames);
    EXPECT_TRUE(LoopsForever(gif.SavedImages[0]));
    for (int i = 0; i < c.frames; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      const SavedImage& image = gif.SavedImages[i];
      ASSERT_EQ(image.ImageDesc.Left, 0);
      ASSERT_EQ(image.ImageDesc.Top, 0);
      ASSERT_EQ(image.ImageDesc.Width, kExportWidth);
      ASSERT_EQ(image.ImageDesc.Height, kExportHeight);
      EXPECT_FALSE(image.ImageDesc.Interlace);
      GraphicsControlBlock control{};
      ASSERT_EQ(DGifSavedExtensionToGCB(decoded.gif, i, &control), GIF_OK);
      EXPECT_EQ(control.DelayTime, FrameDelayCentiseconds(c.frameMs));
      EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
      const auto page = PatternPage(i);
      int wrong = 0;
      for (int y = 0; y < kExportHeight; ++y)
        for (int x = 0; x < kExportWidth; ++x)
          wrong +=
              image.RasterBits[y * kExportWidth + x] != (*page)[SourceRow(y) * kScreenWidth + x];
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST_F(Export, FailedAnimation_NothingLeft) {
  fs::create_directory(dir_ / "taken.gif");
  const struct {
    const char* name;
    int frames;
  } cases[] = {
      {"empty.gif", 0},         // nothing recorded
      {"missing/film.gif", 2},  // no such directory
      {"taken.gif", 2},         // a directory of that name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GifRecorder recorder;
    for (int i = 0; i < c.frames; ++i) recorder.AddFrame(*PatternPage(i));
    const std::string path = PathOf(c.name);
    const Status result = recorder.Finish(path, 100);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message().find(path), std::string::npos) << result.message();
    EXPECT_EQ(Entries(), std::set<std::string>{"taken.gif"});
    EXPECT_TRUE(fs::is_directory(dir_ / "taken.gif"));
  }
}

TEST_F(Export, FailedAnimation_OldFileKept) {
  const std::string path = PathOf("film.gif");
  GifRecorder first;
  first.AddFrame(*PatternPage(1));
  ASSERT_TRUE(first.Finish(path, 100).ok());
  const auto before = fs::file_size(path);
  const GifRecorder empty;
  EXPECT_FALSE(empty.Finish(path, 100).ok());
  EXPECT_EQ(fs::file_size(path), before);
  EXPECT_EQ(Entries(), std::set<std::string>{"film.gif"});
}

// Writes only the first half of every write, then fails: a disk that fills up mid-file.
class FailingHalfWay : public SystemCalls {
 public:
  long Write(int fd, const char* data, std::size_t size) override {
    if (size < 2) return -1;
    SystemCalls::Write(fd, data, size / 2);
    return -1;
  }
};

TEST_F(Export, HalfWayFailure_OldFileKept) {
  const std::string path = PathOf("film.gif");
  GifRecorder old;
  old.AddFrame(*PatternPage(1));
  ASSERT_TRUE(old.Finish(path, 100).ok());
  const std::string oldBytes = ReadBytes(path);

  GifRecorder recorder;
  for (int i = 0; i < 3; ++i) recorder.AddFrame(*PatternPage(i));
  FailingHalfWay failing;
  const Status result = recorder.Finish(path, 100, failing);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.message().find(path), std::string::npos) << result.message();
  EXPECT_EQ(ReadBytes(path), oldBytes);
  EXPECT_EQ(Entries(), std::set<std::string>{"film.gif"});
}

TEST_F(Export, FailingStep_OldFilesKept) {
  GifRecorder recorder;
  for (int i = 0; i < 3; ++i) recorder.AddFrame(*PatternPage(i));
  const auto page = PatternPage(5);
  const std::string gif = PathOf("lesson.gif"), png = PathOf("lesson.png");
  ASSERT_TRUE(recorder.Finish(gif, 100).ok());
  ASSERT_TRUE(ExportPng(png, *PatternPage(1)).ok());
  const std::string oldGif = ReadBytes(gif), oldPng = ReadBytes(png);
  for (const Failing step : kEveryFailingStep) {
    SCOPED_TRACE(static_cast<int>(step));
    FailingCalls full(step);
    const Status animation = recorder.Finish(gif, 40, full);
    EXPECT_FALSE(animation.ok());
    EXPECT_NE(animation.message().find(gif), std::string::npos) << animation.message();
    const Status picture = ExportPng(png, *page, 1, full);
    EXPECT_FALSE(picture.ok());
    EXPECT_NE(picture.message().find(png), std::string::npos) << picture.message();
    EXPECT_EQ(ReadBytes(gif), oldGif);
    EXPECT_EQ(ReadBytes(png), oldPng);
    EXPECT_EQ(Entries(), (std::set<std::string>{"lesson.gif", "lesson.png"}));
  }
  ASSERT_TRUE(ExportPng(png, *page).ok()) << "the next export works again";
  EXPECT_NE(ReadBytes(png), oldPng);
}

// ---- the picture ------------------------------------------------------------------------

TEST_F(Export, Picture_ScreenInFourByThree) {
  for (const int seed : {0, 7}) {
    SCOPED_TRACE(seed);
    const auto page = PatternPage(seed);
    const std::string path = PathOf("screen.png");
    const Status result = ExportPng(path, *page);
    ASSERT_TRUE(result.ok()) << result.message();
    const auto image = ReadPngRgb(path);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, kExportWidth);
    ASSERT_EQ(image->height, kExportHeight);
    int wrong = 0;
    for (int y = 0; y < kExportHeight; ++y)
      for (int x = 0; x < kExportWidth; ++x)
        wrong += image->pixels[y * kExportWidth + x] !=
                 kEgaPalette[(*page)[SourceRow(y) * kScreenWidth + x]];
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Entries(), std::set<std::string>{"screen.png"});
  }
}

// Pictures for slides: each pixel of the export-size picture becomes a scale × scale block of
// the same palette colour.
TEST_F(Export, Scaled_BlocksOfTheExportPixels) {
  const auto page = PatternPage(3);
  GifRecorder unscaled;
  unscaled.AddFrame(*page);
  ASSERT_TRUE(unscaled.Finish(PathOf("1.gif"), 100).ok());
  DecodedGif base{ReadGif(PathOf("1.gif"))};
  ASSERT_NE(base.gif, nullptr);
  const GifByteType* reference = base.gif->SavedImages[0].RasterBits;
  for (const int scale : {1, 2, 3, kLargestExportScale}) {
    SCOPED_TRACE(scale);
    const int width = kExportWidth * scale, height = kExportHeight * scale;
    GifRecorder recorder(scale);
    recorder.AddFrame(*page);
    recorder.AddFrame(*PatternPage(4));
    const std::string gifPath = PathOf("scaled.gif"), pngPath = PathOf("scaled.png");
    ASSERT_TRUE(recorder.Finish(gifPath, 100).ok());
    ASSERT_TRUE(ExportPng(pngPath, *page, scale).ok());
    DecodedGif decoded{ReadGif(gifPath)};
    ASSERT_NE(decoded.gif, nullptr);
    EXPECT_EQ(decoded.gif->SWidth, width);
    EXPECT_EQ(decoded.gif->SHeight, height);
    ASSERT_EQ(decoded.gif->ImageCount, 2);
    EXPECT_EQ(decoded.gif->SColorMap->ColorCount, 16);
    EXPECT_EQ(decoded.gif->SavedImages[1].ImageDesc.Width, width);
    const auto picture = ReadPngRgb(pngPath);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width, width);
    ASSERT_EQ(picture->height, height);
    const GifByteType* frame = decoded.gif->SavedImages[0].RasterBits;
    int gifWrong = 0, pngWrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint8_t expected = reference[(y / scale) * kExportWidth + x / scale];
        gifWrong += frame[y * width + x] != expected;
        pngWrong += picture->pixels[y * width + x] != kEgaPalette[expected];
      }
    EXPECT_EQ(gifWrong, 0);
    EXPECT_EQ(pngWrong, 0);
  }
}

TEST_F(Export, FailedPicture_NothingLeft) {
  const auto page = PatternPage(0);
  const std::string path = PathOf("missing/screen.png");
  const Status result = ExportPng(path, *page);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.message().find(path), std::string::npos) << result.message();
  EXPECT_TRUE(Entries().empty());
}

// ---- filmview --export against the headless screen ---------------------------------------

#ifdef FILMVIEW_PROGRAM

// Runs filmview with the arguments in directory dir (created empty); returns its exit status.
int RunFilmviewIn(const fs::path& dir, const std::string& arguments) {
  MarkSanitizerReports();
  fs::create_directories(dir);
  const std::string command = "cd '" + dir.string() + "' && LC_ALL=C '" FILMVIEW_PROGRAM "' " +
                              arguments + " >output.txt 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Export, Program_GifOfOnePeriod) {
  ASSERT_EQ(RunFilmviewIn(dir_ / "gif", "--export film.gif"), 0);
  DecodedGif decoded{ReadGif((dir_ / "gif" / "film.gif").string())};
  ASSERT_NE(decoded.gif, nullptr);
  EXPECT_EQ(decoded.gif->SWidth, kExportWidth);
  EXPECT_EQ(decoded.gif->SHeight, kExportHeight);
  ASSERT_EQ(decoded.gif->ImageCount, 16);  // the default film's frames
  EXPECT_TRUE(LoopsForever(decoded.gif->SavedImages[0]));
  GraphicsControlBlock control{};
  ASSERT_EQ(DGifSavedExtensionToGCB(decoded.gif, 0, &control), GIF_OK);
  EXPECT_EQ(control.DelayTime, 25);
  // The packet moves from frame to frame (two frames half a period apart may look alike).
  for (int i = 1; i < decoded.gif->ImageCount; ++i) {
    const auto* before = decoded.gif->SavedImages[i - 1].RasterBits;
    const auto* now = decoded.gif->SavedImages[i].RasterBits;
    EXPECT_FALSE(std::equal(now, now + kExportWidth * kExportHeight, before)) << "frame " << i;
  }
}

// The export of a fresh start-up shows the same first frame as a headless session that
// starts up the same way.
TEST_F(Export, Program_FirstFrameAsShown) {
  ASSERT_EQ(RunFilmviewIn(dir_ / "shown", "--headless --keys '{shot shown.png}{Esc}'"), 0);
  ASSERT_EQ(RunFilmviewIn(dir_ / "gif", "--export film.gif"), 0);
  ASSERT_EQ(RunFilmviewIn(dir_ / "png", "--export film.png"), 0);
  const auto shown = ReadPng((dir_ / "shown" / "shown.png").string());
  ASSERT_TRUE(shown.has_value());
  DecodedGif decoded{ReadGif((dir_ / "gif" / "film.gif").string())};
  ASSERT_NE(decoded.gif, nullptr);
  const auto picture = ReadPngRgb((dir_ / "png" / "film.png").string());
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width, kExportWidth);
  ASSERT_EQ(picture->height, kExportHeight);
  int gifWrong = 0, pngWrong = 0;
  const auto* first = decoded.gif->SavedImages[0].RasterBits;
  for (int y = 0; y < kExportHeight; ++y)
    for (int x = 0; x < kExportWidth; ++x) {
      const std::uint8_t expected = (*shown)[SourceRow(y) * kScreenWidth + x];
      gifWrong += first[y * kExportWidth + x] != expected;
      pngWrong += picture->pixels[y * kExportWidth + x] != kEgaPalette[expected];
    }
  EXPECT_EQ(gifWrong, 0);
  EXPECT_EQ(pngWrong, 0);
}

// Each frame of a number-state film names its own eigenstate in the title line: the animation
// shows what single steps through the film show, frame by frame.
TEST_F(Export, NumberStates_EachFrameItsTitle) {
  const fs::path run = dir_ / "n";
  ASSERT_EQ(RunFilmviewIn(run, "--headless --keys 'N{Enter}{Enter}{Enter}{Enter}n{Enter}{Esc}'"),
            0);
  std::string steps;
  for (int i = 0; i < 16; ++i) steps += "{shot s" + std::to_string(i) + ".png} ";
  ASSERT_EQ(RunFilmviewIn(run, "--headless --film n.osz --keys '" + steps + "{Esc}'"), 0);
  ASSERT_EQ(RunFilmviewIn(run, "--export n.gif --film n.osz"), 0);
  DecodedGif decoded{ReadGif((run / "n.gif").string())};
  ASSERT_NE(decoded.gif, nullptr);
  ASSERT_EQ(decoded.gif->ImageCount, 16);
  for (int i = 0; i < 16; ++i) {
    const auto step = ReadPng((run / ("s" + std::to_string(i) + ".png")).string());
    ASSERT_TRUE(step.has_value()) << i;
    const auto* frame = decoded.gif->SavedImages[i].RasterBits;
    int wrong = 0;
    for (int y = 0; y < kExportHeight; ++y)
      for (int x = 0; x < kExportWidth; ++x)
        wrong += frame[y * kExportWidth + x] != (*step)[SourceRow(y) * kScreenWidth + x];
    EXPECT_EQ(wrong, 0) << "frame " << i;
    // The title rows (screen rows 0..20) differ from those of the frame before.
    if (i == 0) continue;
    const auto* before = decoded.gif->SavedImages[i - 1].RasterBits;
    const int titleRows = 21 * kExportHeight / kScreenHeight;
    EXPECT_FALSE(std::equal(frame, frame + titleRows * kExportWidth, before)) << "frame " << i;
  }
}

// Messages of the start-up go to standard error but are never part of a picture for slides.
TEST_F(Export, StartUpMessages_NotInPicture) {
  const fs::path run = dir_ / "broken";
  fs::create_directories(run);
  WriteBytes(run / "kaputt.osz", std::string(400, 'X'));
  ASSERT_EQ(RunFilmviewIn(run, "--export film.png"), 0);
  EXPECT_NE(ReadBytes(run / "output.txt").find("kaputt.osz"), std::string::npos);
  const auto picture = ReadPngRgb((run / "film.png").string());
  ASSERT_TRUE(picture.has_value());
  for (int y = kExportHeight - 40; y < kExportHeight; ++y)
    EXPECT_EQ(picture->pixels[y * kExportWidth + 2], kEgaPalette[15]) << "row " << y;
}

TEST_F(Export, ProgramFrameMs_SetsDelay) {
  ASSERT_EQ(RunFilmviewIn(dir_ / "slow", "--export film.gif --frame-ms 1000"), 0);
  DecodedGif slow{ReadGif((dir_ / "slow" / "film.gif").string())};
  ASSERT_NE(slow.gif, nullptr);
  GraphicsControlBlock control{};
  ASSERT_EQ(DGifSavedExtensionToGCB(slow.gif, 0, &control), GIF_OK);
  EXPECT_EQ(control.DelayTime, 100);
}

TEST_F(Export, ProgramScale_TimesTheSize) {
  ASSERT_EQ(RunFilmviewIn(dir_ / "gif", "--export film.gif --scale 2"), 0);
  DecodedGif decoded{ReadGif((dir_ / "gif" / "film.gif").string())};
  ASSERT_NE(decoded.gif, nullptr);
  EXPECT_EQ(decoded.gif->SWidth, 2 * kExportWidth);
  EXPECT_EQ(decoded.gif->SHeight, 2 * kExportHeight);
  EXPECT_EQ(decoded.gif->ImageCount, 16);
  ASSERT_EQ(RunFilmviewIn(dir_ / "png", "--export film.png --scale 3"), 0);
  const auto picture = ReadPngRgb((dir_ / "png" / "film.png").string());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 3 * kExportWidth);
  EXPECT_EQ(picture->height, 3 * kExportHeight);
}

TEST_F(Export, ProgramCannotWrite_SaysSo) {
  for (const char* target : {"missing/film.gif", "missing/film.png"}) {
    SCOPED_TRACE(target);
    const fs::path run = dir_ / "run";
    EXPECT_EQ(RunFilmviewIn(run, std::string("--export ") + target), 1);
    const std::string said = ReadBytes(run / "output.txt");
    EXPECT_NE(said.find(target), std::string::npos) << said;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(run))
      names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"output.txt", "squeeze1.osz"}));
    fs::remove_all(run);
  }
}

#endif

}  // namespace

}  // namespace filmview

#include "player/pictures/Export.hpp"

#include <gif_lib.h>  // DGifOpenFileName, DGifSlurp: the animation read back
#include <gtest/gtest.h>
#include <sys/wait.h>  // WIFEXITED

#include <algorithm>
#include <cmath>    // std::sin
#include <cstdlib>  // std::system
#include <filesystem>
#include <memory>
#include <random>  // std::mt19937
#include <set>
#include <string>
#include <vector>

#include "ComposedGif.hpp"  // ComposeGif: the frames as a viewer shows them
#include "FailingCalls.hpp"
#include "SanitizerReports.hpp"             // MarkSanitizerReports
#include "ScratchDirectory.hpp"             // ScratchDirectory, ReadBytes, DirectoryNames
#include "platform/Png.hpp"                 // ReadPngRgb
#include "player/pictures/GifEncoding.hpp"  // EncodeGif through either writer

namespace filmview {

namespace fs = std::filesystem;

namespace {

// A fresh working directory per test, removed afterwards.
class Export : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  // Returned as a set, so tests need not care about listing order. Comparing the whole set also
  // exposes temporary files that an export failed to remove.
  std::set<std::string> Entries() const {
    const std::vector<std::string> names = DirectoryNames();
    return {names.begin(), names.end()};
  }

  // Must stay declared before dir_, which is bound to its path: members are initialised in
  // declaration order.
  ScratchDirectory scratch_{"export-"};
  const fs::path& dir_ = scratch_.Path();  // the test's own directory
};

// A page whose every row and column differs from its neighbours, so that a wrong row map, a
// shifted column or a swapped frame shows in the pixels.
std::unique_ptr<Page> PatternPage(int seed) {
  // One column adds 1, one row 3 and one seed 5, all modulo 16, so the values stay inside the
  // palette. For x = 2, y = 1, seed = 3 the sum is 20 and the colour 4. As 5 and 16 share no
  // factor, sixteen consecutive seeds give sixteen different pages.
  auto page = std::make_unique<Page>();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      (*page)[y * kScreenWidth + x] = static_cast<std::uint8_t>((x + 3 * y + 5 * seed) % 16);
  return page;
}

// An animation read back whole by giflib, and its frames as shown.
struct DecodedGif {
  explicit DecodedGif(GifFileType* read) : gif(read) {
    if (gif != nullptr) frames = ComposeGif(gif);
  }
  DecodedGif(const DecodedGif&) = delete;
  DecodedGif& operator=(const DecodedGif&) = delete;
  ~DecodedGif() {
    int error = 0;
    if (gif != nullptr) DGifCloseFile(gif, &error);
  }
  // Frame i as shown, whole canvas, or nullptr when it cannot be composed.
  const GifByteType* Frame(int i) const {
    return static_cast<std::size_t>(i) < frames.size() ? frames[i].data() : nullptr;
  }

  GifFileType* gif = nullptr;                    // the whole file as giflib read it
  std::vector<std::vector<GifByteType>> frames;  // each frame as shown, row by row
};

// Reading bytes in memory through giflib.
struct ByteSource {
  const std::vector<std::uint8_t>* bytes = nullptr;
  std::size_t at = 0;
};

int ReadFromBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<ByteSource*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(length, source->bytes->size() - source->at);
  std::copy_n(source->bytes->data() + source->at, n, out);
  source->at += n;
  return static_cast<int>(n);
}

// The animation in bytes read whole, or nullptr when giflib cannot read it all.
GifFileType* ReadGifBytes(const std::vector<std::uint8_t>& bytes, ByteSource& source) {
  source = {&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromBytes, &error);
  if (gif != nullptr && DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return nullptr;
  }
  return gif;
}

// The animation at path read whole, or nullptr when giflib cannot read it all.
GifFileType* ReadGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  // Opening reads just the header, and DGifSlurp then loads the images and extension blocks. When
  // that fails the handle is closed here, as the caller receives nullptr and could not do it. On
  // success the caller has to close it.
  if (gif != nullptr && DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return nullptr;
  }
  return gif;
}

// Searches the extension blocks giflib attached to the first image for the NETSCAPE2.0 application
// block. The sub-block after it holds a 1 and a 16-bit repeat count, low byte first, where zero
// means without end.
bool LoopsForever(const SavedImage& first) {
  // The bound keeps i + 1 valid, because the repeat count lives in the following block. With fewer
  // than two blocks the loop does not run and the answer is false.
  for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = first.ExtensionBlocks[i];
    const ExtensionBlock& next = first.ExtensionBlocks[i + 1];
    // The length is tested first, since the block's bytes carry no terminating zero and exactly 11
    // are copied into the string.
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0")
      return next.ByteCount == 3 && next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0;
  }
  return false;
}

// ---- scaling and timing -----------------------------------------------------------------

TEST(ExportShape, ScreenRows_OnceOrTwiceInOrder) {
  // Counts how often each screen row is used. Stretching 350 rows to 480 means 130 of them appear
  // twice and the other 220 once.
  std::vector<int> copies(kScreenHeight, 0);
  int previous = 0;
  for (int y = 0; y < kExportHeight; ++y) {
    const int row = SourceRow(y);
    // Together these bounds make the mapping rise by zero or one row at a time, so no row is
    // skipped or taken out of order. They are assertions because row then indexes copies.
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
  // Milliseconds are rounded to the nearest hundredth of a second, halves upward: 24 gives 2 and
  // 25 gives 3. The result is held between 2 and 65535, the largest value of the 16-bit delay
  // field in a GIF.
  const struct {
    int frameMs;
    int centiseconds;
  } cases[] = {{-5, 2}, {0, 2},    {10, 2},     {24, 2},         {25, 3},
               {40, 4}, {250, 25}, {1000, 100}, {655350, 65535}, {1000000, 65535}};
  for (const auto& c : cases)
    EXPECT_EQ(FrameDelayCentiseconds(c.frameMs), c.centiseconds) << c.frameMs << " ms";
}

TEST(ExportTiming, Default_PeriodInFourSeconds) {
  // Four seconds are shared among the frames: 4000 / 128 = 31.25 gives 31. The result does not
  // fall below 20 ms, so 255 frames get 20 and not 15. Zero frames count as one, which avoids the
  // division by zero.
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
    ASSERT_EQ(decoded.frames.size(), static_cast<std::size_t>(c.frames));
    EXPECT_TRUE(LoopsForever(gif.SavedImages[0]));
    // The first frame is whole and opaque: nothing lies behind it.
    const GifImageDesc& first = gif.SavedImages[0].ImageDesc;
    EXPECT_EQ(first.Left, 0);
    EXPECT_EQ(first.Top, 0);
    EXPECT_EQ(first.Width, kExportWidth);
    EXPECT_EQ(first.Height, kExportHeight);
    for (int i = 0; i < c.frames; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      GraphicsControlBlock control{};
      ASSERT_EQ(DGifSavedExtensionToGCB(decoded.gif, i, &control), GIF_OK);
      EXPECT_EQ(control.DelayTime, FrameDelayCentiseconds(c.frameMs));
      if (i == 0) {
        EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
      }
      const auto page = PatternPage(i);
      const GifByteType* frame = decoded.Frame(i);
      int wrong = 0;
      for (int y = 0; y < kExportHeight; ++y)
        for (int x = 0; x < kExportWidth; ++x)
          wrong += frame[y * kExportWidth + x] != (*page)[SourceRow(y) * kScreenWidth + x];
      EXPECT_EQ(wrong, 0);
    }
  }
}

// ---- the frames written, by either writer ------------------------------------------------

using Pages = std::vector<std::unique_ptr<Page>>;

std::vector<std::uint8_t> EncodePages(const Pages& pages, int scale, GifWriter& writer) {
  const auto bytes = EncodeGif(
      pages.size(), [&](std::size_t i, Page& page) { page = *pages[i]; }, 7, scale, writer);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// Pixel (x, y) of the page as the animation shows it scale times the export size.
std::uint8_t Shown(const Page& page, int scale, int x, int y) {
  return page[SourceRow(y / scale) * kScreenWidth + x / scale];
}

int WrongPixels(const DecodedGif& decoded, const Pages& pages, int scale) {
  int wrong = 0;
  const int width = kExportWidth * scale, height = kExportHeight * scale;
  for (std::size_t i = 0; i < pages.size(); ++i)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        wrong += decoded.Frame(static_cast<int>(i))[y * width + x] != Shown(*pages[i], scale, x, y);
  return wrong;
}

// A white page with a curve of colour 1 shifted by phase and a strip of many colours that
// never changes: the shape of a film's frames.
std::unique_ptr<Page> CurvePage(int phase) {
  auto page = std::make_unique<Page>();
  page->fill(15);
  for (int x = 0; x < kScreenWidth; ++x) {
    (*page)[(300 + x % 7) * kScreenWidth + x] = static_cast<std::uint8_t>(x % 16);
    const int y = 150 + static_cast<int>(60 * std::sin((x + 9 * phase) / 40.0));
    for (int t = 0; t < 3; ++t) (*page)[(y + t) * kScreenWidth + x] = 1;
  }
  return page;
}

// Pages that take the changed rectangle through its cases: one changed pixel, no change, a
// change back, two far corners, and every colour changing at once (no colour left to be
// transparent).
std::vector<std::pair<const char*, Pages>> PageSequences() {
  std::vector<std::pair<const char*, Pages>> sequences;
  Pages pattern;
  for (int i = 0; i < 3; ++i) pattern.push_back(PatternPage(i));
  sequences.emplace_back("patterns", std::move(pattern));
  Pages pixel;
  for (int i = 0; i < 4; ++i) pixel.push_back(PatternPage(1));
  (*pixel[1])[201 * kScreenWidth + 100] ^= 8;
  (*pixel[2])[201 * kScreenWidth + 100] ^= 8;
  (*pixel[3])[0] ^= 1;
  (*pixel[3])[kScreenWidth * kScreenHeight - 1] ^= 1;
  sequences.emplace_back("pixels", std::move(pixel));
  Pages curve;
  for (int i = 0; i < 5; ++i) curve.push_back(CurvePage(i));
  sequences.emplace_back("curve", std::move(curve));
  Pages colours;
  colours.push_back(PatternPage(0));
  colours.push_back(PatternPage(1));
  for (int x = 0; x < 16; ++x) (*colours[1])[x] = static_cast<std::uint8_t>((x + 1) % 16);
  sequences.emplace_back("all colours", std::move(colours));
  return sequences;
}

// Both writers show every frame as the pages are, and the page's own writer needs at most half
// as much again as giflib.
TEST(GifFrames, BothWriters_FramesAsThePages) {
  for (const auto& [name, pages] : PageSequences()) {
    for (const int scale : {1, 3}) {
      SCOPED_TRACE(std::string(name) + " at scale " + std::to_string(scale));
      const auto giflib = EncodePages(pages, scale, *MakeGifWriter());
      const auto lzw = EncodePages(pages, scale, *MakeLzwGifWriter());
      for (const auto* bytes : {&giflib, &lzw}) {
        ByteSource source;
        DecodedGif decoded{ReadGifBytes(*bytes, source)};
        ASSERT_NE(decoded.gif, nullptr);
        EXPECT_EQ(decoded.gif->SWidth, kExportWidth * scale);
        ASSERT_EQ(decoded.frames.size(), pages.size());
        EXPECT_TRUE(LoopsForever(decoded.gif->SavedImages[0]));
        EXPECT_EQ(WrongPixels(decoded, pages, scale), 0);
      }
      EXPECT_LE(lzw.size(), giflib.size() * 3 / 2);
    }
  }
}

// After the first frame only the box of changed pixels is written, scaled; a frame like the
// one before it writes one pixel; unchanged pixels inside a box that spans the screen are
// transparent.
TEST(GifFrames, LaterFrames_OnlyTheChangedBox) {
  const int scale = 3;
  auto sequences = PageSequences();
  const Pages& pages = sequences[1].second;
  const auto rowsShowing = [](int screenRow) {
    int rows = 0;
    for (int y = 0; y < kExportHeight; ++y) rows += SourceRow(y) == screenRow;
    return rows;
  };
  int firstRow = 0;
  while (SourceRow(firstRow) < 201) ++firstRow;
  const struct {
    int left, top, width, height;
  } boxes[] = {
      {0, 0, kExportWidth * scale, kExportHeight * scale},
      {100 * scale, firstRow * scale, scale, rowsShowing(201) * scale},
      {0, 0, scale, rowsShowing(0) * scale},
      {0, 0, kExportWidth * scale, kExportHeight * scale},
  };
  for (const auto& make : {MakeGifWriter, MakeLzwGifWriter}) {
    const auto bytes = EncodePages(pages, scale, *make());
    ByteSource source;
    DecodedGif decoded{ReadGifBytes(bytes, source)};
    ASSERT_NE(decoded.gif, nullptr);
    ASSERT_EQ(decoded.gif->ImageCount, 4);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      const GifImageDesc& at = decoded.gif->SavedImages[i].ImageDesc;
      EXPECT_EQ(at.Left, boxes[i].left);
      EXPECT_EQ(at.Top, boxes[i].top);
      EXPECT_EQ(at.Width, boxes[i].width);
      EXPECT_EQ(at.Height, boxes[i].height);
    }
    GraphicsControlBlock control{};
    ASSERT_EQ(DGifSavedExtensionToGCB(decoded.gif, 3, &control), GIF_OK);
    ASSERT_NE(control.TransparentColor, NO_TRANSPARENT_COLOR);
    const SavedImage& corners = decoded.gif->SavedImages[3];
    const long clear = std::count(
        corners.RasterBits, corners.RasterBits + corners.ImageDesc.Width * corners.ImageDesc.Height,
        control.TransparentColor);
    EXPECT_GT(clear, corners.ImageDesc.Width * corners.ImageDesc.Height * 9L / 10);
    EXPECT_EQ(WrongPixels(decoded, pages, scale), 0);
  }
}

// The page's own LZW writer read back by giflib for every length of a short frame (each
// change of code width, the end code at each width) and for frames long enough to fill the
// string table many times, in random colours and in long runs.
TEST(GifLzw, EveryLength_ReadBackByGiflib) {
  std::mt19937 random(28);
  std::vector<int> lengths;
  for (int n = 1; n <= 600; ++n) lengths.push_back(n);
  for (const int n : {4096, 4113, 20000, 65535}) lengths.push_back(n);
  for (const bool runs : {false, true}) {
    for (const int length : lengths) {
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(length));
      std::uint8_t colour = 0;
      for (auto& p : pixels) {
        if (!runs || random() % 50 == 0) colour = static_cast<std::uint8_t>(random() % 16);
        p = colour;
      }
      auto writer = MakeLzwGifWriter();
      ASSERT_TRUE(writer->Start(length, 1));
      ASSERT_TRUE(writer->Frame({0, 0, length, 1}, 5, kGifOpaque, pixels));
      const auto bytes = writer->Finish();
      ASSERT_TRUE(bytes.ok());
      ByteSource source;
      DecodedGif decoded{ReadGifBytes(*bytes, source)};
      ASSERT_NE(decoded.gif, nullptr) << length << (runs ? " in runs" : " at random");
      ASSERT_EQ(decoded.gif->ImageCount, 1);
      const GifByteType* read = decoded.gif->SavedImages[0].RasterBits;
      ASSERT_TRUE(std::equal(pixels.begin(), pixels.end(), read))
          << length << (runs ? " in runs" : " at random");
    }
  }
}

TEST_F(Export, FailedAnimation_NothingLeft) {
  // A directory occupies the target name, so no file can be put in its place. The test then also
  // checks that it is still a directory.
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
    // The message has to name the path as it was passed in, so that a user can tell which file
    // failed.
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
  // A recorder without frames has nothing to write and must fail before it touches the target.
  const GifRecorder empty;
  EXPECT_FALSE(empty.Finish(path, 100).ok());
  EXPECT_EQ(fs::file_size(path), before);
  EXPECT_EQ(Entries(), std::set<std::string>{"film.gif"});
}

// Writes only the first half of every write, then fails: a disk that fills up mid-file.
class FailingHalfWay : public SystemCalls {
 public:
  // Passes half of the data to the real call and then reports -1, as write(2) reports an error. An
  // export writing straight to its target would therefore leave a damaged file there. Below two
  // bytes the half would be empty, so nothing is written.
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
  // Comparing the bytes shows that the new animation was never put in the old file's place,
  // although part of it had reached the disk.
  EXPECT_EQ(ReadBytes(path), oldBytes);
  EXPECT_EQ(Entries(), std::set<std::string>{"film.gif"});
}

TEST_F(Export, FailingStep_OldFilesKept) {
  GifRecorder recorder;
  for (int i = 0; i < 3; ++i) recorder.AddFrame(*PatternPage(i));
  // The later exports deliberately differ from the files on disk, in page 5 against page 1 and in
  // 40 ms against 100 ms. If a failing export got through, the byte comparisons would notice.
  const auto page = PatternPage(5);
  const std::string gif = PathOf("lesson.gif"), png = PathOf("lesson.png");
  ASSERT_TRUE(recorder.Finish(gif, 100).ok());
  ASSERT_TRUE(ExportPng(png, *PatternPage(1)).ok());
  const std::string oldGif = ReadBytes(gif), oldPng = ReadBytes(png);
  // The same recorder is finished again for every step, which relies on Finish leaving the
  // recorded frames in place.
  for (const Failing step : kEveryFailingStep) {
    SCOPED_TRACE(static_cast<int>(step));
    FailingCalls full(step);
    const Status animation = recorder.Finish(gif, 40, full);
    EXPECT_FALSE(animation.ok());
    EXPECT_NE(animation.message().find(gif), std::string::npos) << animation.message();
    // The scale is spelled out as 1 just to reach the parameter for the system calls.
    const Status picture = ExportPng(png, *page, 1, full);
    EXPECT_FALSE(picture.ok());
    EXPECT_NE(picture.message().find(png), std::string::npos) << picture.message();
    EXPECT_EQ(ReadBytes(gif), oldGif);
    EXPECT_EQ(ReadBytes(png), oldPng);
    // The extra parentheses keep the comma inside the braces from being taken as a separator of
    // macro arguments.
    EXPECT_EQ(Entries(), (std::set<std::string>{"lesson.gif", "lesson.png"}));
  }
  ASSERT_TRUE(ExportPng(png, *page).ok()) << "the next export works again";
  // Shows that page 5 really gives other bytes than page 1, without which the comparisons in the
  // loop would prove nothing.
  EXPECT_NE(ReadBytes(png), oldPng);
}

// ---- the picture ------------------------------------------------------------------------

TEST_F(Export, Picture_ScreenInFourByThree) {
  // The second seed writes over the first picture, so a stale file would show up as wrong pixels.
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
  ASSERT_NE(base.Frame(0), nullptr);
  const GifByteType* reference = base.Frame(0);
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
    ASSERT_NE(decoded.Frame(0), nullptr);
    const GifByteType* frame = decoded.Frame(0);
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
  // The directory is quoted, while the arguments are left to the shell to split, so callers quote
  // what contains spaces or braces. FILMVIEW_PROGRAM must be a string literal for this
  // concatenation. The order of the redirections matters: 2>&1 comes last, so both streams end up
  // in output.txt.
  const std::string command = "cd '" + dir.string() + "' && LC_ALL=C '" FILMVIEW_PROGRAM "' " +
                              arguments + " >output.txt 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code. A shell ended by a signal has no exit
  // code and is reported as -1.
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
    ASSERT_NE(decoded.Frame(i), nullptr);
    const auto* before = decoded.Frame(i - 1);
    const auto* now = decoded.Frame(i);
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
  ASSERT_NE(decoded.Frame(0), nullptr);
  const auto* first = decoded.Frame(0);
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
    ASSERT_NE(decoded.Frame(i), nullptr);
    const auto* frame = decoded.Frame(i);
    int wrong = 0;
    for (int y = 0; y < kExportHeight; ++y)
      for (int x = 0; x < kExportWidth; ++x)
        wrong += frame[y * kExportWidth + x] != (*step)[SourceRow(y) * kScreenWidth + x];
    EXPECT_EQ(wrong, 0) << "frame " << i;
    // The title rows (screen rows 0..20) differ from those of the frame before.
    if (i == 0) continue;
    const auto* before = decoded.Frame(i - 1);
    const int titleRows = 21 * kExportHeight / kScreenHeight;
    EXPECT_FALSE(std::equal(frame, frame + titleRows * kExportWidth, before)) << "frame " << i;
  }
}

// Messages of the start-up go to standard error but are never part of a picture for slides.
TEST_F(Export, StartUpMessages_NotInPicture) {
  const fs::path run = dir_ / "broken";
  fs::create_directories(run);
  // Four hundred bytes that are no film, present before the start. The program has to mention the
  // file and still finish with exit code 0.
  WriteBytes(run / "kaputt.osz", std::string(400, 'X'));
  ASSERT_EQ(RunFilmviewIn(run, "--export film.png"), 0);
  EXPECT_NE(ReadBytes(run / "output.txt").find("kaputt.osz"), std::string::npos);
  const auto picture = ReadPngRgb((run / "film.png").string());
  ASSERT_TRUE(picture.has_value());
  // Reads one column near the left edge through the lowest 40 rows, 440 to 479. They must be plain
  // white, so a message line drawn there would fail the test.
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
  // The picture takes the same factor as the animation: 640 by 480 at scale 3 becomes 1920 by
  // 1440.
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
    // The default film was computed and saved before the export failed, so it stays. Beyond it and
    // the captured output no partial picture may remain.
    EXPECT_EQ(names, (std::set<std::string>{"output.txt", "squeeze1.osz"}));
    // Removed so that the second target also starts in an empty directory.
    fs::remove_all(run);
  }
}

#endif

}  // namespace

}  // namespace filmview

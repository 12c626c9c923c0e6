#include "platform/Png.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>  // getpid, for a directory of this run's own

#include "Unprivileged.hpp"  // RunUnprivileged, kUnprivilegedId
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class PngFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("pngtest-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    return names;
  }

  fs::path dir_;  // where this test's files live
};

// A page using every colour, with lines one pixel apart so that scaling faults show.
std::unique_ptr<Page> Pattern() {
  auto page = std::make_unique<Page>();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      (*page)[y * kScreenWidth + x] = static_cast<std::uint8_t>((x / 3 + y * 5 + (x ^ y)) & 15);
    }
  }
  return page;
}

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// A PNG signature and header chunk claiming the given size, with no picture data after it.
std::vector<char> HeaderOnlyPng(std::uint32_t width, std::uint32_t height) {
  std::string chunk =
      "IHDR" + BigEndian(width) + BigEndian(height) + std::string("\x08\x02\0\0\0", 5);
  std::string file = "\x89PNG\r\n\x1a\n" + BigEndian(13) + chunk + BigEndian(Crc32(chunk));
  return {file.begin(), file.end()};
}

TEST_F(PngFiles, SnapshotAtScreenSizeDecodesToTheSamePage) {
  const auto page = Pattern();
  ASSERT_TRUE(WritePng(Path("shot.png"), *page));
  const std::optional<Page> back = ReadPng(Path("shot.png"));
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(*back == *page);
  const std::optional<RgbImage> rgb = ReadPngRgb(Path("shot.png"));
  ASSERT_TRUE(rgb.has_value());
  ASSERT_EQ(rgb->width, 640);
  ASSERT_EQ(rgb->height, 350);
  for (std::size_t i = 0; i < page->size(); i += 97) {
    EXPECT_EQ(rgb->pixels[i], kEgaPalette[(*page)[i]]) << i;
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"shot.png"});
}

TEST_F(PngFiles, ScaledPicture_NearestScreenPixel) {
  const auto page = Pattern();
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1280, 960}, Size{800, 600}, Size{320, 175}, Size{641, 351}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    ASSERT_TRUE(WritePngRgb(Path("scaled.png"), PageToRgb(*page, s.width, s.height)));
    const std::optional<RgbImage> rgb = ReadPngRgb(Path("scaled.png"));
    ASSERT_TRUE(rgb.has_value());
    ASSERT_EQ(rgb->width, s.width);
    ASSERT_EQ(rgb->height, s.height);
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        const int sx = x * 640 / s.width;
        const int sy = y * 350 / s.height;
        ASSERT_EQ(rgb->pixels[y * s.width + x], kEgaPalette[(*page)[sy * 640 + sx]])
            << x << "," << y;
      }
    }
    EXPECT_FALSE(ReadPng(Path("scaled.png")).has_value());  // not a page any more
  }
}

TEST_F(PngFiles, FailedWrite_NothingLeftBehind) {
  const auto page = Pattern();
  ASSERT_TRUE(WritePng(Path("keep.png"), *page));
  const std::vector<char> kept = Bytes(Path("keep.png"));
  struct Case {
    std::string path;
    int width, height;
  };
  fs::create_directories(dir_ / "adir" / "inner");
  const Case cases[] = {
      {Path("missing-dir/shot.png"), 640, 350},
      {Path("adir"), 640, 350},  // a directory that holds something cannot be replaced
      {Path("keep.png"), 0, 350},
      {Path("keep.png"), 640, -1},
      {Path("keep.png"), 100000, 350},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(WritePngRgb(c.path, PageToRgb(*page, c.width, c.height))) << c.path;
  }
  EXPECT_EQ(Bytes(Path("keep.png")), kept);
  std::vector<std::string> files = Files();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"adir", "keep.png"}));
  EXPECT_TRUE(fs::exists(dir_ / "adir" / "inner"));
  EXPECT_FALSE(WritePngRgb(Path("bad.png"), RgbImage{2, 2, {1, 2, 3}}));  // too few pixels
  EXPECT_FALSE(fs::exists(Path("bad.png")));
}

TEST_F(PngFiles, PicturesItMayNotWriteAreLeftAsTheyAre) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand files to another user";
  const auto page = Pattern();
  fs::permissions(dir_, fs::perms(0777));  // everyone may write here, as in /tmp without +t
  const struct {
    const char* name;
    fs::perms perms;
    bool ownedByWriter;
    bool written;
  } cases[] = {
      {"mine.png", fs::perms(0644), true, true},
      {"readonly.png", fs::perms(0444), true, false},
      {"others.png", fs::perms(0644), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Path(c.name)) << "old";
    fs::permissions(Path(c.name), c.perms);
    const uid_t owner = c.ownedByWriter ? kUnprivilegedId : 0;
    ASSERT_EQ(::chown(Path(c.name).c_str(), owner, owner), 0);
    const auto written = RunUnprivileged(
        [&] { return std::string(WritePng(Path(c.name), *page) ? "written" : "refused"); });
    ASSERT_TRUE(written.has_value()) << "the child could not run unprivileged";
    EXPECT_EQ(*written, c.written ? "written" : "refused");
    const std::vector<char> bytes = Bytes(Path(c.name));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()) == "old", !c.written);
  }
  EXPECT_EQ(Files().size(), 3u) << "no temporary left";
}

// The temporary file is a new one of its own: a file whose name it might have had is not touched.
TEST_F(PngFiles, WritingNeverTouchesAnotherFileBesideTheTarget) {
  const auto page = Pattern();
  for (const char* neighbour : {"shot.png.part", "shot.png.tmp", "shot.png~"}) {
    std::ofstream(Path(neighbour)) << "someone's notes";
  }
  ASSERT_TRUE(WritePng(Path("shot.png"), *page));
  ASSERT_TRUE(WritePng(Path("shot.png"), *page));  // and over an existing picture
  std::vector<std::string> files = Files();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files,
            (std::vector<std::string>{"shot.png", "shot.png.part", "shot.png.tmp", "shot.png~"}));
  for (const char* neighbour : {"shot.png.part", "shot.png.tmp", "shot.png~"}) {
    const std::vector<char> bytes = Bytes(Path(neighbour));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "someone's notes") << neighbour;
  }
  EXPECT_EQ(ReadPng(Path("shot.png")), *page);
}

TEST_F(PngFiles, BrokenOrForeignFilesAreRefused) {
  const auto page = Pattern();
  ASSERT_TRUE(WritePng(Path("good.png"), *page));
  const std::vector<char> good = Bytes(Path("good.png"));
  std::vector<char> flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);
  RgbImage offPalette{640, 350, std::vector<std::uint32_t>(640 * 350, 0x000000)};
  offPalette.pixels[1234] = 0x123456;
  ASSERT_TRUE(WritePngRgb(Path("offpalette.png"), offPalette));

  struct Case {
    std::string name;
    std::vector<char> bytes;
  };
  const std::vector<Case> cases = {
      {"empty.png", {}},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}},
      {"signature.png", {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'}},
      {"half.png", std::vector<char>(good.begin(), good.begin() + good.size() / 2)},
      {"flipped.png", flipped},
      {"huge.png", HeaderOnlyPng(100000, 100000)},
      {"zero.png", HeaderOnlyPng(0, 350)},
      {"headeronly.png", HeaderOnlyPng(640, 350)},
  };
  for (const Case& c : cases) {
    WriteBytes(Path(c.name), c.bytes);
    EXPECT_FALSE(ReadPngRgb(Path(c.name)).has_value()) << c.name;
    EXPECT_FALSE(ReadPng(Path(c.name)).has_value()) << c.name;
  }
  EXPECT_FALSE(ReadPng(Path("nothing-here.png")).has_value());
  EXPECT_FALSE(ReadPng(dir_.string()).has_value());
  EXPECT_TRUE(ReadPngRgb(Path("offpalette.png")).has_value());
  EXPECT_FALSE(ReadPng(Path("offpalette.png")).has_value());
}

}  // namespace

}  // namespace filmview

/*
 * Writes pages and RGB pictures as PNG files into a scratch directory and reads them back,
 * checking pixels, refusals and what is left on disk. Pattern supplies the picture, which is
 * written either directly or by way of PageToRgb, and comes back through ReadPngRgb as colours or
 * through ReadPng as a page. The page reader is the stricter one: it also refuses pictures of
 * another size or with a colour outside the palette. Files that claim an impossible size are built
 * by hand with a correct checksum, and the write tests compare directory listings so that a
 * forgotten temporary file shows.
 */
#include "platform/Png.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>  // geteuid

#include "ScratchDirectory.hpp"  // ScratchDirectory, WriteBytes, ReadBytes, DirectoryNames
#include "Unprivileged.hpp"      // kOwnedFiles, PlaceOwnedFile, WrittenUnprivileged
#include "platform/Graphics.hpp"

namespace filmview {

namespace {

namespace fs = std::filesystem;

// A fresh working directory per test, removed afterwards.
class PngFiles : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  ScratchDirectory scratch_{"png"};
  // Bound to scratch_, so the order of these two members matters.
  const fs::path& dir_ = scratch_.Path();  // where this test's files live
};

// A page using every colour, with lines one pixel apart so that scaling faults show.
std::unique_ptr<Page> Pattern() {
  auto page = std::make_unique<Page>();
  // For x = 10 and y = 2 the sum is 3 + 10 + 8 = 21, and its low four bits give colour 5.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      (*page)[y * kScreenWidth + x] = static_cast<std::uint8_t>((x / 3 + y * 5 + (x ^ y)) & 15);
    }
  }
  return page;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit from the lowest bit up. The term 0u -
// (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is mixed in
// only when a one is shifted out.
std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  // Unsigned, because a negative char such as 0x89 would otherwise spread ones over the upper 24
  // bits.
  for (const unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Most significant byte first, as PNG stores its numbers: 640 becomes 00 00 02 80.
std::string BigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// A PNG signature and header chunk claiming the given size, with no picture data after it.
std::string HeaderOnlyPng(std::uint32_t width, std::uint32_t height) {
  // The length 5 is given because the string holds zero bytes. They follow bit depth 8 and colour
  // type 2, which is RGB.
  std::string chunk =
      "IHDR" + BigEndian(width) + BigEndian(height) + std::string("\x08\x02\0\0\0", 5);
  // The length counts the data only, 4 + 4 + 5 = 13, while the checksum covers the chunk type as
  // well. Being correct, it leaves the size or the absent picture data as the reason for a
  // refusal.
  return "\x89PNG\r\n\x1a\n" + BigEndian(13) + chunk + BigEndian(Crc32(chunk));
}

TEST_F(PngFiles, ScreenSize_DecodesToSamePage) {
  const auto page = Pattern();
  ASSERT_TRUE(WritePng(Path("shot.png"), *page));
  const std::optional<Page> back = ReadPng(Path("shot.png"));
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(*back == *page);
  const std::optional<RgbImage> rgb = ReadPngRgb(Path("shot.png"));
  ASSERT_TRUE(rgb.has_value());
  ASSERT_EQ(rgb->width, 640);
  ASSERT_EQ(rgb->height, 350);
  // The whole page was compared above, so samples are enough here. A step of 97 does not divide
  // the row width, which moves the samples through different columns.
  for (std::size_t i = 0; i < page->size(); i += 97) {
    EXPECT_EQ(rgb->pixels[i], kEgaPalette[(*page)[i]]) << i;
  }
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"shot.png"});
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
        // Rounds down, which keeps the index inside the page: at width 800, x = 5 shows pixel 4,
        // and at width 641 the last x = 640 still gives 639.
        const int sx = x * 640 / s.width;
        const int sy = y * 350 / s.height;
        // Fatal on purpose: a scaling fault would otherwise report up to 1280 * 960 pixels.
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
  const std::string kept = ReadBytes(Path("keep.png"));
  struct Case {
    std::string path;
    int width, height;
  };
  fs::create_directories(dir_ / "adir" / "inner");
  // The bad sizes aim at the existing keep.png, so a writer that opened or emptied its target
  // before checking the size would be noticed by the byte comparison below.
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
  EXPECT_EQ(ReadBytes(Path("keep.png")), kept);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"adir", "keep.png"}));
  EXPECT_TRUE(fs::exists(dir_ / "adir" / "inner"));
  // A 2 by 2 picture needs four pixels and gets three.
  EXPECT_FALSE(WritePngRgb(Path("bad.png"), RgbImage{2, 2, {1, 2, 3}}));  // too few pixels
  EXPECT_FALSE(fs::exists(Path("bad.png")));
}

TEST_F(PngFiles, OthersOrReadOnly_Refused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand files to another user";
  const auto page = Pattern();
  fs::permissions(dir_, fs::perms(0777));  // everyone may write here, as in /tmp without +t
  for (const OwnedFile& file : kOwnedFiles) {
    const std::string name = file.stem + std::string(".png");
    SCOPED_TRACE(name);
    ASSERT_TRUE(PlaceOwnedFile(Path(name), file));
    // Root could write over any of these files, so the write is made in a child without
    // privileges, and only its outcome comes back.
    const auto written = WrittenUnprivileged([&] { return WritePng(Path(name), *page).ok(); });
    ASSERT_TRUE(written.has_value()) << "the child could not run unprivileged";
    EXPECT_EQ(*written, file.replaceable ? "written" : "refused");
    // The old content must survive exactly when the file may not be replaced.
    EXPECT_EQ(ReadBytes(Path(name)) == "old", !file.replaceable);
  }
  EXPECT_EQ(DirectoryNames().size(), std::size(kOwnedFiles)) << "no temporary left";
}

// The temporary file is a new one of its own: a file whose name it might have had is not touched.
TEST_F(PngFiles, Write_NeighboursUntouched) {
  const auto page = Pattern();
  for (const char* neighbour : {"shot.png.part", "shot.png.tmp", "shot.png~"}) {
    std::ofstream(Path(neighbour)) << "someone's notes";
  }
  ASSERT_TRUE(WritePng(Path("shot.png"), *page));
  ASSERT_TRUE(WritePng(Path("shot.png"), *page));  // and over an existing picture
  EXPECT_EQ(DirectoryNames(),
            (std::vector<std::string>{"shot.png", "shot.png.part", "shot.png.tmp", "shot.png~"}));
  for (const char* neighbour : {"shot.png.part", "shot.png.tmp", "shot.png~"}) {
    EXPECT_EQ(ReadBytes(Path(neighbour)), "someone's notes") << neighbour;
  }
  EXPECT_EQ(ReadPng(Path("shot.png")), *page);
}

TEST_F(PngFiles, BrokenOrForeign_Refused) {
  const auto page = Pattern();
  ASSERT_TRUE(WritePng(Path("good.png"), *page));
  const std::string good = ReadBytes(Path("good.png"));
  std::string flipped = good;
  // Changes one byte and keeps the length, so only the content can give the damage away.
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);
  RgbImage offPalette{640, 350, std::vector<std::uint32_t>(640 * 350, 0x000000)};
  // A single pixel outside the palette: the RGB reader accepts the file, the page reader must not.
  offPalette.pixels[1234] = 0x123456;
  ASSERT_TRUE(WritePngRgb(Path("offpalette.png"), offPalette));

  struct Case {
    std::string name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty.png", ""},
      {"text.png", "hello"},
      {"signature.png", "\x89PNG\r\n\x1a\n"},
      {"half.png", good.substr(0, good.size() / 2)},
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
  // A missing file and a directory both come back as no value.
  EXPECT_FALSE(ReadPng(Path("nothing-here.png")).has_value());
  EXPECT_FALSE(ReadPng(dir_.string()).has_value());
  EXPECT_TRUE(ReadPngRgb(Path("offpalette.png")).has_value());
  EXPECT_FALSE(ReadPng(Path("offpalette.png")).has_value());
}

}  // namespace

}  // namespace filmview

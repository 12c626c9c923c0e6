#include "platform/StrokeFont.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Graphics.hpp"

namespace filmview {

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr int kX = 100;  // where the tests place text
constexpr int kY = 100;

// The CP437 characters beyond ASCII that the player writes on the graphics screen.
const unsigned char kExtras[] = {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1,
                                 0xE0, 0xE8, 0xE9, 0xF8, 0xFD, 0xB3};

std::vector<unsigned char> CoveredCodes() {
  std::vector<unsigned char> codes;
  for (int c = 0x21; c <= 0x7E; ++c) codes.push_back(static_cast<unsigned char>(c));
  codes.insert(codes.end(), std::begin(kExtras), std::end(kExtras));
  return codes;
}

Pixels TextPixels(const std::string& text, int size, LineThickness t = LineThickness::Normal,
                  Colour colour = Colour::White) {
  auto g = std::make_unique<Graphics>();
  g->SetTextStyle(size);
  g->SetLineStyle(t);
  g->SetColor(colour);
  g->OutTextXY(kX, kY, text);
  Pixels p;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const Colour c = g->Pixel(0, x, y);
      if (c == Colour::Black) continue;
      EXPECT_EQ(c, colour);
      p.insert({x, y});
    }
  }
  return p;
}

struct Extent {
  int top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
  int Rows() const { return bottom - top + 1; }
};

Extent ExtentOf(const Pixels& p) {
  Extent e;
  for (auto [x, y] : p) {
    e.top = std::min(e.top, y);
    e.bottom = std::max(e.bottom, y);
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
  }
  return e;
}

int TextWidthAt(const std::string& text, int size) {
  auto g = std::make_unique<Graphics>();
  g->SetTextStyle(size);
  return g->TextWidth(text);
}

std::string Hex(unsigned char c) {
  static const char* digits = "0123456789ABCDEF";
  return std::string("0x") + digits[c >> 4] + digits[c & 15];
}

TEST(FontCoverage, Glyphs_DrawInsideTheirCell) {
  for (const int size : {4, 6}) {
    const int cell = StrokeCellHeight(size);
    for (const unsigned char code : CoveredCodes()) {
      SCOPED_TRACE(Hex(code) + " at size " + std::to_string(size));
      const std::string text(1, static_cast<char>(code));
      EXPECT_TRUE(HasGlyph(code));
      const Pixels p = TextPixels(text, size);
      ASSERT_FALSE(p.empty());
      const Extent e = ExtentOf(p);
      EXPECT_GE(e.top, kY);
      EXPECT_LE(e.bottom, kY + cell - 1);
      EXPECT_GE(e.left, kX);
      EXPECT_LE(e.right, kX + TextWidthAt(text, size));
    }
  }
}

TEST(FontCoverage, Space_BlankWithWidth) {
  EXPECT_TRUE(TextPixels(" ", 4).empty());
  EXPECT_GT(TextWidthAt(" ", 4), 2);
  EXPECT_EQ(TextWidthAt("", 6), 0);
}

TEST(FontCoverage, NoGlyph_ReplacementBox) {
  const Pixels box = TextPixels("\x01", 4);
  EXPECT_FALSE(box.empty());
  for (const unsigned char code : {0x00, 0x01, 0x1F, 0x7F, 0x80, 0xC5, 0xFF}) {
    EXPECT_FALSE(HasGlyph(code)) << Hex(code);
    EXPECT_EQ(TextPixels(std::string(1, static_cast<char>(code)), 4), box) << Hex(code);
  }
}

TEST(FontCoverage, Composed_DifferFromBase) {
  const std::pair<unsigned char, char> pairs[] = {
      {0x84, 'a'}, {0x94, 'o'}, {0x81, 'u'},       {0x8E, 'A'}, {0x99, 'O'},
      {0x9A, 'U'}, {0xE1, 'B'}, {0xE0, 'a'},       {0xE8, 'O'}, {0xE9, 'O'},
      {0xF8, 'o'}, {0xFD, '2'}, {0xE9, 0xE8 - 256}};
  for (const int size : {4, 6}) {
    for (auto [composed, base] : pairs) {
      EXPECT_NE(TextPixels(std::string(1, static_cast<char>(composed)), size),
                TextPixels(std::string(1, base), size))
          << Hex(composed) << " at size " << size;
    }
  }
}

TEST(FontCoverage, UmlautDots_ApartAboveLetter) {
  for (const int size : {4, 6}) {
    for (const unsigned char code : {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A}) {
      SCOPED_TRACE(Hex(code) + " at size " + std::to_string(size));
      const Pixels p = TextPixels(std::string(1, static_cast<char>(code)), size);
      const Extent e = ExtentOf(p);
      std::vector<std::vector<int>> rows(e.Rows());
      for (auto [x, y] : p) rows[y - e.top].push_back(x);
      // The top row holds the two dots, and an empty row parts them from the letter.
      ASSERT_GE(rows.size(), 3u);
      ASSERT_EQ(rows[0].size(), 2u);
      EXPECT_GE(rows[0][1] - rows[0][0], 2);
      std::size_t gap = 1;
      while (gap < rows.size() && !rows[gap].empty()) ++gap;
      EXPECT_LT(gap, rows.size() - 1);
      EXPECT_LE(gap, 2u);
    }
  }
}

TEST(FontMetrics, Cells_FitTenAndTwentyRows) {
  EXPECT_LE(StrokeCellHeight(4), 10);
  EXPECT_LE(StrokeCellHeight(6), 20);
}

TEST(FontMetrics, TallestStroke_FillsCellFromY) {
  // The tallest strokes fill the cell from its top row, so text hangs from y.
  EXPECT_EQ(ExtentOf(TextPixels("|", 4)).top, kY);
  EXPECT_EQ(ExtentOf(TextPixels("|", 4)).Rows(), StrokeCellHeight(4));
  EXPECT_EQ(ExtentOf(TextPixels("|", 6)).Rows(), StrokeCellHeight(6));
}

TEST(FontMetrics, SizeFour_CapitalsSevenPixels) {
  EXPECT_EQ(ExtentOf(TextPixels("E", 4)).Rows(), 7);
}

TEST(FontMetrics, SizeSix_FiveThirdsOfSizeFour) {
  EXPECT_NEAR(StrokeCellHeight(6) - 1, (StrokeCellHeight(4) - 1) * 5.0 / 3.0, 1.0);
  for (const std::string text : {"E", "H", "p(E)", "g", "0", "\xE8", "Var(N)"}) {
    const int span4 = ExtentOf(TextPixels(text, 4)).Rows() - 1;
    const int span6 = ExtentOf(TextPixels(text, 6)).Rows() - 1;
    EXPECT_NEAR(span6, span4 * 5.0 / 3.0, 1.5) << text;
  }
  const std::string line = "Gequetschter Zustand \xE1=-0.0 r= 0.5 \xE8= 45\xF8";
  EXPECT_NEAR(TextWidthAt(line, 6), TextWidthAt(line, 4) * 5.0 / 3.0, 2.0);
}

TEST(FontMetrics, PanelTexts_FitTheirPlaces) {
  struct Case {
    int size;
    std::string text;
    int room;  // pixels from the text's start to the edge of its panel or the next text
  };
  const Case cases[] = {
      {6, "Gequetschter Zustand \xE1=-12.0-i10.3 r=-1.5 \xE8=-180\xF8", 460},
      {6, "Koh\x84renter Zustand \xE0=-2.0-i0.3", 460},
      {6, "<N>=12.3 Var(N)=45.6", 180},
      {4, " squeezed -0.0-i0.0 -0.5  90", 160},
      {4, " Hilfe       \xE0/\xE1      r   \xE8", 160},
      {4, "p(E)", 35},
      {4,
       "\xB3"
       "c\xB3",
       11},
  };
  for (const Case& c : cases) EXPECT_LE(TextWidthAt(c.text, c.size), c.room) << c.text;
}

TEST(FontDrawing, AnyThickness_OnePixelStrokes) {
  for (const std::string text : {"Hilfe", "\xE8\xE9\xE0", "|"}) {
    EXPECT_EQ(TextPixels(text, 4, LineThickness::Thick, Colour::Red),
              TextPixels(text, 4, LineThickness::Normal, Colour::Red))
        << text;
  }
  // A vertical bar is one column wide.
  const Extent bar = ExtentOf(TextPixels("|", 6, LineThickness::Thick));
  EXPECT_EQ(bar.left, bar.right);
}

TEST(FontDrawing, PageEdge_TextClipped) {
  auto g = std::make_unique<Graphics>();
  g->SetTextStyle(6);
  g->OutTextXY(630, 340, "WWWW");
  g->OutTextXY(-2000000000, -2000000000, "WWWW");
  g->OutTextXY(2000000000, 2000000000, "WWWW");
  g->OutTextXY(INT_MAX, INT_MAX, "WWWW");
  g->OutTextXY(INT_MAX - 20, 100, "WWWW");
  int painted = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) painted += g->Pixel(0, x, y) != Colour::Black;
  }
  EXPECT_GT(painted, 0);
  for (int y = 0; y < 340; ++y) EXPECT_EQ(g->Pixel(0, 635, y), Colour::Black) << y;
}

}  // namespace

}  // namespace filmview

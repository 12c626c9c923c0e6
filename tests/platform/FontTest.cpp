/*
 * Checks the stroke font by drawing text on a fresh Graphics page and reading the pixels back.
 * Most checks go through TextPixels, which turns a string into a set of inked coordinates, and
 * ExtentOf, which reduces such a set to its bounding box; GlyphPixels moves one character to a pen
 * at (0, 0) so that shapes can be compared. Text widths come from the font's own measurement and
 * are held against the ink, against the room on the screen and against fixed numbers. The tests
 * share no drawing state.
 */
#include "platform/StrokeFont.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
const unsigned char kExtras[] = {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1, 0xE0,
                                 0xEB, 0xE8, 0xE9, 0xF8, 0xFD, 0xB3, 0xFA};

// The 94 printable ASCII codes from 0x21 to 0x7E, then the 15 extras, 109 in all. The space is
// left out because callers expect ink from each code, and a blank glyph would fail them.
std::vector<unsigned char> CoveredCodes() {
  std::vector<unsigned char> codes;
  for (int c = 0x21; c <= 0x7E; ++c) codes.push_back(static_cast<unsigned char>(c));
  codes.insert(codes.end(), std::begin(kExtras), std::end(kExtras));
  return codes;
}

// Draws the text at (kX, kY) on a new page and collects each pixel that is not black. It also
// expects each of these to have exactly the requested colour, so a stray shade fails in whichever
// test is running. Black as the colour would give an empty set.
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

// Bounding box with inclusive edges, hence the + 1 in Rows(): rows 100 to 106 make 7. The start
// values lie outside any page, so the first pixel replaces all four. With no pixels they remain
// and Rows() is negative, so check for ink first where a glyph might be blank.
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

// Names a code in failure messages by its two hex digits: 0xE8 gives c >> 4 = 14, "E", and c & 15
// = 8, "8".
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
      // The right bound allows one column more than the bottom bound does: a glyph of width w may
      // ink columns kX to kX + w, so a stroke may stand on the position where the next character's
      // pen begins.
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
  // The box is checked for ink first; otherwise a font that drew nothing for unknown codes would
  // pass all the comparisons below. Code 0x00 is covered because the string is built with a
  // length, which keeps the zero byte as a character.
  const Pixels box = TextPixels("\x01", 4);
  EXPECT_FALSE(box.empty());
  for (const unsigned char code : {0x00, 0x01, 0x1F, 0x7F, 0x80, 0xC5, 0xFF}) {
    EXPECT_FALSE(HasGlyph(code)) << Hex(code);
    EXPECT_EQ(TextPixels(std::string(1, static_cast<char>(code)), 4), box) << Hex(code);
  }
}

TEST(FontCoverage, Composed_DifferFromBase) {
  // Each character must look different from the plain one it resembles, so a lost accent or bar is
  // noticed. The last pair compares two extras with each other: 0xE8 - 256 is -24, the value that
  // byte 0xE8 has in a signed char.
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
      // The set is ordered by x first, so each row receives its columns in ascending order. The
      // difference rows[0][1] - rows[0][0] below is therefore positive, and at least 2 means a
      // blank column between the dots.
      for (auto [x, y] : p) rows[y - e.top].push_back(x);
      // The top row holds the two dots, and an empty row parts them from the letter.
      ASSERT_GE(rows.size(), 3u);
      ASSERT_EQ(rows[0].size(), 2u);
      EXPECT_GE(rows[0][1] - rows[0][0], 2);
      // Looks for the first empty row under the dots. It must come before the last row, so that
      // the letter still follows, and at index 1 or 2, so that the dots are at most two rows tall.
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
  // Proportions are compared between first and last row, one less than the row count, because that
  // distance is what scales. For the "E" of 7 rows the span is 6, times 5/3 is 10, and the
  // tolerance of 1.5 below accepts spans of 9 to 11 at size 6.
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
  // The samples use long values, such as two-digit numbers with signs, to come near the widest
  // text a place must hold. The last literal is split after \xB3 because the following c is a hex
  // digit and would be read as part of the escape.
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

// ---- legibility of small text -------------------------------------------------------------

// The pixels of one character with the glyph's pen position at (0, 0).
Pixels GlyphPixels(unsigned char code, int size) {
  // Offsets may be negative when a glyph inks left of or above its pen; the margin of 100 pixels
  // around the drawing place keeps such pixels on the page.
  Pixels moved;
  for (auto [x, y] : TextPixels(std::string(1, static_cast<char>(code)), size))
    moved.insert({x - kX, y - kY});
  return moved;
}

bool Inked(const Pixels& p, int x, int y) {
  return p.count({x, y}) != 0;
}

TEST(FontLegibility, Point_OnTheBaseline) {
  for (const int size : {4, 6}) {
    // The digit zero stands on the baseline, so its lowest row serves as the reference for the
    // punctuation.
    const int baseline = ExtentOf(TextPixels("0", size)).bottom;
    for (const char* text : {".", ",", ":", ";"}) {
      // The point (the lower dot of colon and semicolon, the head of the comma) ends on the
      // baseline; a comma's tail reaches below it.
      const Pixels p = TextPixels(text, size);
      int lowestDotRow = -1;
      for (int y = ExtentOf(p).top; y <= ExtentOf(p).bottom; ++y) {
        const bool inRow = std::any_of(p.begin(), p.end(), [y](auto q) { return q.second == y; });
        // Rows run downwards, so the last inked row that is not below the baseline wins. This
        // skips the comma's tail, while a dot that ends too high leaves a smaller row and fails.
        if (inRow && y <= baseline) lowestDotRow = y;
      }
      EXPECT_EQ(lowestDotRow, baseline) << text << " at size " << size;
    }
    EXPECT_EQ(ExtentOf(TextPixels(".", size)).bottom, baseline) << size;
  }
}

TEST(FontLegibility, SmallLetters_ShapesOfTheirOwn) {
  const Extent x = ExtentOf(TextPixels("x", 4));  // the x-height: rows 3..7 of the cell
  // Made relative to the pen, since GlyphPixels uses cell coordinates. With rows 3 to 7, top + 1
  // is row 4, bottom - 1 is row 6, and the bar of the "e" is expected in the middle, row 5.
  const int top = x.top - kY, bottom = x.bottom - kY;
  // "n": a rounded shoulder, so its top right corner stays blank (no "Π"); "h" rises above it.
  const Pixels n = GlyphPixels('n', 4);
  const Extent en = ExtentOf(n);
  EXPECT_FALSE(Inked(n, en.right, top)) << "n like a Pi";
  EXPECT_TRUE(Inked(n, en.right, bottom));
  EXPECT_LT(ExtentOf(GlyphPixels('h', 4)).top, top) << "h has an ascender";
  // "s": its left side only above the middle, its right side only below it.
  const Pixels s = GlyphPixels('s', 4);
  const Extent es = ExtentOf(s);
  EXPECT_TRUE(Inked(s, es.left, top + 1));
  EXPECT_FALSE(Inked(s, es.right, top + 1)) << "s like a or e";
  EXPECT_TRUE(Inked(s, es.right, bottom - 1));
  EXPECT_FALSE(Inked(s, es.left, bottom - 1)) << "s like a or e";
  // "a": its stem on the right down to the baseline; "e": a bar across; "c": open on the right.
  const Pixels a = GlyphPixels('a', 4), e = GlyphPixels('e', 4), c = GlyphPixels('c', 4);
  EXPECT_TRUE(Inked(a, ExtentOf(a).right, bottom));
  EXPECT_TRUE(Inked(a, ExtentOf(a).right, top + 1));
  EXPECT_FALSE(Inked(a, ExtentOf(a).left, top + 1)) << "a closed like e";
  const Extent ee = ExtentOf(e);
  for (int col = ee.left; col <= ee.right; ++col) EXPECT_TRUE(Inked(e, col, top + 2)) << col;
  EXPECT_FALSE(Inked(e, ee.right, bottom - 1)) << "e closed like a";
  const Extent ec = ExtentOf(c);
  for (int row = top + 1; row < bottom; ++row) EXPECT_FALSE(Inked(c, ec.right, row)) << row;
  for (const int size : {4, 6}) {
    const std::string letters = "saecnh";
    for (std::size_t i = 0; i < letters.size(); ++i)
      for (std::size_t j = i + 1; j < letters.size(); ++j)
        EXPECT_NE(GlyphPixels(letters[i], size), GlyphPixels(letters[j], size))
            << letters[i] << letters[j] << " at size " << size;
  }
}

TEST(FontLegibility, DesignSize_EveryGlyphDistinct) {
  // One column of ink, as tall as a capital: "I" and "l" share it, as in the stroked font;
  // "│" is drawn as "|".
  const std::set<std::pair<unsigned char, unsigned char>> alike = {{'I', 'l'}, {'|', 0xB3}};
  const std::vector<unsigned char> codes = CoveredCodes();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const Pixels p = GlyphPixels(codes[i], 4);
    for (std::size_t j = i + 1; j < codes.size(); ++j) {
      // Both orders are looked up, so the exceptions hold however CoveredCodes() happens to order
      // the two codes.
      if (alike.count({codes[i], codes[j]}) || alike.count({codes[j], codes[i]})) continue;
      EXPECT_NE(p, GlyphPixels(codes[j], 4)) << Hex(codes[i]) << " and " << Hex(codes[j]);
    }
  }
}

TEST(FontLegibility, ScreenTexts_LettersApart) {
  // Within the labels and the catalog, each glyph keeps a blank column to the next one.
  const std::string texts[] = {
      " Hilfe       \xE0/\xE1      r   \xE8",
      " coherent -2.0-i0.3",
      " squeezed  3.0-i0.0 -0.5  90",
      " number",
      "p(E)",
      "Re(c)",
      "Im(c)",
      " Gequetschter Zustand, Koh\x84renter Zustand",
      " Zwei Zust\x84nde gemischt",
      " 0123456789 +-.",
  };
  for (const std::string& text : texts) {
    int previousRight = -1000;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The width of the text before a character is its pen position. Adding the glyph's own
      // extent gives columns in the whole line without drawing the line.
      const int pen = TextWidthAt(text.substr(0, i), 4);
      const Pixels p = GlyphPixels(static_cast<unsigned char>(text[i]), 4);
      if (p.empty()) continue;
      const Extent e = ExtentOf(p);
      // If the previous ink ends in column 10, the next may begin in column 12 at the earliest,
      // which leaves column 11 blank. The start value of -1000 lets the first glyph pass, and
      // blanks are skipped without changing the last inked column.
      EXPECT_GE(pen + e.left, previousRight + 2) << "'" << text[i] << "' in '" << text << "'";
      previousRight = pen + e.right;
    }
  }
}

TEST(FontMetrics, Widths_AsBefore) {
  // The advances are the stroked font's: the pixel drawings change no text width.
  struct Case {
    int size;
    std::string text;
    int width;
  };
  const Case cases[] = {
      {4, " Hilfe       \xE0/\xE1      r   \xE8", 124},
      {4, " squeezed  3.0-i0.0  1.0   0", 135},
      {4, "p(E)", 19},
      {6, "<N>=2.3 Var(N)=3.8", 159},
      {6, "Gequetschter Zustand \xE1= 1.0+i1.0 r= 0.5 \xE8=   0\xF8", 386},
  };
  for (const Case& c : cases) EXPECT_EQ(TextWidthAt(c.text, c.size), c.width) << c.text;
}

TEST(FontDrawing, PageEdge_TextClipped) {
  auto g = std::make_unique<Graphics>();
  g->SetTextStyle(6);
  // Only this call reaches the page, and it runs over both the right and the bottom edge. The
  // others start far outside; from INT_MAX - 20 the pen would pass the largest int while the row
  // is still a visible one.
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
  // Column 635 lies under the first text, which begins at row 340. Ink above that row would mean
  // that a far-off text had wrapped round onto the page.
  for (int y = 0; y < 340; ++y) EXPECT_EQ(g->Pixel(0, 635, y), Colour::Black) << y;
}

}  // namespace

}  // namespace filmview

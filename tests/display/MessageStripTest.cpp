/*
 * Checks how pending messages become at most three lines of text and how those lines are painted
 * as console cells along the bottom edge of the page. MessageStripLines picks the lines,
 * MessageStripTop gives the first pixel row, and DrawMessageStrip paints without disturbing the
 * caller's colour and position.
 */
#include "display/MessageStrip.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSurface.hpp"
#include "platform/TextConsole.hpp"  // ConsoleGlyph, the cell size

namespace filmview {

using namespace testsurface;

namespace {

TEST(MessageStrip, Lines_LastTwoAndCount) {
  struct Case {
    std::vector<std::string> messages;
    std::vector<std::string> lines;
  };
  const std::string wide(100, 'x');
  const Case cases[] = {
      {{}, {}},
      {{"a"}, {"a"}},
      {{"a", "b"}, {"a", "b"}},
      {{"a", "b", "c"}, {"(1 weitere Meldung)", "b", "c"}},
      {{"a", "b", "c", "d", "e"}, {"(3 weitere Meldungen)", "d", "e"}},
      {{wide}, {wide.substr(0, 80)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageStripLines(c.messages), c.lines) << c.messages.size();
  }
  // Rows are 14 pixels high, so two lines start at 322 and three at 308.
  EXPECT_EQ(MessageStripTop(2), 350 - 28);
  EXPECT_EQ(MessageStripTop(3), 350 - 42);
}

TEST(MessageStrip, Drawn_ConsoleGlyphsAtBottom) {
  Graphics g;
  FillPage(g, kGrey);
  g.SetColor(Colour::Green);
  g.MoveTo(17, 23);
  DrawMessageStrip(g, {"(1 weitere Meldung)", "\x84", "x"});
  EXPECT_EQ(BoundingBox(g, kGrey), (Box{0, 0, 639, 307})) << "three rows of cells, full width";
  // The "ä" of the second line, cell (0, 1) of the strip, pixel for pixel.
  const auto& glyph = ConsoleGlyph(0x84);
  // Each glyph byte is one pixel row with its leftmost pixel in the top bit, so 0x80 >> x selects
  // column x.
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      EXPECT_EQ(At(g, x, 308 + kCellHeight + y),
                glyph[y] & (0x80 >> x) ? Colour::Yellow : Colour::Blue)
          << x << ", " << y;
  EXPECT_EQ(At(g, 8, 330), Colour::Blue) << "the rest of the line";
  EXPECT_EQ(g.GetColor(), Colour::Green) << "drawing state kept";
  EXPECT_EQ(g.GetX(), 17);
}

TEST(MessageStrip, TooManyLines_OnlyThoseThatFit) {
  Graphics g;
  FillPage(g, kGrey);
  // 30 rows of 14 pixels need 420, but the page has 350, room for 25.
  DrawMessageStrip(g, std::vector<std::string>(30, "x"));
  EXPECT_EQ(CountColour(g, {0, 0, 639, 349}, kGrey), 0);
}

}  // namespace

}  // namespace filmview

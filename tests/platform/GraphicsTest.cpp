/*
 * Draws lines, bars and text into an in-memory Graphics and reads the result back pixel by pixel,
 * so no window is involved. Most checks turn a page into a set of its non-black pixels and compare
 * it with a set built from simple rules: the thin line widened by its neighbours, a line moved by
 * an offset, or a drawing cut to a box. An exact integer test judges how close a pixel is to the
 * ideal line. Drawing goes to the active page and depends on colour, fill, thickness, current
 * point and clip kept in the Graphics, so tests start from a fresh object and set what they need
 * before drawing. The last test compares the colour tables with fixed values.
 */
#include "platform/Graphics.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

namespace filmview {

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of the page that is not black.
Pixels Painted(const Graphics& g, int page) {
  // Pairs sort by x first and then y, so begin() holds the leftmost column and rbegin() the
  // rightmost; KnownLines_KnownPixels reads the ends of a line that way. Anything drawn in black
  // cannot be told from an empty page here.
  Pixels p;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (g.Pixel(page, x, y) != Colour::Black) p.insert({x, y});
    }
  }
  return p;
}

// Each call draws on a fresh Graphics, so page 0 holds this one line and nothing left from an
// earlier one. The colour stays at its starting value, which must not be black or Painted would
// miss the line.
Pixels LinePixels(int x1, int y1, int x2, int y2, LineThickness t = LineThickness::Normal) {
  auto g = std::make_unique<Graphics>();
  g->SetLineStyle(t);
  g->Line(x1, y1, x2, y2);
  return Painted(*g, 0);
}

// Pixels moved off the page are dropped, which is what clipping should leave. With dx = -250,
// (100, 100) goes to (-150, 100) and is dropped, while (400, 180) becomes (150, 180) and stays.
Pixels Shifted(const Pixels& p, int dx, int dy) {
  Pixels out;
  for (auto [x, y] : p) {
    const int sx = x + dx;
    const int sy = y + dy;
    if (sx >= 0 && sx < kScreenWidth && sy >= 0 && sy < kScreenHeight) out.insert({sx, sy});
  }
  return out;
}

// True when (x, y) lies within half a pixel of the exact line across its major direction,
// computed exactly for any int coordinates.
bool NearIdealLine(long long x1, long long y1, long long x2, long long y2, long long x,
                   long long y) {
  // A line from INT_MIN to INT_MAX is nearly 2^32 wide, and the product of two such extents nears
  // 2^64, more than long long can hold; hence 128 bits before multiplying.
  const __int128 dx = x2 - x1;
  const __int128 dy = y2 - y1;
  // Zero for a pixel exactly on the line. Divided by the major extent, its size is the pixel's
  // distance from the line measured along the minor axis.
  const __int128 cross = (x - x1) * dy - (y - y1) * dx;  // signed area ~ distance × length
  // Equal extents count as horizontal, the same choice the line tests make. The sign is kept here
  // and removed below.
  const __int128 major = std::llabs(x2 - x1) >= std::llabs(y2 - y1) ? dx : dy;
  const __int128 a = cross < 0 ? -cross : cross;
  const __int128 m = major < 0 ? -major : major;
  // The same as a / m <= 1/2, but without a division that would round. For (0, 0) to (4, 2) and
  // pixel (1, 1), cross is 1 * 2 - 1 * 4 = -2, so 4 <= 4 holds: exactly half a pixel still counts.
  // For a single point both sides are 0 and any pixel passes, so callers must check its position
  // separately.
  return 2 * a <= m;
}

// End points are plain ints and may lie far off the page.
struct Segment {
  int x1, y1, x2, y2;
};

// Lines from the centre into each of the eight octants, plus the axis and diagonal cases.
const Segment kOctants[] = {
    {320, 175, 420, 205}, {320, 175, 350, 275}, {320, 175, 290, 275}, {320, 175, 220, 205},
    {320, 175, 220, 145}, {320, 175, 290, 75},  {320, 175, 350, 75},  {320, 175, 420, 145},
    {320, 175, 400, 175}, {320, 175, 320, 60},  {320, 175, 380, 235}, {320, 175, 260, 115},
    {320, 175, 327, 176}, {320, 175, 321, 168}, {10, 10, 10, 10},
};

// Corners are inclusive and may come in any order; the part off the page is cut away. Every pixel
// of page 0 is compared, so paint outside the box fails as surely as a hole in it.
TEST(GraphicsBar, Box_FilledInFillColourClipped) {
  struct Case {
    int x1, y1, x2, y2;
    int bx1, by1, bx2, by2;  // expected filled box; bx2 < bx1 when nothing is filled
  };
  // The second case swaps both corners of the first and expects the same box. The last two lie
  // wholly to the right of and below the page; their bx2 of -1 makes inside false for every pixel.
  const Case cases[] = {
      {10, 20, 30, 25, 10, 20, 30, 25},
      {30, 25, 10, 20, 10, 20, 30, 25},
      {5, 5, 5, 5, 5, 5, 5, 5},
      {0, 0, 639, 349, 0, 0, 639, 349},
      {-50, -60, 4, 3, 0, 0, 4, 3},
      {600, 300, 5000, 9000, 600, 300, 639, 349},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 639, 349},
      {640, 0, 700, 10, 0, 0, -1, -1},
      {-10, 350, 10, 400, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    auto g = std::make_unique<Graphics>();
    g->SetFillStyle(Colour::LightBlue);
    g->SetColor(Colour::Red);  // the line colour must not matter
    g->Bar(c.x1, c.y1, c.x2, c.y2);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool inside = x >= c.bx1 && x <= c.bx2 && y >= c.by1 && y <= c.by2;
        // ASSERT stops at the first wrong pixel; a wrong box could otherwise report up to 224,000
        // failures for one case.
        ASSERT_EQ(g->Pixel(0, x, y), inside ? Colour::LightBlue : Colour::Black)
            << "Bar(" << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << ") at " << x << ","
            << y;
      }
    }
    // The other page must stay empty, as nothing here selected it.
    EXPECT_EQ(Painted(*g, 1).size(), 0u);
  }
}

// A thin line has exactly one pixel for each step along its longer direction, both ends included.
// From (320, 175) to (420, 205) the extents are 100 and 30, so 101 pixels; the single point (10,
// 10) gives 0 + 1 = 1.
TEST(GraphicsLine, Thin_ConnectedWithBothEnds) {
  for (const Segment& s : kOctants) {
    const Pixels p = LinePixels(s.x1, s.y1, s.x2, s.y2);
    const int adx = std::abs(s.x2 - s.x1);
    const int ady = std::abs(s.y2 - s.y1);
    const bool horizontal = adx >= ady;
    SCOPED_TRACE(testing::Message() << s.x1 << "," << s.y1 << " -> " << s.x2 << "," << s.y2);
    EXPECT_EQ(p.size(), static_cast<std::size_t>(std::max(adx, ady) + 1));
    EXPECT_TRUE(p.count({s.x1, s.y1}));
    EXPECT_TRUE(p.count({s.x2, s.y2}));
    std::map<int, int> byMajor;  // major coordinate -> minor coordinate
    for (auto [x, y] : p) {
      EXPECT_TRUE(NearIdealLine(s.x1, s.y1, s.x2, s.y2, x, y)) << x << "," << y;
      // emplace leaves an existing entry alone and returns false, which is how a second pixel in
      // the same step is caught.
      const auto [it, fresh] = byMajor.emplace(horizontal ? x : y, horizontal ? y : x);
      EXPECT_TRUE(fresh) << "two pixels in one step at " << x << "," << y;
    }
    // The map is sorted by major coordinate, so neighbouring entries are neighbouring steps: a
    // major difference of 1 means no gap, a minor difference of at most 1 means the pixels touch
    // at least at a corner. A single point has one entry and skips the loop.
    for (auto it = byMajor.begin(); std::next(it) != byMajor.end(); ++it) {
      EXPECT_EQ(std::next(it)->first, it->first + 1);
      EXPECT_LE(std::abs(std::next(it)->second - it->second), 1);
    }
  }
}

TEST(GraphicsLine, KnownLines_KnownPixels) {
  // Halfway steps round away from the end with the smaller major coordinate.
  const Pixels expected{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
  // The exact heights at x = 1 and x = 3 are 0.5 and 1.5; they become 1 and 2. Drawing from the
  // other end must settle both ties the same way.
  EXPECT_EQ(LinePixels(0, 0, 4, 2), expected);
  EXPECT_EQ(LinePixels(4, 2, 0, 0), expected);
  // Both ends are painted: 203 - 17 + 1 = 187 pixels.
  const Pixels horizontal = LinePixels(17, 40, 203, 40);
  EXPECT_EQ(horizontal.size(), 187u);
  EXPECT_EQ(horizontal.begin()->first, 17);
  EXPECT_EQ(horizontal.rbegin()->first, 203);
}

// Direction matters only where the line passes halfway between two pixels. On the line to (420,
// 205), x = 325 has the exact height 175 + 5 * 0.3 = 176.5, and the row picked must not depend on
// which end comes first.
TEST(GraphicsLine, Reversed_SamePixels) {
  for (const Segment& s : kOctants) {
    EXPECT_EQ(LinePixels(s.x1, s.y1, s.x2, s.y2), LinePixels(s.x2, s.y2, s.x1, s.y1))
        << s.x1 << "," << s.y1 << " -> " << s.x2 << "," << s.y2;
  }
}

TEST(GraphicsLine, Thick_NeighboursAcrossMajor) {
  for (const Segment& s : kOctants) {
    const Pixels thin = LinePixels(s.x1, s.y1, s.x2, s.y2);
    const Pixels thick = LinePixels(s.x1, s.y1, s.x2, s.y2, LineThickness::Thick);
    // Lines as steep as wide count as horizontal: their neighbours are the rows above and below.
    const bool horizontal = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
    // Built from the thin line, so thick lines inherit its rounding. The set merges pixels that
    // neighbouring steps share. The single point counts as horizontal and becomes (10, 9), (10,
    // 10) and (10, 11).
    Pixels expected;
    for (auto [x, y] : thin) {
      for (int d = -1; d <= 1; ++d)
        expected.insert(horizontal ? std::pair{x, y + d} : std::pair{x + d, y});
    }
    EXPECT_EQ(thick, expected) << s.x1 << "," << s.y1 << " -> " << s.x2 << "," << s.y2;
  }
  // A horizontal thick line covers exactly x1..x2 on three rows: the ends are not extended.
  const Pixels bar = LinePixels(33, 348, 450, 348, LineThickness::Thick);
  // 418 columns by 3 rows. Row 349 is the last of the page, so the box is complete without any
  // clipping.
  Pixels box;
  for (int x = 33; x <= 450; ++x) {
    for (int y = 347; y <= 349; ++y) box.insert({x, y});
  }
  EXPECT_EQ(bar, box);
}

// Clipping must not start the line afresh at the page edge, since that would change where its
// steps fall.
TEST(GraphicsLine, Clipped_VisiblePixelsKept) {
  // A line shifted partly off the page shows exactly the shifted pixels of the unshifted line.
  struct Case {
    Segment s;
    int dx, dy;
  };
  // Every unshifted line lies wholly on the page, in its thick form too; otherwise whole would
  // lack pixels that the shift brings into view. The last case moves a full-height line up by 349,
  // so that row 0 alone remains.
  const Case cases[] = {
      {{100, 100, 400, 180}, -250, 0}, {{100, 100, 400, 180}, 300, 0},
      {{100, 100, 400, 180}, 0, -150}, {{100, 100, 400, 180}, 0, 200},
      {{200, 20, 260, 330}, -230, 0},  {{200, 20, 260, 330}, 0, -100},
      {{200, 330, 260, 20}, 400, 17},  {{10, 10, 300, 300}, -150, -140},
      {{50, 300, 600, 40}, 77, 88},    {{320, 0, 320, 349}, 0, -349},
  };
  for (const LineThickness t : {LineThickness::Normal, LineThickness::Thick}) {
    for (const Case& c : cases) {
      const Pixels whole = LinePixels(c.s.x1, c.s.y1, c.s.x2, c.s.y2, t);
      const Pixels clipped =
          LinePixels(c.s.x1 + c.dx, c.s.y1 + c.dy, c.s.x2 + c.dx, c.s.y2 + c.dy, t);
      EXPECT_EQ(clipped, Shifted(whole, c.dx, c.dy))
          << c.s.x1 << "," << c.s.y1 << " -> " << c.s.x2 << "," << c.s.y2 << " by " << c.dx << ","
          << c.dy;
    }
  }
}

// Coordinates up to the limits of int must neither overflow nor bend the visible part of the line.
// How many pixels are visible differs by case, so the loop checks only closeness and one pixel per
// step; the counts follow below.
TEST(GraphicsLine, HugeCoordinates_VisiblePart) {
  const Segment cases[] = {
      {0, 0, 2000000000, -2000000000},
      {-2000000000, 5, 2000000000, 5},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {INT_MAX, INT_MIN, INT_MIN, INT_MAX},
      {320, 175, INT_MAX, 176},
      {-1000000, 349, 1000000, 0},
      {5, INT_MIN, 6, INT_MAX},
      {INT_MIN, 100, INT_MIN, 200},
      {-700, -700, -1, -1},
      {700, 360, 2000000000, 1999999000},
  };
  for (const Segment& s : cases) {
    SCOPED_TRACE(testing::Message() << s.x1 << "," << s.y1 << " -> " << s.x2 << "," << s.y2);
    const Pixels p = LinePixels(s.x1, s.y1, s.x2, s.y2);
    // Widened before subtracting: INT_MAX - INT_MIN is 4294967295, which does not fit an int.
    const long long adx = std::llabs(static_cast<long long>(s.x2) - s.x1);
    const long long ady = std::llabs(static_cast<long long>(s.y2) - s.y1);
    std::set<int> majors;
    for (auto [x, y] : p) {
      EXPECT_TRUE(NearIdealLine(s.x1, s.y1, s.x2, s.y2, x, y)) << x << "," << y;
      EXPECT_TRUE(majors.insert(adx >= ady ? x : y).second) << x << "," << y;
    }
  }
  // The visible pieces that must be there.
  EXPECT_EQ(LinePixels(-2000000000, 5, 2000000000, 5).size(), 640u);
  // The line climbs one row per column, so it leaves the page right after its first pixel.
  EXPECT_EQ(LinePixels(0, 0, 2000000000, -2000000000), (Pixels{{0, 0}}));
  // On this diagonal x equals y, and the 350 rows end before the 640 columns do.
  EXPECT_EQ(LinePixels(INT_MIN, INT_MIN, INT_MAX, INT_MAX).size(), 350u);
  EXPECT_TRUE(LinePixels(-700, -700, -1, -1).empty());
  EXPECT_EQ(LinePixels(5, INT_MIN, 6, INT_MAX).size(), 350u);
  // Just off the page, a thick line still shows its neighbour row.
  EXPECT_EQ(LinePixels(-5, -1, 700, -1, LineThickness::Thick).size(), 640u);
  // The line itself runs in column 640, just off the page; its left neighbour, column 639, is
  // visible in all 350 rows.
  EXPECT_EQ(LinePixels(640, -3, 640, 400, LineThickness::Thick).size(), 350u);
}

// Whatever is drawn inside a clip is what the same drawing leaves inside the box without it.
TEST(GraphicsClip, Drawing_TheUnclippedPixelsInsideTheBox) {
  // Both corners belong to the box, so the filter below compares with >= and <=, as the clip
  // itself must.
  const ClipBox box{200, 120, 330, 260};
  const auto inside = [&box](const Pixels& p) {
    Pixels kept;
    for (auto [x, y] : p) {
      if (x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2) kept.insert({x, y});
    }
    return kept;
  };
  // One list of calls serves both drawings, so the clip is the only difference between them.
  const auto draw = [](Graphics& g) {
    for (const Segment& s : kOctants) g.Line(s.x1, s.y1, s.x2, s.y2);
    g.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    g.Line(199, 100, 199, 300);  // the thick form's neighbour column reaches into the box
    // One row below the box: the thin line leaves no trace inside, the thick one paints row 260.
    g.Line(150, 261, 400, 261);
    g.SetFillStyle(Colour::Yellow);
    // Crosses the right and the lower edge of the box, leaving 21 by 21 pixels inside.
    g.Bar(310, 240, 500, 340);
    g.OutTextXY(300, 125, "Wigner");
  };
  for (const LineThickness t : {LineThickness::Normal, LineThickness::Thick}) {
    auto whole = std::make_unique<Graphics>();
    whole->SetLineStyle(t);
    draw(*whole);
    auto clipped = std::make_unique<Graphics>();
    clipped->SetLineStyle(t);
    {
      // The scope needs a name: an unnamed temporary would end at its own semicolon and draw would
      // run unclipped.
      const ClipScope scope(*clipped, box);
      draw(*clipped);
    }
    const Pixels kept = inside(Painted(*whole, 0));
    EXPECT_EQ(Painted(*clipped, 0), kept) << "thickness " << static_cast<int>(t);
    // Guards against two nearly empty sets agreeing with each other.
    EXPECT_GT(kept.size(), 1000u);
    // Each pixel in its own colour too, the bar's yellow included.
    for (auto [x, y] : kept) ASSERT_EQ(clipped->Pixel(0, x, y), whole->Pixel(0, x, y));
  }
}

// A scope sets the overlap of its box and the clip in force, and gives the former clip back when
// it ends. One line is drawn at each level, so the pixels confirm what Clip() reports.
TEST(GraphicsClip, Scopes_NestNarrowingAndRestore) {
  auto g = std::make_unique<Graphics>();
  {
    const ClipScope outer(*g, {10, 10, 100, 100});
    {
      const ClipScope inner(*g, {50, -20, 700, 60});  // held to the outer box
      const ClipBox c = g->Clip();
      // Larger of the lower bounds, smaller of the upper ones: x from max(10, 50) to min(100,
      // 700), y from max(10, -20) to min(100, 60).
      EXPECT_EQ(std::tuple(c.x1, c.y1, c.x2, c.y2), std::tuple(50, 10, 100, 60));
      g->Line(0, 30, 639, 30);
    }
    const ClipBox c = g->Clip();
    EXPECT_EQ(std::tuple(c.x1, c.y1, c.x2, c.y2), std::tuple(10, 10, 100, 100));
    g->Line(0, 80, 639, 80);
  }
  const ClipBox c = g->Clip();
  EXPECT_EQ(std::tuple(c.x1, c.y1, c.x2, c.y2), std::tuple(0, 0, 639, 349));
  g->Line(0, 200, 639, 200);
  // Each row shows the clip in force when it was drawn: 51 pixels inside both boxes, 91 inside the
  // outer one, 640 with none.
  Pixels expected;
  for (int x = 50; x <= 100; ++x) expected.insert({x, 30});
  for (int x = 10; x <= 100; ++x) expected.insert({x, 80});
  for (int x = 0; x <= 639; ++x) expected.insert({x, 200});
  EXPECT_EQ(Painted(*g, 0), expected);
  // Entering graphics draws on the whole page again.
  g->SetClip({5, 5, 6, 6});
  g->ResetState();
  EXPECT_EQ(g->Clip().x2, 639);
}

// LineTo draws from the current point to the given one and then makes that the current point;
// MoveTo only moves it.
TEST(GraphicsState, LineTo_MovesCurrentPoint) {
  auto g = std::make_unique<Graphics>();
  EXPECT_EQ(std::pair(g->GetX(), g->GetY()), std::pair(0, 0));
  g->MoveTo(10, 20);
  EXPECT_EQ(Painted(*g, 0).size(), 0u);
  g->LineTo(30, 20);
  g->LineTo(30, 40);
  g->LineTo(-5000, 40);  // the current point may lie off the page
  EXPECT_EQ(std::pair(g->GetX(), g->GetY()), std::pair(-5000, 40));
  // Wholly off the page, so it paints nothing, yet the current point still moves to y = 41.
  g->LineTo(-5000, 41);
  Pixels expected;
  for (int x = 10; x <= 30; ++x) expected.insert({x, 20});
  for (int y = 20; y <= 40; ++y) expected.insert({30, y});
  for (int x = 0; x <= 30; ++x) expected.insert({x, 40});
  EXPECT_EQ(Painted(*g, 0), expected);
  g->Line(100, 100, 200, 200);  // Line leaves the current point alone
  EXPECT_EQ(std::pair(g->GetX(), g->GetY()), std::pair(-5000, 41));
}

// Drawing follows the active page, not the visual one: 10 pixels of line and 4 of bar make the 14
// on page 1, and page 0 stays empty until it becomes active.
TEST(GraphicsState, Drawing_OnActivePageOnly) {
  auto g = std::make_unique<Graphics>();
  g->SetActivePage(1);
  g->SetVisualPage(0);
  g->SetColor(Colour::Green);
  g->Line(0, 0, 9, 0);
  g->SetFillStyle(Colour::Cyan);
  g->Bar(0, 5, 1, 6);
  EXPECT_EQ(g->ActivePage(), 1);
  EXPECT_EQ(g->VisualPage(), 0);
  EXPECT_EQ(Painted(*g, 0).size(), 0u);
  EXPECT_EQ(Painted(*g, 1).size(), 14u);
  EXPECT_EQ(g->Pixel(1, 9, 0), Colour::Green);
  EXPECT_EQ(g->Pixel(1, 1, 6), Colour::Cyan);
  g->SetActivePage(0);
  g->Line(0, 349, 639, 349);
  EXPECT_EQ(Painted(*g, 0).size(), 640u);
  EXPECT_EQ(Painted(*g, 1).size(), 14u);
}

TEST(GraphicsState, PixelOffPage_Black) {
  // Reading outside the page gives black rather than a neighbour's pixel.
  auto g = std::make_unique<Graphics>();
  // Paints the last row so that a missing range check shows: in a row-by-row array (640, 348)
  // would land on (0, 349), which is painted here.
  g->Line(0, 349, 639, 349);
  EXPECT_EQ(g->Pixel(0, 640, 348), Colour::Black);
  EXPECT_EQ(g->Pixel(0, -1, 349), Colour::Black);
  EXPECT_EQ(g->Pixel(0, 0, 350), Colour::Black);
}

TEST(GraphicsState, Reset_StartStatePixelsKept) {
  auto g = std::make_unique<Graphics>();
  g->SetColor(Colour::Red);
  g->SetFillStyle(Colour::Blue);
  g->SetLineStyle(LineThickness::Thick);
  g->SetTextStyle(kTitleTextSize);
  g->MoveTo(7, 8);
  g->Bar(0, 0, 3, 3);
  // Measured in the title size. The later check only asks for a smaller width, so it does not
  // depend on exact font measures.
  const int width6 = g->TextWidth("Hilfe");
  g->ResetState();
  EXPECT_EQ(g->GetColor(), Colour::White);
  EXPECT_EQ(std::pair(g->GetX(), g->GetY()), std::pair(0, 0));
  EXPECT_LT(g->TextWidth("Hilfe"), width6);
  EXPECT_EQ(g->Pixel(0, 3, 3), Colour::Blue);
  // A thick line would also paint rows 9 and 11, so a black pixel at (15, 11) shows that the
  // thickness was reset.
  g->Line(10, 10, 20, 10);  // thin and white again
  EXPECT_EQ(g->Pixel(0, 15, 10), Colour::White);
  EXPECT_EQ(g->Pixel(0, 15, 11), Colour::Black);
  g->Bar(30, 30, 30, 30);  // solid white fill again
  EXPECT_EQ(g->Pixel(0, 30, 30), Colour::White);
}

TEST(GraphicsPalette, Colours_TheSixteenOfEga) {
  const struct {
    Colour colour;
    std::uint32_t rgb;
  } expected[16] = {{Colour::Black, 0x000000},      {Colour::Blue, 0x0000AA},
                    {Colour::Green, 0x00AA00},      {Colour::Cyan, 0x00AAAA},
                    {Colour::Red, 0xAA0000},        {Colour::Magenta, 0xAA00AA},
                    {Colour::Brown, 0xAA5500},      {Colour::LightGray, 0xAAAAAA},
                    {Colour::DarkGray, 0x555555},   {Colour::LightBlue, 0x5555FF},
                    {Colour::LightGreen, 0x55FF55}, {Colour::LightCyan, 0x55FFFF},
                    {Colour::LightRed, 0xFF5555},   {Colour::LightMagenta, 0xFF55FF},
                    {Colour::Yellow, 0xFFFF55},     {Colour::White, 0xFFFFFF}};
  // Three mappings must agree on the order of the table: colour to number, number to colour, and
  // number to RGB as 0xRRGGBB. ColourOf is asked for i + 16, so 21 must give the same colour as 5,
  // Magenta.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(PaletteIndex(expected[i].colour), i);
    EXPECT_EQ(ColourOf(i + 16), expected[i].colour) << "only the low four bits count";
    EXPECT_EQ(kEgaPalette[i], expected[i].rgb) << i;
  }
}

}  // namespace

}  // namespace filmview

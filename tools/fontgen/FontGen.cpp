// Build-time generator of the small stroked font's glyph table: reads the ASCII glyphs of a
// Hershey font file (.jhf), adds the umlauts, ß, α, δ, Φ, Θ, °, ², │, · and a replacement box
// of our own, and writes them as a C++ table indexed by CP437 code, together with our pixel
// drawings of every glyph at the design size, where strokes of 2/7 pixel per unit run together.
//
// Usage: fontgen <font.jhf> <output.cpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "system/Result.hpp"  // Status, Result: a font read or the reason it was refused
#include "text/CodePage.hpp"  // CharacterToCp437: our glyphs are placed by character
#include "text/Utf8.hpp"      // NextCharacter: the sheets name their characters in UTF-8

namespace filmview {

namespace {

constexpr int kPenUp = -128;

struct Point {
  int x = 0;
  int y = 0;
};

// One glyph while it is put together: advance bounds and vertices, kPenUp between polylines.
struct Glyph {
  int left = 0;
  int right = 0;
  std::vector<Point> points;
  bool defined = false;  // read from the font or composed here
};

using Polyline = std::vector<Point>;

void AddPolyline(Glyph& g, const Polyline& line) {
  if (!g.points.empty()) g.points.push_back({kPenUp, kPenUp});
  g.points.insert(g.points.end(), line.begin(), line.end());
}

Glyph MakeGlyph(int left, int right, const std::vector<Polyline>& lines) {
  Glyph g;
  g.left = left;
  g.right = right;
  g.defined = true;
  for (const Polyline& line : lines) AddPolyline(g, line);
  return g;
}

// A dot is a polyline of one point given twice, so that it draws one pixel.
Polyline Dot(int x, int y) {
  return {{x, y}, {x, y}};
}

// Decodes one glyph record's vertex text: pairs of letters offset from 'R', " R" lifts the pen.
std::optional<Glyph> DecodeRecord(const std::string& text) {
  if (text.size() < 2 || text.size() % 2 != 0) return std::nullopt;
  Glyph g;
  g.left = text[0] - 'R';
  g.right = text[1] - 'R';
  g.defined = true;
  bool penUp = false;
  for (std::size_t i = 2; i < text.size(); i += 2) {
    if (text[i] == ' ' && text[i + 1] == 'R') {
      penUp = true;
      continue;
    }
    const int x = text[i] - 'R';
    const int y = text[i + 1] - 'R';
    if (x < -40 || x > 40 || y < -40 || y > 40) return std::nullopt;
    if (penUp && !g.points.empty()) g.points.push_back({kPenUp, kPenUp});
    penUp = false;
    g.points.push_back({x, y});
  }
  return g;
}

// Reads every record of a .jhf file in order; a record may continue over several lines.
Result<std::vector<Glyph>> ReadJhf(std::istream& in) {
  std::vector<Glyph> glyphs;
  std::string line;
  std::string record;
  std::size_t wanted = 0;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (record.empty()) {
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      if (line.size() < 8) {
        return Result<std::vector<Glyph>>::Failed("line " + std::to_string(lineNo) +
                                                  ": record header too short");
      }
      int count = 0;
      for (char c : line.substr(5, 3)) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') {
          return Result<std::vector<Glyph>>::Failed("line " + std::to_string(lineNo) +
                                                    ": bad vertex count");
        }
        count = count * 10 + (c - '0');
      }
      wanted = 2 * static_cast<std::size_t>(count);
      record = line.substr(8);
    } else {
      record += line;
    }
    if (record.size() >= wanted) {
      std::optional<Glyph> g = DecodeRecord(record.substr(0, wanted));
      if (!g) {
        return Result<std::vector<Glyph>>::Failed("line " + std::to_string(lineNo) +
                                                  ": bad glyph data");
      }
      glyphs.push_back(std::move(*g));
      record.clear();
    }
  }
  if (!record.empty()) {
    return Result<std::vector<Glyph>>::Failed("file ends inside a glyph record");
  }
  return glyphs;
}

int CentreX(const Glyph& g) {
  int lo = 1000;
  int hi = -1000;
  for (const Point p : g.points) {
    if (p.x == kPenUp) continue;
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  return lo <= hi ? (lo + hi) / 2 : (g.left + g.right) / 2;
}

// A letter with two dots over it; capitals are lowered from cap height -12 to -10 so that
// the dots stay clear of them even at the smallest size.
Glyph WithUmlaut(const Glyph& base, bool capital) {
  Glyph g = base;
  if (capital) {
    for (Point& p : g.points) {
      if (p.x == kPenUp || p.y >= 9) continue;
      p.y = 9 - static_cast<int>(std::lround((9 - p.y) * 19.0 / 21.0));
    }
  }
  const int cx = CentreX(base);
  const int spread = capital ? 5 : 4;
  const int dotY = capital ? -15 : -11;
  AddPolyline(g, Dot(cx - spread, dotY));
  AddPolyline(g, Dot(cx + spread, dotY));
  return g;
}

// A small copy of a glyph raised to the top of the cell, for superscripts.
Glyph Superscript(const Glyph& base) {
  constexpr double kShrink = 0.6;
  Glyph g = base;
  g.left = static_cast<int>(std::lround(base.left * kShrink));
  g.right = static_cast<int>(std::lround(base.right * kShrink));
  for (Point& p : g.points) {
    if (p.x == kPenUp) continue;
    p.x = static_cast<int>(std::lround(p.x * kShrink));
    p.y = -16 + static_cast<int>(std::lround((p.y + 12) * kShrink));
  }
  return g;
}

Glyph SharpS() {
  return MakeGlyph(-9, 9,
                   {{{-6, 9},
                     {-6, -6},
                     {-5, -9},
                     {-3, -11},
                     {0, -12},
                     {3, -11},
                     {5, -9},
                     {5, -6},
                     {3, -4},
                     {0, -3},
                     {4, -2},
                     {6, 0},
                     {7, 3},
                     {6, 6},
                     {4, 8},
                     {1, 9},
                     {-2, 8}}});
}

Glyph Alpha() {
  return MakeGlyph(-10, 10,
                   {{{7, -5},
                     {5, 1},
                     {3, 5},
                     {1, 8},
                     {-1, 9},
                     {-4, 9},
                     {-6, 7},
                     {-7, 4},
                     {-7, 0},
                     {-6, -3},
                     {-4, -5},
                     {-1, -5},
                     {1, -3},
                     {3, 2},
                     {5, 7},
                     {7, 9},
                     {8, 9}}});
}

Glyph Phi() {
  return MakeGlyph(-10, 10,
                   {{{0, -12}, {0, 9}},
                    {{-2, -8},
                     {-5, -7},
                     {-7, -5},
                     {-8, -2},
                     {-7, 1},
                     {-5, 3},
                     {-2, 4},
                     {2, 4},
                     {5, 3},
                     {7, 1},
                     {8, -2},
                     {7, -5},
                     {5, -7},
                     {2, -8},
                     {-2, -8}}});
}

Glyph Theta(const Glyph& letterO) {
  Glyph g = letterO;
  AddPolyline(g, {{-4, -2}, {4, -2}});
  return g;
}

Glyph Degree() {
  return MakeGlyph(
      -5, 5,
      {{{0, -12}, {-2, -11}, {-3, -9}, {-2, -7}, {0, -6}, {2, -7}, {3, -9}, {2, -11}, {0, -12}}});
}

// Lower-case delta: a round bowl on the baseline under a hooked stem, as in Δx and Δp.
Glyph Delta() {
  return MakeGlyph(-9, 9,
                   {{{5, -11},
                     {3, -12},
                     {0, -12},
                     {-2, -11},
                     {-2, -9},
                     {0, -7},
                     {4, -4},
                     {6, -1},
                     {6, 3},
                     {5, 6},
                     {3, 8},
                     {0, 9},
                     {-2, 9},
                     {-5, 8},
                     {-6, 5},
                     {-6, 2},
                     {-5, -1},
                     {-2, -4},
                     {0, -5}}});
}

// The middle dot of a product, at the height of the bars of '='.
Glyph MiddleDot() {
  return MakeGlyph(-4, 4, {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}});
}

Glyph ReplacementBox() {
  return MakeGlyph(-8, 8, {{{-5, -12}, {5, -12}, {5, 9}, {-5, 9}, {-5, -12}}});
}

// The same glyph with every vertex on row from moved to row to.
Glyph MoveRow(Glyph g, int from, int to) {
  for (Point& p : g.points) {
    if (p.x != kPenUp && p.y == from) p.y = to;
  }
  return g;
}

// The file's period and comma, and the lower dots of colon and semicolon, stand three units
// above the baseline, where small text shows them as a raised dot ("1·0"): they are set on it.
Glyph DotsOnBaseline(Glyph g) {
  for (Point& p : g.points) {
    if (p.x != kPenUp && p.y >= 4) p.y += 3;
  }
  return g;
}

// ---- The design size, drawn pixel by pixel ----------------------------------------------------

constexpr int kPixelRows = 10;  // the cell of the design size: rows 0..9, capitals 1..7,
                                // x-height 3..7, descenders 8..9
using PixelDrawing = std::array<std::uint16_t, kPixelRows>;  // bit c: ink in column c

// Our drawings of every glyph at the design size. Each sheet names its characters in its first
// line ("box": the glyph of codes the font lacks) and shows their ten rows below, side by side
// ('#' ink); column 0 is the glyph's pen position. A glyph keeps column 0 and the columns from
// its advance (rounded down) on free, so that neighbours never touch; the few that need one
// more column (j, Φ, °, ²) take it where their neighbours leave room.
constexpr const char* kPixelSheets[] = {
    R"sheet(0      1      2      3      4      5      6      7      8      9      .   ,   :   ;   !
.....  .....  .....  .....  .....  .....  .....  .....  .....  .....  ..  ..  ..  ..  ..
..##.  ...#.  ..##.  ..##.  ....#  .####  ..##.  .####  ..##.  ..##.  ..  ..  ..  ..  .#
.#..#  ..##.  .#..#  .#..#  ...##  .#...  .#...  ....#  .#..#  .#..#  ..  ..  ..  ..  .#
.#..#  ...#.  ....#  ....#  ..#.#  .###.  .#...  ...#.  .#..#  .#..#  ..  ..  ..  ..  .#
.#..#  ...#.  ...#.  ...#.  .#..#  ....#  .###.  ...#.  ..##.  ..###  ..  ..  .#  .#  .#
.#..#  ...#.  ..#..  ....#  .####  ....#  .#..#  ..#..  .#..#  ....#  ..  ..  ..  ..  .#
.#..#  ...#.  .#...  .#..#  ....#  .#..#  .#..#  ..#..  .#..#  ....#  ..  ..  ..  ..  ..
..##.  ..###  .####  ..##.  ....#  ..##.  ..##.  ..#..  ..##.  ..##.  .#  .#  .#  .#  .#
.....  .....  .....  .....  .....  .....  .....  .....  .....  .....  ..  .#  ..  .#  ..
.....  .....  .....  .....  .....  .....  .....  .....  .....  .....  ..  ..  ..  ..  ..)sheet",
    R"sheet(?      "     '   `   (     )     [     ]     {     }     |   /       \     -
.....  ....  ..  ..  ...#  .#..  .###  .###  ...#  .#..  .#  .....#  ....  ......
..##.  .#.#  .#  #.  ..#.  ..#.  .#..  ...#  ..#.  ..#.  .#  .....#  .#..  ......
.#..#  .#.#  .#  .#  .#..  ...#  .#..  ...#  ..#.  ..#.  .#  ....#.  .#..  ......
....#  ....  ..  ..  .#..  ...#  .#..  ...#  ..#.  ..#.  .#  ....#.  ..#.  ......
...#.  ....  ..  ..  .#..  ...#  .#..  ...#  .#..  ...#  .#  ...#..  ..#.  ......
..#..  ....  ..  ..  .#..  ...#  .#..  ...#  ..#.  ..#.  .#  ...#..  ..#.  .#####
.....  ....  ..  ..  .#..  ...#  .#..  ...#  ..#.  ..#.  .#  ..#...  ..#.  ......
..#..  ....  ..  ..  .#..  ...#  .#..  ...#  ..#.  ..#.  .#  ..#...  ...#  ......
.....  ....  ..  ..  ..#.  ..#.  .#..  ...#  ..#.  ..#.  .#  .#....  ...#  ......
.....  ....  ..  ..  ...#  .#..  .###  .###  ...#  .#..  .#  .#....  ....  ......)sheet",
    R"sheet(+       =       *     <       >       ^     _      ~       #       $      %       &
......  ......  ....  ......  ......  ....  .....  ......  ......  ...#.  ......  ......
......  ......  ....  ......  ......  ..#.  .....  ......  ......  ..###  .##..#  ..##..
......  ......  .#.#  ......  ......  .#.#  .....  ......  ..#.#.  .#.#.  .##.#.  .#..#.
...#..  ......  ..#.  ....##  .##...  ....  .....  ......  .#####  .#.#.  ....#.  .#.#..
...#..  .#####  .###  ..##..  ...##.  ....  .....  ..#...  ..#.#.  ..##.  ...#..  ..#...
.#####  ......  ..#.  .#....  .....#  ....  .....  .#.#.#  .#####  ...##  ..#...  .#.#.#
...#..  .#####  .#.#  ..##..  ...##.  ....  .....  ....#.  ..#.#.  ...##  ..#.##  .#..#.
...#..  ......  ....  ....##  .##...  ....  .....  ......  ......  .###.  .#..##  ..##.#
......  ......  ....  ......  ......  ....  .....  ......  ......  ...#.  ......  ......
......  ......  ....  ......  ......  ....  .####  ......  ......  .....  ......  ......)sheet",
    R"sheet(@        A      B       C       D       E      F      G       H       I   J     K
.......  .....  ......  ......  ......  .....  .....  ......  ......  ..  ....  ......
..####.  ..##.  .####.  ..###.  .####.  .####  .####  ..###.  .#...#  .#  ...#  .#...#
.#....#  .#..#  .#...#  .#...#  .#...#  .#...  .#...  .#...#  .#...#  .#  ...#  .#..#.
.#..###  .#..#  .#...#  .#....  .#...#  .#...  .#...  .#....  .#...#  .#  ...#  .#.#..
.#.#..#  .####  .####.  .#....  .#...#  .###.  .###.  .#.###  .#####  .#  ...#  .##...
.#..###  .#..#  .#...#  .#....  .#...#  .#...  .#...  .#...#  .#...#  .#  ...#  .#.#..
.#.....  .#..#  .#...#  .#...#  .#...#  .#...  .#...  .#...#  .#...#  .#  .#.#  .#..#.
..####.  .#..#  .####.  ..###.  .####.  .####  .#...  ..###.  .#...#  .#  ..#.  .#...#
.......  .....  ......  ......  ......  .....  .....  ......  ......  ..  ....  ......
.......  .....  ......  ......  ......  .....  .....  ......  ......  ..  ....  ......)sheet",
    R"sheet(L     M       N       O       P       Q       R       S      T     U       V     W
....  ......  ......  ......  ......  ......  ......  .....  ....  ......  ....  ......
.#..  .#...#  .#...#  ..###.  .####.  ..###.  .####.  ..###  .###  .#...#  .#.#  .#...#
.#..  .##.##  .##..#  .#...#  .#...#  .#...#  .#...#  .#...  ..#.  .#...#  .#.#  .#...#
.#..  .#.#.#  .##..#  .#...#  .#...#  .#...#  .#...#  .#...  ..#.  .#...#  .#.#  .#...#
.#..  .#.#.#  .#.#.#  .#...#  .####.  .#...#  .####.  ..##.  ..#.  .#...#  .#.#  .#.#.#
.#..  .#...#  .#..##  .#...#  .#....  .#.#.#  .#.#..  ....#  ..#.  .#...#  .#.#  .#.#.#
.#..  .#...#  .#..##  .#...#  .#....  .#..#.  .#..#.  ....#  ..#.  .#...#  ..#.  .##.##
.###  .#...#  .#...#  ..###.  .#....  ..##.#  .#...#  .###.  ..#.  ..###.  ..#.  .#...#
....  ......  ......  ......  ......  ......  ......  .....  ....  ......  ....  ......
....  ......  ......  ......  ......  ......  ......  .....  ....  ......  ....  ......)sheet",
    R"sheet(X      Y     Z      a      b      c      d      e      f    g      h      i   j   k
.....  ....  .....  .....  .....  .....  .....  .....  ...  .....  .....  ..  ..  ....
.#..#  .#.#  .####  .....  .#...  .....  ....#  .....  ..#  .....  .#...  .#  .#  .#..
.#..#  .#.#  ....#  .....  .#...  .....  ....#  .....  .#.  .....  .#...  ..  ..  .#..
..##.  .#.#  ...#.  ..##.  .###.  ..###  ..###  ..##.  .##  ..###  .###.  .#  .#  .#.#
..##.  ..#.  ...#.  ....#  .#..#  .#...  .#..#  .#..#  .#.  .#..#  .#..#  .#  .#  .#.#
..##.  ..#.  ..#..  ..###  .#..#  .#...  .#..#  .####  .#.  .#..#  .#..#  .#  .#  .##.
.#..#  ..#.  .#...  .#..#  .#..#  .#...  .#..#  .#...  .#.  .#..#  .#..#  .#  .#  .#.#
.#..#  ..#.  .####  ..###  .###.  ..###  ..###  ..###  .#.  ..###  .#..#  .#  .#  .#.#
.....  ....  .....  .....  .....  .....  .....  .....  ...  ....#  .....  ..  .#  ....
.....  ....  .....  .....  .....  .....  .....  .....  ...  ..##.  .....  ..  #.  ....)sheet",
    R"sheet(l   m         n      o      p      q      r    s     t    u      v     w       x
..  ........  .....  .....  .....  .....  ...  ....  ...  .....  ....  ......  ....
.#  ........  .....  .....  .....  .....  ...  ....  ...  .....  ....  ......  ....
.#  ........  .....  .....  .....  .....  ...  ....  .#.  .....  ....  ......  ....
.#  .###.##.  .###.  ..##.  .###.  ..###  .##  ..##  .##  .#..#  .#.#  .#...#  .#.#
.#  .#..#..#  .#..#  .#..#  .#..#  .#..#  .#.  .#..  .#.  .#..#  .#.#  .#...#  .#.#
.#  .#..#..#  .#..#  .#..#  .#..#  .#..#  .#.  ..#.  .#.  .#..#  .#.#  .#.#.#  ..#.
.#  .#..#..#  .#..#  .#..#  .#..#  .#..#  .#.  ...#  .#.  .#..#  .#.#  .#.#.#  .#.#
.#  .#..#..#  .#..#  ..##.  .###.  ..###  .#.  .##.  ..#  ..###  ..#.  ..#.#.  .#.#
..  ........  .....  .....  .#...  ....#  ...  ....  ...  .....  ....  ......  ....
..  ........  .....  .....  .#...  ....#  ...  ....  ...  .....  ....  ......  ....)sheet",
    R"sheet(y     z     ä      ö      ü      Ä      Ö       Ü       ß      α      δ      Φ
....  ....  .....  .....  .....  .#..#  ..#.#.  ..#.#.  .....  .....  .....  .....
....  ....  .#..#  .#..#  .#..#  .....  ......  ......  ..##.  .....  ..###  ..#..
....  ....  .....  .....  .....  ..##.  ..###.  .#...#  .#..#  .....  .#...  .###.
.#.#  .###  ..##.  ..##.  .#..#  .#..#  .#...#  .#...#  .#.#.  ..#.#  ..##.  #.#.#
.#.#  ...#  ....#  .#..#  .#..#  .####  .#...#  .#...#  .#..#  .#.#.  .#..#  #.#.#
.#.#  ..#.  ..###  .#..#  .#..#  .#..#  .#...#  .#...#  .#..#  .#.#.  .#..#  #.#.#
.#.#  .#..  .#..#  .#..#  .#..#  .#..#  .#...#  .#...#  .#..#  .#.#.  .#..#  .###.
..##  .###  ..###  ..##.  ..###  .#..#  ..###.  ..###.  .#.#.  ..#.#  ..##.  ..#..
...#  ....  .....  .....  .....  .....  ......  ......  .....  .....  .....  .....
.##.  ....  .....  .....  .....  .....  ......  ......  .....  .....  .....  .....)sheet",
    R"sheet(Θ       °    ²     │   ·   box
......  ...  .##.  .#  ..  ....
..###.  .#.  ...#  .#  ..  .###
.#...#  #.#  ..#.  .#  ..  .#.#
.#...#  .#.  .###  .#  ..  .#.#
.#####  ...  ....  .#  ..  .#.#
.#...#  ...  ....  .#  .#  .#.#
.#...#  ...  ....  .#  ..  .#.#
..###.  ...  ....  .#  ..  .###
......  ...  ....  .#  ..  ....
......  ...  ....  .#  ..  ....)sheet",

};

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

std::optional<unsigned char> SheetCode(const std::string& name) {
  if (name == "box") return 0;  // stands for every code without a glyph
  std::size_t at = 0;
  const std::optional<char32_t> c = NextCharacter(name, at);
  if (!c || at != name.size()) return std::nullopt;
  if (*c < 0x80) return static_cast<unsigned char>(*c);
  return CharacterToCp437(*c);
}

// Reads every sheet: the drawings by CP437 code (code 0 holds the box).
Result<std::vector<std::optional<PixelDrawing>>> ReadPixelSheets() {
  using Drawings = std::vector<std::optional<PixelDrawing>>;
  using Read = Result<Drawings>;
  Drawings drawings(256);
  for (const char* sheet : kPixelSheets) {
    std::vector<std::string> lines;
    std::istringstream in(sheet);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::vector<std::string> names =
        lines.empty() ? std::vector<std::string>{} : SplitWords(lines[0]);
    if (lines.size() != kPixelRows + 1 || names.empty())
      return Read::Failed("a sheet must hold a line of names and 10 rows of pixels");
    std::vector<PixelDrawing> drawn(names.size());
    for (int row = 0; row < kPixelRows; ++row) {
      const std::vector<std::string> cells = SplitWords(lines[row + 1]);
      if (cells.size() != names.size())
        return Read::Failed("sheet " + lines[0] + ": row " + std::to_string(row) + " has " +
                            std::to_string(cells.size()) + " drawings");
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].size() > 16 || cells[i].find_first_not_of(".#") != std::string::npos)
          return Read::Failed("bad pixels of " + names[i] + ": " + cells[i]);
        for (std::size_t column = 0; column < cells[i].size(); ++column) {
          if (cells[i][column] == '#') drawn[i][row] |= static_cast<std::uint16_t>(1u << column);
        }
      }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::optional<unsigned char> code = SheetCode(names[i]);
      if (!code || drawings[*code]) return Read::Failed("bad or repeated name " + names[i]);
      drawings[*code] = drawn[i];
    }
  }
  return drawings;
}

// The full CP437 table: ASCII from the font file, our additions, the box elsewhere.
std::vector<Glyph> BuildTable(const std::vector<Glyph>& ascii) {
  std::vector<Glyph> table(256, ReplacementBox());
  for (auto& g : table) g.defined = false;
  for (int code = 32; code <= 126; ++code) table[code] = ascii[code - 32];
  // The bars of '=' lie 6 units apart, which rounds them into adjacent rows at size 4.
  table['='] = MoveRow(MoveRow(table['='], -3, -4), 3, 4);
  for (const char c : {'.', ',', ':', ';'}) table[c] = DotsOnBaseline(table[c]);
  const auto letter = [&](char c) -> const Glyph& { return table[static_cast<unsigned char>(c)]; };
  // Every character of our own has a code in the upper half of code page 437.
  const auto own = [&](char32_t c) -> Glyph& { return table[*CharacterToCp437(c)]; };
  own(U'ä') = WithUmlaut(letter('a'), false);
  own(U'ö') = WithUmlaut(letter('o'), false);
  own(U'ü') = WithUmlaut(letter('u'), false);
  own(U'Ä') = WithUmlaut(letter('A'), true);
  own(U'Ö') = WithUmlaut(letter('O'), true);
  own(U'Ü') = WithUmlaut(letter('U'), true);
  own(U'ß') = SharpS();
  own(U'α') = Alpha();
  own(U'Φ') = Phi();
  own(U'Θ') = Theta(letter('O'));
  own(U'°') = Degree();
  own(U'²') = Superscript(letter('2'));
  own(U'│') = letter('|');
  own(U'δ') = Delta();
  own(U'·') = MiddleDot();
  return table;
}

std::string EmitTable(const std::vector<Glyph>& table,
                      const std::vector<std::optional<PixelDrawing>>& drawings) {
  std::ostringstream out;
  out << "// Generated by fontgen from the Hershey simplex font; do not edit.\n"
         "#include \"platform/StrokeFontData.hpp\"\n\n"
         "namespace filmview::strokefont_data {\n\nconst StrokePoint kPoints[] = {\n";
  std::size_t first = 0;
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const Glyph& g : table) {
    spans.emplace_back(first, g.points.size());
    out << "   ";
    for (const Point p : g.points) out << " {" << p.x << ", " << p.y << "},";
    out << "\n";
    first += g.points.size();
  }
  out << "};\n\nconst std::size_t kPointCount = " << first << ";\n\n"
      << "const std::array<StrokeGlyph, 256> kGlyphs = {{\n";
  for (std::size_t i = 0; i < table.size(); ++i) {
    out << "    {" << table[i].left << ", " << table[i].right << ", " << spans[i].first << ", "
        << spans[i].second << "},\n";
  }
  out << "}};\n\nconst std::array<bool, 256> kOwnGlyph = {{\n";
  for (const Glyph& g : table) out << (g.defined ? "    true,\n" : "    false,\n");
  out << "}};\n\nconst std::array<PixelGlyph, 256> kPixelGlyphs = {{\n";
  for (std::size_t code = 0; code < table.size(); ++code) {
    // Codes without a glyph of their own show the box, the space shows nothing.
    const std::optional<PixelDrawing>& drawing = table[code].defined ? drawings[code] : drawings[0];
    out << "    {{";
    for (int row = 0; row < kPixelRows; ++row)
      out << (row ? ", " : "") << (drawing ? (*drawing)[row] : 0);
    out << "}},\n";
  }
  out << "}};\n\n}  // namespace filmview::strokefont_data\n";
  return out.str();
}

// Every glyph the screen may show has a drawing at the design size.
Status CheckDrawings(const std::vector<Glyph>& table,
                     const std::vector<std::optional<PixelDrawing>>& drawings) {
  if (!drawings[0]) return Status::Failed("the sheets lack the box");
  for (std::size_t code = 0; code < table.size(); ++code) {
    const bool needed = table[code].defined && code != ' ';
    if (needed && !drawings[code])
      return Status::Failed("no drawing for code " + std::to_string(code));
    if (!needed && code != 0 && drawings[code])
      return Status::Failed("a drawing for code " + std::to_string(code) + ", which has no glyph");
  }
  return Status();
}

}  // namespace

}  // namespace filmview

using namespace filmview;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen <font.jhf> <output.cpp>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "fontgen: cannot read " << argv[1] << " (package hershey-fonts-data)\n";
    return 1;
  }
  const Result<std::vector<Glyph>> ascii = ReadJhf(in);
  if (!ascii || ascii->size() < 95) {
    std::cerr << "fontgen: " << argv[1] << ": "
              << (ascii ? "fewer than 95 glyphs" : ascii.message()) << "\n";
    return 1;
  }
  const Result<std::vector<std::optional<PixelDrawing>>> drawings = ReadPixelSheets();
  if (!drawings) {
    std::cerr << "fontgen: " << drawings.message() << "\n";
    return 1;
  }
  const std::vector<Glyph> table = BuildTable(*ascii);
  if (const Status checked = CheckDrawings(table, *drawings); !checked) {
    std::cerr << "fontgen: " << checked.message() << "\n";
    return 1;
  }
  const std::string text = EmitTable(table, *drawings);
  const std::string temp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::cerr << "fontgen: cannot write " << temp << "\n";
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::cerr << "fontgen: cannot rename " << temp << " to " << argv[2] << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}

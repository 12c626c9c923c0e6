// The graphics surface: two 640×350 pages of EGA colour indices and the drawing
// state that the panels draw with (active and visual page, colour, fill, line
// thickness, current point, text size). No window and no SDL here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Colour.hpp"

namespace filmview {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;

/// One page of palette indices 0..15 (see PaletteIndex), row-major, y downwards.
using Page = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

enum class LineThickness { Normal = 1, Thick = 3 };

/// A rectangle of the page that drawing is held to, corners included.
struct ClipBox {
  int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
};

/// Sizes of the stroked font: 4 is its design size, 6 is 5/3 of it.
inline constexpr int kLabelTextSize = 4;  // panel labels and the catalog
inline constexpr int kTitleTextSize = 6;  // the title line and messages on the graphics screen

class Graphics {
 public:
  Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  /// Resets the drawing state as entering graphics does: lines solid and 1 pixel wide, fill
  /// solid white, colour white, label text size, current point (0, 0), drawing on the whole
  /// page. Pages keep their pixels.
  void ResetState();

  /// Holds later lines, bars and text to the box, within the page; see ClipScope.
  void SetClip(ClipBox box);
  ClipBox Clip() const { return clip_; }

  int GetMaxX() const { return kScreenWidth - 1; }
  int GetMaxY() const { return kScreenHeight - 1; }

  void SetActivePage(int page);  // 0 or 1: the page drawn on
  void SetVisualPage(int page);  // 0 or 1: the page shown
  int ActivePage() const { return activePage_; }
  int VisualPage() const { return visualPage_; }

  void SetColor(Colour colour) { colour_ = colour; }  // of later lines and text; not the fill
  Colour GetColor() const { return colour_; }
  void SetFillStyle(Colour colour) { fillColour_ = colour; }  // solid fill in that colour
  void SetLineStyle(LineThickness thickness);
  void SetTextStyle(int size);  // stroked font size 1..10, clamped

  /// Fills x1..x2 × y1..y2, corners included, with the fill colour; clipped.
  void Bar(int x1, int y1, int x2, int y2);
  /// A line in the current colour and thickness, both end points included; clipped, however
  /// far off its coordinates lie. The thin line is Bresenham's, stepped from the
  /// end with the smaller major coordinate, so a line and its reverse cover the same pixels.
  /// The thick line adds the pixels above and below each of them when |dx| >= |dy| (45°
  /// lines included), else those left and right; its ends are not extended.
  void Line(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);  // Line from the current point, which then moves to (x, y)
  int GetX() const { return currentX_; }
  int GetY() const { return currentY_; }

  /// Writes CP437 text in the current colour with its top-left corner at (x, y).
  void OutTextXY(int x, int y, std::string_view cp437);
  /// Width in pixels that OutTextXY would use for the text at the current size.
  int TextWidth(std::string_view cp437) const;

  /// The colour at (x, y) of page 0 or 1; black for a point off the page.
  Colour Pixel(int page, int x, int y) const;
  const Page& PagePixels(int page) const { return pages_[page & 1]; }
  Page& PagePixels(int page) { return pages_[page & 1]; }

 private:
  void DrawLine(int x1, int y1, int x2, int y2, LineThickness thickness);
  void Plot(int x, int y);

  std::array<Page, 2> pages_{};                      // both pages' pixels
  int activePage_ = 0;                               // the page drawing goes to
  int visualPage_ = 0;                               // the page a presenter shows
  Colour colour_ = Colour::White;                    // colour of lines and text
  Colour fillColour_ = Colour::White;                // colour of bars
  LineThickness thickness_ = LineThickness::Normal;  // width of Line and LineTo
  int textSize_ = kLabelTextSize;  // size of the stroked font for OutTextXY and TextWidth
  int currentX_ = 0;               // current point, moved by MoveTo and LineTo
  int currentY_ = 0;
  ClipBox clip_;  // the part of the page that drawing reaches
};

/// Holds the drawing to a box inside the clip in force for the scope's life, then restores that
/// clip: what is drawn over a panel stays inside it, however far its figures reach.
class ClipScope {
 public:
  ClipScope(Graphics& graphics, ClipBox box);
  ~ClipScope() { graphics_.SetClip(saved_); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  Graphics& graphics_;  // the drawing state whose clip is narrowed
  ClipBox saved_;       // the clip before, put back at the end of the scope
};

}  // namespace filmview

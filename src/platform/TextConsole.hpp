// The text console of the computation dialog and the help screen: 80 × 25 cells of
// code-page-437 characters with foreground and background colours, written like a
// terminal (wrap, scroll, line breaks) and shown as the same 640 × 350 picture as graphics.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Colour.hpp"
#include "platform/Graphics.hpp"  // Page, the 640×350 picture the console renders to

namespace filmview {

class Keyboard;

inline constexpr int kConsoleColumns = 80;
inline constexpr int kConsoleRows = 25;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;
/// Longest line that line input accepts.
inline constexpr std::size_t kMaxInputLine = 255;

/// One character cell: a CP437 code and its colours.
struct ConsoleCell {
  std::uint8_t character = ' ';
  Colour foreground = Colour::LightGray;
  Colour background = Colour::Black;
  bool operator==(const ConsoleCell&) const = default;
};

class TextConsole {
 public:
  TextConsole();
  TextConsole(const TextConsole&) = delete;
  TextConsole& operator=(const TextConsole&) = delete;

  /// Fills the screen with spaces in the current colours and puts the cursor top left.
  void ClrScr();
  void TextColor(Colour colour) { foreground_ = colour; }  // colour of later text
  // background of later text and of ClrScr
  void TextBackground(Colour colour) { background_ = colour; }

  /// Writes CP437 text at the cursor: wraps at the right edge, scrolls at the bottom; "\n"
  /// and "\r\n" start a new line, "\r" returns to the line's start, 8 moves one cell back,
  /// 7 is silent; every other code shows its glyph.
  void Write(std::string_view cp437);
  /// Write, then a line break.
  void WriteLine(std::string_view cp437 = {});

  /// Cursor column 0..79 and row 0..24.
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  void GotoXY(int column, int row);  // clamped to the screen

  const ConsoleCell& Cell(int column, int row) const {
    return cells_[row * kConsoleColumns + column];
  }
  /// The characters of a row, trailing spaces removed.
  std::string RowText(int row) const;

  /// Reads one line: echo at the cursor in the current colours, Backspace edits, Enter ends
  /// (and starts a new line); at most 255 characters. Keys beyond that, extended keys and
  /// other control keys (Esc, Tab) are ignored. The cursor is visible meanwhile. Returns
  /// the CP437 text without the Enter.
  std::string ReadLine(Keyboard& keyboard);
  /// ReadLine, except that Esc ends the input as well: nullopt then, with a new line started.
  std::optional<std::string> ReadLineUnlessEsc(Keyboard& keyboard);
  /// True while line input (or a caller) shows the cursor.
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

  /// Draws the screen as palette indices, with the cursor when it is visible.
  void Render(Page& picture) const;

 private:
  void Put(std::uint8_t character);
  void NewLine();
  void ScrollUp();
  /// The line typed; nullopt when escEnds and Esc ended it.
  std::optional<std::string> ReadLineUntil(Keyboard& keyboard, bool escEnds);

  std::array<ConsoleCell, kConsoleColumns * kConsoleRows> cells_{};  // the screen's contents
  int column_ = 0;  // where the next character goes
  int row_ = 0;
  Colour foreground_ = Colour::LightGray;  // colours of text written from now on
  Colour background_ = Colour::Black;
  bool cursorVisible_ = false;  // line input is waiting for keys
};

/// The 8×14 glyph of a CP437 code: 14 rows, bit 7 the leftmost pixel.
const std::array<std::uint8_t, kCellHeight>& ConsoleGlyph(std::uint8_t code);

}  // namespace filmview

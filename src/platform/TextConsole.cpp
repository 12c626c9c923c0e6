/*
 * Holds the screen as a row-by-row grid of coloured character cells plus a cursor, and turns it
 * into palette pixels on request. Text from Write and keys echoed by line input both pass through
 * Put, which stores a cell and lets NewLine wrap or scroll, so the cursor stays inside the grid.
 * Line input runs as a blocking loop over the keyboard and keeps the typed text apart from the
 * cells. Render only reads this state, so changes become visible when a caller renders again.
 */
#include "platform/TextConsole.hpp"

#include <algorithm>

#include "platform/ConsoleFont.hpp"  // the 256 glyphs
#include "platform/Keyboard.hpp"

namespace filmview {

namespace {

// The cursor is the underline of the VGA text cursor: two scan lines near the cell's foot.
constexpr int kCursorTop = 11;
constexpr int kCursorBottom = 12;

}  // namespace

const std::array<std::uint8_t, kCellHeight>& ConsoleGlyph(std::uint8_t code) {
  return kConsoleFontGlyphs[code];
}

TextConsole::TextConsole() {
  ClrScr();
}

void TextConsole::ClrScr() {
  cells_.fill(ConsoleCell{' ', foreground_, background_});
  column_ = 0;
  row_ = 0;
}

void TextConsole::GotoXY(int column, int row) {
  column_ = std::clamp(column, 0, kConsoleColumns - 1);
  row_ = std::clamp(row, 0, kConsoleRows - 1);
}

void TextConsole::ScrollUp() {
  // The ranges overlap, which a forward copy allows because the destination starts before the
  // source. The cursor is left alone, so NewLine can stay on the bottom row.
  std::copy(cells_.begin() + kConsoleColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kConsoleColumns, cells_.end(),
            ConsoleCell{' ', foreground_, background_});
}

void TextConsole::NewLine() {
  column_ = 0;
  if (row_ == kConsoleRows - 1) {
    ScrollUp();
  } else {
    ++row_;
  }
}

void TextConsole::Put(std::uint8_t character) {
  cells_[row_ * kConsoleColumns + column_] = {character, foreground_, background_};
  // Wraps at once, not at the next character: filling column 79 of row 24 already scrolls the
  // screen.
  if (++column_ == kConsoleColumns) NewLine();
}

void TextConsole::Write(std::string_view cp437) {
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    auto c = static_cast<std::uint8_t>(cp437[i]);
    switch (c) {
      case '\r':
        if (i + 1 < cp437.size() && cp437[i + 1] == '\n') {
          ++i;
          NewLine();
        } else {
          column_ = 0;  // a lone carriage return goes back to the start of the line
        }
        break;
      case '\n':
        NewLine();
        break;
      case 7:
        break;
      case 8:
        // Moves without erasing and stops at column 0, unlike Backspace in line input.
        if (column_ > 0) --column_;
        break;
      default:
        Put(c);
    }
  }
}

void TextConsole::WriteLine(std::string_view cp437) {
  Write(cp437);
  NewLine();
}

std::string TextConsole::RowText(int row) const {
  std::string text;
  for (int column = 0; column < kConsoleColumns; ++column) {
    text += static_cast<char>(Cell(column, row).character);
  }
  // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string TextConsole::ReadLine(Keyboard& keyboard) {
  // The dereference relies on nullopt being returned only when escEnds is true.
  return *ReadLineUntil(keyboard, /*escEnds=*/false);
}

std::optional<std::string> TextConsole::ReadLineUnlessEsc(Keyboard& keyboard) {
  return ReadLineUntil(keyboard, /*escEnds=*/true);
}

std::optional<std::string> TextConsole::ReadLineUntil(Keyboard& keyboard, bool escEnds) {
  std::string line;
  cursorVisible_ = true;
  keyboard.SetLineInput(true);
  // The destructor hides the cursor and ends line input on Enter, on Esc and when ReadKey throws.
  struct EndInput {
    bool& visible;
    Keyboard& keyboard;
    ~EndInput() {
      visible = false;
      keyboard.SetLineInput(false);
    }
  } end{cursorVisible_, keyboard};
  for (;;) {
    std::uint8_t key = keyboard.ReadKey();
    if (key == keys::kExtended) {
      keyboard.ReadKey();  // the scan code of a cursor or function key: no editing keys here
      continue;
    }
    if (key == keys::kEnter) break;
    if (key == keys::kEsc && escEnds) {
      NewLine();
      return std::nullopt;
    }
    if (key == keys::kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      // Back one cell, also across the wrap onto the previous row.
      if (column_ > 0) {
        --column_;
      } else if (row_ > 0) {
        --row_;
        column_ = kConsoleColumns - 1;
      }
      cells_[row_ * kConsoleColumns + column_] = {' ', foreground_, background_};
      continue;
    }
    // A full line still takes Backspace and Enter, since both are handled above.
    if (key < 0x20 || line.size() >= kMaxInputLine) continue;
    line += static_cast<char>(key);
    Put(key);
  }
  NewLine();
  return line;
}

void TextConsole::Render(Page& picture) const {
  for (int row = 0; row < kConsoleRows; ++row) {
    for (int column = 0; column < kConsoleColumns; ++column) {
      const ConsoleCell& cell = Cell(column, row);
      const auto& glyph = ConsoleGlyph(cell.character);
      for (int y = 0; y < kCellHeight; ++y) {
        std::uint8_t bits = glyph[y];
        bool cursorLine = cursorVisible_ && column == column_ && row == row_ && y >= kCursorTop &&
                          y <= kCursorBottom;
        if (cursorLine) bits = 0xFF;
        std::uint8_t* out = &picture[(row * kCellHeight + y) * kScreenWidth + column * kCellWidth];
        for (int x = 0; x < kCellWidth; ++x) {
          bool ink = bits & (0x80 >> x);
          out[x] =
              PaletteIndex(ink ? (cursorLine ? foreground_ : cell.foreground) : cell.background);
        }
      }
    }
  }
}

}  // namespace filmview

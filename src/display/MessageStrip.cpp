/*
 * Turns the messages of one action into at most three lines and paints them into the bottom rows
 * of the active page. MessageStripLines picks and shortens the texts, MessageStripTop places them,
 * and DrawMessageStrip writes the pixels directly instead of through the drawing calls, which
 * leaves the drawing state untouched.
 */
#include "display/MessageStrip.hpp"

#include <algorithm>
#include <cstdint>

#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"
#include "platform/TextConsole.hpp"  // ConsoleGlyph, the console's cell size

namespace filmview {

namespace {

// The colours of the program's text screens.
constexpr Colour kStripText = Colour::Yellow;
constexpr Colour kStripBackground = Colour::Blue;

// The caller must see to it that the cell rows from top lie on the page and that the line is no
// longer than the screen is wide.
void DrawLine(Page& page, int top, const std::string& line) {
  const std::uint8_t ink = PaletteIndex(kStripText);
  const std::uint8_t paper = PaletteIndex(kStripBackground);
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint8_t* row = &page[static_cast<std::size_t>(top + y) * kScreenWidth];
    std::fill_n(row, kScreenWidth, paper);
    for (std::size_t column = 0; column < line.size(); ++column) {
      // The cast keeps CP437 codes above 127 from becoming negative where char is signed.
      const std::uint8_t bits = ConsoleGlyph(static_cast<std::uint8_t>(line[column]))[y];
      for (int x = 0; x < kCellWidth; ++x) {
        if (bits & (0x80 >> x)) row[column * kCellWidth + x] = ink;
      }
    }
  }
}

}  // namespace

std::vector<std::string> MessageStripLines(const std::vector<std::string>& messages) {
  std::vector<std::string> lines;
  if (messages.size() > kShownMessages) {
    const std::size_t others = messages.size() - kShownMessages;
    const std::string count = std::to_string(others);
    lines.push_back(others == 1 ? Tr("({0} weitere Meldung)", {count})
                                : Tr("({0} weitere Meldungen)", {count}));
  }
  // Taking the minimum first keeps the unsigned difference from wrapping when there are fewer
  // messages than the limit; five messages give first = 3.
  const std::size_t first = messages.size() - std::min(messages.size(), kShownMessages);
  for (std::size_t i = first; i < messages.size(); ++i)
    lines.push_back(messages[i].substr(0, kConsoleColumns));
  return lines;
}

int MessageStripTop(std::size_t lineCount) {
  return kScreenHeight - static_cast<int>(lineCount) * kCellHeight;
}

void DrawMessageStrip(Graphics& graphics, const std::vector<std::string>& lines) {
  Page& page = graphics.PagePixels(graphics.ActivePage());
  int top = MessageStripTop(lines.size());
  for (const std::string& line : lines) {
    if (top >= 0) DrawLine(page, top, line.substr(0, kConsoleColumns));  // the last rows fit
    top += kCellHeight;
  }
}

}  // namespace filmview

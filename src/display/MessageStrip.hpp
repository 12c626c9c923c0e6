// Messages over the graphics screen: the last lines that one action reported, written in the
// console font on a strip across the bottom of the picture, where the text console's last rows
// would show them. The strip covers only static panels, so frames and overlays go on above it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace filmview {

class Graphics;

/// Messages shown at most; a line before them counts the others.
inline constexpr std::size_t kShownMessages = 2;

/// Returns the lines of the strip for the messages of one action (CP437): "(N weitere
/// Meldungen)" when there are more than kShownMessages, then the last kShownMessages, each cut to
/// the screen's 80 columns.
std::vector<std::string> MessageStripLines(const std::vector<std::string>& messages);

/// The first pixel row of a strip of lineCount lines at the bottom of the screen.
int MessageStripTop(std::size_t lineCount);

/// Writes the lines yellow on blue across the bottom of the page being drawn; the drawing state
/// (colours, fill, current point) stays as it was.
void DrawMessageStrip(Graphics& graphics, const std::vector<std::string>& lines);

}  // namespace filmview

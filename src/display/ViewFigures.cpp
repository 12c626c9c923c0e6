/*
 * Turns moments into the line of figures over the density panel and places values across a panel,
 * both without changing the film.
 */
#include "display/ViewFigures.hpp"

#include <cmath>

#include "files/NumberFormat.hpp"  // FormatFixed
#include "language/Language.hpp"   // Tr: the texts in the chosen language
#include "platform/Graphics.hpp"   // kLabelTextSize

namespace filmview {

std::string MomentsText(const Moments& m) {
  // CP437: \xEB δ, \xFA ·
  return Tr("<x>={0}  <p>={1}  \xEBx={2}  \xEBp={3}  \xEBx\xFA\xEBp={4}",
            {FormatFixed(m.meanX, 5, 2), FormatFixed(m.meanP, 5, 2), FormatFixed(m.deltaX, 4, 2),
             FormatFixed(m.deltaP, 4, 2), FormatFixed(m.Product(), 4, 2)});
}

// Clears before it checks the moments, so invalid ones leave the strip blank instead of showing
// the last frame's figures.
void DrawFigures(Graphics& graphics, const Film& film, const Moments& moments) {
  const PanelRect& r = film.densityRect;
  graphics.SetColor(Colour::White);
  graphics.Bar(r.x1, r.y1, r.x2 + 1, r.y1 + kFiguresHeight - 1);
  if (!moments.valid) return;
  graphics.SetColor(Colour::Black);
  graphics.SetTextStyle(kLabelTextSize);
  graphics.OutTextXY(r.x1 + 4, r.y1, MomentsText(moments));
}

bool ColumnOf(long double v, long double xmax, int left, int width, int& column) {
  if (!(xmax > 0) || !std::isfinite(v)) return false;
  const long double at = left + (v + xmax) / (2 * xmax) * width;
  // Written as a negated test so that a NaN, as an infinite xmax gives, is refused too. With left
  // 10, width 100 and xmax 5, v = 0 gives column 60 and v = 5 gives 110.
  if (!(at >= left && at <= left + width)) return false;
  column = static_cast<int>(std::lround(at));
  return true;
}

}  // namespace filmview

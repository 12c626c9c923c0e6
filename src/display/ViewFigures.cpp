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
  if (!(at >= left && at <= left + width)) return false;
  column = static_cast<int>(std::lround(at));
  return true;
}

FilmKey FilmKey::Of(const Film& film, int frame) {
  FilmKey key;
  key.kind = film.kind;
  key.n = film.maxCoefficient;
  key.frames = film.maxFrame;
  key.points = film.maxPoint;
  key.frame = frame;
  key.xmax = film.xmax;
  key.c = film.coefficients;
  return key;
}

bool FilmKey::operator==(const FilmKey& o) const {
  if (kind != o.kind || n != o.n || frames != o.frames || points != o.points || frame != o.frame ||
      xmax != o.xmax)
    return false;
  for (int i = 0; i <= kMaxCoefficientIndex; ++i) {
    if (c[i].re != o.c[i].re || c[i].im != o.c[i].im) return false;
  }
  return true;
}

}  // namespace filmview

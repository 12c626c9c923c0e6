/*
 * Builds the whole text of a state in memory and then hands it to the safe writer in one piece.
 * The order of the lines is the format itself: the reader identifies each number by its position
 * alone, so a change here needs the same change in ParseCoefficientText.
 */
#include "files/CoefficientFile.hpp"

#include "files/FileSystem.hpp"  // FSplit, PathForWrite
#include "files/NumberFormat.hpp"
#include "language/Language.hpp"  // Tr: the texts in the chosen language
#include "system/SafeWrite.hpp"   // temporary file renamed over the target

namespace filmview {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string CoefficientFileText(const StateRecord& state) {
  std::string text = state.title;
  text += kLineEnd;
  text += FormatScientific(state.xmax) + ' ' + FormatInteger(state.maxFrame) + ' ' +
          FormatInteger(state.maxPoint);
  text += kLineEnd;
  text += FormatInteger(state.showTimePanel ? 1 : 0) + ' ' +
          FormatInteger(state.showPhasePanel ? 1 : 0);
  text += kLineEnd;
  // Held to the array's last index, so a larger maxCoefficient cannot read past it; maxCoefficient
  // = 3 writes four lines.
  const int last = std::min<int>(state.maxCoefficient, kMaxCoefficientIndex);
  for (int n = 0; n <= last; ++n) {
    text += FormatScientific(state.coefficients[n].re) + ' ' +
            FormatScientific(state.coefficients[n].im);
    text += kLineEnd;
  }
  return text;
}

Status SaveCoefficientFile(const StateRecord& state, std::string_view name, SystemCalls& calls) {
  std::string fileName(name);
  // "psi" becomes "psi.ber", while "psi.txt" keeps its name.
  if (FSplit(name).ext.empty()) fileName += ".ber";
  const std::string target = PathForWrite(fileName);
  if (!WriteFileSafely(target, CoefficientFileText(state), calls)) {
    return Status::Failed(Tr("{0} konnte nicht geschrieben werden", {fileName}));
  }
  return Status();
}

}  // namespace filmview

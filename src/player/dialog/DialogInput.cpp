/*
 * Converts between the text of the dialog's prompts and the values behind them, and words the
 * warning about a norm held too incompletely. The functions share no state and can be called in
 * any order. Readers strip leading spaces and then leave the verdict to the shared number parser,
 * so a refused line comes back as nullopt. Angles in radians and typed degrees both end in
 * WholeTurnDegrees, which fixes the range.
 */
#include "player/dialog/DialogInput.hpp"

#include <algorithm>  // replace: the decimal comma
#include <cmath>
#include <string>

#include "files/FileSystem.hpp"      // FSplit
#include "files/NumberFormat.hpp"    // the one number formatter and reader
#include "language/Language.hpp"     // Tr: the texts in the chosen language
#include "numerics/ComplexMath.hpp"  // kPi
#include "text/CodePage.hpp"         // Cp437ToUtf8: names on disk are UTF-8

namespace filmview {

namespace {

std::string_view SkipLeadingSpaces(std::string_view line) {
  const auto first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

}  // namespace

std::string AlignPromptLabel(std::string_view cp437Label) {
  const auto length = static_cast<int>(cp437Label.size());
  // The size is cast to int first, so a label over 30 bytes fails the comparison instead of
  // wrapping; 12 bytes get 18 spaces.
  std::string aligned(length < kPromptLabelWidth ? kPromptLabelWidth - length : 0, ' ');
  aligned += cp437Label;
  return aligned;
}

std::string OfferedReal(long double value) {
  return FormatFixed(value, 8, 4);
}

std::string OfferedInteger(long long value) {
  return FormatInteger(value, 8);
}

std::optional<long double> ReadTypedReal(std::string_view line) {
  std::string typed(SkipLeadingSpaces(line));
  if (DecimalCommaTyped()) std::replace(typed.begin(), typed.end(), ',', '.');  // "1,5"
  return ParseReal(typed);
}

std::optional<long long> ReadTypedInteger(std::string_view line) {
  return ParseInteger(SkipLeadingSpaces(line));
}

std::uint16_t AngleInDegrees(long double radians) {
  // Rounding comes before the reduction, so 359.7 degrees becomes 360 and then 0, never an offered
  // 360.
  const long double degrees = std::nearbyint(radians * 180 / kPi);
  if (!std::isfinite(degrees)) return 0;
  // Reducing first keeps the conversion defined for any angle.
  return WholeTurnDegrees(static_cast<long long>(std::fmod(degrees, 360.0L)));
}

std::uint16_t WholeTurnDegrees(long long degrees) {
  // In C++ the remainder keeps the sign of the dividend: -30 stays -30, adding 360 gives 330. The
  // second remainder brings 720, by then 360, back to 0.
  const long long turn = ((degrees % 360) + 360) % 360;
  return static_cast<std::uint16_t>(turn);
}

long double DegreesToRadians(std::uint16_t degrees) {
  return degrees * kPi / 180;
}

std::vector<std::string> MissingNormWarning(const NormCoverage& coverage, int count) {
  if (!(coverage.held < kEnoughNorm)) return {};
  const std::string share = coverage.held < 0.001L
                                ? std::string(Tr("weniger als 0.1 %"))
                                : Tr("nur {0} %", {FormatPercentDown(coverage.held)});
  std::vector<std::string> lines = {
      Tr("Achtung: die {0} Koeffizienten enthalten {1} der Norm;", {std::to_string(count), share})};
  // needed counts coefficients while the prompt takes the highest index, hence the minus one:
  // needed 20 is offered as 19, and a count of 16 is kept by typing 15. Zero means that no number
  // was enough.
  if (coverage.needed > 0) {
    const std::string enough = std::to_string(coverage.needed - 1);
    lines.push_back(Tr("99 % enthalten erst {0} (Anzahl Koeffizienten {1}).",
                       {std::to_string(coverage.needed), enough}));
    lines.push_back(Tr("Enter nimmt {0}, {1} beh\x84lt die Zahl (Esc bricht ab).",
                       {enough, std::to_string(count - 1)}));
  } else {
    lines.push_back(std::string(Tr("selbst 81 Koeffizienten enthalten keine 99 %.")));
    lines.push_back(std::string(Tr("Der Film wird trotzdem so berechnet (Esc bricht ab).")));
  }
  return lines;
}

std::string FilmFileNameFor(std::string_view typed) {
  return FSplit(typed).name + ".osz";
}

bool FilmFileNameFits(std::string_view typed) {
  constexpr std::size_t kLongestName = 255;  // bytes of one name in a directory
  // Measured after conversion, because a CP437 byte above 127 takes two or three bytes in UTF-8;
  // of plain ASCII, 251 characters plus the extension just fit.
  return Cp437ToUtf8(FSplit(typed).name + ".osz").size() <= kLongestName;
}

}  // namespace filmview

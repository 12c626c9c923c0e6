#include "player/DialogInput.hpp"

#include <cmath>

#include "files/FileSystem.hpp"      // FSplit
#include "files/NumberFormat.hpp"    // the one number formatter and reader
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
  // CP437 uses one byte per character, so the byte count is the column count: a 12-byte label gets
  // 18 spaces.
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
  return ParseReal(SkipLeadingSpaces(line));
}

std::optional<long long> ReadTypedInteger(std::string_view line) {
  return ParseInteger(SkipLeadingSpaces(line));
}

std::uint16_t AngleInDegrees(long double radians) {
  const long double degrees = std::nearbyint(radians * 180 / kPi);
  if (!std::isfinite(degrees)) return 0;
  // Only the low 16 bits are kept; reducing first keeps the conversion defined.
  const auto reduced = static_cast<long long>(std::fmod(degrees, 65536.0L));
  return static_cast<std::uint16_t>(reduced & 0xFFFF);
}

long double DegreesToRadians(std::uint16_t degrees) {
  return degrees * kPi / 180;
}

std::string FilmFileNameFor(std::string_view typed) {
  return FSplit(typed).name + ".osz";
}

bool FilmFileNameFits(std::string_view typed) {
  constexpr std::size_t kLongestName = 255;  // bytes of one name in a directory
  // Measured after conversion because one CP437 byte can become several: 126 "ä" give 252 bytes,
  // and the extension makes 256, one too many.
  return Cp437ToUtf8(FSplit(typed).name + ".osz").size() <= kLongestName;
}

}  // namespace filmview

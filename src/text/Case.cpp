#include "text/Case.hpp"

#include <algorithm>

namespace filmview {

std::uint8_t UpCase(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

std::uint8_t FoldCase(std::uint8_t code) {
  switch (code) {
    case 0x84:
      return 0x8E;  // ä
    case 0x94:
      return 0x99;  // ö
    case 0x81:
      return 0x9A;  // ü
    case 0x82:
      return 0x90;  // é
    case 0x86:
      return 0x8F;  // å
    case 0x91:
      return 0x92;  // æ
    case 0x87:
      return 0x80;  // ç
    case 0xA4:
      return 0xA5;  // ñ
    default:
      return UpCase(code);
  }
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
    return UpCase(static_cast<std::uint8_t>(a)) == UpCase(static_cast<std::uint8_t>(b));
  });
}

}  // namespace filmview

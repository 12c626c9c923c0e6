#include "text/Case.hpp"

#include <algorithm>

namespace filmview {

std::uint8_t UpCase(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

namespace {

// The accented small letters of code page 437 that have a capital of their own there.
struct CaseFold {
  std::uint8_t small, capital;
};
constexpr CaseFold kAccentedCapitals[] = {
    {0x84, 0x8E} /* ä */, {0x94, 0x99} /* ö */, {0x81, 0x9A} /* ü */, {0x82, 0x90} /* é */,
    {0x86, 0x8F} /* å */, {0x91, 0x92} /* æ */, {0x87, 0x80} /* ç */, {0xA4, 0xA5} /* ñ */,
};

}  // namespace

std::uint8_t FoldCase(std::uint8_t code) {
  for (const CaseFold& fold : kAccentedCapitals)
    if (code == fold.small) return fold.capital;
  return UpCase(code);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
    return UpCase(static_cast<std::uint8_t>(a)) == UpCase(static_cast<std::uint8_t>(b));
  });
}

}  // namespace filmview

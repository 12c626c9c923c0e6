/*
 * Passes the input to ParseKeyScript as a view of exactly size bytes, with no terminator added,
 * and ignores the result: accepted and refused scripts count alike.
 */
#include <string_view>

#include "FuzzTarget.hpp"
#include "platform/KeyScript.hpp"

namespace filmview {

void FuzzOne(const std::uint8_t* data, std::size_t size) {
  (void)ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
}

std::vector<std::string> FuzzSeeds() {
  return {"Q{Enter}{idle 3}{shot a.png}{Up}{{äöü{Esc}", "{idle 99999999999}", "{F10}{Del}ß",
          "{click 520 305}{click 639 349}", "{press 1 2}{move 3 4}{release 639 349}"};
}

}  // namespace filmview

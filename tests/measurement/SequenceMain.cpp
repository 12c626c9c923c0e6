// Prints the outcomes of seed 2026 (OutcomeSequence), for the build that has no test suite:
// the web page's, run by node and compared with the fixture by web_sequence.sh.
#include <iostream>

#include "OutcomeSequence.hpp"

int main() {
  std::cout << filmview::OutcomeSequence(2026);
  return 0;
}

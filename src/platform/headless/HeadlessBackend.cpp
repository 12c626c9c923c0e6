/*
 * Implements a present as a count and a pause as a mere quit check.
 */
#include "platform/headless/HeadlessBackend.hpp"

#include "platform/Keyboard.hpp"

namespace filmview {

void HeadlessBackend::Present(const Page&, PresentTiming timing) {
  // Other timings leave the count unchanged.
  if (timing == PresentTiming::Retrace) ++retracePresents_;
}

void HeadlessBackend::Delay(int, Keyboard& keyboard) {
  keyboard.ThrowIfQuit();
}

}  // namespace filmview

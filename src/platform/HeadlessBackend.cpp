/*
 * Shows no picture: a Retrace present is merely counted, and a delay ends at once.
 */
#include "platform/HeadlessBackend.hpp"

#include "platform/Keyboard.hpp"

void HeadlessBackend::Present(const Page&, PresentTiming timing) {
  if (timing == PresentTiming::Retrace) ++retracePresents_;
}

void HeadlessBackend::Delay(int, Keyboard& keyboard) {
  keyboard.ThrowIfQuit();
}

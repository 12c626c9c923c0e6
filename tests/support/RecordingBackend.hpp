// A window that only records what it was given to show, for the tests of the screen and of
// what is drawn through it; with shows false nobody looks, and due says whether the display is
// ready for another page flip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.hpp"

namespace filmview {

class RecordingBackend final : public Backend {
 public:
  explicit RecordingBackend(bool shows = true) : shows_(shows) {}
  WhenScriptEnds AtScriptEnd() const override { return WhenScriptEnds::Quit; }
  bool ShowsPictures() const override { return shows_; }
  void Present(const Page& picture, PresentTiming timing) override {
    presents.push_back({ColourOf(picture[0]), timing});
    *lastPicture = picture;
  }
  bool RefreshDue() const override { return due; }
  void Delay(int, Keyboard&) override {}
  void PumpEvents(Keyboard&) override { ++pumps; }
  void WaitForEvents(Keyboard&, int) override {}
  void SetTitle(const std::string&) override {}
  void SetBorderColour(Colour colour) override { border = colour; }
  Colour BorderColour() const override { return border; }
  void ToggleFullScreen() override {}

  struct Shown {
    Colour topLeft;  // enough to tell the pictures of a test apart
    PresentTiming timing;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> presents;
  std::unique_ptr<Page> lastPicture = std::make_unique<Page>();  // what was presented last
  Colour border = Colour::Black;
  bool due = true;  // a page flip now would not wait
  int pumps = 0;    // how often the window's events were passed on

 private:
  bool shows_ = true;  // somebody looks at what is presented
};

}  // namespace filmview

// The back end of scripted runs: no window, no waiting, and no picture (snapshots are taken
// from the screen's pages); a run ends with its key script. It keeps the title and the border
// colour and counts the page flips, so that tests can look at them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.hpp"

namespace filmview {

class HeadlessBackend final : public Backend {
 public:
  WhenScriptEnds AtScriptEnd() const override { return WhenScriptEnds::Quit; }
  bool ShowsPictures() const override { return false; }
  void Present(const Page& picture, PresentTiming timing) override;
  bool RefreshDue() const override { return true; }
  void Delay(int ms, Keyboard& keyboard) override;
  void PumpEvents(Keyboard&) override {}
  void WaitForEvents(Keyboard&, int) override {}
  void SetTitle(const std::string& utf8) override { title_ = utf8; }
  void SetBorderColour(Colour colour) override { borderColour_ = colour; }
  Colour BorderColour() const override { return borderColour_; }
  void ToggleFullScreen() override {}
  void ShowKeyMode(std::string_view mode) override { keyModes_.emplace_back(mode); }
  void SetShownCatalog(const ShownCatalog& catalog) override {
    catalog_ = catalog;
    ++catalogsTold_;
  }

  const std::string& Title() const { return title_; }
  /// The modes of the keys a page would have been told of, in turn.
  const std::vector<std::string>& KeyModes() const { return keyModes_; }
  /// How many presents waited for a retrace (page flips shown).
  int RetracePresents() const { return retracePresents_; }
  /// The catalog a page was told last, and how often it was told.
  const ShownCatalog& Catalog() const { return catalog_; }
  int CatalogsTold() const { return catalogsTold_; }

 private:
  std::string title_ = "filmview";       // what a window would carry as its title
  Colour borderColour_ = Colour::Black;  // the colour around the picture
  int retracePresents_ = 0;              // page flips presented
  std::vector<std::string> keyModes_;    // ShowKeyMode's modes, in turn
  ShownCatalog catalog_;                 // the catalog last told
  int catalogsTold_ = 0;                 // SetShownCatalog's calls
};

}  // namespace filmview

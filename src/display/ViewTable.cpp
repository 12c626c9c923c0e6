// The view table: one row per view, in the order D cycles them. A view is its own file that
// defines its maker; adding one is that file, its maker's line here and its row.
#include <array>

#include "display/View.hpp"

namespace filmview {

std::unique_ptr<View> MakePositionView();  // PositionView.cpp
std::unique_ptr<View> MakeMomentumView();  // MomentumView.cpp
std::unique_ptr<View> MakeWignerView();    // WignerView.cpp
std::unique_ptr<View> MakeReImView();      // ReImView.cpp
std::unique_ptr<View> MakePhaseView();     // PhaseView.cpp

namespace {

using ViewMaker = std::unique_ptr<View> (*)();

constexpr std::array<ViewMaker, 5> kViewTable = {
    MakePositionView, MakeMomentumView, MakeWignerView, MakeReImView, MakePhaseView,
};

}  // namespace

std::vector<std::unique_ptr<View>> MakeViews() {
  std::vector<std::unique_ptr<View>> views;
  for (const ViewMaker make : kViewTable) views.push_back(make());
  return views;
}

std::optional<ViewIndex> FindView(std::string_view name) {
  const auto views = MakeViews();
  for (ViewIndex i = 0; i < views.size(); ++i) {
    if (views[i]->OptionName() == name) return i;
  }
  return std::nullopt;
}

std::string ViewChoices() {
  const auto views = MakeViews();
  std::string text;
  for (ViewIndex i = 0; i < views.size(); ++i) {
    if (i > 0) text += i + 1 == views.size() ? " or " : ", ";
    text += views[i]->OptionName();
  }
  return text;
}

}  // namespace filmview

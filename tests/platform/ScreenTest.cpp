// The page protocol of the two-page screen: which page is drawn on and which is shown after
// each operation, and what InitScreen, CloseGraph and ClearBothPages leave behind.
#include "platform/Screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "RecordingBackend.hpp"
#include "platform/Keyboard.hpp"
#include "platform/TextConsole.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace filmview {

namespace {

struct Rig {
  HeadlessBackend backend;
  Graphics graphics;
  TextConsole console;
  Keyboard keyboard{&backend};
  Screen screen{backend, graphics, console, keyboard};
};

bool AllOf(const Page& page, Colour colour) {
  return std::all_of(page.begin(), page.end(),
                     [colour](std::uint8_t c) { return c == PaletteIndex(colour); });
}

// The page operations by their letter in a RoleCase.
const std::map<char, void (Screen::*)()> kOperations = {
    {'f', &Screen::FlipPages},           {'s', &Screen::DrawOnShownPage},
    {'b', &Screen::DrawAndShowSamePage}, {'h', &Screen::DrawOnHiddenPage},
    {'c', &Screen::ClearBothPages},
};

// The page roles after a sequence of operations: S shown page, A active, V visual.
struct RoleCase {
  const char* what;
  const char* operations;  // f flip, s DrawOnShownPage, b DrawAndShowSamePage, h DrawOnHiddenPage,
                           // c ClearBothPages
  int shown, active, visual;
};

TEST(ScreenPages, Operations_KeepPageRoles) {
  const RoleCase cases[] = {
      {"after set-up", "", 0, 1, 0},
      {"one flip", "f", 1, 0, 1},
      {"two flips show the same page again", "ff", 0, 1, 0},
      {"three flips", "fff", 1, 0, 1},
      {"clear with page 0 shown", "c", 0, 1, 0},
      {"clear with page 1 shown", "fc", 1, 0, 1},
      {"draw on the shown page", "s", 0, 0, 0},
      {"draw and show the same page", "fb", 1, 1, 1},
      {"hidden page restores the double buffer", "fbh", 1, 0, 1},
      {"a flip also restores it", "sf", 1, 0, 1},
      {"clear restores it", "fbc", 1, 0, 1},
  };
  for (const RoleCase& c : cases) {
    Rig rig;
    rig.screen.InitScreen();
    rig.screen.ClearBothPages();
    for (const char* op = c.operations; *op; ++op) (rig.screen.*kOperations.at(*op))();
    EXPECT_EQ(rig.screen.ShownPage(), c.shown) << c.what;
    EXPECT_EQ(rig.graphics.ActivePage(), c.active) << c.what;
    EXPECT_EQ(rig.graphics.VisualPage(), c.visual) << c.what;
  }
}

TEST(ScreenPages, ClearBoth_BothPagesWhite) {
  for (int flipsBefore : {0, 1}) {
    Rig rig;
    rig.screen.InitScreen();
    for (int i = 0; i < flipsBefore; ++i) rig.screen.FlipPages();
    rig.graphics.SetColor(Colour::Red);
    rig.graphics.SetFillStyle(Colour::White);
    rig.screen.ClearBothPages();
    EXPECT_TRUE(AllOf(rig.graphics.PagePixels(0), Colour::White)) << flipsBefore;
    EXPECT_TRUE(AllOf(rig.graphics.PagePixels(1), Colour::White)) << flipsBefore;
    EXPECT_EQ(rig.graphics.GetColor(), Colour::White) << flipsBefore;
    EXPECT_EQ(rig.screen.ShownPage(), flipsBefore) << flipsBefore;
  }
}

TEST(ScreenPages, TextInterlude_ShownPageKept) {
  Rig rig;
  rig.screen.InitScreen();
  rig.screen.ClearBothPages();
  rig.screen.FlipPages();  // page 1 shown
  rig.graphics.SetColor(Colour::Green);
  rig.graphics.SetLineStyle(LineThickness::Thick);
  rig.graphics.Bar(0, 0, 9, 9);
  rig.screen.CloseGraph();
  EXPECT_FALSE(rig.screen.InGraphics());
  rig.screen.InitScreen();
  EXPECT_TRUE(rig.screen.InGraphics());
  EXPECT_EQ(rig.graphics.GetColor(), Colour::White);  // the drawing state is fresh
  EXPECT_EQ(rig.screen.ShownPage(), 1);
  rig.screen.ClearBothPages();
  EXPECT_EQ(rig.screen.ShownPage(), 1);
  EXPECT_EQ(rig.graphics.ActivePage(), 0);
  EXPECT_EQ(rig.graphics.VisualPage(), 1);
  EXPECT_TRUE(AllOf(rig.graphics.PagePixels(0), Colour::White));
  EXPECT_TRUE(AllOf(rig.graphics.PagePixels(1), Colour::White));
}

TEST(ScreenSetUp, InitScreen_GraphicsOf640x350) {
  Rig rig;
  EXPECT_FALSE(rig.screen.InGraphics());
  rig.screen.InitScreen();
  EXPECT_EQ(rig.screen.ScreenMaxX(), 639);
  EXPECT_EQ(rig.screen.ScreenMaxY(), 349);
}

TEST(ScreenSetUp, Graphics_BorderWhiteTextBlack) {
  Rig rig;
  rig.screen.InitScreen();
  EXPECT_EQ(rig.backend.BorderColour(), Colour::White);
  rig.screen.CloseGraph();
  EXPECT_EQ(rig.backend.BorderColour(), Colour::Black);
  rig.screen.InitScreen();
  EXPECT_EQ(rig.backend.BorderColour(), Colour::White);
}

TEST(ScreenTiming, Headless_FlipsAtRetraceNoWait) {
  Rig rig;
  rig.screen.InitScreen();
  rig.screen.ClearBothPages();
  EXPECT_EQ(rig.backend.RetracePresents(), 2);
  rig.screen.FlipPages();
  rig.screen.WaitForRetrace();
  rig.screen.WaitForRetrace();  // during a retrace: returns at once, nothing waits
  EXPECT_EQ(rig.backend.RetracePresents(), 5);
  rig.screen.Delay(100000);  // returns at once without a window
}

TEST(ScreenPicture, Shown_VisualPageOrTextScreen) {
  Rig rig;
  rig.screen.InitScreen();
  rig.screen.ClearBothPages();
  rig.graphics.SetFillStyle(Colour::Red);
  rig.graphics.Bar(0, 0, 639, 349);  // on the hidden page: not shown
  auto picture = std::make_unique<Page>();
  rig.screen.ShownPicture(*picture);
  EXPECT_TRUE(AllOf(*picture, Colour::White));
  rig.screen.FlipPages();
  rig.screen.ShownPicture(*picture);
  EXPECT_TRUE(AllOf(*picture, Colour::Red));
  rig.screen.CloseGraph();
  rig.console.TextBackground(Colour::Blue);
  rig.console.ClrScr();
  rig.screen.ShownPicture(*picture);
  EXPECT_TRUE(AllOf(*picture, Colour::Blue));
}

// The screen on a recording window, with a script whose first looks find no key.
struct RecordingRig {
  explicit RecordingRig(bool shows) : backend(shows) {
    keyboard.SetScript(KeyScript(*ParseKeyScript("{idle 3}")));
  }
  RecordingBackend backend;
  Graphics graphics;
  TextConsole console;
  Keyboard keyboard{&backend, WhenScriptEnds::Quit};
  Screen screen{backend, graphics, console, keyboard};
};

TEST(ScreenPresenting, Visible_ShownAtNextWait) {
  using T = PresentTiming;
  RecordingRig rig(/*shows=*/true);
  auto& [backend, graphics, console, keyboard, screen] = rig;
  screen.InitScreen();
  screen.ClearBothPages();  // its first flip shows the page not yet whitened
  EXPECT_EQ(backend.presents, (std::vector<RecordingBackend::Shown>{{Colour::Black, T::Retrace},
                                                                    {Colour::White, T::Retrace}}));
  backend.presents.clear();

  keyboard.KeyPressed();  // nothing changed: nothing shown again
  screen.Delay(10);
  EXPECT_TRUE(backend.presents.empty());

  screen.DrawOnShownPage();
  graphics.SetFillStyle(Colour::Red);
  graphics.Bar(0, 0, 0, 0);  // drawn where it is seen
  keyboard.KeyPressed();
  EXPECT_EQ(backend.presents, (std::vector<RecordingBackend::Shown>{{Colour::Red, T::Immediate}}));

  graphics.SetFillStyle(Colour::Green);
  graphics.Bar(0, 0, 0, 0);
  screen.Delay(10);
  EXPECT_EQ(backend.presents.back(), (RecordingBackend::Shown{Colour::Green, T::Immediate}));

  screen.CloseGraph();
  console.TextBackground(Colour::Blue);
  console.ClrScr();
  keyboard.KeyPressed();  // the text screen replaces the picture
  EXPECT_EQ(backend.presents.back(), (RecordingBackend::Shown{Colour::Blue, T::Immediate}));
  EXPECT_EQ(backend.presents.size(), 3u);
}

TEST(ScreenPresenting, Unseen_OnlyFlipsPresented) {
  using T = PresentTiming;
  RecordingRig rig(/*shows=*/false);
  auto& [backend, graphics, console, keyboard, screen] = rig;
  screen.InitScreen();
  screen.ClearBothPages();
  screen.DrawOnShownPage();
  graphics.SetFillStyle(Colour::Red);
  graphics.Bar(0, 0, 0, 0);  // drawn where a window would show it at once
  keyboard.KeyPressed();
  screen.Delay(10);
  screen.CloseGraph();
  console.TextBackground(Colour::Blue);
  console.ClrScr();
  keyboard.KeyPressed();
  screen.InitScreen();
  screen.DrawOnHiddenPage();
  graphics.SetFillStyle(Colour::Green);
  graphics.Bar(0, 0, 0, 0);  // on page 1, shown by the flip
  screen.FlipPages();
  EXPECT_EQ(backend.presents, (std::vector<RecordingBackend::Shown>{{Colour::Black, T::Retrace},
                                                                    {Colour::White, T::Retrace},
                                                                    {Colour::Green, T::Retrace}}));
}

TEST(ScreenPresenting, Unpaced_ShownOnlyWhenDue) {
  using T = PresentTiming;
  RecordingRig rig(/*shows=*/true);
  // Variables of their own: clang lets no lambda capture a structured binding.
  RecordingBackend& backend = rig.backend;
  Graphics& graphics = rig.graphics;
  Screen& screen = rig.screen;
  screen.InitScreen();
  screen.ClearBothPages();
  backend.presents.clear();
  const auto drawFlip = [&](Colour colour) {
    graphics.SetFillStyle(colour);
    graphics.Bar(0, 0, 0, 0);
    screen.FlipPagesUnpaced();
  };

  backend.due = false;  // the display showed a page a moment ago
  const int shownBefore = screen.ShownPage();
  const int pumpsBefore = backend.pumps;
  drawFlip(Colour::Red);
  EXPECT_TRUE(backend.presents.empty()) << "no flip waits for the display";
  EXPECT_EQ(screen.ShownPage(), 1 - shownBefore) << "the pages changed roles all the same";
  EXPECT_EQ(graphics.VisualPage(), screen.ShownPage());
  EXPECT_EQ(graphics.ActivePage(), shownBefore);
  EXPECT_GT(backend.pumps, pumpsBefore) << "a closed window is still noticed";
  drawFlip(Colour::Green);
  EXPECT_TRUE(backend.presents.empty());

  backend.due = true;
  drawFlip(Colour::Blue);
  EXPECT_EQ(backend.presents, (std::vector<RecordingBackend::Shown>{{Colour::Blue, T::Retrace}}));
}

}  // namespace

}  // namespace filmview

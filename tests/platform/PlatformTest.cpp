// The platform in one piece, headless: snapshots of what is shown, written as PNG files and
// decoded again, directly and from a key script.
#include "platform/Platform.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>  // umask

#include <filesystem>
#include <fstream>

#include "FailingCalls.hpp"
#include "ScratchDirectory.hpp"  // ScratchDirectory, DirectoryNames
#include "platform/Png.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace filmview {

namespace {

namespace fs = std::filesystem;

// The headless platform in a fresh working directory per test.
class Snapshot : public ::testing::Test {
 protected:
  std::string File(const char* name) const { return (dir_ / name).string(); }

  // Declared before dir_, because members are initialised in declaration order and dir_ is a
  // reference obtained from this object. GoogleTest builds a new fixture for each test, so no test
  // sees another's snapshots.
  ScratchDirectory scratch_{"platform"};
  const fs::path& dir_ = scratch_.Path();  // where this test's snapshots go
  Platform platform_{std::make_unique<HeadlessBackend>()};
};

// A picture that tells the pages apart: page 1 gets colour bars, page 0 stays white.
void DrawBars(Graphics& g) {
  // Sixteen bars of 40 pixels fill the 640 columns exactly: bar 0 covers 0 to 39, bar 15 covers
  // 600 to 639. Rows 0 to 349 are the full height, so no pixel of the active page keeps its old
  // colour.
  for (int index = 0; index < 16; ++index) {
    g.SetFillStyle(ColourOf(index));
    g.Bar(index * 40, 0, index * 40 + 39, 349);
  }
}

// Takes one snapshot on each side of a flip. The bars are already drawn at the first one, so a
// snapshot that wrongly took the active page would show them there instead of white.
TEST_F(Snapshot, Graphics_IsTheVisualPage) {
  Screen& screen = platform_.screen();
  screen.InitScreen();
  screen.ClearBothPages();
  DrawBars(platform_.graphics());  // hidden page 1
  ASSERT_TRUE(WriteSnapshot(screen, File("white.png")));
  screen.FlipPages();
  ASSERT_TRUE(WriteSnapshot(screen, File("bars.png")));

  std::optional<Page> white = ReadPng(File("white.png"));
  std::optional<Page> bars = ReadPng(File("bars.png"));
  ASSERT_TRUE(white && bars);
  EXPECT_EQ(*white, platform_.graphics().PagePixels(0));
  EXPECT_EQ(*bars, platform_.graphics().PagePixels(1));
  std::optional<RgbImage> rgb = ReadPngRgb(File("bars.png"));
  ASSERT_TRUE(rgb);
  EXPECT_EQ(rgb->width, 640);
  EXPECT_EQ(rgb->height, 350);
  for (int colour = 0; colour < 16; ++colour) {
    // Samples row 100 at the middle of each bar, away from its edges: colour 3 is read at column 3
    // * 40 + 20 = 140. This checks the colours stored in the PNG, which the comparison of palette
    // indices above does not.
    EXPECT_EQ(rgb->pixels[100 * 640 + colour * 40 + 20], kEgaPalette[colour]) << colour;
  }
}

TEST_F(Snapshot, Text_IsTheRenderedConsole) {
  Screen& screen = platform_.screen();
  TextConsole& console = platform_.console();
  screen.InitScreen();
  // Leaves graphics, so that the snapshot has to come from the text console rather than from a
  // page.
  screen.CloseGraph();
  console.TextBackground(Colour::Blue);
  console.TextColor(Colour::Yellow);
  console.ClrScr();
  console.WriteLine("Simulation des harmonischen Oszillators");
  console.Write("\x18 Liste hoch");
  ASSERT_TRUE(WriteSnapshot(screen, File("text.png")));
  auto expected = std::make_unique<Page>();
  console.Render(*expected);
  std::optional<Page> got = ReadPng(File("text.png"));
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, *expected);
  // Index 349 * 640 + 639 is the bottom right pixel, far from the two lines of text. Checking it
  // against a fixed colour shows that the background really was filled, which comparing two
  // renderings of the same console cannot.
  EXPECT_EQ((*got)[349 * 640 + 639], PaletteIndex(Colour::Blue));  // the background
}

TEST_F(Snapshot, Scripted_WrittenAtItsLook) {
  Screen& screen = platform_.screen();
  screen.InitScreen();
  screen.ClearBothPages();
  std::string script = "a{shot " + File("after-a.png") + "}";
  platform_.keyboard().SetScript(KeyScript(*ParseKeyScript(script)));
  Keyboard& keyboard = platform_.keyboard();
  EXPECT_EQ(keyboard.ReadKey(), 'a');
  // This look finds no key and must not take the shot either. The bars are drawn and flipped only
  // afterwards, so their presence in the file proves that the shot was taken at the next look and
  // not when 'a' was read.
  EXPECT_FALSE(keyboard.KeyPressed());
  DrawBars(platform_.graphics());
  screen.FlipPages();
  EXPECT_FALSE(fs::exists(File("after-a.png")));
  EXPECT_THROW(keyboard.KeyPressed(), QuitRequested);  // the shot, then the script's end
  std::optional<Page> shot = ReadPng(File("after-a.png"));
  ASSERT_TRUE(shot);
  EXPECT_EQ(*shot, platform_.graphics().PagePixels(1));
}

TEST_F(Snapshot, Unwritable_FailsLeavingNothing) {
  Screen& screen = platform_.screen();
  screen.InitScreen();
  fs::create_directories(dir_ / "taken.png");  // a directory where the file should go
  const std::string targets[] = {File("missing-dir/x.png"), File("taken.png")};
  for (const std::string& target : targets) EXPECT_FALSE(WriteSnapshot(screen, target)) << target;
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.png"));
  // The blocking directory is the sole entry left, so the failed attempt did not create
  // missing-dir either.
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"taken.png"}) << "no temporary left";
}

TEST_F(Snapshot, UnwritableScripted_Remembered) {
  platform_.screen().InitScreen();
  const std::string target = File("missing-dir/x.png");
  platform_.keyboard().SetScript(KeyScript(*ParseKeyScript("{shot " + target + "}x")));
  // The failed shot neither throws nor ends the script: the same look goes on to find the x behind
  // it.
  EXPECT_TRUE(platform_.keyboard().KeyPressed());
  EXPECT_EQ(platform_.keyboard().FailedSnapshots(), std::vector<std::string>{target});
}

TEST_F(Snapshot, FailingStep_NoFileReported) {
  const std::string target = File("shot.png");
  for (const Failing step : kNothingOrEveryFailingStep) {
    SCOPED_TRACE(static_cast<int>(step));
    const bool written = step == Failing::Nothing;
    // A platform of its own for each step, so that the list of failed snapshots starts empty every
    // time.
    Platform platform(std::make_unique<HeadlessBackend>());
    platform.screen().InitScreen();
    FailingCalls disk(step);
    Keyboard& keyboard = platform.keyboard();
    // Replaces the keyboard's writer with one that goes through disk, so the chosen step fails
    // inside a scripted shot. The lambda holds references to platform and disk, which both live
    // until the end of this pass.
    keyboard.SetSnapshotWriter(
        [&](const std::string& path) { return WriteSnapshot(platform.screen(), path, disk).ok(); });
    keyboard.SetScript(KeyScript(*ParseKeyScript("{shot " + target + "}")));
    EXPECT_THROW(keyboard.KeyPressed(), QuitRequested);  // the shot, then the script's end
    EXPECT_EQ(keyboard.FailedSnapshots().empty(), written);
    EXPECT_EQ(ReadPng(target).has_value(), written);
    EXPECT_EQ(DirectoryNames().empty(), !written) << "no temporary left";
    // Clears the way for the next step, whose checks expect an empty directory if its write fails.
    // Where no file was written, remove just returns false.
    fs::remove(target);
  }
}

TEST_F(Snapshot, ShotMode_KeptOrAsEveryNewFile) {
  Screen& screen = platform_.screen();
  screen.InitScreen();
  // The mask belongs to the whole process, so the old one is kept and put back after the loop.
  // With 022 a file created with 0666 gets 0644, the mode expected for new.png; the two existing
  // files have other modes, so a kept mode cannot be mistaken for a default one.
  const mode_t before = ::umask(022);
  const struct {
    const char* name;
    int oldMode;  // -1: no file there before
    int mode;
  } cases[] = {{"shared.png", 0640, 0640}, {"public.png", 0604, 0604}, {"new.png", -1, 0644}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.oldMode >= 0) {
      // The temporary stream closes the file at the end of this statement, before the mode is set.
      // The text is no PNG, so decoding the file later proves that its content was replaced.
      std::ofstream(File(c.name)) << "old picture";
      fs::permissions(File(c.name), fs::perms(c.oldMode));
    }
    ASSERT_TRUE(WriteSnapshot(screen, File(c.name)));
    EXPECT_TRUE(ReadPng(File(c.name)).has_value());
    EXPECT_EQ(fs::status(File(c.name)).permissions(), fs::perms(c.mode));
  }
  ::umask(before);
}

TEST(PlatformHeadless, ScriptEnd_Quits) {
  Platform platform(std::make_unique<HeadlessBackend>());
  platform.keyboard().SetScript(KeyScript(*ParseKeyScript("x")));
  EXPECT_EQ(platform.keyboard().ReadKey(), 'x');
  EXPECT_THROW(platform.keyboard().ReadKey(), QuitRequested);
}

// A window with nobody at it: the real keyboard takes over from the script, and stays silent.
class SilentWindow final : public Backend {
 public:
  // The answer that sets this back end apart from the headless one, where a look past the script's
  // end throws QuitRequested.
  WhenScriptEnds AtScriptEnd() const override { return WhenScriptEnds::WaitForKeyboard; }
  bool ShowsPictures() const override { return true; }
  void Present(const Page&, PresentTiming) override {}
  bool RefreshDue() const override { return true; }
  void Delay(int, Keyboard&) override {}
  // No event function here pushes a key, so a test has to push one itself before it calls ReadKey
  // past the script's end.
  void PumpEvents(Keyboard&) override {}
  void WaitForEvents(Keyboard&, int) override {}
  void SetTitle(const std::string&) override {}
  void SetBorderColour(Colour) override {}
  Colour BorderColour() const override { return Colour::Black; }
  void ToggleFullScreen() override {}
};

TEST(PlatformScriptEnd, BackEndWaits_KeysStillRead) {
  Platform platform(std::make_unique<SilentWindow>());
  Keyboard& keyboard = platform.keyboard();
  keyboard.SetScript(KeyScript(*ParseKeyScript("x")));
  EXPECT_EQ(keyboard.ReadKey(), 'x');
  // The nested macros check two things at once: the look does not throw, and it reports no key.
  // The second look shows that the script's end does not quit later either.
  EXPECT_NO_THROW(EXPECT_FALSE(keyboard.KeyPressed()));
  EXPECT_NO_THROW(EXPECT_FALSE(keyboard.KeyPressed()));
  keyboard.PushKey('y');  // typed at the window after the script
  EXPECT_EQ(keyboard.ReadKey(), 'y');
}

}  // namespace

}  // namespace filmview

// The builder screen as the player will run it, on a headless screen: its commands and the
// pointer change the state drawn, playing and keeping hand back a film, questions left with
// Esc and leaving write nothing.
#include "player/builder/BuilderSession.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FilesTestSupport.hpp"  // MakeFilm, FilmSnapshot, ScratchDirectory
#include "TestWorkers.hpp"
#include "display/BuilderLayout.hpp"
#include "film/States.hpp"  // MakeSqueezedState
#include "numerics/OscEigen.hpp"
#include "platform/KeyScript.hpp"
#include "platform/Keyboard.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace filmview {

namespace {

// The builder under test lives on a headless screen and starts from a computed squeezed film. The
// session works on film_ itself, so the tests look for its results there. session_ is declared
// last and so is destroyed first, before the film and the platform it was built on.
class Session : public ::testing::Test {
 protected:
  // The film has to be computed before the session is made, because the builder takes its opening
  // coefficients from it.
  void SetUp() override {
    InitOscEigen();
    film_->fileName = "squeeze1.osz";
    MakeSqueezedState(*film_);
    ASSERT_EQ(Compute(*film_, false, TestWorkers()), ComputeStatus::Done);
    screen().InitScreen();
    screen().ClearBothPages();
    session_ = std::make_unique<BuilderSession>(screen(), *film_, TestWorkers());
  }
  Screen& screen() { return platform_.screen(); }
  // Lays down the keys that the next question will read. Call it before the command that asks,
  // since Command answers its prompts from this script before it returns. The ASSERT ends only
  // this helper, not the test that called it.
  void Type(const std::string& keys) {
    const auto parsed = ParseKeyScript(keys);
    ASSERT_TRUE(parsed) << parsed.message();
    platform_.keyboard().SetScript(KeyScript(*parsed));
  }
  // Reads one pixel of the picture on show, stored row by row, so a test sees what the user sees
  // and not just what the builder holds.
  Colour Shown(PicturePoint p) {
    Page picture{};
    screen().ShownPicture(picture);
    return static_cast<Colour>(picture[p.y * kScreenWidth + p.x]);
  }
  const Complex& C(int n) { return session_->builder().coefficients()[n]; }

  ScratchDirectory scratch_{"builder-session"};
  Platform platform_{std::make_unique<HeadlessBackend>()};
  std::unique_ptr<Film> film_ = MakeFilm();
  std::unique_ptr<BuilderSession> session_;
};

TEST_F(Session, Opened_FromTheFilmAndShown) {
  EXPECT_EQ(session_->builder().HighestLevel(), 59);
  EXPECT_TRUE(screen().InGraphics());
  const PicturePoint c = ClockCentre(0);
  EXPECT_EQ(Shown({c.x, c.y - 15}), Colour::LightCyan) << "level 0 chosen";
}

// Starting at level 0, NextLevel and GoOn each go one up and PreviousLevel one down, which ends on
// level 1. Three Longer less one Shorter leave two steps of 0.05, a length of 0.1. Seven TurnOn
// less one TurnBack leave six steps of 15 degrees, a quarter turn, so the coefficient is 0.1i.
TEST_F(Session, Commands_ChangeTheChosenLevel) {
  const std::vector<BuilderCommand> commands = {
      BuilderCommand::ClearAll,      BuilderCommand::NextLevel, BuilderCommand::GoOn,
      BuilderCommand::PreviousLevel, BuilderCommand::Longer,    BuilderCommand::Longer,
      BuilderCommand::Longer,        BuilderCommand::Shorter,   BuilderCommand::TurnOn,
      BuilderCommand::TurnOn,        BuilderCommand::TurnOn,    BuilderCommand::TurnOn,
      BuilderCommand::TurnOn,        BuilderCommand::TurnOn,    BuilderCommand::TurnBack,
      BuilderCommand::TurnOn};
  for (const BuilderCommand command : commands)
    EXPECT_EQ(session_->Command(command), BuilderOutcome::Stay);
  EXPECT_EQ(session_->builder().selected(), 1);
  EXPECT_NEAR(static_cast<double>(C(1).re), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(C(1).im), 0.1, 1e-15);
  const PicturePoint c = ClockCentre(1);
  EXPECT_EQ(Shown({c.x, c.y - 1}), Colour::Blue) << "its hand, shown, upwards";
  session_->Command(BuilderCommand::ClearLevel);
  // With every coefficient 0 there is no highest level, which is told as -1.
  EXPECT_EQ(session_->builder().HighestLevel(), -1);
  session_->Command(BuilderCommand::NextPage);
  EXPECT_EQ(session_->builder().page(), 1);
  session_->Command(BuilderCommand::NumberState);
  // Turning the page takes the choice along to the same place: level 1 on page 0 becomes 1 + 22 =
  // 23 on page 1.
  EXPECT_EQ(session_->builder().HighestLevel(), 23);
  session_->Command(BuilderCommand::ZeroPlusOne);
  // The preset replaces the whole state: had level 23 been left standing, the highest level would
  // still be 23.
  EXPECT_EQ(session_->builder().HighestLevel(), 1);
}

TEST_F(Session, Pointer_DragsAHandOnTheScreen) {
  const PicturePoint c = ClockCentre(3);
  session_->Press(c.x + kClockRadius, c.y);
  EXPECT_EQ(Shown({c.x - 10, c.y + 10}), Colour::Yellow) << "the held clock";
  // Twice the radius is outside the clock, yet the hand is held at length 1. Screen y grows
  // downwards while the imaginary part grows upwards, so this point gives -i.
  session_->Move(c.x, c.y + kClockRadius * 2);
  session_->Release(c.x, c.y + kClockRadius * 2);
  EXPECT_NEAR(static_cast<double>(C(3).im), -1, 1e-15);
  EXPECT_EQ(Shown({c.x, c.y + 15}), Colour::Blue) << "the hand, downwards";
  EXPECT_EQ(Shown({c.x - 10, c.y + 10}), Colour::LightCyan) << "let go, still chosen";
}

TEST_F(Session, Leave_ChangesNothing) {
  const std::string before = FilmSnapshot(*film_);
  session_->Command(BuilderCommand::ZeroPlusOne);
  EXPECT_EQ(session_->Command(BuilderCommand::Leave), BuilderOutcome::Left);
  // The edit before leaving stayed in the builder; the film's snapshot shows that none of it got
  // through.
  EXPECT_EQ(FilmSnapshot(*film_), before);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{});
}

TEST_F(Session, Play_FilmOfTheStateNothingWritten) {
  session_->Command(BuilderCommand::ZeroPlusOne);
  EXPECT_EQ(session_->Command(BuilderCommand::Play), BuilderOutcome::Played);
  EXPECT_EQ(film_->kind, Kind::CoefficientFile);
  // The film reaches just as far as the highest level that is not 0, here level 1.
  EXPECT_EQ(film_->maxCoefficient, 1);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{});
  session_->Command(BuilderCommand::ClearAll);
  // A state without a norm makes no film, so the builder stays open and says why.
  EXPECT_EQ(session_->Command(BuilderCommand::Play), BuilderOutcome::Stay);
  EXPECT_EQ(session_->messages(), std::vector<std::string>{"Alle Stufen sind 0"});
}

TEST_F(Session, Keep_AnsweredFilesWritten) {
  session_->Command(BuilderCommand::ZeroPlusOne);
  // The first Enter accepts what the first prompt offers, and the name answers the second one.
  Type("{Enter}slosh{Enter}");
  EXPECT_EQ(session_->Command(BuilderCommand::Keep), BuilderOutcome::Kept);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"slosh.ber", "slosh.osz"}));
  EXPECT_EQ(film_->fileName, "slosh.osz");
  // The literal is split because a hex escape takes in every hex digit after it: joined up, the b
  // and e of the next word would become part of \x9A.
  EXPECT_EQ(film_->title,
            "Eigene \x9A"
            "berlagerung");
  EXPECT_TRUE(screen().InGraphics());
}

TEST_F(Session, KeepLeftWithEsc_NothingWrittenStateKept) {
  session_->Command(BuilderCommand::ZeroPlusOne);
  const std::string before = FilmSnapshot(*film_);
  Type("{Enter}{Esc}");
  EXPECT_EQ(session_->Command(BuilderCommand::Keep), BuilderOutcome::Stay);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{});
  EXPECT_EQ(FilmSnapshot(*film_), before);
  // Esc gives up the keeping alone; the superposition is still there to be edited or kept again.
  EXPECT_EQ(session_->builder().HighestLevel(), 1);
  EXPECT_TRUE(screen().InGraphics());
}

TEST_F(Session, Cats_AmplitudeAskedAndRemembered) {
  Type("2{Enter}0{Enter}");
  EXPECT_EQ(session_->Command(BuilderCommand::OddCat), BuilderOutcome::Stay);
  // An odd cat has no even levels at all, so the comparison with 0 can be exact.
  EXPECT_EQ(C(0).AbsSquared(), 0);
  EXPECT_GT(C(1).AbsSquared(), 0);
  Type("{Enter}{Enter}");  // the α asked last is offered
  session_->Command(BuilderCommand::EvenCat);
  EXPECT_GT(C(0).AbsSquared(), 0);
  EXPECT_EQ(C(1).AbsSquared(), 0);
  // An even cat has the mean level α² tanh α², which for α = 2 is 4 tanh 4, about 3.997. This also
  // proves that the 2 was remembered.
  EXPECT_NEAR(static_cast<double>(session_->builder().Figures().meanN),
              static_cast<double>(4 * std::tanh(4.0L)), 1e-12);
  // With α = 0 every odd term α^n/√n! is 0, so there is nothing to normalise and the preset is
  // refused.
  Type("0{Enter}0{Enter}");
  session_->Command(BuilderCommand::OddCat);
  EXPECT_EQ(session_->messages(), std::vector<std::string>{"Die Katze hat bis n=80 keine Norm"});
  EXPECT_GT(C(0).AbsSquared(), 0) << "the even cat stays";
}

}  // namespace

}  // namespace filmview

// Opening the window on displays that are not there or never answer: one line naming the
// display, a time limit instead of a hang, and signals that end the program all the while.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "FakeDisplay.hpp"
#include "platform/sdl/SdlBackend.hpp"

namespace filmview {

namespace {

using namespace std::chrono_literals;

// Only the X server of the fake display is tried, as a user's session without Wayland does.
void UseDisplay(const FakeDisplay& display) {
  setenv("DISPLAY", display.Name().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
}

TEST(DisplayAnswer, NoServer_OneLineNamesDisplay) {
  const FakeDisplay display(/*takesConnections=*/false);
  ASSERT_TRUE(display.ok());
  UseDisplay(display);
  const auto window = CreateSdlBackend();
  ASSERT_FALSE(window);
  EXPECT_NE(window.message().find("DISPLAY=" + display.Name()), std::string::npos)
      << window.message();
  EXPECT_NE(window.message().find("--headless"), std::string::npos) << window.message();
  EXPECT_EQ(window.message().find('\n'), std::string::npos) << window.message();
}

TEST(DisplayAnswer, Silent_EndsAfterTimeLimit) {
  const FakeDisplay display(/*takesConnections=*/true);
  ASSERT_TRUE(display.ok());
  EXPECT_EXIT(
      {
        UseDisplay(display);
        static_cast<void>(CreateSdlBackend(300ms));
      },
      ::testing::ExitedWithCode(1), "the display DISPLAY=127.0.0.1:[0-9]+ does not answer");
}

TEST(DisplayAnswer, SilentDisplay_SignalsEndTheWait) {
  const FakeDisplay display(/*takesConnections=*/true);
  ASSERT_TRUE(display.ok());
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const pid_t child = fork();
    if (child == 0) {
      UseDisplay(display);
      static_cast<void>(CreateSdlBackend());
      _exit(0);
    }
    std::this_thread::sleep_for(500ms);  // well inside the wait for the display
    kill(child, signal);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(10ms);
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the signal did not end the wait";
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  }
}

}  // namespace

}  // namespace filmview

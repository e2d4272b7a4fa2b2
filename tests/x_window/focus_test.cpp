// The window in front as the X server has it: another program's window taking the focus
// is seen as a loss of activation, and the game window taking it back as a gain.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "KWindow.h"
#include "testseam/testseam.h"
#include "window/window.h"

extern char **environ;

namespace seam = platform::testseam;

namespace {

std::vector<WPARAM> activations;
LRESULT recordActivation(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_ACTIVATEAPP) activations.push_back(wParam);
  return 0;
}

// Runs a command and gives its first line of output.
std::string run(const std::string &command) {
  std::string out;
  if (FILE *pipe = popen(command.c_str(), "r")) {
    char line[256];
    if (std::fgets(line, sizeof line, pipe)) out = line;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Handles messages until the condition holds; the X server and SDL take their time to
// tell a focus change, so this waits for it, up to a generous limit.
template <typename Condition>
bool pumpUntil(Condition condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    KWindow::processEvents();
    SDL_WaitEventTimeout(nullptr, 10);
  }
  return true;
}

TEST(Focus, AnotherProgramInFrontIsALossOfActivation) {
  seam::captureMessageBoxes(true);
  KWindow *window = new KWindow();
  ASSERT_TRUE(window->createGameWindow(320, 240, 16, true, "Zarnik focus"));
  KWindow::_userCallback = &recordActivation;
  ASSERT_TRUE(pumpUntil([] { return KWindow::hasFocus(); }));
  activations.clear();

  pid_t other = 0;
  char program[] = "xlogo", nameOption[] = "-name", name[] = "zarnik-other";
  char *argv[] = {program, nameOption, name, nullptr};
  ASSERT_EQ(posix_spawnp(&other, program, nullptr, nullptr, argv, environ), 0);
  std::string otherWindow = run("xdotool search --sync --classname zarnik-other | head -n1");
  ASSERT_FALSE(otherWindow.empty());
  run("xdotool windowfocus --sync " + otherWindow);

  EXPECT_TRUE(pumpUntil([] { return !KWindow::hasFocus(); }));
  EXPECT_EQ(platform::getForegroundWindow(), nullptr);
  EXPECT_TRUE(pumpUntil([] { return !activations.empty(); }));
  ASSERT_FALSE(activations.empty());
  EXPECT_EQ(activations.back(), 0u);

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(platform::sdlWindow(KWindow::getWindowHandle()), &info));
  run("xdotool windowfocus --sync " + std::to_string(info.info.x11.window));
  EXPECT_TRUE(pumpUntil([] { return KWindow::hasFocus(); }));
  EXPECT_TRUE(pumpUntil([] { return !activations.empty() && activations.back() == 1u; }));

  kill(other, SIGTERM);
  waitpid(other, nullptr, 0);
  KWindow::_userCallback = nullptr;
  delete window;
  seam::reset();
}

}  // namespace

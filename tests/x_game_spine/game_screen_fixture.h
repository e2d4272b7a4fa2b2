// A game window on the shared X server with plain pictures of known sizes and colours
// in place of the game's art, a test clock and scripted input, so that a screen can be
// run frame by frame and its frames read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "KGraphic.h"
#include "KMiscTools.h"
#include "KSound.h"
#include "KWindow.h"
#include "hello.h"
#include "input/inputseam.h"
#include "input/keyboard.h"
#include "preferences.h"
#include "temp_folder.h"
#include "testseam/testseam.h"

namespace colours {
constexpr std::uint32_t kBackground = 0x0000FF;
constexpr std::uint32_t kButton = 0xFF0000;
constexpr std::uint32_t kHover = 0x00FF00;
constexpr std::uint32_t kFullScreenMark = 0xFFFF00;
constexpr std::uint32_t kPrintingMark = 0xFF00FF;
constexpr std::uint32_t kKnob = 0xFFFFFF;
constexpr std::uint32_t kLogo = 0xFFFFFF;
}  // namespace colours

// True when the two colours agree within what a 16-bit frame buffer keeps.
inline bool sameColour(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d < -12 || d > 12) return false;
  }
  return true;
}

class GameScreen : public ::testing::Test {
protected:
  static constexpr int kButtonWidth = 100;
  static constexpr int kButtonHeight = 60;

  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    std::filesystem::create_directories(folder_ / "data/gfx");
    // Pictures as the game names them, each of one colour.
    picture("zarnik.bmp", 640, 480, "#0000ff", "BMP3:");
    picture("btflinter.tga", kButtonWidth, kButtonHeight, "#ff0000");
    picture("btflinteron.tga", kButtonWidth, kButtonHeight, "#00ff00");
    picture("btmonster.tga", kButtonWidth, kButtonHeight, "#ff0000");
    picture("btmonsteron.tga", kButtonWidth, kButtonHeight, "#00ff00");
    picture("options.bmp", 640, 480, "#0000ff", "BMP3:");
    picture("note.tga", 32, 40, "#ffffff");
    picture("vexalogo.tga", 640, 112, "#ffffff");
    run("convert -size 60x60 xc:'#ffff00' -size 60x60 xc:'#ff00ff' -append BMP3:'" +
        folder_ / "data/gfx/cross.bmp" + "'");

    platform::testseam::reset();
    platform::testseam::useClock(1000, 5);
    gameWindow = new KWindow;
    gameWindow->createGameWindow(640, 480, 16, true, "Zarnik");
    platform::testseam::setForeground(KWindow::getWindowHandle());
    // Data files are found beside the "executable": here, the fixture folder.
    std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                  folder_.path().c_str());
    platform::testseam::captureFrames(true);
    platform::testseam::injectPointer(KWindow::getWindowHandle(), 320, 470);
    platform::testseam::injectLeftButton(false);
    preferences = sPreferences{300, 280, 1, 0, {0, 0}, 0};
  }

  void TearDown() override {
    platform::testseam::setFrameHook(nullptr);
    delete gameWindow;
    gameWindow = nullptr;
    platform::testseam::reset();
  }

  static void run(const std::string &command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  void picture(const char *name, int w, int h, const char *colour, const char *format = "") {
    run("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:'" + colour +
        "' " + format + "'" + folder_ / (std::string("data/gfx/") + name) + "'");
  }

  static void press(int x, int y) {
    platform::testseam::injectPointer(KWindow::getWindowHandle(), x, y);
    platform::testseam::injectLeftButton(true);
  }
  static void hover(int x, int y) {
    platform::testseam::injectPointer(KWindow::getWindowHandle(), x, y);
    platform::testseam::injectLeftButton(false);
  }

  // Lets go of the left button when the message queue hands out this item for the
  // given time; until then it goes back into the queue. The screens wait for a release
  // by handling messages, so `passes` counts the passes of that wait (and any message
  // handled before it) for which the button stays down.
  static void releaseAfter(int passes, std::function<void()> onRelease = nullptr) {
    platform::testseam::postAction([passes, onRelease] {
      if (passes > 1) {
        releaseAfter(passes - 1, onRelease);
        return;
      }
      platform::testseam::injectLeftButton(false);
      if (onRelease) onRelease();
    });
  }

  static std::uint32_t pixel(int x, int y) { return platform::testseam::framePixel(x, y); }

  TempFolder folder_{"zarnik-screen"};
};

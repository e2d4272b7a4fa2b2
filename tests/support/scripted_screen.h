// Runs a game screen frame by frame under a script, through the test seam: the script
// sets the input for each next frame and reads back the frame just presented.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "KInput.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "input/inputseam.h"
#include "temp_folder.h"
#include "testseam/testseam.h"

// Runs screen() (a screen's own frame loop, left with Escape). Before the first frame the
// script gets 0; after frame n is presented it gets n. When it returns false, Escape is
// held for the next frame, which ends the loop. Every injected key and button is let go
// afterwards, so the next run starts with the button up.
inline void runScriptedScreen(const std::function<void()> &screen,
                              const std::function<bool(unsigned long frame)> &script) {
  namespace seam = platform::testseam;
  constexpr int kEscape = 0x1B;
  const unsigned long first = seam::frameCount();
  bool more = script(0);
  if (!more) seam::injectKey(kEscape, true);
  seam::setFrameHook([&](unsigned long frame) {
    if (!more) return;
    more = script(frame - first);
    if (!more) seam::injectKey(kEscape, true);
  });
  screen();
  seam::setFrameHook({});
  seam::releaseInjectedKeys();
}

// A test of a game screen: one 640 by 480 game window for the whole suite; for each test
// a fresh folder that stands for the executable's folder (root, with data/gfx made) and
// holds the documents folder (docs), message boxes captured, a test clock that moves 1 ms at every reading (so
// frame pacing costs nothing), the window scripted in front, and injected input with
// everything up.
class ScriptedScreenTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    window = new KWindow;
    window->createGameWindow(640, 480, 16, true, "screen test");
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }

  void SetUp() override {
    namespace seam = platform::testseam;
    ASSERT_TRUE(folder.ok());
    root = folder.path();
    docs = root / "docs";
    gfx = root / "data" / "gfx";
    std::filesystem::create_directories(gfx);
    std::filesystem::create_directories(docs);
    setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                  root.c_str());
    seam::useClock(1000, 1);
    KMiscTools::initMillisecond();
    seam::setForeground(KWindow::getWindowHandle());
    seam::releaseInjectedKeys();
    seam::captureMessageBoxes(true);  // a box nobody closes would stop the test
    seam::clearMessageBoxes();
  }

  void TearDown() override {
    namespace seam = platform::testseam;
    seam::setFrameHook({});
    seam::reset();
    KMiscTools::initMillisecond();
    seam::releaseInjectedKeys();
  }

  static void pointAt(int x, int y) {
    platform::testseam::injectPointer(KWindow::getWindowHandle(), x, y);
  }
  static void hold(bool down) { platform::testseam::injectLeftButton(down); }
  static void key(EKeyboardLayout k, bool down) {
    platform::testseam::injectKey(KeyboardLayout[k].vkCode, down);
  }

  static KWindow *window;
  TempFolder folder{"screen"};
  std::filesystem::path root, docs, gfx;
};

inline KWindow *ScriptedScreenTest::window = nullptr;

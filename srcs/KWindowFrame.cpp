// Frame presentation and pacing, the message pump and the quit request.
#include <cstdint>

#include "KGraphic.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "gl/glcontext.h"
#include "system/endsignals.h"
#include "window/window.h"

namespace {
std::uint32_t t1 = 0;  // the clock at the end of the previous flip's pacing
bool inBackgroundWait = false;

// Holds the game while another window is in front: handles messages as they come until
// the game window is in front again or is gone. A quit message does not end the wait; a
// request to end the program (logging out, shutting down) does, and none begins after it,
// so that the game can leave by its own way out and keep its work.
// A flip asked for from within (the paint handler's) presents its frame without a wait of
// its own, so the nesting stays one deep.
void waitForFrontWindow() {
  inBackgroundWait = true;
  for (;;) {
    MSG msg;
    const int got = platform::getMessage(&msg);
    if (got < 0) break;  // the queue is broken: waiting on would never end
    if (got > 0) {
      platform::translateMessage(&msg);
      platform::dispatchMessage(&msg);
    }
    if (KWindow::hasFocus() || !platform::isWindow(KWindow::_hwnd) || platform::endRequested())
      break;
  }
  inBackgroundWait = false;
}
}  // namespace

void KWindow::flipBackBuffer(bool waitForBackWindow, bool restoreView) {
  const std::uint32_t t2 = KMiscTools::getMilliseconds();
  if (_isWaitVBLSupported && WaitVBL) WaitVBL(1);
  if (_gamma < 1.0f) doGammaAdjustment();
  platform::swapBuffers(_hDC);
  if (restoreView) KGraphic::setDefaultWorldView();
  processEvents();
  if (_maxFrameRate != 0 && t2 - t1 <= _maxFrameRate) {
    while (KMiscTools::getMilliseconds() - t1 < _maxFrameRate) {
    }
  }
  t1 = KMiscTools::getMilliseconds();
  // Without a window there is nothing to wait for (and nothing could end the wait).
  if (waitForBackWindow && !inBackgroundWait && platform::isWindow(_hwnd) && !hasFocus() &&
      !platform::endRequested())
    waitForFrontWindow();
}

void KWindow::doGammaAdjustment() {
  KGraphic::setDefaultWorldView();
  float a = 1.0f - _gamma;
  if (a < 0) a = 0;
  KGraphic::drawRect(0, 0, _windowWidth, _windowHeight, 0, 0, 0, a);
}

bool KWindow::isQuit() { return _quit; }

void KWindow::terminate() {
  _quit = true;
  platform::postQuitMessage(0);
}

void KWindow::processEvents() {
  MSG msg;
  if (platform::peekMessage(&msg, platform::PM_REMOVE)) {
    platform::translateMessage(&msg);
    platform::dispatchMessage(&msg);
  }
}

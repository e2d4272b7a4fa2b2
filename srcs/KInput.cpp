#include "KInput.h"

#include <cstring>

#include "input/cursor.h"
#include "system/version.h"
#include "window/window.h"

HWND KInput::_hwnd = nullptr;
HKL KInput::hKL = nullptr;
bool KInput::_is9x = false;
unsigned char KInput::keystatetable[256] = {};

void KInput::initInput(HWND window) {
  _hwnd = window;

  // Every key up and no toggle key on, for this thread.
  std::memset(keystatetable, 0, sizeof keystatetable);
  platform::setKeyboardState(keystatetable);

  hKL = platform::getKeyboardLayout(0);

  OSVERSIONINFOA version;
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  if (!platform::getVersionEx(&version)) {
    _is9x = true;
    return;
  }
  if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    _is9x = false;
    return;
  }
  // The 9x family has no side-specific Shift and Control codes: those rows get the
  // common codes for the rest of the process.
  _is9x = true;
  for (int row = 0; row < 20; ++row) {
    switch (KeyboardLayout[row].keyId) {
      case K_LSHIFT:
      case K_RSHIFT: KeyboardLayout[row].vkCode = VK_SHIFT; break;
      case K_RCONTROL:
      case K_LCONTROL: KeyboardLayout[row].vkCode = VK_CONTROL; break;
      default: break;
    }
  }
}

bool KInput::isPressed(EKeyboardLayout key) {
  if (key < 0 || key >= KEYBOARD_LAYOUT_ROWS) return false;
  UINT code = KeyboardLayout[key].vkCode;
  // Through the scan code and back: the side-less form, so that either Shift key
  // answers for K_LSHIFT and either Control key for K_LCONTROL.
  UINT scan = platform::mapVirtualKeyEx(code, MAPVK_VK_TO_VSC, hKL);
  UINT code2 = platform::mapVirtualKeyEx(scan, MAPVK_VSC_TO_VK, hKL);
  return (platform::getAsyncKeyState(int(code2)) & 0x8000) != 0;
}

// The pointer in the game window's client area, not clamped. When no pointer can be
// had, getCursorPos gives the screen's origin, and the result is that point in client
// coordinates: minus the client area's position on the screen.
static POINT pointerInClient(HWND window) {
  POINT point;
  platform::getCursorPos(&point);
  platform::screenToClient(window, &point);
  return point;
}

std::int16_t KInput::getMouseX() { return std::int16_t(pointerInClient(_hwnd).x); }

std::int16_t KInput::getMouseY() { return std::int16_t(pointerInClient(_hwnd).y); }

bool KInput::getLeftButtonState() {
  return (platform::getAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

void KInput::showPointer() {
  while (platform::showCursor(true) < 0) {
  }
}

void KInput::hidePointer() {
  while (platform::showCursor(false) >= 0) {
  }
}

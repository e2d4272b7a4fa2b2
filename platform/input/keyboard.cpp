/*
 * Answers Win32-style keyboard calls from two separate sources. The state array is plain memory,
 * one copy per thread, which setKeyboardState fills and getKeyboardState reads back; device events
 * never enter it here. getAsyncKeyState ignores that array and asks inputdevice at each call, with
 * keycodes matching keys to codes.
 */
#include "keyboard.h"

#include <SDL_mouse.h>

#include <array>
#include <cstring>

#include "inputdevice.h"
#include "keycodes.h"

// The one keyboard layout: the mapping the X server gives SDL at the moment of use.
struct PlatformKeyboardLayout {};

namespace platform {
namespace {

using KeyStateArray = std::array<BYTE, 256>;

KeyStateArray &threadKeyState() {
  thread_local KeyStateArray state{};
  return state;
}

PlatformKeyboardLayout theLayout;

bool buttonDown(int virtualKey) {
  Uint32 buttons = inputdevice::buttonState();
  switch (virtualKey) {
    case VK_LBUTTON: return buttons & SDL_BUTTON_LMASK;
    case VK_RBUTTON: return buttons & SDL_BUTTON_RMASK;
    case VK_MBUTTON: return buttons & SDL_BUTTON_MMASK;
  }
  return false;
}

}  // namespace

bool setKeyboardState(const BYTE *state) {
  if (!state) return false;
  std::memcpy(threadKeyState().data(), state, threadKeyState().size());
  return true;
}

bool getKeyboardState(BYTE *state) {
  if (!state) return false;
  std::memcpy(state, threadKeyState().data(), threadKeyState().size());
  return true;
}

HKL getKeyboardLayout(DWORD) { return &theLayout; }

UINT mapVirtualKeyEx(UINT code, UINT mapType, HKL) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC:
      // The range is checked while code is unsigned, so a huge value cannot turn negative in the
      // cast to int.
      return code > 0xFF ? 0 : UINT(keycodes::scancodeOf(int(code)));
    case MAPVK_VSC_TO_VK:
      return code >= SDL_NUM_SCANCODES ? 0 : UINT(keycodes::virtualKeyOf(SDL_Scancode(code)));
  }
  return 0;
}

short getAsyncKeyState(int virtualKey) {
  constexpr short kDown = short(0x8000);
  // Mouse buttons have no scancode, so isDown would never find them; their state comes from
  // buttonState instead.
  if (virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON)
    return buttonDown(virtualKey) ? kDown : 0;
  int count = 0;
  const Uint8 *keys = inputdevice::keyState(&count);
  return keycodes::isDown(virtualKey, keys, count) ? kDown : 0;
}

}  // namespace platform

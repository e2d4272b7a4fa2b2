// KInput: the keyboard, the mouse and the system pointer, read at the moment of asking.
// There is no event queue and no edge detection: a key or button is "pressed" for as
// long as it is held, on every call. All members are class-static.
#pragma once

#include <cstdint>

#include "KKeyTablePC.h"
#include "input/keyboard.h"
#include "system/wintypes.h"

class KInput {
public:
  KInput() = delete;

  // Records the game window, clears the thread's key state, takes the keyboard layout
  // and adapts the key table to the system family. Calling it again with the same
  // window has the same effect as the first call.
  static void initInput(HWND window);

  // True while the key is down now. Either Shift key answers for K_LSHIFT and
  // K_RSHIFT, either Control key for K_LCONTROL and K_RCONTROL. An identifier outside
  // the table answers false.
  static bool isPressed(EKeyboardLayout key);

  // The pointer in the game window's client pixels, not clamped: negative left of or
  // above the window, 640 (480) or more right of or below it.
  static std::int16_t getMouseX();
  static std::int16_t getMouseY();

  // True while the left button is down now, wherever the pointer is.
  static bool getLeftButtonState();

  // Make the system pointer visible (invisible) whatever calls came before.
  static void showPointer();
  static void hidePointer();

private:
  static HWND _hwnd;
  static HKL hKL;
  static bool _is9x;
  static unsigned char keystatetable[256];
};

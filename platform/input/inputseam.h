// The input part of the test seam: tests of the engine and of the game put the keyboard,
// the left button and the pointer in the state they want, frame by frame, in place of
// the devices.
//
//   Once any inject call is made, every reading of the keyboard, the mouse buttons and
//   the pointer (getAsyncKeyState, getCursorPos, and so KInput) comes from the injected
//   state alone; keys and buttons never injected are up, and the pointer is at the
//   screen's origin until one is injected. useRealInput() gives the devices back.
//
//   injectPointer(window, x, y)  the pointer at (x, y) in the client area of window
//                                (null: x and y are screen coordinates); the window may
//                                move afterwards, the point stays in its client area.
//   injectLeftButton(down)       the left mouse button.
//   injectKey(vk, down)          the key that gives the virtual-key code vk; VK_SHIFT,
//                                VK_CONTROL and VK_MENU stand for the left key of their
//                                pair, VK_RSHIFT and the other side-specific codes for
//                                their own key; VK_LBUTTON is the left button.
//   releaseInjectedKeys()        every injected key and button up again.
//
// Injected input changes what is read, not the message queue: no key or button
// messages are posted.
#pragma once

#include "system/wintypes.h"

namespace platform::testseam {

void injectPointer(HWND window, int x, int y);
void injectLeftButton(bool down);
void injectKey(int virtualKey, bool down);
void releaseInjectedKeys();
void useRealInput();
bool inputInjected();

}  // namespace platform::testseam

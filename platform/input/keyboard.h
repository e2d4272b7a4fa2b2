// The keyboard in the shape the engine expects of Win32: the calling thread's key-state
// array, its keyboard layout, the mapping between virtual-key codes and scan codes, and
// the asynchronous key state (the state of the device at the moment of the call).
//
// Backed by SDL2. The scan codes are SDL's (USB HID usage numbers of the physical
// keys). The keyboard layout is the one the X server gives SDL: the letter keys follow
// it (on an AZERTY keyboard 'A' is the key where a US keyboard has Q); every other key
// keeps its US place.
//
// Tests can replace the device with injected state: see inputseam.h.
#pragma once

#include "system/wintypes.h"

struct PlatformKeyboardLayout;
using HKL = PlatformKeyboardLayout *;

// Virtual-key codes (Windows' values) that the platform itself names.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;

// Mapping types of mapVirtualKeyEx.
constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;

namespace platform {

// The calling thread's key-state array (256 bytes, bit 0x80 down, bit 0x01 toggled on).
// It belongs to the thread and does not change the asynchronous state.
bool setKeyboardState(const BYTE *state);
bool getKeyboardState(BYTE *state);

// The keyboard layout of a thread (0: the calling one). Never null.
HKL getKeyboardLayout(DWORD threadId);

// MAPVK_VK_TO_VSC: the scan code of the key that gives the virtual key code (0 when no
// key does). MAPVK_VSC_TO_VK: the virtual key of scan code, in the form that does not
// tell left from right (either Shift gives VK_SHIFT, either Control VK_CONTROL, either
// Alt VK_MENU); 0 when the scan code has none. Any other mapping type gives 0. A null
// layout means the current one.
UINT mapVirtualKeyEx(UINT code, UINT mapType, HKL layout);

// Bit 0x8000 set while the key or mouse button is down at this moment, wherever the
// pointer is. VK_SHIFT, VK_CONTROL and VK_MENU answer for either key of the pair, the
// side-specific codes for their own key only. The "pressed since the last call" bit is
// never set.
short getAsyncKeyState(int virtualKey);

}  // namespace platform

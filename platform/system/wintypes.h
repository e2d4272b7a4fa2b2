// Windows-shaped basic types used across the platform layer and the engine.
// The engine is written against these names; the platform layer gives them
// meaning on Linux. Handles are opaque pointers to our own structures.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;
using WPARAM = std::uint32_t;
using LPARAM = std::int32_t;
using LRESULT = long;
using LONGLONG = std::int64_t;

// Declared but not defined, which is enough for the handle aliases below. Code that looks inside
// or deletes one must include the real definition, or the destructor would not be known.
struct PlatformWindow;
struct PlatformDeviceContext;  // defined in devicecontext.h (window, printer and memory kinds)
struct PlatformGLContext;
struct PlatformModule;

using HWND = PlatformWindow *;
using HDC = PlatformDeviceContext *;
using HGLRC = PlatformGLContext *;
using HINSTANCE = PlatformModule *;
using HANDLE = void *;

// By the Win32 convention right and bottom lie just outside the area, so the width is right - left
// with no 1 added.
struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};

struct POINT {
  LONG x = 0, y = 0;
};

// ---- Window messages, styles and the window procedure ----

using LRESULT_CALLBACK = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WNDPROC = LRESULT_CALLBACK;

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  // Both parameters are 32 bits wide here, so a pointer does not fit in them on a 64-bit system.
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// Message numbers are compared for equality, not tested as bits. Their values follow Win32, where
// the numbers from WM_USER up are left for a program's own messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_USER = 0x0400;

// Styles are bits to be joined with |. WS_CAPTION covers two bits, so testing for it means
// comparing the masked result with the whole constant, not just with zero.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;

// Show commands are plain numbers, one per call, and cannot be combined.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// ---- Pixel formats (the 40-byte descriptor) ----

struct PIXELFORMATDESCRIPTOR {
  // The order and widths make up the 40 bytes: 8 up to dwFlags, then 20 single bytes, then three
  // DWORDs from offset 28, which is already aligned. Adding or widening a field changes the size.
  WORD nSize = 0;
  WORD nVersion = 0;
  DWORD dwFlags = 0;
  BYTE iPixelType = 0;
  BYTE cColorBits = 0;
  BYTE cRedBits = 0, cRedShift = 0, cGreenBits = 0, cGreenShift = 0, cBlueBits = 0,
       cBlueShift = 0, cAlphaBits = 0, cAlphaShift = 0;
  BYTE cAccumBits = 0, cAccumRedBits = 0, cAccumGreenBits = 0, cAccumBlueBits = 0,
       cAccumAlphaBits = 0;
  BYTE cDepthBits = 0;
  BYTE cStencilBits = 0;
  BYTE cAuxBuffers = 0;
  BYTE iLayerType = 0;
  BYTE bReserved = 0;
  DWORD dwLayerMask = 0;
  DWORD dwVisibleMask = 0;
  DWORD dwDamageMask = 0;
};

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001u;
constexpr DWORD PFD_GENERIC_ACCELERATED = 0x00001000u;
// These two are values, not flags; a descriptor left at its zero defaults already has both.
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

// ---- Display modes ----

// The fields of a display-mode record that we read and write.
struct DEVMODE {
  // Two bytes of padding follow, so this shortened record takes 24 bytes.
  WORD dmSize = 0;
  DWORD dmFields = 0;
  DWORD dmBitsPerPel = 0;
  DWORD dmPelsWidth = 0;
  DWORD dmPelsHeight = 0;
  DWORD dmDisplayFrequency = 0;
};

// Each bit names one DEVMODE field and is joined into dmFields: depth, width and height together
// give 0x001C0000.
constexpr DWORD DM_BITSPERPEL = 0x00040000u;
constexpr DWORD DM_PELSWIDTH = 0x00080000u;
constexpr DWORD DM_PELSHEIGHT = 0x00100000u;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000u;

// Stands where a mode's index would go; the largest DWORD keeps it clear of real indexes.
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
constexpr DWORD CDS_FULLSCREEN = 0x00000004u;
// Success is zero and failures are negative, so a result must be compared with this constant and
// not read as a BOOL.
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;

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

struct PlatformWindow;
struct PlatformDeviceContext;  // defined in devicecontext.h (window, printer and memory kinds)
struct PlatformGLContext;
struct PlatformModule;

using HWND = PlatformWindow *;
using HDC = PlatformDeviceContext *;
using HGLRC = PlatformGLContext *;
using HINSTANCE = PlatformModule *;
using HANDLE = void *;

struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};

struct POINT {
  LONG x = 0, y = 0;
};

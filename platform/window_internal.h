// What a window handle points to; shared by the window, display and OpenGL services.
#pragma once

#include <string>
#include <vector>

#include "devicecontext.h"
#include "wintypes.h"

struct SDL_Window;

struct PlatformWindow {
  explicit PlatformWindow() : dc(PlatformDeviceContext::Kind::Window, this) {}

  SDL_Window *sdl = nullptr;
  unsigned int sdlId = 0;
  WNDPROC windowProc = nullptr;
  DWORD style = 0;
  int x = 0, y = 0, width = 0, height = 0;  // the client area on the screen
  bool needsPaint = false;
  PlatformDeviceContext dc;
  int pixelFormat = 0;  // set by setPixelFormat; 0 before
  PIXELFORMATDESCRIPTOR pixelFormatRequest;
};

namespace platform {
// The live window behind a handle or a device context; null when there is none.
PlatformWindow *liveWindow(HWND hwnd);
PlatformWindow *windowOfDC(HDC dc);
// Every live window, in order of creation.
std::vector<PlatformWindow *> allWindows();
}  // namespace platform

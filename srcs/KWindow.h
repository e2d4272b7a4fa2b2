// KWindow: the one game window of the process with its OpenGL context, the switch
// between a window and full screen, frame presentation and pacing, the message pump and
// the quit flag. All state is class-static; the instance serves only for construction,
// createGameWindow, terminate and destruction.
#pragma once

#include <cstdint>

#include "system/wintypes.h"

// wglSwapIntervalEXT, fetched when the driver names GL_EXT_swap_control.
extern void (*WaitVBL)(int interval);

class KWindow {
public:
  KWindow();
  ~KWindow();
  KWindow(const KWindow &) = delete;
  KWindow &operator=(const KWindow &) = delete;

  // Window and display modes.
  bool createGameWindow(short width, short height, short depth, bool windowed,
                        const char *windowTitle);
  static bool getRectangleTexCap();
  static HWND getWindowHandle();
  static void setTitle(const char *title);
  static bool hasFocus();
  static bool AttachOpenGLToWindow(short depth);
  static int FillAndSelectPixelFormat(HDC hdc, PIXELFORMATDESCRIPTOR *pixelFormatDesc,
                                      short depth);
  static bool SwitchToResolution(short width, short height, short depth);
  static void RestoreResolution();
  static void toggleFullScreen(bool fullscreen);
  static LRESULT GameWindowProc(HWND hWnd, UINT messg, WPARAM wParam, LPARAM lParam);

  // Frames, messages and quitting.
  static void flipBackBuffer(bool waitForBackWindow, bool restoreView);
  static void doGammaAdjustment();
  static bool isQuit();
  void terminate();
  static void processEvents();

  static LRESULT (*_userCallback)(HWND, UINT, WPARAM, LPARAM);
  static bool _isWaitVBLSupported;
  static short _windowWidth;
  static short _windowHeight;
  static short _windowDepth;
  static HGLRC _openGLContext;
  static DEVMODE dv;
  static HDC _hDC;
  static bool _quit;
  static HWND _hwnd;
  static std::uint32_t _maxFrameRate;
  static bool hasRectangleText;
  static bool isAccelerated;
  static bool _use3d;
  static bool _fullscreen;
  static float _gamma;
  static bool _silent;
  static bool _capsDetected;

  short _sourceScreenDepth;
  short _gameScreenDepth;
  std::int32_t _windowID;
};

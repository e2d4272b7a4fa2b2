/*
 * Creates the game window with its OpenGL context, moves it between a window and full screen, and
 * answers its messages. createGameWindow stores the requested size and depth, switches the
 * display, makes the window, attaches OpenGL and then probes the driver, since the probes need a
 * current context. The stored size and depth are used again by toggleFullScreen and when the
 * application is activated. GameWindowProc reports a close request through _quit, and the
 * destructor takes the context, window and display mode down in turn.
 */
#include "KWindow.h"

#include <SDL_opengl.h>

#include <cctype>
#include <cstring>

#include "K3D.h"
#include "KGraphic.h"
#include "KInput.h"
#include "KMiscTools.h"
#include "window/display.h"
#include "gl/glcontext.h"
#include "window/window.h"

void (*WaitVBL)(int interval) = nullptr;

LRESULT (*KWindow::_userCallback)(HWND, UINT, WPARAM, LPARAM) = nullptr;
bool KWindow::_isWaitVBLSupported = false;
short KWindow::_windowWidth = 0;
short KWindow::_windowHeight = 0;
short KWindow::_windowDepth = 0;
HGLRC KWindow::_openGLContext = nullptr;
DEVMODE KWindow::dv;
HDC KWindow::_hDC = nullptr;
bool KWindow::_quit = false;
HWND KWindow::_hwnd = nullptr;
// Used as the least number of milliseconds between two flips, not as frames per second: 14 allows
// about 71 frames a second, and 0 turns the pacing off.
std::uint32_t KWindow::_maxFrameRate = 14;
bool KWindow::hasRectangleText = false;
bool KWindow::isAccelerated = false;
bool KWindow::_use3d = false;
bool KWindow::_fullscreen = false;
float KWindow::_gamma = 1.0f;
bool KWindow::_silent = false;
bool KWindow::_capsDetected = false;

namespace {

// Without a sizing border or maximise box the user can't resize the window, so its client area
// keeps the size stored in _windowWidth and _windowHeight.
constexpr DWORD kWindowedStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE;
constexpr DWORD kSilentStyle = WS_POPUP;
constexpr int kIconGroup = 160;

// A string of the current OpenGL context, cut to 2,047 characters and lower-cased, in a
// zeroed buffer of 2,048 bytes; empty when there is none.
void copyLowered(char (&buffer)[2048], GLenum name) {
  std::memset(buffer, 0, sizeof buffer);
  const char *text = reinterpret_cast<const char *>(glGetString(name));
  if (text) std::strncpy(buffer, text, sizeof buffer - 1);
  // The cast matters: std::tolower is undefined for negative values, which a plain char above 127
  // can be.
  for (char &c : buffer) c = char(std::tolower(static_cast<unsigned char>(c)));
}

// The outer rectangle of a window whose client area is width by height under the style,
// centred on the screen as it is now (each halving truncated toward zero).
RECT centredOuterRect(int width, int height, DWORD style) {
  RECT outer;
  outer.right = width;
  outer.bottom = height;
  platform::adjustWindowRect(&outer, style, false);
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  RECT placed;
  // If the frame grows a 640 by 480 client area to 646 by 509, a 1920 by 1080 screen puts it at
  // left 637 and top 285.
  placed.left = (platform::getSystemMetrics(SM_CXSCREEN) - outerWidth) / 2;
  placed.top = (platform::getSystemMetrics(SM_CYSCREEN) - outerHeight) / 2;
  placed.right = placed.left + outerWidth;
  placed.bottom = placed.top + outerHeight;
  return placed;
}

}  // namespace

// Clears _use3d and _userCallback, so both have to be set after construction; _use3d must also be
// set before createGameWindow, which picks the pixel format from it. _silent, _gamma and
// _maxFrameRate keep what they had.
KWindow::KWindow() : _sourceScreenDepth(0), _gameScreenDepth(0), _windowID(0) {
  _fullscreen = false;
  dv = DEVMODE{};
  _quit = false;
  KMiscTools::initMillisecond();
  _use3d = false;
  _userCallback = nullptr;
}

KWindow::~KWindow() {
  KInput::showPointer();
  // The context is released from the thread before it is deleted, and the device context goes back
  // while its window still exists.
  platform::makeCurrent(nullptr, nullptr);
  if (_openGLContext) platform::deleteContext(_openGLContext);
  _openGLContext = nullptr;
  if (_hDC) platform::releaseDC(_hwnd, _hDC);
  _hDC = nullptr;
  if (platform::isWindow(_hwnd)) platform::destroyWindow(_hwnd);
  _hwnd = nullptr;
  RestoreResolution();
  _quit = true;
}

bool KWindow::createGameWindow(short width, short height, short depth, bool windowed,
                               const char *windowTitle) {
  if (!windowTitle) windowTitle = "";
  DWORD style = kWindowedStyle;
  // Silent mode overrides the caller's size, depth and mode: a 256 by 256 window that is never
  // shown and leaves the display mode alone, yet still carries an OpenGL context.
  if (_silent) {
    depth = -1;
    width = height = 256;
    windowed = true;
  }
  _windowWidth = width;
  _windowHeight = height;
  _windowDepth = depth;
  KGraphic::setScreenSize(width, height, depth);

  if (!windowed) {
    _fullscreen = true;
    SwitchToResolution(width, height, depth);
    style = kFullScreenStyle;
  } else {
    _fullscreen = false;
    // A depth of -1 keeps the desktop's colour depth; another value changes the depth but not the
    // screen size.
    if (depth != -1) SwitchToResolution(-1, -1, depth);
  }

  // The screen's size is read after the switch.
  const RECT placed = centredOuterRect(width, height, style);

  platform::WindowClass windowClass;
  windowClass.name = windowTitle;
  windowClass.windowProc = &GameWindowProc;
  windowClass.iconGroup = kIconGroup;
  windowClass.blackBackground = !_silent;
  platform::registerClass(windowClass);  // an existing class of that name serves as well

  if (_silent)
    _hwnd = platform::createWindow(windowTitle, windowTitle, kSilentStyle, 30, 30, 256, 256);
  else
    _hwnd = platform::createWindow(windowTitle, windowTitle, style, placed.left, placed.top,
                                   placed.right - placed.left, placed.bottom - placed.top);
  if (!_hwnd) return false;

  if (!_silent) {
    setTitle(windowTitle);
    platform::showWindow(_hwnd, SW_SHOW);
    platform::updateWindow(_hwnd);
  }
  KInput::initInput(_hwnd);

  const bool result = AttachOpenGLToWindow(depth);

  if (const char *extensions = platform::getExtensionString()) {
    if (std::strstr(extensions, "GL_EXT_swap_control")) _isWaitVBLSupported = true;
    if (std::strstr(extensions, "GL_EXT_texture_rectangle") ||
        std::strstr(extensions, "GL_NV_texture_rectangle"))
      hasRectangleText = true;
  }
  // flipBackBuffer calls WaitVBL while this flag is set, so a driver that names the extension but
  // gives no entry point has the flag cleared again.
  if (_isWaitVBLSupported) {
    WaitVBL = reinterpret_cast<void (*)(int)>(platform::getProcAddress("wglSwapIntervalEXT"));
    if (!WaitVBL) _isWaitVBLSupported = false;
  }

  KGraphic::setScreenSize(width, height, depth);
  KInput::initInput(_hwnd);
  KMiscTools::initMiscTools();

  if (!_silent) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    // Presents one black frame. If another window is in front, this call holds up creation until
    // the game window gets the focus or is gone.
    flipBackBuffer(true, true);
  }

  char microsoftDetect[2048];
  char gdiDetect[2048];
  copyLowered(microsoftDetect, GL_VENDOR);
  copyLowered(gdiDetect, GL_RENDERER);
  _capsDetected = true;
  // These strings mark the system's own software renderer, so the acceleration assumed when the
  // pixel format was chosen is taken back. Both buffers are lower-cased to match.
  if (std::strstr(microsoftDetect, "microsoft corporation") || std::strstr(gdiDetect, "gdi generic"))
    isAccelerated = false;

  K3D::initK3D(width, height);
  glViewport(0, 0, width, height);
  KGraphic::setDefaultWorldView();
  return result;
}

bool KWindow::getRectangleTexCap() { return hasRectangleText; }

HWND KWindow::getWindowHandle() { return _hwnd; }

void KWindow::setTitle(const char *title) { platform::setWindowText(_hwnd, title); }

// The null check keeps a missing window from matching when no window is in the foreground and both
// handles are null.
bool KWindow::hasFocus() { return _hwnd && platform::getForegroundWindow() == _hwnd; }

// The pixel format has to be set before the context is created, and the context made current
// before any OpenGL call. After a failure the handles obtained so far stay in the statics, where
// the destructor releases them.
bool KWindow::AttachOpenGLToWindow(short depth) {
  _hDC = platform::getDC(_hwnd);
  PIXELFORMATDESCRIPTOR request;
  if (FillAndSelectPixelFormat(_hDC, &request, depth) == 0) {
    KMiscTools::messageBox("Could not select fixel format",
                           "OpenGl error : video drivers probably missing.");
    return false;
  }
  _openGLContext = platform::createContext(_hDC);
  if (!_openGLContext) {
    KMiscTools::messageBox("Could not create openGL Context", "OpenGl error");
    return false;
  }
  if (!platform::makeCurrent(_hDC, _openGLContext)) {
    KMiscTools::messageBox("Could not make  openGL Context", "OpenGl error");
    return false;
  }
  return true;
}

// Tries twice: first for an accelerated format, with a 16-bit depth buffer when _use3d is set,
// then for a plain double-buffered one without a depth request. Returns the format's index, or 0
// after telling the user that neither was found.
int KWindow::FillAndSelectPixelFormat(HDC hdc, PIXELFORMATDESCRIPTOR *pixelFormatDesc,
                                      short depth) {
  PIXELFORMATDESCRIPTOR &request = *pixelFormatDesc;
  request = PIXELFORMATDESCRIPTOR{};
  request.nSize = 40;
  request.nVersion = 1;
  request.dwFlags = PFD_DOUBLEBUFFER | PFD_GENERIC_ACCELERATED;
  request.iPixelType = PFD_TYPE_RGBA;
  // The field is one byte: 32 stays 32, while a depth of -1 becomes 255.
  request.cColorBits = BYTE(depth & 0xFF);
  request.cDepthBits = _use3d ? 16 : 0;
  request.iLayerType = PFD_MAIN_PLANE;
  int format = platform::choosePixelFormat(hdc, &request);
  if (format != 0) {
    platform::setPixelFormat(hdc, format, &request);
    isAccelerated = true;
    return format;
  }

  isAccelerated = true;
  request.dwFlags = PFD_DOUBLEBUFFER;
  request.cDepthBits = 0;
  format = platform::choosePixelFormat(hdc, &request);
  if (format != 0) {
    platform::setPixelFormat(hdc, format, &request);
    return format;
  }
  KMiscTools::messageBox("Could not initialize openGL", "Please install your video drivers");
  return 0;
}

// Sizes that aren't both positive leave the screen size out of the request, so just the depth
// changes at the current refresh rate. With a size it asks for 75 Hz. If the display refuses, a
// second try drops the refresh rate and leaves that choice to the driver.
bool KWindow::SwitchToResolution(short width, short height, short depth) {
  platform::enumDisplaySettings(ENUM_CURRENT_SETTINGS, &dv);
  DEVMODE request;
  request.dmSize = sizeof(DEVMODE);
  request.dmBitsPerPel = DWORD(depth);
  const bool sized = width > 0 && height > 0;
  if (sized) {
    request.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    request.dmPelsWidth = DWORD(width);
    request.dmPelsHeight = DWORD(height);
    request.dmDisplayFrequency = 75;
  } else {
    request.dmFields = DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
    request.dmDisplayFrequency = dv.dmDisplayFrequency;
  }
  // CDS_FULLSCREEN makes the change temporary, so RestoreResolution can return to the mode stored
  // in the system's settings.
  if (platform::changeDisplaySettings(&request, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL)
    return true;

  platform::enumDisplaySettings(ENUM_CURRENT_SETTINGS, &dv);
  request.dmFields &= ~DM_DISPLAYFREQUENCY;
  return platform::changeDisplaySettings(&request, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void KWindow::RestoreResolution() { platform::changeDisplaySettings(nullptr, 0); }

void KWindow::toggleFullScreen(bool fullscreen) {
  if (fullscreen == _fullscreen || !platform::isWindow(_hwnd)) return;
  if (!fullscreen) {
    // The desktop mode comes back first because the centring reads the screen's current size.
    RestoreResolution();
    const RECT placed = centredOuterRect(_windowWidth, _windowHeight, kWindowedStyle);
    platform::setWindowStyle(_hwnd, kWindowedStyle);
    platform::moveWindow(_hwnd, placed.left, placed.top, placed.right - placed.left,
                         placed.bottom - placed.top, true);
    platform::updateWindow(_hwnd);
    _fullscreen = false;
  } else {
    SwitchToResolution(_windowWidth, _windowHeight, _windowDepth);
    platform::setWindowStyle(_hwnd, kFullScreenStyle);
    platform::moveWindow(_hwnd, 0, 0, _windowWidth, _windowHeight, true);
    platform::updateWindow(_hwnd);
    _fullscreen = true;
  }
}

LRESULT KWindow::GameWindowProc(HWND hWnd, UINT messg, WPARAM wParam, LPARAM lParam) {
  // The callback sees each message before the window does; its result is dropped and can't stop
  // the handling below.
  if (_userCallback) _userCallback(hWnd, messg, wParam, lParam);
  switch (messg) {
    case WM_DESTROY:
      _quit = true;
      return 0;
    case WM_PAINT:
      if (!hasFocus()) {
        platform::beginPaint(hWnd);
        flipBackBuffer(true, true);
        platform::endPaint(hWnd);
      }
      return 0;
    // Returning 0 keeps the default handler from destroying the window, which lives on until the
    // game sees _quit and shuts down.
    case WM_CLOSE:
      _quit = true;
      return 0;
    case WM_ACTIVATEAPP:
      if (_silent) return 0;
      // Zero means the application is losing activation. The desktop gets its mode back, but
      // _fullscreen stays true, and that is how the later activation knows to switch again.
      if (wParam == 0) {
        if (_fullscreen && platform::isWindow(_hwnd)) {
          RestoreResolution();
          platform::showWindow(_hwnd, SW_MINIMIZE);
        }
      } else if (_fullscreen && platform::isWindow(_hwnd)) {
        SwitchToResolution(_windowWidth, _windowHeight, _windowDepth);
      }
      return 0;
    default:
      return platform::defWindowProc(hWnd, messg, wParam, lParam);
  }
}

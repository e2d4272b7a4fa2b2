// Windows: classes, creation and destruction, styles, placement, painting state and the
// window in front.
#include "window.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "display.h"
#include "displayloss.h"
#include "resources.h"
#include "system/endsignals.h"
#include "testseam/testseam.h"
#include "testseam/platformhooks.h"
#include "platformwindow.h"

namespace platform {
namespace {

// Handles are the raw addresses of these PlatformWindow objects. Each is held by unique_ptr so
// that its address stays the same when the vector grows. New windows go at the end, which keeps
// the order of creation.
struct Windowing {
  std::map<std::string, WindowClass> classes;
  std::vector<std::unique_ptr<PlatformWindow>> windows;
};

Windowing &windowing() {
  static Windowing w;
  return w;
}

// Uses the image with the largest area, the first one on a tie: of 16x16, 32x32 and 48x48 the last
// is taken. A missing or empty group leaves the window without an icon of its own.
void setIcon(PlatformWindow &window, int group) {
  const std::vector<IconImage> *images = iconGroup(group);
  if (!images || images->empty()) return;
  const IconImage *best = &images->front();
  for (const IconImage &image : *images)
    if (image.width * image.height > best->width * best->height) best = &image;
  // SDL reads width times height pixels straight from the vector, so a shorter one would be read
  // past its end.
  if (best->width <= 0 || best->height <= 0 ||
      best->pixels.size() < std::size_t(best->width) * std::size_t(best->height))
    return;
  // The surface borrows the pixels, with a row length in bytes (32 pixels make 128). SDL copies
  // the icon when it is set, so the surface can be freed at once.
  SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t *>(best->pixels.data()), best->width, best->height, 32,
      best->width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window.sdl, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

bool displayNamed() {
  for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char *value = SDL_getenv(name);
    // A variable that is set but empty counts as not set.
    if (value && *value) return true;
  }
  return false;
}

bool initVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (!displayNamed()) return false;
  // An X server alone: SDL need not try for a Wayland compositor first.
  const char *wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (!(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // Our own focus handling minimises a full-screen window; Ctrl+C keeps its usual meaning.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // With no display SDL falls back to drawing off screen, where nobody could see or close
  // the game: that counts as no display, unless that driver was asked for by name.
  const char *driver = SDL_GetCurrentVideoDriver();
  const char *asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  watchDisplayLoss();
  watchEndSignals();
  return true;
}

// Compares addresses and never looks inside the handle, so the handle of a destroyed window can be
// passed and gives null.
PlatformWindow *liveWindow(HWND hwnd) {
  if (!hwnd) return nullptr;
  for (auto &window : windowing().windows)
    if (window.get() == hwnd) return hwnd;
  return nullptr;
}

PlatformWindow *windowOfDC(HDC dc) {
  for (auto &window : windowing().windows)
    if (&window->dc == dc) return window.get();
  return nullptr;
}

PictureBox pictureBox(const PlatformWindow &window) {
  PictureBox box;
  box.width = window.width;
  box.height = window.height;
  // A full-screen window larger than its picture: it covers the desktop, or the display
  // mode was changed under it by another program.
  const bool fullScreen = window.coversDesktop ||
                          (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!fullScreen) return box;
  int width = 0, height = 0;
  SDL_GetWindowSize(window.sdl, &width, &height);
  if ((width == window.width && height == window.height) || width <= 0 || height <= 0)
    return box;
  // The larger scale at which the whole picture still fits.
  if (std::int64_t(width) * window.height <= std::int64_t(height) * window.width) {
    box.width = width;
    box.height = int(std::int64_t(window.height) * width / window.width);
  } else {
    box.height = height;
    box.width = int(std::int64_t(window.width) * height / window.height);
  }
  box.x = (width - box.width) / 2;
  box.y = (height - box.height) / 2;
  box.scaled = true;
  return box;
}

// The list is a copy, so windows may come and go while a caller walks it, but a pointer to a
// window destroyed meanwhile must not be used.
std::vector<PlatformWindow *> allWindows() {
  std::vector<PlatformWindow *> all;
  for (auto &window : windowing().windows) all.push_back(window.get());
  return all;
}

bool registerClass(const WindowClass &windowClass) {
  if (windowClass.name.empty() || !windowClass.windowProc) return false;
  // emplace keeps an existing entry: registering a name twice returns false and leaves the first
  // class in force.
  return windowing().classes.emplace(windowClass.name, windowClass).second;
}

HWND createWindow(const char *className, const char *title, DWORD style, int x, int y,
                  int width, int height) {
  // A null name looks up the empty one, which registerClass refuses, so it finds no class.
  auto found = windowing().classes.find(className ? className : "");
  if (found == windowing().classes.end() || !initVideo()) return nullptr;
  const WindowClass &cls = found->second;

  // The window's visual is chosen here: ask for what the OpenGL context will want.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // These sizes are minimums; SDL may choose a deeper format.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);

  // A full-screen (WS_POPUP) window keeps its frame: the window manager's full-screen
  // state has none, and laying it over the screen by hand removes it (display.h).
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  // At least 1 each way, as in moveWindow: pictureBox divides by the window's width and height.
  width = std::max(width, 1);
  height = std::max(height, 1);
  SDL_Window *sdl = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
  if (!sdl) return nullptr;

  auto window = std::make_unique<PlatformWindow>();
  window->sdl = sdl;
  window->sdlId = SDL_GetWindowID(sdl);
  window->windowProc = cls.windowProc;
  // The SDL window starts hidden, so the style must say so too; showWindow sets the bit when it
  // shows the window.
  window->style = style & ~WS_VISIBLE;
  window->x = x;
  window->y = y;
  window->width = width;
  window->height = height;
  PlatformWindow *hwnd = window.get();
  // The window must be in the list before showWindow, which finds it through liveWindow.
  windowing().windows.push_back(std::move(window));
  if (cls.iconGroup) setIcon(*hwnd, cls.iconGroup);
  if (style & WS_VISIBLE) showWindow(hwnd, SW_SHOW);
  return hwnd;
}

bool isWindow(HWND hwnd) { return liveWindow(hwnd) != nullptr; }

bool destroyWindow(HWND hwnd) {
  if (!liveWindow(hwnd)) return false;
  // Sent while the window is still listed, so its procedure can use the handle. The procedure may
  // also change the list, so the position is looked up only afterwards.
  sendMessage(hwnd, WM_DESTROY, 0, 0);
  auto &windows = windowing().windows;
  auto it = std::find_if(windows.begin(), windows.end(),
                         [hwnd](const auto &w) { return w.get() == hwnd; });
  if (it == windows.end()) return false;  // destroyed from inside its own WM_DESTROY
  // Taken out of the list first, so no lookup finds the window while SDL destroys it; the object
  // itself is freed on return.
  std::unique_ptr<PlatformWindow> gone = std::move(*it);
  windows.erase(it);
  forgetMessagesFor(hwnd);  // messages still queued for it go to nobody
  SDL_DestroyWindow(gone->sdl);
  return true;
}

bool showWindow(HWND hwnd, int command) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window) return false;
  // The result is the earlier visibility, not success: showing a hidden window returns false.
  bool wasVisible = (window->style & WS_VISIBLE) != 0;
  switch (command) {
    case SW_HIDE:
      SDL_HideWindow(window->sdl);
      // The bit is cleared before applyDisplayMode, which reads the style and takes a hidden
      // window out of full screen.
      window->style &= ~WS_VISIBLE;
      applyDisplayMode(hwnd);
      break;
    case SW_MINIMIZE:
      // A minimised window keeps WS_VISIBLE and its full-screen state.
      SDL_MinimizeWindow(window->sdl);
      break;
    case SW_RESTORE:
      SDL_RestoreWindow(window->sdl);
      window->needsPaint = true;
      break;
    case SW_SHOWMAXIMIZED:
      window->style |= WS_VISIBLE;
      applyDisplayMode(hwnd);
      SDL_ShowWindow(window->sdl);
      SDL_MaximizeWindow(window->sdl);
      window->needsPaint = true;
      break;
    default:
      // The display mode first: a window that covers the screen is then mapped covering
      // it, with no second change of its size and place.
      window->style |= WS_VISIBLE;
      applyDisplayMode(hwnd);
      SDL_ShowWindow(window->sdl);
      window->needsPaint = true;
      break;
  }
  return wasVisible;
}

bool updateWindow(HWND hwnd) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window) return false;
  // Goes straight to the window procedure, past the queue. The flag stays set until the procedure
  // calls beginPaint.
  if (window->needsPaint && (window->style & WS_VISIBLE)) sendMessage(hwnd, WM_PAINT, 0, 0);
  return true;
}

bool setWindowText(HWND hwnd, const char *text) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window) return false;
  SDL_SetWindowTitle(window->sdl, text ? text : "");
  return true;
}

std::string getWindowText(HWND hwnd) {
  PlatformWindow *window = liveWindow(hwnd);
  return window ? SDL_GetWindowTitle(window->sdl) : "";
}

DWORD getWindowStyle(HWND hwnd) {
  PlatformWindow *window = liveWindow(hwnd);
  return window ? window->style : 0;
}

bool setWindowStyle(HWND hwnd, DWORD style) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window) return false;
  // Both changes are worked out before the old style is overwritten. Hiding comes before the
  // display mode is applied and showing after it, so the change of size and place happens out of
  // sight.
  bool show = (style & WS_VISIBLE) && !(window->style & WS_VISIBLE);
  bool hide = !(style & WS_VISIBLE) && (window->style & WS_VISIBLE);
  window->style = style;
  if (hide) SDL_HideWindow(window->sdl);
  applyDisplayMode(hwnd);  // the frame goes and comes back with full screen (display.h)
  if (show) SDL_ShowWindow(window->sdl);
  return true;
}

bool moveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window) return false;
  // Recorded even while the window covers the screen: these are the size and place it returns to
  // later.
  window->x = x;
  window->y = y;
  window->width = std::max(width, 1);
  window->height = std::max(height, 1);
  // In full screen the SDL window has the size of the mode or the desktop, so it is left alone
  // here.
  if (!(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) && !window->coversDesktop) {
    SDL_SetWindowSize(window->sdl, window->width, window->height);
    SDL_SetWindowPosition(window->sdl, x, y);
  }
  // The new size may now match the game mode, or no longer match it: a visible WS_POPUP window
  // resized to 800x600 takes an 800x600 mode.
  applyDisplayMode(hwnd);
  if (repaint) window->needsPaint = true;
  return true;
}

bool adjustWindowRect(RECT *rect, DWORD, bool) {
  // The window manager puts its frame and caption outside the client area.
  return rect != nullptr;
}

int getSystemMetrics(int index) {
  if (!initVideo()) return 0;
  int width = 0, height = 0;
  // While a game mode is set this is the size of that mode, even if the window only covers a
  // larger desktop.
  screenSize(&width, &height);
  switch (index) {
    case SM_CXSCREEN: return width;
    case SM_CYSCREEN: return height;
    default: return 0;
  }
}

bool getClientRect(HWND hwnd, RECT *rect) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window || !rect) return false;
  rect->left = rect->top = 0;
  // The picture's own size, even when it is shown scaled; screenToClient converts points to the
  // same pixels.
  rect->right = window->width;
  rect->bottom = window->height;
  return true;
}

POINT clientOrigin(HWND hwnd) {
  POINT origin;
  if (PlatformWindow *window = liveWindow(hwnd)) {
    int x = 0, y = 0;
    // SDL is asked because window->x and window->y hold the remembered place, which differs while
    // the window covers the desktop.
    SDL_GetWindowPosition(window->sdl, &x, &y);
    origin.x = x;
    origin.y = y;
  }
  return origin;
}

bool screenToClient(HWND hwnd, POINT *point) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window || !point) return false;
  POINT origin = clientOrigin(hwnd);
  point->x -= origin.x;
  point->y -= origin.y;
  PictureBox box = pictureBox(*window);
  if (box.scaled) {  // back into the picture's own pixels
    // For 640x480 shown on 1920x1080, the point (960, 540) becomes (960 - 240) * 640 / 1440 = 320
    // and 540 * 480 / 1080 = 240. A point on the bars beside the picture falls outside it: x = 0
    // gives -106.
    point->x = LONG(std::int64_t(point->x - box.x) * window->width / box.width);
    point->y = LONG(std::int64_t(point->y - box.y) * window->height / box.height);
  }
  return true;
}

SDL_Window *sdlWindow(HWND hwnd) {
  PlatformWindow *window = liveWindow(hwnd);
  return window ? window->sdl : nullptr;
}

HWND windowFromSdl(SDL_Window *sdl) {
  if (!sdl) return nullptr;
  for (auto &window : windowing().windows)
    if (window->sdl == sdl) return window.get();
  return nullptr;
}

// Events can name a window that is already destroyed; they get null here and the queue drops them.
HWND windowFromSdlId(unsigned int windowId) {
  for (auto &window : windowing().windows)
    if (window->sdlId == windowId) return window.get();
  return nullptr;
}

HWND getForegroundWindow() {
  // The scripted answer comes first, so it works without video. Null is a valid answer: another
  // program is in front.
  if (testseam::foregroundScripted()) return testseam::scriptedForeground();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  SDL_PumpEvents();  // brings SDL's idea of the keyboard focus up to date
  return windowFromSdl(SDL_GetKeyboardFocus());
}

HDC getDC(HWND hwnd) {
  PlatformWindow *window = liveWindow(hwnd);
  // The device context is part of the window and ends with it.
  return window ? &window->dc : nullptr;
}

int releaseDC(HWND hwnd, HDC dc) {
  PlatformWindow *window = liveWindow(hwnd);
  // Nothing is released; the result only says whether dc belongs to this live window.
  return window && dc == &window->dc ? 1 : 0;
}

bool invalidateWindow(HWND hwnd) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window) return false;
  // Only a flag, so several calls before the next paint lead to one WM_PAINT, which peekMessage
  // hands out once the queue is empty.
  window->needsPaint = true;
  return true;
}

bool beginPaint(HWND hwnd) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window) return false;
  // A procedure that handles WM_PAINT without coming here is sent it again and again.
  window->needsPaint = false;
  return true;
}

bool endPaint(HWND hwnd) { return liveWindow(hwnd) != nullptr; }

}  // namespace platform

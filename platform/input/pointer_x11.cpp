/*
 * Reads the pointer position and held buttons straight from the X server. The free function query
 * first makes sure SDL runs on X11, then uses one shared Connection whose constructor looks up the
 * Xlib functions at run time. A failed load, lookup or open leaves the display null, and query
 * then returns false.
 */
#include "pointer_x11.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstring>

namespace platform::x11pointer {
namespace {

// Our own connection to the X server, on the Xlib that SDL's X11 backend loads too.
// Opened at first use, closed at exit.
class Connection {
public:
  Connection() {
    library_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library_) return;
    auto open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(library_, "XOpenDisplay"));
    close_ = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(library_, "XCloseDisplay"));
    root_ = reinterpret_cast<decltype(&XDefaultRootWindow)>(
        dlsym(library_, "XDefaultRootWindow"));
    queryPointer_ =
        reinterpret_cast<decltype(&XQueryPointer)>(dlsym(library_, "XQueryPointer"));
    // Opening waits until all four functions are found, so a non-null display_ guarantees that
    // query and the destructor have what they call.
    if (open && close_ && root_ && queryPointer_) display_ = open(nullptr);
  }
  ~Connection() {
    // The display closes first, since close_ points into the library that dlclose may unload.
    if (display_) close_(display_);
    if (library_) dlclose(library_);
  }
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  bool query(int *x, int *y, unsigned int *mask) const {
    if (!display_) return false;
    Window rootReturn, child;
    int windowX, windowY;
    return queryPointer_(display_, root_(display_), &rootReturn, &child, x, y, &windowX,
                         &windowY, mask) != 0;
  }

private:
  void *library_ = nullptr;
  Display *display_ = nullptr;
  decltype(&XCloseDisplay) close_ = nullptr;
  decltype(&XDefaultRootWindow) root_ = nullptr;
  decltype(&XQueryPointer) queryPointer_ = nullptr;
};

bool onX11() {
  const char *driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

}  // namespace

bool query(int *x, int *y, Uint32 *buttons) {
  if (!onX11()) return false;
  // Built after the driver check, so other video drivers never load Xlib here. A failed first
  // attempt is not retried.
  static const Connection connection;
  unsigned int mask = 0;
  if (!connection.query(x, y, &mask)) return false;
  *buttons = ((mask & Button1Mask) ? SDL_BUTTON_LMASK : 0) |
             ((mask & Button2Mask) ? SDL_BUTTON_MMASK : 0) |
             ((mask & Button3Mask) ? SDL_BUTTON_RMASK : 0);
  return true;
}

}  // namespace platform::x11pointer

#include "windowmanager_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace platform::x11wm {
namespace {

template <typename Function>
void bind(void *library, Function &function, const char *name) {
  function = reinterpret_cast<Function>(dlsym(library, name));
}

// The Xlib calls used here, from the Xlib that SDL's X11 backend has loaded; they act on
// SDL's own connection, on the main thread as SDL does.
struct Xlib {
  Xlib() {
    void *library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library) return;
    bind(library, internAtom, "XInternAtom");
    bind(library, getProperty, "XGetWindowProperty");
    bind(library, changeProperty, "XChangeProperty");
    bind(library, free, "XFree");
    bind(library, sendEvent, "XSendEvent");
    bind(library, flush, "XFlush");
    bind(library, sync, "XSync");
    bind(library, attributes, "XGetWindowAttributes");
    bind(library, setErrorHandler, "XSetErrorHandler");
    bind(library, defaultRoot, "XDefaultRootWindow");
    bind(library, getNormalHints, "XGetWMNormalHints");
    bind(library, setNormalHints, "XSetWMNormalHints");
    bind(library, moveResize, "XMoveResizeWindow");
    bind(library, geometry, "XGetGeometry");
    ok = internAtom && getProperty && changeProperty && free && sendEvent && flush && sync &&
         attributes && setErrorHandler && defaultRoot && getNormalHints && setNormalHints &&
         moveResize && geometry;
    // The library stays loaded: SDL holds it for as long as the process runs.
  }
  bool ok = false;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getProperty = nullptr;
  decltype(&XChangeProperty) changeProperty = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XSendEvent) sendEvent = nullptr;
  decltype(&XFlush) flush = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XGetWindowAttributes) attributes = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&XDefaultRootWindow) defaultRoot = nullptr;
  decltype(&XGetWMNormalHints) getNormalHints = nullptr;
  decltype(&XSetWMNormalHints) setNormalHints = nullptr;
  decltype(&XMoveResizeWindow) moveResize = nullptr;
  decltype(&XGetGeometry) geometry = nullptr;
};

const Xlib &xlib() {
  static const Xlib x;
  return x;
}

struct Target {
  Display *display = nullptr;
  Window window = 0;
  Window root = 0;
};

bool target(SDL_Window *sdl, Target *out) {
  if (!sdl || !xlib().ok) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  out->display = info.info.x11.display;
  out->window = info.info.x11.window;
  out->root = xlib().defaultRoot(out->display);
  return out->display && out->window;
}

Atom atom(Display *display, const char *name) { return xlib().internAtom(display, name, False); }

int ignoreError(Display *, XErrorEvent *) { return 0; }

// A property of 32-bit items; empty when it is missing, of another type, or the window is
// gone (the error such a read raises is swallowed).
std::vector<unsigned long> property(Display *display, Window window, Atom name, Atom type) {
  std::vector<unsigned long> items;
  auto previous = xlib().setErrorHandler(ignoreError);
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (xlib().getProperty(display, window, name, 0, 1024, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      data && actualType == type && format == 32) {
    const auto *values = reinterpret_cast<const unsigned long *>(data);
    items.assign(values, values + count);
  }
  if (data) xlib().free(data);
  xlib().sync(display, False);  // any error of the read arrives before the handler goes back
  xlib().setErrorHandler(previous);
  return items;
}

bool contains(const std::vector<unsigned long> &items, unsigned long value) {
  return std::find(items.begin(), items.end(), value) != items.end();
}

// True when a window manager that offers the full-screen state manages the screen.
bool managesFullScreen(const Target &t) {
  // A window manager names a window of its own on the root and on that window itself.
  const Atom check = atom(t.display, "_NET_SUPPORTING_WM_CHECK");
  const auto onRoot = property(t.display, t.root, check, XA_WINDOW);
  if (onRoot.empty()) return false;
  const auto onItself = property(t.display, Window(onRoot[0]), check, XA_WINDOW);
  if (onItself.empty() || onItself[0] != onRoot[0]) return false;
  return contains(property(t.display, t.root, atom(t.display, "_NET_SUPPORTED"), XA_ATOM),
                  atom(t.display, "_NET_WM_STATE_FULLSCREEN"));
}

// True while the window manager reports the window in its full-screen state.
bool inFullScreen(const Target &t) {
  return contains(property(t.display, t.window, atom(t.display, "_NET_WM_STATE"), XA_ATOM),
                  atom(t.display, "_NET_WM_STATE_FULLSCREEN"));
}

}  // namespace

bool requestFullScreen(SDL_Window *window, bool fullScreen) {
  Target t;
  if (!target(window, &t) || !managesFullScreen(t)) return false;
  const Atom state = atom(t.display, "_NET_WM_STATE");
  const Atom full = atom(t.display, "_NET_WM_STATE_FULLSCREEN");
  if (fullScreen) {
    // A window of fixed size cannot be laid over a larger screen: its size limits go (SDL
    // sets them again with the window's next size).
    XSizeHints hints{};
    long supplied = 0;
    if (xlib().getNormalHints(t.display, t.window, &hints, &supplied)) {
      hints.flags &= ~(PMinSize | PMaxSize);
      xlib().setNormalHints(t.display, t.window, &hints);
    }
  }
  XWindowAttributes attributes{};
  xlib().attributes(t.display, t.window, &attributes);
  if (attributes.map_state == IsUnmapped) {
    // Not mapped yet: the window manager reads the state when it maps the window.
    auto atoms = property(t.display, t.window, state, XA_ATOM);
    atoms.erase(std::remove(atoms.begin(), atoms.end(), full), atoms.end());
    if (fullScreen) atoms.push_back(full);
    xlib().changeProperty(t.display, t.window, state, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char *>(atoms.data()),
                          int(atoms.size()));
  } else {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = t.window;
    e.xclient.message_type = state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = fullScreen ? 1 : 0;  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    e.xclient.data.l[1] = long(full);
    e.xclient.data.l[3] = 1;  // asked by an ordinary application
    xlib().sendEvent(t.display, t.root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                     &e);
  }
  xlib().flush(t.display);
  return true;
}

bool waitForFullScreen(SDL_Window *window, bool fullScreen, int timeoutMs) {
  Target t;
  if (!target(window, &t)) return !fullScreen;
  const Uint64 deadline = SDL_GetTicks64() + Uint64(std::max(timeoutMs, 0));
  for (;;) {
    if (inFullScreen(t) == fullScreen) return true;
    if (SDL_GetTicks64() >= deadline) return false;
    SDL_Delay(2);
  }
}

bool layOverScreen(SDL_Window *window, int width, int height) {
  Target t;
  if (!target(window, &t) || managesFullScreen(t)) return false;
  xlib().moveResize(t.display, t.window, 0, 0, unsigned(std::max(width, 1)),
                    unsigned(std::max(height, 1)));
  xlib().flush(t.display);
  return true;
}

bool screenSize(SDL_Window *window, int *width, int *height) {
  Target t;
  if (!target(window, &t)) return false;
  Window root = 0;
  int x = 0, y = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  if (!xlib().geometry(t.display, t.root, &root, &x, &y, &w, &h, &border, &depth)) return false;
  if (width) *width = int(w);
  if (height) *height = int(h);
  return true;
}

}  // namespace platform::x11wm

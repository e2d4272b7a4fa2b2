#include "displayloss.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace platform {
namespace {

struct DisplayLoss {
  void (*hook)() = nullptr;
  bool hookRan = false;
  XErrorHandler previousError = nullptr;
  XIOErrorHandler previousIOError = nullptr;
};

DisplayLoss &loss() {
  static DisplayLoss state;
  return state;
}

void runHookOnce() {
  DisplayLoss &state = loss();
  if (state.hookRan || !state.hook) return;
  state.hookRan = true;
  state.hook();
}

// Errors that SDL and the rest catch around their own calls never come here: one that
// does would end the program in the handler before ours (SDL's, then Xlib's default).
int onError(Display *display, XErrorEvent *error) {
  runHookOnce();
  return loss().previousError ? loss().previousError(display, error) : 0;
}

// Xlib ends the program when this returns.
int onIOError(Display *display) {
  runHookOnce();
  return loss().previousIOError ? loss().previousIOError(display) : 0;
}

}  // namespace

void setDisplayLostHook(void (*hook)()) { loss().hook = hook; }

void watchDisplayLoss() {
  DisplayLoss &state = loss();
  const char *driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return;
  // The Xlib that SDL's X11 backend has loaded: the handlers are that library's, shared
  // by every connection of the process (the input services' own one too).
  void *library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!library) return;
  auto setError = reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(library, "XSetErrorHandler"));
  auto setIOError =
      reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(library, "XSetIOErrorHandler"));
  if (!setError || !setIOError) return;
  // Installed again after the video was stopped and started (SDL then puts back the
  // handlers it found), never chained to itself.
  if (XErrorHandler previous = setError(onError); previous != onError)
    state.previousError = previous;
  if (XIOErrorHandler previous = setIOError(onIOError); previous != onIOError)
    state.previousIOError = previous;
  // The library stays loaded: SDL holds it for as long as the process runs.
}

}  // namespace platform

// Real input on the X server through xdotool, and the wait for it to reach SDL.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>

// Runs "xdotool <arguments>"; true when it succeeded. xdotool closes its connection
// before it exits, so the server has then handled the input it sent.
inline bool xdotool(const std::string &arguments) {
  std::string command = "xdotool " + arguments;
  return std::system(command.c_str()) == 0;
}

// Makes the events the server sent to the window before now visible to SDL's next
// pump: a round trip on SDL's own connection (XSync), after which the server's
// earlier events are already in the connection's queue.
inline bool syncWithServer(SDL_Window *window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  static void *xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  using XSyncFunction = int (*)(Display *, int);
  static auto xsync = xlib ? reinterpret_cast<XSyncFunction>(dlsym(xlib, "XSync")) : nullptr;
  if (!xsync) return false;
  xsync(info.info.x11.display, 0);
  return true;
}

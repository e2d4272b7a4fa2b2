#include "messagebox.h"

#include <SDL.h>

#include <cstdio>

#include "testseam/testseam.h"
#include "window.h"

namespace platform {

void messageBox(HWND owner, const char *text, const char *caption) {
  if (!text) text = "";
  if (!caption) caption = "";
  if (testseam::messageBoxesCaptured()) {
    testseam::recordMessageBox(caption, text);
    return;
  }
  // Without a display SDL cannot show the box; the user still gets to read it.
  if (!initVideo() ||
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, sdlWindow(owner)) != 0)
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

}  // namespace platform

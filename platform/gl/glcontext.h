// OpenGL contexts on windows: pixel formats, contexts, making one current, the buffer
// swap, extension entry points and the extension string.
//
// Backed by SDL2's OpenGL support (compatibility profile, double-buffered; a 16-bit
// colour request asks for 5-6-5). The one entry point offered is "wglSwapIntervalEXT".
#pragma once

#include "system/wintypes.h"

namespace platform {

// The index (from 1) of a pixel format matching the request, 0 when none does: the request
// must ask for a double-buffered RGBA format and OpenGL must be available.
int choosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *request);
bool setPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *request);

HGLRC createContext(HDC dc);   // null when the window's format is not set or GL refuses
bool makeCurrent(HDC dc, HGLRC context);  // dc and context null: none current
bool deleteContext(HGLRC context);
HGLRC currentContext();

bool swapBuffers(HDC dc);  // then runs the test seam's frame hook

// An OpenGL extension function; null when the driver has none of that name.
void *getProcAddress(const char *name);

// glGetString(GL_EXTENSIONS) of the current context; null without one.
const char *getExtensionString();

}  // namespace platform

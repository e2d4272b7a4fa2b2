/*
 * Offers the window system's OpenGL calls (pixel format, context, swap, extension lookup) on top
 * of SDL2. A window must be given pixel format 1 before a context can be created for it, and
 * creating one leaves the current context as it was. One static handle records the context last
 * made current; extension queries, function lookup and the work done before a swap all go by it. A
 * swap scales the picture if needed, hands a copy to the tests if they capture frames, then shows
 * the back buffer.
 */
#include "glcontext.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "testseam/testseam.h"
#include "window/display.h"
#include "window/platformwindow.h"

struct PlatformGLContext {
  SDL_GLContext sdl = nullptr;
  // The window the context was created for or last made current on; swapBuffers touches the
  // picture only when this is the window being swapped.
  PlatformWindow *window = nullptr;
  bool swapControl = false;      // the driver can wait for the vertical retrace
  GLuint scalingTexture = 0;     // holds the picture while it is scaled to the screen
  // Kept here because the caller gets a pointer into it, good until the next getExtensionString
  // call on this context or its deletion.
  std::string extensions;        // what getExtensionString hands out
};

namespace platform {
namespace {

// Null until makeCurrent succeeds. createContext does not change it.
HGLRC &current() {
  static HGLRC context = nullptr;
  return context;
}

void swapIntervalEXT(int interval) { SDL_GL_SetSwapInterval(interval); }

bool isRectangleName(const std::string &name) {
  return name == "GL_EXT_texture_rectangle" || name == "GL_NV_texture_rectangle" ||
         name == "GL_ARB_texture_rectangle";
}

// The context's extension string as the engine expects it: OpenGL's own names, and
// GL_EXT_swap_control when the driver can pace swaps to the retrace.
std::string extensionString(const PlatformGLContext &context) {
  const char *gl = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
  std::istringstream names(gl ? gl : "");
  std::string result, name;
  bool dropRectangles = testseam::rectangleTexturesMissing();
  while (names >> name) {
    if (dropRectangles && isRectangleName(name)) continue;
    if (!result.empty()) result += ' ';
    result += name;
  }
  // The separating space is left out when no name came before, so the list never starts with a
  // blank.
  if (context.swapControl) result += result.empty() ? "GL_EXT_swap_control" : " GL_EXT_swap_control";
  return result;
}

// A full-screen window on a larger screen: its picture, drawn at its own size in the
// bottom-left corner of the back buffer, is stretched over the screen, with black bars
// where the proportions differ. OpenGL state is left as it was.
void scalePicture(PlatformGLContext &context, const PlatformWindow &window) {
  PictureBox box = pictureBox(window);
  if (!box.scaled) return;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window.sdl, &width, &height);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  // The attribute stack does not hold the matrices, so each of the three is pushed by itself and
  // set to identity; the quad's corners at -1 and 1 then fill the viewport exactly.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  if (context.scalingTexture == 0) glGenTextures(1, &context.scalingTexture);
  glBindTexture(GL_TEXTURE_2D, context.scalingTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Copies the picture out of the back buffer; this has to come before the clear below, which
  // wipes it.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, window.width, window.height, 0);

  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_RECTANGLE_NV);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  // glClear ignores the viewport but obeys the scissor box, so with the scissor test off it
  // blackens the whole drawable, bars included.
  glClear(GL_COLOR_BUFFER_BIT);
  // box.y counts from the top, OpenGL from the bottom: with height 1080, box.y 100 and box.height
  // 900, the viewport starts at 1080 - 100 - 900 = 80.
  glViewport(box.x, height - box.y - box.height, box.width, box.height);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(-1, -1);
  glTexCoord2f(1, 0); glVertex2f(1, -1);
  glTexCoord2f(1, 1); glVertex2f(1, 1);
  glTexCoord2f(0, 1); glVertex2f(-1, 1);
  glEnd();

  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // Also brings back the caller's matrix mode, so it comes after the three pops that change it.
  glPopAttrib();
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

}  // namespace

// There is a single format, number 1; 0 means failure. The request must ask for double buffering
// and RGBA, and the window must have been made for OpenGL.
int choosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *request) {
  PlatformWindow *window = windowOfDC(dc);
  if (!window || !request || testseam::failingGLStage() == testseam::GLStage::PixelFormat)
    return 0;
  if (!(request->dwFlags & PFD_DOUBLEBUFFER) || request->iPixelType != PFD_TYPE_RGBA) return 0;
  if (!(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_OPENGL)) return 0;
  return 1;
}

bool setPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *request) {
  PlatformWindow *window = windowOfDC(dc);
  if (!window || format != 1) return false;
  // The non-zero value is what lets createContext go ahead.
  window->pixelFormat = format;
  if (request) window->pixelFormatRequest = *request;
  return true;
}

HGLRC createContext(HDC dc) {
  PlatformWindow *window = windowOfDC(dc);
  if (!window || window->pixelFormat == 0) return nullptr;
  if (testseam::failingGLStage() == testseam::GLStage::Context) return nullptr;
  const PIXELFORMATDESCRIPTOR &request = window->pixelFormatRequest;
  // Depths up to 16, including 0, ask for 5-6-5 colour; anything deeper asks for 8 bits a channel.
  bool sixteen = request.cColorBits <= 16;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, sixteen ? 5 : 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, sixteen ? 6 : 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, sixteen ? 5 : 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.cDepthBits);
  // scalePicture uses the matrix stacks and glBegin, which a core profile lacks.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);

  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_Window *previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext sdl = SDL_GL_CreateContext(window->sdl);  // makes it current
  if (!sdl) return nullptr;
  auto *context = new PlatformGLContext;
  context->sdl = sdl;
  context->window = window;
  // Tries an interval of 1 to learn whether the driver accepts it, then returns to unpaced swaps.
  // The interval belongs to the current context, so this must precede the switch back.
  context->swapControl = SDL_GL_SetSwapInterval(1) == 0;
  SDL_GL_SetSwapInterval(0);
  // Creating a context does not make it current: that is makeCurrent's job.
  SDL_GL_MakeCurrent(previousWindow, previous);
  return context;
}

// A null context releases the current one, whatever dc is. On failure the recorded context stays
// unchanged.
bool makeCurrent(HDC dc, HGLRC context) {
  if (!context) {
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    current() = nullptr;
    return true;
  }
  PlatformWindow *window = windowOfDC(dc);
  if (!window || testseam::failingGLStage() == testseam::GLStage::MakeCurrent) return false;
  if (SDL_GL_MakeCurrent(window->sdl, context->sdl) != 0) return false;
  context->window = window;
  current() = context;
  return true;
}

bool deleteContext(HGLRC context) {
  if (!context) return false;
  if (current() == context) {
    // Texture names are deleted in the current context, so this must happen before the context is
    // released; releasing it also clears the static handle before the object is freed.
    if (context->scalingTexture) glDeleteTextures(1, &context->scalingTexture);
    makeCurrent(nullptr, nullptr);
  }
  SDL_GL_DeleteContext(context->sdl);
  delete context;
  return true;
}

HGLRC currentContext() { return current(); }

bool swapBuffers(HDC dc) {
  PlatformWindow *window = windowOfDC(dc);
  if (!window) return false;
  followScreenSize(window);
  if (current() && current()->window == window) scalePicture(*current(), *window);
  // Read after scaling and before the swap, so the captured frame is what the screen will show,
  // black bars included; a swap may leave the back buffer undefined. Rows come bottom first.
  if (testseam::framesCaptured() && current() && current()->window == window) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window->sdl, &width, &height);
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // The vector has no room for row padding: at an alignment of 8, a width of 5 would turn
    // 20-byte rows into 24. The caller's setting is put back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    testseam::storeFrame(width, height, std::move(pixels));
  }
  SDL_GL_SwapWindow(window->sdl);
  testseam::frameSwapped();
  return true;
}

// Knows one name, and only under the same condition that puts GL_EXT_swap_control in the extension
// string; other names give null.
void *getProcAddress(const char *name) {
  if (!name || !current()) return nullptr;
  if (std::strcmp(name, "wglSwapIntervalEXT") == 0 && current()->swapControl)
    return reinterpret_cast<void *>(&swapIntervalEXT);
  return nullptr;
}

const char *getExtensionString() {
  HGLRC context = current();
  if (!context) return nullptr;
  context->extensions = extensionString(*context);
  return context->extensions.c_str();
}

}  // namespace platform

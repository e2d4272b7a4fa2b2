// A real game window with its OpenGL context for the picture tests, and reading back what
// was drawn (the back buffer, before any swap).
#pragma once

#include <SDL_opengl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KGraphic.h"
#include "KWindow.h"
#include "picture_files.h"
#include "testseam/testseam.h"

namespace gl_screen {

constexpr unsigned int kTextureRectangle = 0x84F5;

// One pixel of the back buffer, (x, y) counted from the window's top-left corner.
inline picture_files::Rgba pixel(int x, int y) {
  std::uint8_t rgba[4] = {};
  glFinish();
  glReadBuffer(GL_BACK);
  glReadPixels(x, KGraphic::screenHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

inline void clearTo(float red, float green, float blue) {
  KGraphic::setClearColor(red, green, blue, 1);
  KGraphic::setWorldView(0, 0, 0, 1, true);
}

// The texels of the texture bound on target, level 0, as R G B A bytes.
inline std::vector<std::uint8_t> texels(GLenum target, int width, int height) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4 + 4, 0xAB);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  bytes.resize(static_cast<std::size_t>(width) * height * 4);
  return bytes;
}

inline GLint levelParameter(GLenum target, GLenum name) {
  GLint value = -1;
  glGetTexLevelParameteriv(target, 0, name, &value);
  return value;
}

inline GLint boundTexture(GLenum target) {
  GLint name = -1;
  glGetIntegerv(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : 0x84F6, &name);
  return name;
}

// A game window of 640 by 480 for each test; message boxes are captured, the clock is the
// test clock.
class Screen {
 public:
  explicit Screen(short depth = 32, bool rectangleTextures = true) {
    platform::testseam::captureMessageBoxes(true);
    platform::testseam::useClock(0, 1);
    platform::testseam::pretendNoRectangleTextures(!rectangleTextures);
    KWindow::hasRectangleText = false;  // as at start: the window only ever sets it
    window_ = new KWindow();
    created_ = window_->createGameWindow(640, 480, depth, true, "picture test");
  }
  ~Screen() {
    delete window_;
    platform::testseam::reset();
  }
  Screen(const Screen &) = delete;
  Screen &operator=(const Screen &) = delete;
  bool created() const { return created_; }

 private:
  KWindow *window_ = nullptr;
  bool created_ = false;
};

// loadPicture lower-cases its argument in place, so it gets a writable copy.
inline bool load(KGraphic &picture, const std::string &path, bool trueColor = true,
                 bool hasAlpha = true) {
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  return picture.loadPicture(buffer.data(), trueColor, hasAlpha);
}

}  // namespace gl_screen

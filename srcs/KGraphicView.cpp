// The screen's size and coordinate system, the 2D views, the class-wide texture filter and
// the filled rectangle.
#include <SDL_opengl.h>

#include <initializer_list>

#include "KGraphic.h"

namespace {
}

// Zero until setScreenSize runs; the constructor warns when the width is still zero.
short KGraphic::screenWidth = 0;
short KGraphic::screenHeight = 0;
short KGraphic::screenDepth = 0;
bool KGraphic::_graphicQuality = false;

void KGraphic::setScreenSize(short width, short height, short depth) {
  screenWidth = width;
  screenHeight = height;
  screenDepth = depth;
  setGraphicQuality(false);
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_FLAT);
}

void KGraphic::setClearColor(float red, float green, float blue, float alpha) {
  glClearColor(red, green, blue, alpha);
}

void KGraphic::setCenterPoint(float x, float y) {
  _centerX = x;
  _centerY = y;
}

void KGraphic::setDefaultWorldView() { setWorldView(0, 0, 0, 1, false); }

void KGraphic::setWorldView(float panX, float panY, float angle, float zoom, bool clear) {
  // Forgets the cached binding, so the next blit binds its texture and enables its target again.
  _oldBindedText = -1;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, screenWidth, 0, screenHeight, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  if (clear) glClear(GL_COLOR_BUFFER_BIT);
  const int halfWidth = screenWidth / 2;
  const int halfHeight = screenHeight / 2;
  glLoadIdentity();
  // OpenGL applies these to a vertex from last to first: pan, centre to origin, zoom, turn, then
  // back. At 640 wide with zoom 2 and no pan or angle, x 420 becomes 520 while 320 stays.
  glTranslatef(float(halfWidth), float(halfHeight), 0);
  glRotatef(angle, 0, 0, 1);
  glScalef(zoom, zoom, 0);
  glTranslatef(float(-halfWidth), float(-halfHeight), 0);
  glTranslatef(panX, panY, 0);
  glDisable(GL_DEPTH_TEST);
}

// Filters belong to the textures bound at the time of the call, so other pictures keep theirs;
// loadPicture binds first, then applies the recorded choice.
void KGraphic::setGraphicQuality(bool quality) {
  _graphicQuality = quality;
  const GLfloat filter = quality ? GL_LINEAR : GL_NEAREST;
  for (GLenum target : {GLenum(GL_TEXTURE_2D), GLenum(GL_TEXTURE_RECTANGLE_NV)}) {
    glTexParameterf(target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameterf(target, GL_TEXTURE_MIN_FILTER, filter);
  }
}

void KGraphic::drawRect(float x1, float y1, float x2, float y2, float red, float green,
                        float blue, float alpha) {
  // Top-down y becomes y-up: at height 480, a y1 of 10 gives 470.
  const float top = float(screenHeight) - y1;
  const float bottom = float(screenHeight) - y2;
  // Both targets go off below; with the old cached name, qzn_glBindTexture could return early and
  // leave the next picture untextured.
  _oldBindedText = -1;
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_NV);
  if (alpha == 1.0f) {
    glDisable(GL_BLEND);
    glColor3f(red, green, blue);
  } else {
    glEnable(GL_BLEND);
    glColor4f(red, green, blue, alpha);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  const GLint left = GLint(x1), right = GLint(x2);
  const GLint upper = GLint(top), lower = GLint(bottom);
  glBegin(GL_QUADS);
  glVertex3i(left, upper, 0);
  glVertex3i(right, upper, 0);
  glVertex3i(right, lower, 0);
  glVertex3i(left, lower, 0);
  glEnd();
  glDisable(GL_BLEND);
  // White again, or the fill colour would tint later textured quads.
  glColor4f(1, 1, 1, 1);
}

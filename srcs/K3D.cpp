/*
 * Sets up a perspective projection and depth testing for a given screen size, leaving modelview as
 * the current matrix. An OpenGL context must already be current.
 */
#include "K3D.h"

#include <SDL_opengl.h>

#include <cmath>

float K3D::_screenWidth = 640.0f;
float K3D::_screenHeight = 480.0f;

void K3D::initK3D(long width, long height) {
  _screenWidth = float(width);
  _screenHeight = float(height);
  glViewport(0, 0, GLsizei(_screenWidth), GLsizei(_screenHeight));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  setPerspective(45.0, _screenWidth / _screenHeight, double(0.1f), 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void K3D::setPerspective(double fovy, double aspect, double zNear, double zFar) {
  const double pi = 3.14159265358979323846;
  // Half the angle gives the near plane's half height: 45 degrees at 0.1 gives about 0.0414,
  // widened to 0.0552 at 640 by 480.
  double ymax = zNear * std::tan(fovy / 2.0 * pi / 180.0);
  double xmax = ymax * aspect;
  glFrustum(-xmax, xmax, -ymax, ymax, zNear, zFar);
}

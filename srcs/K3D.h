// K3D: a perspective projection and the depth state for a screen of a given size.
#pragma once

class K3D {
public:
  static void initK3D(long width, long height);
  static void setPerspective(double fovy, double aspect, double zNear, double zFar);

private:
  static float _screenWidth;
  static float _screenHeight;
};

// KGraphic: one picture decoded from a file into one OpenGL texture and drawn
// as textured quads, plus the class-wide screen size, 2D views, filters and
// the bind cache.
//
// Where the definitions live:
//   KGraphicView.cpp - screenWidth, screenHeight, screenDepth, _graphicQuality,
//                      setScreenSize, setClearColor, setCenterPoint,
//                      setDefaultWorldView, setWorldView, setGraphicQuality,
//                      drawRect
//   KGraphic.cpp     - _oldBindedText, videoMemory, construction, LoadGeneric,
//                      loadPicture, freePicture, the sizes, setTextureQuality and
//                      the bind cache qzn_glBindTexture
//   KGraphicBlit.cpp - blitRect, GenericBlit, blitAlphaRect, blitAlphaRectFx,
//                      setAlphaMode
#pragma once

class KGraphic {
public:
  // Instance fields, in this order.
  unsigned int texture;          // OpenGL texture name; 0 while the picture holds none
  char filename[260];            // unused
  unsigned char *_pixels;        // upload buffer, only during loadPicture
  unsigned short _sourceAlpha;   // blend factors of the blended blits
  unsigned short _destAlpha;
  float _ftextureWIDTH;          // texture size in texels
  float _ftextureHEIGHT;
  unsigned int _glEnum;          // GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE_NV
  bool _textureWrap;             // false: GL_CLAMP, true: GL_REPEAT
  bool _ckActive;                // colour key on
  unsigned char _ckr, _ckg, _ckb;
  float _centerX, _centerY;
  float picX1, picY1;
  float fimageWidth, fimageHeight;  // picture size in pixels
  unsigned int *_userPixelPtr;
  bool _userHiDef;

  // Screen size and depth, set once by the game window.
  static short screenWidth;
  static short screenHeight;
  static short screenDepth;

  // Class-wide filter choice (true linear, false nearest), the last texture
  // bound (-1: none known) and the running estimate of texture memory.
  static bool _graphicQuality;
  static int _oldBindedText;
  static int videoMemory;

  // Screen and 2D views.
  static void setScreenSize(short width, short height, short depth);
  static void setClearColor(float red, float green, float blue, float alpha);
  void setCenterPoint(float x, float y);
  static void setDefaultWorldView();
  static void setWorldView(float panX, float panY, float angle, float zoom, bool clear);

  // Pictures as textures.
  KGraphic();
  ~KGraphic();
  unsigned char *LoadGeneric(char *filename);
  bool loadPicture(const char *filename, bool trueColor, bool hasAlpha);
  void freePicture();
  float getWidth();
  float getHeight();
  static void setGraphicQuality(bool quality);
  void setTextureQuality(bool quality);
  void qzn_glBindTexture();

  // Blits and filled rectangles.
  void blitRect(float x1, float y1, float x2, float y2, short destX, short destY,
                bool flipHorizontal, bool flipVertical);
  void GenericBlit(float x1, float y1, float x2, float y2, short destX, short destY,
                   bool flipHorizontal, bool flipVertical);
  void blitAlphaRect(float x1, float y1, float x2, float y2, short destX, short destY,
                     bool flipHorizontal, bool flipVertical);
  void blitAlphaRectFx(float x1, float y1, float x2, float y2, short destX, short destY,
                       float angle, float zoom, float alpha, bool flipHorizontal,
                       bool flipVertical);
  void setAlphaMode(bool mode);
  static void drawRect(float x1, float y1, float x2, float y2, float red, float green,
                       float blue, float alpha);
};

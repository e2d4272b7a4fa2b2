// Pictures as textures: construction, choosing the decoder by the file name, the load into
// one OpenGL texture, its release, the sizes, the per-picture filter and the bind cache.
#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "KGraphic.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "picture/picture.h"

namespace {


// The extensions LoadGeneric looks for, in the order it tests them; the last one found
// decides the format.
struct KnownExtension {
  const char *extension;
  unsigned int format;
};
constexpr KnownExtension kExtensions[] = {
    {".tga", platform::PICTURE_FORMAT_TGA}, {".jpg", platform::PICTURE_FORMAT_JPG},
    {".bmp", platform::PICTURE_FORMAT_BMP}, {".png", platform::PICTURE_FORMAT_PNG},
    {".pcx", platform::PICTURE_FORMAT_PCX}, {".tif", platform::PICTURE_FORMAT_TIF},
};

GLint internalFormat(bool trueColor, bool hasAlpha) {
  if (hasAlpha) return trueColor ? GL_RGBA8 : GL_RGBA;
  return trueColor ? GL_RGB8 : GL_RGB;
}

bool isFile(const std::string &name) {
  std::error_code error;
  return std::filesystem::is_regular_file(name, error);
}

}  // namespace

int KGraphic::_oldBindedText = 0;
int KGraphic::videoMemory = 0;

KGraphic::KGraphic() {
  if (screenWidth == 0)
    KMiscTools::messageBox("Screen Dimensions not specified, you will not see anything",
                           "KGraphic::SetScreenSize Not Called!");
  texture = 0;
  std::memset(filename, 0, sizeof filename);
  _pixels = nullptr;
  setAlphaMode(true);
  _ftextureWIDTH = 0;
  _ftextureHEIGHT = 0;
  _glEnum = GL_TEXTURE_2D;
  _textureWrap = false;
  _ckActive = false;
  _ckr = _ckg = _ckb = 0;
  _centerX = _centerY = 0;
  picX1 = picY1 = 0;
  fimageWidth = fimageHeight = 0;
  _userPixelPtr = nullptr;
  _userHiDef = false;
}

KGraphic::~KGraphic() { freePicture(); }

unsigned char *KGraphic::LoadGeneric(char *filename) {
  const std::string asGiven = filename;
  for (char *c = filename; *c != '\0'; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');

  unsigned int format = 0;
  for (const KnownExtension &known : kExtensions)
    if (std::strstr(filename, known.extension) != nullptr) format = known.format;
  if (format == 0) return nullptr;

  // Adaptation to a case-sensitive file system: lower-casing the whole path would lose
  // folders such as the executable's own, so the file is opened under its name as given
  // and only when that is no file under the lower-cased name.
  const char *openAs = isFile(asGiven) ? asGiven.c_str() : filename;
  return reinterpret_cast<unsigned char *>(new platform::CxImage(openAs, format));
}

bool KGraphic::loadPicture(const char *filename, bool trueColor, bool hasAlpha) {
  freePicture();
  // The caller's buffer is lower-cased in place.
  unsigned char *generic = LoadGeneric(const_cast<char *>(filename));
  if (generic == nullptr) return false;
  std::unique_ptr<platform::CxImage> image(reinterpret_cast<platform::CxImage *>(generic));

  const unsigned short w = static_cast<unsigned short>(image->GetWidth());
  const unsigned short h = static_cast<unsigned short>(image->GetHeight());
  const unsigned char bpp = static_cast<unsigned char>(image->GetBpp());
  const bool is32 = bpp == 32 || image->GetColorType() == platform::PICTURE_COLOR_ALPHA;

  glLoadIdentity();
  glFlush();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

  fimageWidth = w;
  fimageHeight = h;

  unsigned int side = 4;
  while (side < std::max(w, h)) side *= 2;
  unsigned int textureWidth = side, textureHeight = side;
  _glEnum = GL_TEXTURE_2D;
  if (KWindow::getRectangleTexCap() && !(w == side && h == side)) {
    _glEnum = GL_TEXTURE_RECTANGLE_NV;
    textureWidth = w;
    textureHeight = h;
  }
  _ftextureWIDTH = static_cast<float>(textureWidth);
  _ftextureHEIGHT = static_cast<float>(textureHeight);

  // Texel (x, y) is picture pixel (x, y) counted from the top row; texels beyond the
  // picture stay transparent black. Whole rows are copied where the kit's own alpha is
  // kept as it is.
  const std::size_t rowBytes = std::size_t{textureWidth} * 4;
  _pixels = new (std::nothrow) unsigned char[rowBytes * textureHeight]();
  for (unsigned int y = 0; _pixels != nullptr && y < h; ++y) {
    const std::uint8_t *from = image->GetRowRGBA(y);
    unsigned char *to = _pixels + rowBytes * y;
    if (is32 && !_ckActive) {
      std::memcpy(to, from, std::size_t{w} * 4);
      continue;
    }
    for (unsigned int x = 0; x < w; ++x, from += 4, to += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = is32 ? from[3] : 255;
      if (_ckActive && to[0] == _ckr && to[1] == _ckg && to[2] == _ckb) to[3] = 0;
    }
  }
  image.reset();

  glLoadIdentity();
  glGenTextures(1, &texture);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_NV);
  glEnable(_glEnum);
  glBindTexture(_glEnum, texture);
  _oldBindedText = static_cast<int>(texture);
  glTexImage2D(_glEnum, 0, internalFormat(trueColor, hasAlpha), static_cast<GLsizei>(textureWidth),
               static_cast<GLsizei>(textureHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels);
  setGraphicQuality(_graphicQuality);
  const GLint wrap = _textureWrap ? GL_REPEAT : GL_CLAMP;
  glTexParameteri(_glEnum, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(_glEnum, GL_TEXTURE_WRAP_T, wrap);

  delete[] _pixels;
  _pixels = nullptr;
  videoMemory += (screenDepth / 8) * static_cast<int>(textureWidth) * static_cast<int>(textureHeight);
  setCenterPoint(0, 0);
  return true;
}

void KGraphic::freePicture() {
  if (_pixels != nullptr) {
    delete[] _pixels;
    _pixels = nullptr;
  }
  if (texture != 0) {
    videoMemory -= (screenDepth / 8) * static_cast<int>(_ftextureWIDTH) *
                   static_cast<int>(_ftextureHEIGHT);
    glDeleteTextures(1, &texture);
    texture = 0;
    fimageWidth = 0;
    fimageHeight = 0;
  }
}

float KGraphic::getWidth() { return fimageWidth; }

float KGraphic::getHeight() { return fimageHeight; }

void KGraphic::setTextureQuality(bool quality) {
  if (texture == 0) return;
  qzn_glBindTexture();
  // The same settings as the class-wide choice, without recording them.
  const bool classWide = _graphicQuality;
  setGraphicQuality(quality);
  _graphicQuality = classWide;
}

void KGraphic::qzn_glBindTexture() {
  if (_oldBindedText == static_cast<int>(texture)) return;
  if (_glEnum == GL_TEXTURE_RECTANGLE_NV) {
    glEnable(GL_TEXTURE_RECTANGLE_NV);
    glDisable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_RECTANGLE_NV);
    glEnable(GL_TEXTURE_2D);
  }
  glBindTexture(_glEnum, texture);
  _oldBindedText = static_cast<int>(texture);
}

// Access to the committed data/ folder and the icons for the data tests: pictures decoded
// with SDL2_image into RGBA, and small rectangle helpers.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace assets_test {

std::string dataPath(const std::string &name);     // name relative to data/
std::string sourcePath(const std::string &name);   // name relative to the source tree

struct Rect {
  int x1, y1, x2, y2;  // left, top inclusive; right, bottom exclusive
  int width() const { return x2 - x1; }
  int height() const { return y2 - y1; }
  bool overlaps(const Rect &o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
  bool inside(const Rect &o) const { return x1 >= o.x1 && y1 >= o.y1 && x2 <= o.x2 && y2 <= o.y2; }
};
std::string describe(const Rect &r);

// A decoded picture: RGBA, 8 bits a channel, first row at the top.
class Picture {
public:
  // Decodes with the SDL2_image decoder the extension names (.tga, .bmp, .png, or .svg
  // rasterised at the drawing's own size).
  explicit Picture(const std::string &path);
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  bool fileHasAlpha() const { return fileHasAlpha_; }
  std::uint8_t alpha(int x, int y) const;
  const std::uint8_t *pixel(int x, int y) const;  // red, green, blue, alpha
  // Share of the pixels of r whose alpha is at least 128.
  double coverage(const Rect &r) const;
  // The smallest rectangle holding every pixel of r with any alpha (empty at r's corner
  // when none has).
  Rect visibleBounds(const Rect &r) const;
  // Number of pixels of r with any alpha, skipping those inside any of the holes.
  long visibleOutside(const Rect &r, const Rect *holes, int holeCount) const;
  // Sizes of the pieces of r, largest first: groups of pixels with alpha at least 128 that
  // touch one another (also at a corner).
  std::vector<long> pieceSizes(const Rect &r) const;
  // Whether alpha is at least 128, sampled on a cols by rows grid over r, row by row.
  std::vector<bool> mask(const Rect &r, int cols, int rows) const;
  std::string error() const { return error_; }

private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface *)> surface_;
  bool fileHasAlpha_ = false;
  std::string error_;
};

// The largest difference of red, green or blue between a pixel of a and one of b.
int colourDistance(const Picture &a, int ax, int ay, const Picture &b, int bx, int by);
// The alpha-weighted mean red, green and blue of r.
void meanColour(const Picture &p, const Rect &r, double out[3]);
// Share of the places where two masks of the same size differ.
double maskDifference(const std::vector<bool> &a, const std::vector<bool> &b);

}  // namespace assets_test

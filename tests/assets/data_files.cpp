/*
 * Decodes picture files through SDL_image into RGBA pixels and measures regions of them for the
 * asset tests. The constructor either leaves a converted surface or fills in an error text; the
 * measuring methods read the surface without checking it, so a caller confirms the load first.
 * Rectangles are half-open: x2 and y2 lie just past the last pixel. Apart from visibleOutside,
 * which clips to the picture, the methods expect rectangles that lie inside it.
 */
#include "data_files.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace assets_test {

std::string dataPath(const std::string &name) { return std::string(PROJECT_SOURCE_DIR) + "/data/" + name; }

std::string sourcePath(const std::string &name) { return std::string(PROJECT_SOURCE_DIR) + "/" + name; }

std::string describe(const Rect &r) {
  return "(" + std::to_string(r.x1) + ", " + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) + ", " +
         std::to_string(r.y2) + ")";
}

namespace {

bool endsWith(const std::string &s, const char *suffix) {
  const std::string t(suffix);
  // The length test comes first because the unsigned subtraction would wrap for a string shorter
  // than the suffix.
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

SDL_Surface *decode(const std::string &path) {
  SDL_RWops *rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface *s = nullptr;
  // TGA has no signature to detect, so the suffix picks the decoder. The match is case-sensitive,
  // and any other suffix leaves the surface null.
  if (endsWith(path, ".tga")) s = IMG_LoadTGA_RW(rw);
  else if (endsWith(path, ".bmp")) s = IMG_LoadBMP_RW(rw);
  else if (endsWith(path, ".png")) s = IMG_LoadPNG_RW(rw);
  else if (endsWith(path, ".svg")) s = IMG_LoadSVG_RW(rw);
  // The format-specific loaders leave the stream open, so it is closed here whether or not
  // decoding worked.
  SDL_RWclose(rw);
  return s;
}

}  // namespace

Picture::Picture(const std::string &path) : surface_(nullptr, &SDL_FreeSurface) {
  SDL_Surface *raw = decode(path);
  if (!raw) {
    error_ = path + ": " + SDL_GetError();
    return;
  }
  // Must be read before the conversion, since RGBA32 has an alpha mask whatever the file held.
  fileHasAlpha_ = raw->format->Amask != 0;
  surface_.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(raw);
  if (!surface_) error_ = path + ": " + SDL_GetError();
}

const std::uint8_t *Picture::pixel(int x, int y) const {
  // Rows are stepped by pitch, which is in bytes and may include padding beyond width * 4.
  const auto *row = static_cast<const std::uint8_t *>(surface_->pixels) + static_cast<std::size_t>(y) * surface_->pitch;
  return row + x * 4;
}

std::uint8_t Picture::alpha(int x, int y) const { return pixel(x, y)[3]; }

double Picture::coverage(const Rect &r) const {
  long solid = 0;
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x < r.x2; ++x) solid += alpha(x, y) >= 128;
  const long area = static_cast<long>(r.width()) * r.height();
  return area > 0 ? static_cast<double>(solid) / area : 0.0;
}

Rect Picture::visibleBounds(const Rect &r) const {
  // Starts inside out, so the first visible pixel sets all four sides: a lone pixel at (5, 7)
  // gives (5, 7)-(6, 8). With none visible, the result is an empty rectangle at r's top left
  // corner.
  Rect bounds{r.x2, r.y2, r.x1, r.y1};
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x < r.x2; ++x)
      if (alpha(x, y) != 0)
        bounds = {std::min(bounds.x1, x), std::min(bounds.y1, y), std::max(bounds.x2, x + 1),
                  std::max(bounds.y2, y + 1)};
  return bounds.x1 < bounds.x2 ? bounds : Rect{r.x1, r.y1, r.x1, r.y1};
}

long Picture::visibleOutside(const Rect &r, const Rect *holes, int holeCount) const {
  long visible = 0;
  for (int y = std::max(r.y1, 0); y < std::min(r.y2, height()); ++y)
    for (int x = std::max(r.x1, 0); x < std::min(r.x2, width()); ++x) {
      bool inHole = false;
      for (int i = 0; i < holeCount && !inHole; ++i)
        inHole = x >= holes[i].x1 && x < holes[i].x2 && y >= holes[i].y1 && y < holes[i].y2;
      if (!inHole && alpha(x, y) != 0) ++visible;
    }
  return visible;
}

// Flood fill over pixels of alpha 128 or more, diagonal neighbours included. Pixels outside r
// never join pieces, so a shape linked only out there counts as several.
std::vector<long> Picture::pieceSizes(const Rect &r) const {
  const int w = r.width(), h = r.height();
  std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
  std::vector<long> sizes;
  std::vector<std::pair<int, int>> stack;
  auto solid = [&](int x, int y) { return alpha(r.x1 + x, r.y1 + y) >= 128; };
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (seen[y0 * w + x0] || !solid(x0, y0)) continue;
      long size = 0;
      seen[y0 * w + x0] = 1;
      stack.push_back({x0, y0});
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++size;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] || !solid(nx, ny)) continue;
            // Marked when pushed, not when popped, so that no pixel is stacked and counted twice.
            seen[ny * w + nx] = 1;
            stack.push_back({nx, ny});
          }
      }
      sizes.push_back(size);
    }
  // Sorting through reverse iterators puts the largest piece first.
  std::sort(sizes.rbegin(), sizes.rend());
  return sizes;
}

std::vector<bool> Picture::mask(const Rect &r, int cols, int rows) const {
  std::vector<bool> out;
  out.reserve(static_cast<std::size_t>(cols) * rows);
  // Samples one pixel per cell, at its top left, row by row: width 10 in 4 columns reads offsets
  // 0, 2, 5 and 7.
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i)
      out.push_back(alpha(r.x1 + i * r.width() / cols, r.y1 + j * r.height() / rows) >= 128);
  return out;
}

double maskDifference(const std::vector<bool> &a, const std::vector<bool> &b) {
  // Masks that cannot be compared count as wholly different.
  if (a.size() != b.size() || a.empty()) return 1.0;
  long differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  return static_cast<double>(differ) / a.size();
}

int colourDistance(const Picture &a, int ax, int ay, const Picture &b, int bx, int by) {
  const std::uint8_t *p = a.pixel(ax, ay), *q = b.pixel(bx, by);
  int d = 0;
  // The largest single channel gap, alpha ignored: (10, 20, 30) against (12, 15, 30) gives 5.
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(int(p[i]) - int(q[i])));
  return d;
}

void meanColour(const Picture &p, const Rect &r, double out[3]) {
  double sum[3] = {}, weight = 0;
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x < r.x2; ++x) {
      const std::uint8_t *px = p.pixel(x, y);
      // Weighting by alpha keeps the hidden colour of transparent pixels out of the mean; a wholly
      // transparent area yields zeros.
      for (int i = 0; i < 3; ++i) sum[i] += px[i] * px[3];
      weight += px[3];
    }
  for (int i = 0; i < 3; ++i) out[i] = weight > 0 ? sum[i] / weight : 0;
}

}  // namespace assets_test

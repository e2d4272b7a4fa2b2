// The backgrounds paint what the game's hit areas stand for: the options plate and the quit
// door on the title menu, the sliders, check boxes and way back on the options screen, the
// board's grid, its crayons and pen frame, and the workshop's parts tray. Each row says what
// must be at a place: a colour, an edge, or a margin with nothing drawn in it. A re-render that
// moves any of them away from its hit area fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data_files.h"

using assets_test::dataPath;
using assets_test::describe;
using assets_test::Picture;
using assets_test::Rect;

namespace {

enum class Kind {
  Colour,  // the mean colour of the area is `colour`, each channel within `tolerance`
  Edge,    // along the line (x1 == x2 or y1 == y2) runs a line darker by `tolerance` than beside it
  Clear,   // nothing dark (no outline, no drawing) anywhere in the area
};

struct Painted {
  const char *picture;  // under data/
  const char *what;
  Kind kind;
  Rect area;
  std::uint32_t colour;
  int tolerance;
};

Painted colour(const char *picture, const char *what, Rect r, std::uint32_t rgb, int tolerance) {
  return {picture, what, Kind::Colour, r, rgb, tolerance};
}
Painted edge(const char *picture, const char *what, Rect line, int contrast) {
  return {picture, what, Kind::Edge, line, 0, contrast};
}
Painted clear(const char *picture, const char *what, Rect r) { return {picture, what, Kind::Clear, r, 0, 0}; }

constexpr const char *kTitle = "gfx/zarnik.bmp";
constexpr const char *kOptions = "gfx/options.bmp";
constexpr const char *kBoard = "gfx/flinterback.tga";
constexpr const char *kWorkshop = "gfx/zibberback.bmp";

// The board's palette: pen p is chosen from x kPenStarts[p] up to the next start.
constexpr int kPenStarts[] = {90, 118, 142, 167, 188, 212, 235, 260, 283, 307, 332, 371};
constexpr std::uint32_t kPenColours[] = {0xef3b36, 0xff8c1a, 0xffd31a, 0x4cc43a, 0x3ab4f2,
                                         0x2f55d4, 0x9146d8, 0xff6fb5, 0x9a5b2e, 0x262626};

std::vector<Painted> paintedAreas() {
  std::vector<Painted> rows = {
      // Title menu: the options area is 199 < x < 430, 402 < y < 480; the quit area
      // 558 < x < 640, 421 < y < 480.
      colour(kTitle, "options plate's wood", {212, 440, 224, 452}, 0xf2b056, 24),
      clear(kTitle, "options area left of the plate", {200, 403, 204, 480}),
      clear(kTitle, "options area right of the plate", {426, 403, 430, 480}),
      clear(kTitle, "options area above the plate", {200, 403, 430, 406}),
      edge(kTitle, "quit door's left side", {565, 426, 565, 478}, 60),
      colour(kTitle, "quit door's face", {600, 466, 620, 473}, 0xfaefd3, 16),
      clear(kTitle, "quit area left of the door", {559, 422, 563, 480}),
      clear(kTitle, "quit area above the door", {559, 422, 640, 424}),

      // Options screen: slider bands 127 < y < 167 and 203 < y < 243 for knob x 121 to 339
      // (pointer x 137 to 355), each on its own panel; check boxes 301 < x < 358 with
      // 246 < y < 299 and 315 < y < 366; the way back is the quit area.
      colour(kOptions, "upper track, middle", {243, 146, 249, 150}, 0xdbc66f, 24),
      colour(kOptions, "upper track, loud end", {347, 146, 353, 150}, 0xfb9f42, 24),
      colour(kOptions, "lower track, middle", {243, 222, 249, 226}, 0xd3976c, 24),
      colour(kOptions, "lower track, loud end", {347, 222, 353, 226}, 0xec463c, 24),
      edge(kOptions, "upper panel, top", {14, 118, 454, 118}, 20),
      edge(kOptions, "upper panel, bottom", {14, 176, 454, 176}, 20),
      edge(kOptions, "lower panel, top", {14, 194, 454, 194}, 20),
      colour(kOptions, "full-screen box, empty", {315, 262, 343, 285}, 0xffffff, 8),
      colour(kOptions, "printing box, empty", {315, 330, 343, 353}, 0xffffff, 8),
      colour(kOptions, "back button's green", {580, 453, 585, 458}, 0x4bb73b, 24),
      clear(kOptions, "back area left of the button", {559, 422, 569, 480}),
      clear(kOptions, "back area right of the button", {629, 422, 640, 480}),

      // Drawing board: the grid of 16-pixel cells from (70, 37), the pen frame around the
      // current pen at (502, 416).
      colour(kBoard, "a cell of the grid", {72, 39, 84, 51}, 0xfffdf4, 6),
      colour(kBoard, "pen frame, empty around the pen", {501, 415, 520, 434}, 0xfffdf4, 8),
      colour(kBoard, "the eraser", {347, 423, 352, 428}, 0xff9bd0, 20),
      clear(kBoard, "palette end", {369, 418, 372, 446}),

      // Workshop: the parts tray is the left strip, x < 250, which is also where a part let
      // go is thrown away.
      edge(kWorkshop, "tray panel's right edge", {249, 10, 249, 380}, 60),
      colour(kWorkshop, "tray panel", {90, 230, 110, 250}, 0x58bef5, 20),
      clear(kWorkshop, "tray, room for the parts", {8, 8, 242, 472}),
  };
  // Outlined boxes: an edge on each of the four sides.
  const struct { const char *picture, *what; Rect box; } outlined[] = {
      {kTitle, "options plate", {206, 408, 424, 474}},
      {kOptions, "full-screen box", {304, 253, 354, 297}},
      {kOptions, "printing box", {304, 318, 354, 364}},
      {kBoard, "pen frame", {499, 413, 521, 435}},
  };
  for (const auto &o : outlined) {
    const Rect &b = o.box;
    for (const Rect &side : {Rect{b.x1, b.y1, b.x1, b.y2}, Rect{b.x2, b.y1, b.x2, b.y2}, Rect{b.x1, b.y1, b.x2, b.y1},
                             Rect{b.x1, b.y2, b.x2, b.y2}})
      rows.push_back(edge(o.picture, o.what, side, 60));
  }
  for (int c = 1; c < 32; ++c) rows.push_back(edge(kBoard, "grid column line", {70 + 16 * c, 37, 70 + 16 * c, 373}, 4));
  for (int r = 1; r < 21; ++r) rows.push_back(edge(kBoard, "grid row line", {70, 37 + 16 * r, 582, 37 + 16 * r}, 4));
  for (int p = 0; p < 10; ++p) {
    const int mid = (kPenStarts[p] + kPenStarts[p + 1]) / 2;
    rows.push_back(colour(kBoard, "crayon of its pen", {mid - 2, 437, mid + 2, 443}, kPenColours[p], 16));
  }
  for (int p = 0; p < 11; ++p)
    rows.push_back(clear(kBoard, "palette, between two pens", {kPenStarts[p] - 1, 418, kPenStarts[p] + 2, 446}));
  return rows;
}

double luminance(const Picture &p, int x, int y) {
  const std::uint8_t *px = p.pixel(x, y);
  return 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2];
}

// What is wrong with the row, or "" when the picture holds it.
std::string check(const Picture &p, const Painted &row) {
  const Rect &r = row.area;
  switch (row.kind) {
    case Kind::Colour: {
      double mean[3];
      assets_test::meanColour(p, r, mean);
      const int want[3] = {int(row.colour >> 16) & 255, int(row.colour >> 8) & 255, int(row.colour) & 255};
      for (int i = 0; i < 3; ++i)
        if (std::abs(mean[i] - want[i]) > row.tolerance)
          return "mean colour " + std::to_string(int(mean[0])) + ", " + std::to_string(int(mean[1])) + ", " +
                 std::to_string(int(mean[2]));
      return "";
    }
    case Kind::Edge: {
      // The darkest of the four pixels across the line, against the pixels four away on
      // either side, along the line's middle 70 %.
      const bool vertical = r.x1 == r.x2;
      const int from = vertical ? r.y1 : r.x1, to = vertical ? r.y2 : r.x2, at = vertical ? r.x1 : r.y1;
      const int margin = (to - from) * 15 / 100;
      for (int t = from + margin; t < to - margin; ++t) {
        auto lum = [&](int across) { return vertical ? luminance(p, at + across, t) : luminance(p, t, at + across); };
        const double line = std::min({lum(-2), lum(-1), lum(0), lum(1)});
        const double beside = std::min(lum(-4), lum(3));
        if (beside - line < row.tolerance)
          return "no edge at " + std::to_string(vertical ? at : t) + ", " + std::to_string(vertical ? t : at);
      }
      return "";
    }
    case Kind::Clear:
      for (int y = r.y1; y < r.y2; ++y)
        for (int x = r.x1; x < r.x2; ++x)
          if (luminance(p, x, y) < 90) return "something dark at " + std::to_string(x) + ", " + std::to_string(y);
      return "";
  }
  return "unknown kind";
}

TEST(Backgrounds, PaintWhatTheHitAreasStandFor) {
  std::map<std::string, std::unique_ptr<Picture>> pictures;
  for (const Painted &row : paintedAreas()) {
    auto &picture = pictures[row.picture];
    if (!picture) picture = std::make_unique<Picture>(dataPath(row.picture));
    ASSERT_TRUE(picture->ok()) << picture->error();
    // An edge is compared with the pixels four beside it.
    const Rect &r = row.area;
    const int across = row.kind == Kind::Edge && r.x1 == r.x2 ? 4 : 0, down = row.kind == Kind::Edge && r.y1 == r.y2 ? 4 : 0;
    ASSERT_TRUE(r.x1 >= across && r.y1 >= down && r.x2 <= picture->width() - across &&
                r.y2 <= picture->height() - down)
        << row.what << " " << describe(r);
    EXPECT_EQ(check(*picture, row), "") << row.picture << ": " << row.what << " " << describe(r);
  }
}

}  // namespace

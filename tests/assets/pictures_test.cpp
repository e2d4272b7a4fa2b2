// The game's pictures: every file the screens load decodes, is large enough for every source
// rectangle the game cuts from it, and holds its sprites where the game looks for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data_files.h"

using assets_test::dataPath;
using assets_test::describe;
using assets_test::Picture;
using assets_test::Rect;
using assets_test::sourcePath;

namespace {

struct PictureFile {
  const char *name;
  int minWidth, minHeight;  // the largest source rectangle the game takes from it
  bool blended;             // drawn with blending, so it needs an alpha channel
};

const PictureFile kPictures[] = {
    {"gfx/mouse.tga", 1, 1, true},         {"gfx/vexalogo.tga", 640, 1, true},
    {"gfx/zarnik.bmp", 640, 480, false},   {"gfx/btflinter.tga", 1, 1, true},
    {"gfx/btflinteron.tga", 1, 1, true},   {"gfx/btmonster.tga", 1, 1, true},
    {"gfx/btmonsteron.tga", 1, 1, true},   {"gfx/options.bmp", 640, 480, false},
    {"gfx/cross.bmp", 58, 119, false},     {"gfx/note.tga", 1, 1, true},
    {"gfx/btns.tga", 245, 175, true},      {"gfx/flinterback.tga", 640, 640, true},
    {"gfx/zibberback.bmp", 640, 480, false}, {"gfx/cloud.tga", 248, 248, true},
    {"gfx/pen0.tga", 16, 16, true},        {"gfx/pen1.tga", 16, 16, true},
    {"gfx/pen2.tga", 16, 16, true},        {"gfx/pen3.tga", 16, 16, true},
    {"gfx/pen4.tga", 16, 16, true},        {"gfx/pen5.tga", 16, 16, true},
    {"gfx/pen6.tga", 16, 16, true},        {"gfx/pen7.tga", 16, 16, true},
    {"gfx/pen8.tga", 16, 16, true},        {"gfx/pen9.tga", 16, 16, true},
    {"gfx/pen10.tga", 16, 16, true},
};

TEST(PictureFiles, EveryPictureDecodesAndHoldsItsSourceRectangles) {
  for (const PictureFile &file : kPictures) {
    SCOPED_TRACE(file.name);
    Picture picture(dataPath(file.name));
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_GE(picture.width(), file.minWidth);
    EXPECT_GE(picture.height(), file.minHeight);
    if (file.blended) {
      EXPECT_TRUE(picture.fileHasAlpha()) << "blended pictures need an alpha channel";
    }
  }
}

struct Sheet {
  const char *name;
  Rect region;               // the part of the picture that holds only sprites
  std::vector<Rect> sprites; // source rectangles the game cuts from that region
};

// Each sprite has something to show, and nothing shows between the sprites, so no
// neighbour bleeds into a sprite when its texture is filtered.
TEST(SpriteSheets, SpritesAreSolidInsideTheirRectanglesAndClearAround) {
  const Sheet sheets[] = {
      {"gfx/btns.tga", {0, 0, 256, 256},
       {{11, 110, 71, 167}, {88, 10, 167, 89}, {177, 12, 244, 89},
        {107, 105, 133, 174}, {133, 105, 205, 174}, {205, 105, 228, 174}}},
      {"gfx/flinterback.tga", {0, 480, 640, 640}, {{0, 493, 186, 574}, {521, 487, 639, 639}}},
  };
  for (const Sheet &sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    Picture picture(dataPath(sheet.name));
    ASSERT_TRUE(picture.ok()) << picture.error();
    for (const Rect &r : sheet.sprites) {
      SCOPED_TRACE(describe(r));
      EXPECT_GT(picture.coverage(r), 0.2);
    }
    EXPECT_EQ(picture.visibleOutside(sheet.region, sheet.sprites.data(), static_cast<int>(sheet.sprites.size())), 0);
  }
}

TEST(SpriteSheets, CloudFramesStayInsideTheirCells) {
  Picture cloud(dataPath("gfx/cloud.tga"));
  ASSERT_TRUE(cloud.ok()) << cloud.error();
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    const Rect cell{124 * (frame % 2), 124 * (frame / 2), 124 * (frame % 2) + 124, 124 * (frame / 2) + 124};
    EXPECT_GT(cloud.coverage(cell), 0.1);
    const Rect inner{cell.x1 + 1, cell.y1 + 1, cell.x2 - 1, cell.y2 - 1};
    EXPECT_EQ(cloud.visibleOutside(cell, &inner, 1), 0) << "the puff is cut off at its cell's edge";
  }
}

TEST(Pointer, TipIsTheTopLeftPixel) {
  Picture mouse(dataPath("gfx/mouse.tga"));
  ASSERT_TRUE(mouse.ok()) << mouse.error();
  EXPECT_GT(mouse.alpha(0, 0), 0) << "the tip must be where the mouse position puts the picture";
  EXPECT_EQ(mouse.alpha(mouse.width() - 1, 0), 0);
  EXPECT_EQ(mouse.alpha(mouse.width() - 1, mouse.height() - 1), 0);
}

TEST(Splash, LogoFitsOnTheScreenBelowItsLine) {
  Picture logo(dataPath("gfx/vexalogo.tga"));
  ASSERT_TRUE(logo.ok()) << logo.error();
  EXPECT_LE(200 + logo.height(), 480);
  EXPECT_EQ(logo.alpha(0, 0), 0) << "the logo fades over black; its background must be clear";
}

// The activity buttons bob 16 pixels up and down from (35, 80) and (370, 92); the hover
// picture replaces the normal one at the same place. Wherever they are, they must not
// cover each other, the options area or the quit area, nor leave the screen.
TEST(TitleMenu, BobbingButtonsStayClearOfEachOtherAndOfTheAreas) {
  const char *names[2][2] = {{"gfx/btflinter.tga", "gfx/btflinteron.tga"},
                             {"gfx/btmonster.tga", "gfx/btmonsteron.tga"}};
  const int posx[2] = {35, 370}, posy[2] = {80, 92};
  Rect swept[2];
  for (int i = 0; i < 2; ++i) {
    Picture normal(dataPath(names[i][0])), hover(dataPath(names[i][1]));
    ASSERT_TRUE(normal.ok() && hover.ok()) << normal.error() << hover.error();
    const int w = std::max(normal.width(), hover.width()), h = std::max(normal.height(), hover.height());
    swept[i] = {posx[i], posy[i] - 16, posx[i] + w + 1, posy[i] + 16 + h + 1};
    SCOPED_TRACE(describe(swept[i]));
    EXPECT_TRUE(swept[i].inside({0, 0, 640, 480}));
    EXPECT_FALSE(swept[i].overlaps({200, 403, 430, 480})) << "reaches the options area";
    EXPECT_FALSE(swept[i].overlaps({559, 422, 640, 480})) << "reaches the quit area";
    EXPECT_GT(normal.width() * normal.height(), 100 * 100) << "too small to hit";
    EXPECT_EQ(normal.alpha(0, 0), 0) << "a button drawn as a plain box";
    EXPECT_EQ(hover.alpha(0, 0), 0) << "a button drawn as a plain box";
  }
  EXPECT_FALSE(swept[0].overlaps(swept[1]));
}

// The check marks are drawn opaque over the options screen at (300, 247) and (300, 307):
// their edges must match the screen beneath, and inside they must show a mark.
TEST(Options, CheckMarksFitSeamlesslyOverTheirBoxes) {
  Picture options(dataPath("gfx/options.bmp")), cross(dataPath("gfx/cross.bmp"));
  ASSERT_TRUE(options.ok() && cross.ok()) << options.error() << cross.error();
  struct Mark { int row0, rows, screenY; } marks[] = {{0, 60, 247}, {60, cross.height() - 60, 307}};
  for (const Mark &m : marks) {
    SCOPED_TRACE(m.screenY);
    int edgeDiffers = 0, insideDiffers = 0;
    for (int y = 0; y < m.rows; ++y)
      for (int x = 0; x < cross.width(); ++x) {
        const bool edge = x == 0 || y == 0 || x == cross.width() - 1 || y == m.rows - 1;
        const bool differs = assets_test::colourDistance(cross, x, m.row0 + y, options, 300 + x, m.screenY + y) > 24;
        (edge ? edgeDiffers : insideDiffers) += differs;
      }
    EXPECT_EQ(edgeDiffers, 0) << "the mark's edge shows against the screen";
    EXPECT_GT(insideDiffers, 200) << "no mark to see";
  }
}

// The slider panels' borders run unbroken: along each border's straight part, its rows and
// the row on either side look the same everywhere (both backgrounds change only from top to
// bottom), so no box or icon of the screen covers or touches them.
TEST(Options, SliderPanelBordersRunClearOfTheBoxesAndIcons) {
  Picture options(dataPath("gfx/options.bmp"));
  ASSERT_TRUE(options.ok()) << options.error();
  const int kLeft = 36, kRight = 432, kProbe = 150;  // inside the panels' rounded corners
  for (const int nearY : {118, 176, 194, 248}) {
    SCOPED_TRACE(nearY);
    int top = -1, bottom = -1;  // the border's dark rows at the probe column
    for (int y = nearY - 8; y <= nearY + 8; ++y) {
      const std::uint8_t *px = options.pixel(kProbe, y);
      if (0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2] < 90) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
    ASSERT_GE(top, 0) << "no border near there";
    std::string covered;
    for (int y = top - 1; y <= bottom + 1 && covered.empty(); ++y)
      for (int x = kLeft; x <= kRight && covered.empty(); ++x)
        if (assets_test::colourDistance(options, x, y, options, kProbe, y) > 24)
          covered = std::to_string(x) + ", " + std::to_string(y);
    EXPECT_EQ(covered, "") << "something is drawn on the border of rows " << top << " to " << bottom;
  }
}

// Where a control cut from the button sheet shows on the screen: the box of its visible
// pixels, drawn with the source rectangle's top left at (x, y); enlarged by zoom, about
// the centre of that place as the engine draws it (the quad's corner at minus half its
// size, truncated), and widened by half a source pixel on each side for the filtering.
Rect drawnRect(const Picture &sheet, const Rect &source, int x, int y, double zoom) {
  const Rect v = sheet.visibleBounds(source);
  const Rect asIs{x + v.x1 - source.x1, y + v.y1 - source.y1, x + v.x2 - source.x1, y + v.y2 - source.y1};
  if (zoom == 1) return asIs;
  const double cx = x + source.width() / 2.0, cy = y + source.height() / 2.0;
  const int left = x + source.width() / 2, top = y + source.height() / 2;
  return {int(std::floor(cx + (asIs.x1 - left - 0.5) * zoom)), int(std::floor(cy + (asIs.y1 - top - 0.5) * zoom)),
          int(std::ceil(cx + (asIs.x2 - left + 0.5) * zoom)), int(std::ceil(cy + (asIs.y2 - top + 0.5) * zoom))};
}

// The print button at rest and enlarged under the pointer lies wholly on the screen.
TEST(Workshop, PrintButtonStaysOnTheScreen) {
  Picture sheet(dataPath("gfx/btns.tga"));
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  const Rect print{88, 10, 167, 89};
  for (const double zoom : {1.0, 1.1}) {
    const Rect drawn = drawnRect(sheet, print, 286, 405, zoom);
    EXPECT_TRUE(drawn.inside({0, 0, 640, 480})) << "zoom " << zoom << ": " << describe(drawn);
  }
}

// The clear button at rest, enlarged under the pointer, and its shadow then, leave the parts
// tray's dashed border alone: none of the border's pixels (the light dashes over the blue
// shelf, left of the stage's edge) lies where they are drawn.
TEST(Workshop, ClearButtonStaysOffTheTraysBorder) {
  Picture sheet(dataPath("gfx/btns.tga")), back(dataPath("gfx/zibberback.bmp"));
  ASSERT_TRUE(sheet.ok() && back.ok()) << sheet.error() << back.error();
  auto border = [&](int x, int y) { return x < 249 && back.pixel(x, y)[0] > 150; };
  long borderPixels = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 249; ++x) borderPixels += border(x, y);
  ASSERT_GT(borderPixels, 2000) << "no dashed border around the tray";
  const Rect clear{11, 110, 71, 167};
  const struct { const char *what; int x, y; double zoom; } drawings[] = {
      {"at rest", 202, 420, 1.0}, {"enlarged", 202, 420, 1.1}, {"its shadow", 205, 423, 1.1}};
  for (const auto &d : drawings) {
    const Rect drawn = drawnRect(sheet, clear, d.x, d.y, d.zoom);
    long covered = 0;
    for (int y = std::max(drawn.y1, 0); y < std::min(drawn.y2, 480); ++y)
      for (int x = std::max(drawn.x1, 0); x < std::min(drawn.x2, 640); ++x) covered += border(x, y);
    EXPECT_EQ(covered, 0) << d.what << ": " << describe(drawn);
  }
}

TEST(Pens, TenClearlyDifferentColoursAndAnEraser) {
  double mean[11][3] = {};
  for (int pen = 0; pen <= 10; ++pen) {
    Picture picture(dataPath("gfx/pen" + std::to_string(pen) + ".tga"));
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_GT(picture.coverage({0, 0, 16, 16}), pen < 10 ? 0.9 : 0.3) << "pen " << pen;
    assets_test::meanColour(picture, {0, 0, 16, 16}, mean[pen]);
  }
  for (int a = 0; a <= 10; ++a)
    for (int b = a + 1; b <= 10; ++b) {
      const double d = std::sqrt(std::pow(mean[a][0] - mean[b][0], 2) + std::pow(mean[a][1] - mean[b][1], 2) +
                                 std::pow(mean[a][2] - mean[b][2], 2));
      EXPECT_GT(d, 50) << "pens " << a << " and " << b << " look alike";
    }
}

// Every size of the desktop's icon theme, and the scalable drawing (64 units square), show
// the same head on a clear background.
TEST(Icons, RenderedAtEachThemeSizeAndScalable) {
  double reference[3];
  Picture large(sourcePath("game/icon/zarnik256.png"));
  ASSERT_TRUE(large.ok()) << large.error();
  meanColour(large, {0, 0, 256, 256}, reference);
  const std::pair<const char *, int> icons[] = {
      {"zarnik16.png", 16}, {"zarnik22.png", 22}, {"zarnik24.png", 24},   {"zarnik32.png", 32},
      {"zarnik48.png", 48}, {"zarnik64.png", 64}, {"zarnik128.png", 128}, {"zarnik256.png", 256},
      {"zarnik.svg", 64}};
  for (const auto &[name, size] : icons) {
    SCOPED_TRACE(name);
    Picture icon(sourcePath(std::string("game/icon/") + name));
    ASSERT_TRUE(icon.ok()) << icon.error();
    EXPECT_EQ(icon.width(), size);
    EXPECT_EQ(icon.height(), size);
    EXPECT_TRUE(icon.fileHasAlpha());
    EXPECT_EQ(icon.alpha(0, 0), 0);
    EXPECT_EQ(icon.alpha(size - 1, 0), 0);
    EXPECT_GT(icon.coverage({0, 0, size, size}), 0.4);
    double mean[3];
    meanColour(icon, {0, 0, size, size}, mean);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(mean[c], reference[c], 30) << "colour " << c;
  }
}

}  // namespace

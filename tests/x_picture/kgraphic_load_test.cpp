// KGraphic's pictures as textures on a real OpenGL context: the choice of decoder by the
// name, texture sizes and targets, texel layout, internal formats, the memory estimate,
// the filters, and names on a case-sensitive file system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "KGraphic.h"
#include "gl_screen.h"
#include "picture/picture.h"
#include "picture_files.h"

using gl_screen::kTextureRectangle;
using gl_screen::load;
using gl_screen::Screen;
using picture_files::convertGradient;
using picture_files::convertPattern;
using picture_files::patternPixel;
using picture_files::Rgba;
namespace seam = platform::testseam;

namespace {

// Runs without a Screen and so without an OpenGL context of its own: constructing and destroying a
// KGraphic that never loads anything must not depend on one. The missing width is reported by each
// constructor, so two pictures give two boxes.
TEST(KGraphicConstruction, WithoutAScreenSizeEachPictureShowsTheBoxOnce) {
  seam::captureMessageBoxes(true);
  // screenWidth is shared by all pictures, so the value found here goes back at the end for the
  // tests that follow.
  const short savedWidth = KGraphic::screenWidth;
  KGraphic::screenWidth = 0;
  {
    KGraphic first, second;
    ASSERT_EQ(seam::messageBoxes().size(), 2u);
    for (const auto &box : seam::messageBoxes()) {
      EXPECT_EQ(box.caption, "Screen Dimensions not specified, you will not see anything");
      EXPECT_EQ(box.text, "KGraphic::SetScreenSize Not Called!");
    }
    EXPECT_EQ(first.texture, 0u);
    EXPECT_EQ(first._pixels, nullptr);
    EXPECT_EQ(first._sourceAlpha, GL_SRC_ALPHA);
    EXPECT_EQ(first._destAlpha, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(first._glEnum, static_cast<unsigned>(GL_TEXTURE_2D));
    EXPECT_EQ(first._ftextureWIDTH, 0);
    EXPECT_EQ(first.getWidth(), 0);
    EXPECT_EQ(first.getHeight(), 0);
    EXPECT_FALSE(first._textureWrap);
    EXPECT_FALSE(first._ckActive);
    EXPECT_EQ(first._userPixelPtr, nullptr);
    EXPECT_FALSE(first._userHiDef);
  }  // deleting pictures that were never loaded releases nothing and needs no context
  KGraphic::screenWidth = 640;
  // Drops the two earlier boxes, so that the check below speaks for the third picture alone.
  seam::clearMessageBoxes();
  KGraphic third;
  EXPECT_TRUE(seam::messageBoxes().empty());
  KGraphic::screenWidth = savedWidth;
  seam::reset();
}

// lowered is what the caller's buffer must hold afterwards, and format is the type the returned
// image must report as requested.
struct NameCase {
  const char *given;
  const char *lowered;
  DWORD format;  // 0: no known extension, no image
};

TEST(KGraphicLoadGeneric, ChoosesTheFormatByTheLastExtensionInTableOrder) {
  seam::captureMessageBoxes(true);
  // An extension counts wherever it stands in the name, and when two occur their rank decides, not
  // their position: .bmp wins over .tga in both orders, .tif over a later .jpg, and the folder
  // "shots.png" turns a .tga into type 4. "a.tiff" matches through the .tif it contains, while
  // "a.jpeg" contains no .jpg and gets no image.
  const NameCase cases[] = {
      {"a.tga", "a.tga", 7},
      {"a.jpg", "a.jpg", 3},
      {"a.bmp", "a.bmp", 1},
      {"a.png", "a.png", 4},
      {"a.pcx", "a.pcx", 8},
      {"a.tif", "a.tif", 6},
      {"a.tiff", "a.tiff", 6},
      {"X.TGA.BMP", "x.tga.bmp", 1},
      {"x.bmp.tga", "x.bmp.tga", 1},
      {"shots.png/monster.tga", "shots.png/monster.tga", 4},
      {"a.tif.jpg", "a.tif.jpg", 6},
      {"Gfx\\Logo.TGA", "gfx\\logo.tga", 7},
      {"\xC9T\xC9.BMP", "\xC9t\xC9.bmp", 1},  // bytes outside A to Z stay as they are
      {"a.jpeg", "a.jpeg", 0},
      {"a.gif", "a.gif", 0},
      {"A.TG", "a.tg", 0},
  };
  KGraphic picture;
  for (const NameCase &c : cases) {
    // LoadGeneric lower-cases the name in place, so it needs a writable copy; a string literal
    // must not be modified. The lowering is expected even when no extension is known, as in
    // "A.TG".
    char buffer[64];
    std::strcpy(buffer, c.given);
    // The caller owns the returned image; the unique_ptr deletes it at the end of each round, and
    // a null result is harmless.
    std::unique_ptr<platform::CxImage> image(
        reinterpret_cast<platform::CxImage *>(picture.LoadGeneric(buffer)));
    EXPECT_STREQ(buffer, c.lowered);
    if (c.format == 0) {
      EXPECT_EQ(image, nullptr) << c.given;
    } else {
      // A known extension yields an image object even though no such file exists. The failure
      // shows only in IsValid, so a caller cannot take a non-null pointer for a decoded picture.
      ASSERT_NE(image, nullptr) << c.given;
      EXPECT_EQ(image->GetRequestedType(), c.format) << c.given;
      EXPECT_FALSE(image->IsValid()) << "no such file";
    }
  }
  seam::reset();
}

// The Screen supplies the context that textures need. Pictures local to a test are destroyed
// before the fixture's members, so their textures are released while that context still exists.
class KGraphicLoad : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screen->created()); }
  std::unique_ptr<Screen> screen = std::make_unique<Screen>();
  TempFolder dir;
};

TEST_F(KGraphicLoad, UnknownExtensionReturnsFalseAndReleasesTheOldPicture) {
  KGraphic picture;
  ASSERT_TRUE(load(picture, convertPattern(dir, 8, 8, {}, "PNG24:p.png")));
  const GLuint old = picture.texture;
  ASSERT_TRUE(glIsTexture(old));
  // Taken after the load, so it includes the first picture. At the default depth of 32 its 8 by 8
  // texels count four bytes each, and the failed load must lower the estimate by 256.
  const int memory = KGraphic::videoMemory;
  // The file really exists, so the refusal comes from its extension. A missing file with a known
  // extension is a different case and loads as an empty picture.
  convertPattern(dir, 8, 8, {}, "p.gif");
  EXPECT_FALSE(load(picture, dir / "p.gif"));
  EXPECT_FALSE(glIsTexture(old));
  EXPECT_EQ(picture.texture, 0u);
  EXPECT_EQ(picture.getWidth(), 0);
  EXPECT_EQ(KGraphic::videoMemory, memory - 4 * 8 * 8);
}

TEST_F(KGraphicLoad, PicturesKeepTheirPixelsTopRowFirst) {
  KGraphic picture;
  ASSERT_TRUE(load(picture, convertGradient(dir, {"-compress", "RLE", "-orient", "TopLeft"}, "g.tga")));
  ASSERT_EQ(picture._glEnum, static_cast<unsigned>(GL_TEXTURE_2D));  // 16 by 16 is square
  const auto texels = gl_screen::texels(GL_TEXTURE_2D, 16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const Rgba want = picture_files::expectedPixel(x, y);
      // Four bytes a texel, 16 texels a row: (x, y) = (3, 2) starts at byte 140. Row 0 of the
      // texture must be the top row of the picture, so neither side is flipped.
      const std::uint8_t *t = &texels[(y * 16 + x) * 4];
      ASSERT_EQ(t[0], want.r) << x << "," << y;
      ASSERT_EQ(t[1], want.g) << x << "," << y;
      ASSERT_EQ(t[2], want.b) << x << "," << y;
      ASSERT_EQ(t[3], want.a) << "a TGA with alpha keeps it pixel by pixel";
    }
  // A 24-bit BMP is opaque everywhere, also when the texture keeps alpha.
  ASSERT_TRUE(load(picture, convertGradient(dir, {"-alpha", "off"}, "BMP3:g.bmp")));
  // Starting at 3 in steps of 4 visits the alpha bytes alone. The texture is read again because
  // the local texels still holds the TGA's bytes.
  for (std::size_t i = 3; i < 16 * 16 * 4; i += 4)
    ASSERT_EQ(gl_screen::texels(GL_TEXTURE_2D, 16, 16)[i], 255);
}

TEST_F(KGraphicLoad, InternalFormatFollowsTheFlags) {
  const std::string path = convertGradient(dir, {}, "PNG32:g.png");
  // trueColor chooses the sized format (GL_RGBA8, GL_RGB8) over the unsized one, and hasAlpha
  // decides whether there is an alpha channel at all.
  struct {
    bool trueColor, hasAlpha;
    GLint internal;
  } const cases[] = {{true, true, GL_RGBA8}, {false, true, GL_RGBA},
                     {true, false, GL_RGB8}, {false, false, GL_RGB}};
  for (const auto &c : cases) {
    KGraphic picture;
    ASSERT_TRUE(load(picture, path, c.trueColor, c.hasAlpha));
    EXPECT_EQ(gl_screen::levelParameter(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), c.internal);
    const auto texels = gl_screen::texels(GL_TEXTURE_2D, 16, 16);
    // The first texel of the bottom row, byte 963. A texture without alpha reads back as fully
    // opaque, hence 255 when hasAlpha is false although the PNG has an alpha channel.
    const int bottomRowAlpha = texels[(15 * 16) * 4 + 3];
    EXPECT_EQ(bottomRowAlpha, c.hasAlpha ? picture_files::expectedPixel(0, 15).a : 255);
  }
}

// A picture of width by height, loaded with or without rectangle textures, must land on target in
// a texture of textureWidth by textureHeight.
struct SizeCase {
  int width, height;
  bool rectangles;
  unsigned target;
  int textureWidth, textureHeight;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to describe a
// failing case; otherwise it would print the raw bytes of the struct.
void PrintTo(const SizeCase &c, std::ostream *os) {
  *os << c.width << "x" << c.height << (c.rectangles ? " with" : " without") << " rectangles";
}

class KGraphicTextureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(KGraphicTextureSize, TargetSizeAndPadding) {
  const SizeCase &c = GetParam();
  // Each case builds its own Screen, since the rectangle support is fixed before the window is
  // created. Depth 16 makes the memory estimate two bytes a texel.
  Screen screen(16, c.rectangles);
  ASSERT_TRUE(screen.created());
  ASSERT_EQ(KWindow::getRectangleTexCap(), c.rectangles);
  TempFolder dir;
  KGraphic picture;
  // videoMemory is a running total for all pictures, so only the difference is compared. For 640
  // by 480 it is 614400 on a rectangle texture and 2097152 when padded to 1024 by 1024.
  const int before = KGraphic::videoMemory;
  ASSERT_TRUE(load(picture, convertPattern(dir, c.width, c.height, {}, "PNG24:p.png")));
  EXPECT_EQ(picture.getWidth(), c.width);
  EXPECT_EQ(picture.getHeight(), c.height);
  EXPECT_EQ(picture._glEnum, c.target);
  EXPECT_EQ(picture._ftextureWIDTH, c.textureWidth);
  EXPECT_EQ(picture._ftextureHEIGHT, c.textureHeight);
  // The load leaves its texture bound. The size queries and the texel read below depend on that,
  // as they ask about whatever is bound on the target.
  EXPECT_EQ(gl_screen::boundTexture(c.target), static_cast<GLint>(picture.texture));
  EXPECT_EQ(gl_screen::levelParameter(c.target, GL_TEXTURE_WIDTH), c.textureWidth);
  EXPECT_EQ(gl_screen::levelParameter(c.target, GL_TEXTURE_HEIGHT), c.textureHeight);
  EXPECT_EQ(KGraphic::videoMemory - before, 2 * c.textureWidth * c.textureHeight)
      << "two bytes a texel at depth 16";

  const auto texels = gl_screen::texels(c.target, c.textureWidth, c.textureHeight);
  for (int y = 0; y < c.textureHeight; ++y)
    for (int x = 0; x < c.textureWidth; ++x) {
      const std::uint8_t *t = &texels[(static_cast<std::size_t>(y) * c.textureWidth + x) * 4];
      const bool inside = x < c.width && y < c.height;
      // Texels beyond the picture must be transparent black. For 17 by 9 in a 32 by 32 texture,
      // that starts at column 17 and at row 9.
      const Rgba want = inside ? patternPixel(x, y) : Rgba{0, 0, 0, 0};
      ASSERT_TRUE(t[0] == want.r && t[1] == want.g && t[2] == want.b && t[3] == want.a)
          << "texel " << x << "," << y;
    }

  // Kept in a local because freePicture is expected to release the texture, and the old name is
  // still needed to ask OpenGL about it.
  const GLuint name = picture.texture;
  picture.freePicture();
  EXPECT_EQ(KGraphic::videoMemory, before);
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(picture.getWidth(), 0);
  EXPECT_EQ(picture._glEnum, c.target) << "the target is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, KGraphicTextureSize,
    ::testing::Values(SizeCase{16, 16, true, GL_TEXTURE_2D, 16, 16},
                      SizeCase{2, 2, true, kTextureRectangle, 2, 2},
                      SizeCase{640, 480, true, kTextureRectangle, 640, 480},
                      SizeCase{5, 3, true, kTextureRectangle, 5, 3},
                      SizeCase{16, 16, false, GL_TEXTURE_2D, 16, 16},
                      SizeCase{2, 2, false, GL_TEXTURE_2D, 4, 4},
                      SizeCase{17, 9, false, GL_TEXTURE_2D, 32, 32},
                      SizeCase{640, 480, false, GL_TEXTURE_2D, 1024, 1024}),
    [](const auto &info) {
      // GoogleTest allows only letters, digits and underscores in these names and wants them
      // unique; the suffix tells the two 16x16 cases apart.
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
             (info.param.rectangles ? "_rect" : "_pow2");
    });

TEST(KGraphicMissingFile, LoadsAsAnEmptyPictureWithATexture) {
  for (const bool rectangles : {true, false}) {
    Screen screen(16, rectangles);
    ASSERT_TRUE(screen.created());
    TempFolder dir;
    const int before = KGraphic::videoMemory;
    // Created on the heap so that the delete below runs the destructor while the Screen is alive
    // and its effect can still be checked.
    auto *picture = new KGraphic();
    EXPECT_TRUE(load(*picture, dir / "missing.tga"));
    EXPECT_EQ(picture->getWidth(), 0);
    EXPECT_EQ(picture->getHeight(), 0);
    const GLuint name = picture->texture;
    ASSERT_TRUE(glIsTexture(name));
    const unsigned target = rectangles ? kTextureRectangle : GL_TEXTURE_2D;
    // A picture of zero size keeps zero size as a rectangle texture, while the padded kind never
    // goes below 4 by 4 here. The estimate therefore grows by 0 or by 2 * 4 * 4 = 32 bytes.
    const int side = rectangles ? 0 : 4;
    EXPECT_EQ(picture->_glEnum, target);
    EXPECT_EQ(gl_screen::levelParameter(target, GL_TEXTURE_WIDTH), side);
    EXPECT_EQ(KGraphic::videoMemory - before, 2 * side * side);
    if (!rectangles)
      for (std::uint8_t byte : gl_screen::texels(GL_TEXTURE_2D, 4, 4)) ASSERT_EQ(byte, 0);
    delete picture;
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(KGraphic::videoMemory, before);
  }
}

GLint filterOf(KGraphic &picture) {
  // With the cache cleared, the next call really binds the picture. If the cache already held its
  // name, the bind could be skipped and the queries would read the filters of another texture.
  KGraphic::_oldBindedText = -1;
  picture.qzn_glBindTexture();
  GLint minFilter = 0, magFilter = 0;
  glGetTexParameteriv(picture._glEnum, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(picture._glEnum, GL_TEXTURE_MAG_FILTER, &magFilter);
  // Both filters are expected to be set alike, so returning one of them is enough.
  EXPECT_EQ(minFilter, magFilter);
  return minFilter;
}

TEST_F(KGraphicLoad, TextureQualityBeforeALoadIsLostAfterItApplies) {
  const std::string square = convertPattern(dir, 8, 8, {}, "PNG24:square.png");
  const std::string oblong = convertPattern(dir, 8, 5, {}, "PNG24:oblong.png");
  // One square and one oblong picture, each given a new KGraphic, so that no setting carries over
  // from the previous round.
  for (const std::string &path : {square, oblong}) {
    KGraphic picture;
    // Has no lasting effect: the load that follows leaves GL_NEAREST. The same call made after the
    // load does change the filter.
    picture.setTextureQuality(true);
    ASSERT_TRUE(load(picture, path));
    EXPECT_EQ(filterOf(picture), GL_NEAREST) << path;
    picture.setTextureQuality(true);
    EXPECT_EQ(filterOf(picture), GL_LINEAR) << path;
    EXPECT_FALSE(KGraphic::_graphicQuality) << "not recorded class-wide";
    picture.setTextureQuality(false);
    EXPECT_EQ(filterOf(picture), GL_NEAREST) << path;
  }
  // The class-wide choice reaches every later load.
  KGraphic::setGraphicQuality(true);
  KGraphic picture;
  ASSERT_TRUE(load(picture, oblong));
  EXPECT_EQ(filterOf(picture), GL_LINEAR);
  // The choice is class-wide and outlives this test, so it goes back to false for the loads of
  // later tests.
  KGraphic::setGraphicQuality(false);
}

TEST_F(KGraphicLoad, LoadingDropsARotatedOrZoomedWorldView) {
  KGraphic::setWorldView(10, 20, 30, 2, false);
  KGraphic picture;
  ASSERT_TRUE(load(picture, convertPattern(dir, 4, 4, {}, "PNG24:p.png")));
  GLfloat matrix[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  // The indices divisible by 5 (0, 5, 10 and 15) are the diagonal of the 4 by 4 matrix, so this
  // expects the identity.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  // The load also records its texture in the bind cache, which must match what is really bound or
  // a later blit would skip a bind it needs.
  EXPECT_EQ(KGraphic::_oldBindedText, static_cast<int>(picture.texture));
}

TEST_F(KGraphicLoad, NamesAreOpenedAsGivenThenLowerCased) {
  // A folder with capitals, given exactly: lower-casing it would lose the file.
  std::filesystem::create_directory(dir / "Gfx");
  std::filesystem::copy_file(convertPattern(dir, 4, 2, {}, "PNG24:p.png"), dir / "Gfx/Logo.png");
  KGraphic picture;
  ASSERT_TRUE(load(picture, dir / "Gfx/Logo.png"));
  EXPECT_EQ(picture.getWidth(), 4);

  // Capitals for a file whose name is lower-case: found under the lower-cased name, and
  // the caller's buffer comes back lower-cased.
  std::filesystem::create_directory(dir / "gfx");
  std::filesystem::copy_file(dir / "p.png", dir / "gfx/monster.png");
  // The name below is relative because lower-casing changes the whole string, and that would
  // include any capitals in the temporary folder's own path.
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // There is a "Gfx" and a "gfx" folder but no "GFX", so the name as given cannot be opened on a
  // case-sensitive file system. The array is writable, as the call changes it in place.
  char name[] = "GFX/Monster.PNG";
  // The result is kept and checked later, so the working directory is restored first, whatever the
  // outcome.
  const bool loaded = picture.loadPicture(name, true, true);
  std::filesystem::current_path(saved);
  EXPECT_TRUE(loaded);
  EXPECT_STREQ(name, "gfx/monster.png");
  EXPECT_EQ(picture.getWidth(), 4);
  EXPECT_EQ(picture.getHeight(), 2);
}

}  // namespace

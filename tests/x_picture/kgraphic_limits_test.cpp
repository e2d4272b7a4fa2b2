// The kit's limits as the engine meets them, through KGraphic::loadPicture on a real OpenGL
// context: ordinary texture sizes load in every format up to 4096 by 4096, larger ones
// load as empty pictures, and a file too large for any picture within the limits is
// refused without being read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "KGraphic.h"
#include "gl_screen.h"
#include "picture/picture.h"
#include "picture_files.h"

using gl_screen::load;
using gl_screen::Screen;
using picture_files::run;

namespace {

struct SizedCase {
  const char *format;  // the file's extension
  int width, height;
  bool loads;
  bool grey = false;
};

void PrintTo(const SizedCase &c, std::ostream *os) {
  *os << c.format << " " << c.width << "x" << c.height;
}

// JPEG-2000 has none of the extensions the engine knows: such a file reaches its decoder
// through the kit's fallback, here under a name ending in ".png".
std::string asEngineName(const std::string &jp2) {
  const std::string name = jp2 + ".png";
  EXPECT_TRUE(run({"mv", jp2, name}));
  return name;
}

// A picture of one colour, #336699 (grey: 40 % grey), written by ImageMagick, or for
// JPEG-2000 by opj_compress from ImageMagick's PPM or PGM.
std::string solidPicture(const TempFolder &dir, const SizedCase &c) {
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  const std::string fill = c.grey ? "xc:#666666" : "xc:#336699";
  const std::string name = dir / ("p." + std::string(c.format));
  if (std::string(c.format) != "jp2") {
    // Eight bits a sample: ImageMagick writes 16 by default where the format allows it,
    // and an uncompressed TIFF of 4096 by 4096 would then be larger than the kit takes.
    EXPECT_TRUE(run({"convert", "-size", size, fill, "-type", c.grey ? "Grayscale" : "TrueColor",
                     "-depth", "8", name}));
    return name;
  }
  const std::string source = dir / (c.grey ? "p.pgm" : "p.ppm");
  EXPECT_TRUE(run({"convert", "-size", size, fill, source}));
  EXPECT_TRUE(run({"opj_compress", "-i", source, "-o", name}));
  return asEngineName(name);
}

class KGraphicPictureSizes : public ::testing::TestWithParam<SizedCase> {};

TEST_P(KGraphicPictureSizes, LoadUpTo4096OnEitherSide) {
  const SizedCase &c = GetParam();
  Screen screen;
  ASSERT_TRUE(screen.created());
  TempFolder dir;
  const std::string path = solidPicture(dir, c);
  KGraphic picture;
  ASSERT_TRUE(load(picture, path));
  if (!c.loads) {
    EXPECT_EQ(picture.getWidth(), 0);
    EXPECT_EQ(picture.getHeight(), 0);
    return;
  }
  ASSERT_EQ(picture.getWidth(), c.width);
  ASSERT_EQ(picture.getHeight(), c.height);
  const int textureWidth = static_cast<int>(picture._ftextureWIDTH);
  const int textureHeight = static_cast<int>(picture._ftextureHEIGHT);
  const std::vector<std::uint8_t> texels = gl_screen::texels(picture._glEnum, textureWidth, textureHeight);
  const int want[3] = {c.grey ? 0x66 : 0x33, 0x66, c.grey ? 0x66 : 0x99};
  for (const int y : {0, c.height / 2, c.height - 1})
    for (const int x : {0, c.width / 2, c.width - 1}) {
      const std::uint8_t *t = &texels[(static_cast<std::size_t>(y) * textureWidth + x) * 4];
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(t[i], want[i], 3) << "texel " << x << "," << y;
      EXPECT_EQ(t[3], 255) << "texel " << x << "," << y;
    }
}

std::vector<SizedCase> sizedCases() {
  std::vector<SizedCase> cases;
  const int sizes[][2] = {{1024, 1024}, {1280, 720}, {1920, 1080}, {2048, 2048}, {4096, 4096}};
  for (const char *format : {"png", "tga", "bmp", "jpg", "pcx", "tif"}) {
    for (const auto &size : sizes) cases.push_back({format, size[0], size[1], true});
    cases.push_back({format, 4097, 64, false});
    cases.push_back({format, 64, 4097, false});
  }
  // JPEG-2000 is bounded by its samples as well: a colour picture of 4096 by 4096 would
  // take a second or more to decode, a grey one loads.
  for (const auto &size : sizes)
    cases.push_back({"jp2", size[0], size[1], size[0] < 4096, false});
  cases.push_back({"jp2", 600, 400, true});
  cases.push_back({"jp2", 4096, 4096, true, true});
  cases.push_back({"jp2", 4097, 64, false, true});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, KGraphicPictureSizes, ::testing::ValuesIn(sizedCases()),
                         [](const auto &info) {
                           return std::string(info.param.format) + "_" +
                                  std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) +
                                  (info.param.grey ? "_grey" : "");
                         });

// A lossless JPEG-2000 file of a noisy picture, a third of a megabyte for 256 by 256.
TEST(KGraphicJpegTwoThousand, LosslessNoiseLoads) {
  Screen screen;
  ASSERT_TRUE(screen.created());
  TempFolder dir;
  const std::string noise = dir / "n.ppm";
  ASSERT_TRUE(run({"convert", "-size", "256x256", "xc:gray", "-seed", "7", "+noise", "Random", noise}));
  ASSERT_TRUE(run({"opj_compress", "-i", noise, "-o", dir / "n.jp2"}));
  const std::string path = asEngineName(dir / "n.jp2");
  ASSERT_GT(picture_files::readBytes(path).size(), std::size_t{128} * 1024);
  KGraphic picture;
  ASSERT_TRUE(load(picture, path));
  EXPECT_EQ(picture.getWidth(), 256);
  EXPECT_EQ(picture.getHeight(), 256);
}

// The bytes this process has read from files so far, as the kernel counts them.
long long bytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = -1;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// A sparse file larger than any picture within the limits could need loads as an empty
// picture, and not a byte of it is read; one of just the limit's size is read in full (it
// then fails to decode, being all zeros), which shows that the count sees the loader's
// reads.
TEST(KGraphicFileSize, FileLargerThanAnyPictureIsRefusedUnread) {
  Screen screen;
  ASSERT_TRUE(screen.created());
  TempFolder dir;
  const auto sparse = [&](const std::string &name, unsigned long long size) {
    EXPECT_TRUE(run({"truncate", "-s", std::to_string(size), dir / name}));
    return dir / name;
  };
  const unsigned long long limit = platform::kMaxPictureFileBytes;
  const struct {
    std::string path;
    bool read;
  } cases[] = {
      {sparse("past.tga", limit + 1), false},
      {sparse("huge.bmp", 1ULL << 40), false},
      {sparse("limit.png", limit), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    KGraphic picture;
    const long long before = bytesRead();
    ASSERT_GE(before, 0);
    ASSERT_TRUE(load(picture, c.path));
    const long long read = bytesRead() - before;
    EXPECT_EQ(picture.getWidth(), 0);
    EXPECT_EQ(picture.getHeight(), 0);
    if (c.read)
      EXPECT_GE(read, static_cast<long long>(limit));
    else
      EXPECT_LT(read, 1 << 20);
  }
}

}  // namespace

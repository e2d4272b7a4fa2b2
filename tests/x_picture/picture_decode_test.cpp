// The picture-decoding kit on files written by ImageMagick, and on broken or hostile ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "picture/picture.h"
#include "picture_files.h"

using picture_files::convertGradient;
using picture_files::expectedPixel;
using picture_files::kSide;
using picture_files::readBytes;
using picture_files::Rgba;
using picture_files::writeBytes;
using platform::CxImage;

namespace {

struct FormatCase {
  const char *label;
  std::vector<std::string> options;
  std::string output;
  DWORD format;
  int bitsPerPixel;    // as the file stores it
  bool alpha;          // the picture keeps the gradient's alpha
  int tolerance;       // per channel; 0 for lossless formats, and ImageMagick's own
                       // rounding for the 5-bit channels of 16-bit TGA
  bool grey = false;   // made from the grey gradient
  bool alphaOneBit = false;
};

void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.label; }

const std::vector<FormatCase> kFormats = {
    {"bmp_palette8", {"-alpha", "off", "-type", "Palette"}, "BMP3:pal8.bmp", 1, 8, false, 0},
    {"bmp_rgb24", {"-alpha", "off", "-type", "TrueColor"}, "BMP3:rgb24.bmp", 1, 24, false, 0},
    {"bmp_rgba32", {"-type", "TrueColorAlpha"}, "BMP:rgba32.bmp", 1, 32, true, 0},
    // ImageMagick writes its rows top first; -orient TopLeft makes it say so in the header
    // (without it the header claims bottom first), and -flip gives a true bottom-up file.
    {"tga_rgb24", {"-alpha", "off", "-compress", "None", "-orient", "TopLeft"}, "rgb24.tga", 7, 24, false, 0},
    {"tga_rgb24_bottom_up", {"-alpha", "off", "-compress", "None", "-flip"}, "up24.tga", 7, 24, false, 0},
    {"tga_rgba32", {"-compress", "None", "-orient", "TopLeft"}, "rgba32.tga", 7, 32, true, 0},
    {"tga_rgba32_bottom_up", {"-compress", "None", "-flip"}, "up32.tga", 7, 32, true, 0},
    {"tga_rle24", {"-alpha", "off", "-compress", "RLE", "-orient", "TopLeft"}, "rle24.tga", 7, 24, false, 0},
    {"tga_rle32", {"-compress", "RLE", "-orient", "TopLeft"}, "rle32.tga", 7, 32, true, 0},
    {"tga_rgb16", {"-alpha", "off", "-depth", "5", "-orient", "TopLeft"}, "rgb16.tga", 7, 16, false, 17},
    {"tga_argb16", {"-depth", "5", "-orient", "TopLeft"}, "argb16.tga", 7, 16, true, 17, false, true},
    {"tga_argb16_bottom_up", {"-depth", "5", "-flip"}, "upargb16.tga", 7, 16, true, 17, false, true},
    {"tga_argb16_rle", {"-depth", "5", "-compress", "RLE", "-orient", "TopLeft"}, "rleargb16.tga", 7, 16, true, 17, false, true},
    {"png_grey", {}, "grey.png", 4, 8, false, 0, true},
    {"png_palette", {"-alpha", "off"}, "PNG8:pal.png", 4, 8, false, 0},
    {"png_rgba", {}, "PNG32:rgba.png", 4, 32, true, 0},
    {"jpeg", {"-alpha", "off", "-quality", "100"}, "q100.jpg", 3, 24, false, 12},
    {"tiff_rgb", {"-alpha", "off", "-compress", "LZW"}, "rgb.tif", 6, 24, false, 0},
    // libtiff hands alpha pictures over premultiplied; dividing back loses a little.
    {"tiff_rgba", {"-compress", "LZW"}, "rgba.tif", 6, 32, true, 9},
    {"pcx", {"-alpha", "off"}, "rgb.pcx", 8, 0, false, 0},
    {"jpeg2000_by_fallback", {"-alpha", "off", "-quality", "100"}, "rgb.jp2", 7, 24, false, 4},
};

Rgba expectedFor(const FormatCase &c, int x, int y) {
  Rgba p = expectedPixel(x, y);
  if (c.grey) p.g = p.b = p.r;
  if (!c.alpha) p.a = 255;
  if (c.alphaOneBit) p.a = p.a >= 127 ? 255 : 0;  // ImageMagick sets the bit from 127 up
  return p;
}

class PictureFormats : public ::testing::TestWithParam<FormatCase> {
 protected:
  TempFolder dir;
};

TEST_P(PictureFormats, DecodesEveryPixelWithRowsFromTheBottom) {
  const FormatCase &c = GetParam();
  const std::string path = convertGradient(dir, c.options, c.output, c.grey);
  CxImage image(path.c_str(), c.format);

  ASSERT_EQ(image.GetWidth(), 16u);
  ASSERT_EQ(image.GetHeight(), 16u);
  if (c.bitsPerPixel != 0) {
    EXPECT_EQ(image.GetBpp(), c.bitsPerPixel);
  }
  EXPECT_EQ(image.GetColorType() == 4, c.alpha);

  for (int y = 0; y < kSide; ++y) {
    const std::uint8_t *row = image.GetRowRGBA(static_cast<DWORD>(y));
    ASSERT_NE(row, nullptr);
    for (int x = 0; x < kSide; ++x) {
      const Rgba want = expectedFor(c, x, y);
      const RGBQUAD got = image.GetPixelColor(x, kSide - 1 - y, true);
      SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
      EXPECT_NEAR(got.rgbRed, want.r, c.tolerance);
      EXPECT_NEAR(got.rgbGreen, want.g, c.tolerance);
      EXPECT_NEAR(got.rgbBlue, want.b, c.tolerance);
      EXPECT_EQ(got.rgbReserved, want.a);
      EXPECT_EQ(image.GetPixelColor(x, kSide - 1 - y, false).rgbReserved, 0);
      EXPECT_EQ(row[4 * x + 0], got.rgbRed);
      EXPECT_EQ(row[4 * x + 1], got.rgbGreen);
      EXPECT_EQ(row[4 * x + 2], got.rgbBlue);
      EXPECT_EQ(row[4 * x + 3], got.rgbReserved);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ImageMagickFiles, PictureFormats, ::testing::ValuesIn(kFormats),
                         [](const auto &info) { return std::string(info.param.label); });

void expectEmpty(const CxImage &image) {
  EXPECT_EQ(image.GetWidth(), 0u);
  EXPECT_EQ(image.GetHeight(), 0u);
  EXPECT_EQ(image.GetBpp(), 0);
  EXPECT_NE(image.GetColorType(), 4u);
  EXPECT_EQ(image.GetRowRGBA(0), nullptr);
  const RGBQUAD outside = image.GetPixelColor(0, 0, true);
  EXPECT_EQ(outside.rgbRed | outside.rgbGreen | outside.rgbBlue | outside.rgbReserved, 0);
}

TEST(PictureKit, MissingFileAndForeignBytesGiveAnEmptyImage) {
  TempFolder dir;
  expectEmpty(CxImage((dir / "none.tga").c_str(), 7));
  writeBytes((dir / "text.bmp"), {'h', 'e', 'l', 'l', 'o', '\n'});
  expectEmpty(CxImage((dir / "text.bmp").c_str(), 1));
  writeBytes((dir / "zero.png"), {});
  expectEmpty(CxImage((dir / "zero.png").c_str(), 4));
  expectEmpty(CxImage(nullptr, 0, 7));
}

TEST(PictureKit, FallsBackToTheFormatTheBytesHold) {
  TempFolder dir;
  const std::string tga = convertGradient(dir, {"-orient", "TopLeft"}, "real.tga");
  const std::string png = convertGradient(dir, {}, "PNG32:real.png");
  // A TGA passed as PNG and a PNG passed as TGA (which has no signature to refuse it).
  for (const auto &[path, format] : {std::pair{tga, 4u}, std::pair{png, 7u}, std::pair{png, 99u}}) {
    CxImage image(path.c_str(), format);
    ASSERT_EQ(image.GetWidth(), 16u) << path;
    const RGBQUAD p = image.GetPixelColor(3, 15, true);  // top row
    EXPECT_EQ(p.rgbRed, expectedPixel(3, 0).r);
    EXPECT_EQ(p.rgbReserved, expectedPixel(3, 0).a);
  }
}

TEST(PictureKit, ATransparentColourOfAnRgbPngBecomesAlpha) {
  TempFolder dir;
  // The pattern's pixel (0, 0) is pure blue; PNG24 stores that as a tRNS colour.
  const std::string path =
      picture_files::convertPattern(dir, 4, 4, {"-transparent", "#0000FF"}, "PNG24:key.png");
  CxImage image(path.c_str(), 4);
  ASSERT_EQ(image.GetWidth(), 4u);
  EXPECT_EQ(image.GetColorType(), 4u);
  EXPECT_EQ(image.GetPixelColor(0, 3, true).rgbReserved, 0);
  EXPECT_EQ(image.GetPixelColor(1, 3, true).rgbReserved, 255);
  EXPECT_EQ(image.GetPixelColor(1, 3, true).rgbRed, picture_files::patternPixel(1, 0).r);
}

TEST(PictureKit, OutsideCoordinatesGiveZero) {
  TempFolder dir;
  CxImage image(convertGradient(dir, {}, "PNG32:a.png").c_str(), 4);
  ASSERT_TRUE(image.IsValid());
  for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{16, 0}, std::pair{0, 16}}) {
    const RGBQUAD p = image.GetPixelColor(x, y, true);
    EXPECT_EQ(p.rgbRed | p.rgbGreen | p.rgbBlue | p.rgbReserved, 0) << x << "," << y;
  }
  EXPECT_EQ(image.GetRowRGBA(16), nullptr);
}

// An 18-byte TGA header followed by the given bytes.
std::vector<std::uint8_t> tga(std::uint8_t type, int width, int height, std::uint8_t depth,
                              std::vector<std::uint8_t> body) {
  std::vector<std::uint8_t> bytes = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                                     static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8),
                                     depth, 0x20};  // top-left origin
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

TEST(PictureKit, HostileHeadersAreRefusedBeforeAllocating) {
  // 65,535 by 65,535 at 32 bits would ask for 16 GiB.
  const std::vector<std::vector<std::uint8_t>> files = {
      tga(2, 65535, 65535, 32, std::vector<std::uint8_t>(64, 0xff)),
      tga(10, 65535, 65535, 32, {0xff, 1, 2, 3, 4}),
      // PNG whose IHDR claims 65,535 by 65,535.
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
       0, 0, 0xff, 0xff, 0, 0, 0xff, 0xff, 8, 6, 0, 0, 0, 0, 0, 0, 0},
      // BMP claiming 65,535 by -65,535 (top-down).
      {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0xff, 0xff, 0, 0,
       0x01, 0x00, 0xff, 0xff, 1, 0, 32, 0, 0, 0, 0, 0},
  };
  for (const auto &bytes : files) expectEmpty(CxImage(bytes.data(), bytes.size(), 7));
}

TEST(PictureKit, RleRunPastTheEndIsClippedToThePicture) {
  // A 2 by 2 RLE picture whose one packet repeats a pixel 128 times.
  const auto bytes = tga(10, 2, 2, 24, {0xff, 0x10, 0x20, 0x30});
  CxImage image(bytes.data(), bytes.size(), 7);
  ASSERT_EQ(image.GetWidth(), 2u);
  ASSERT_EQ(image.GetHeight(), 2u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      const RGBQUAD p = image.GetPixelColor(x, y, true);
      EXPECT_EQ(p.rgbRed, 0x30);
      EXPECT_EQ(p.rgbBlue, 0x10);
    }
}

TEST(PictureKit, PaletteIndexBeyondThePaletteGivesOpaqueBlack) {
  // A colour-mapped TGA, 3 by 1, with a map of two colours and the indices 0, 1 and 200.
  const std::vector<std::uint8_t> bytes = {0, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 3, 0, 1, 0, 8, 0x20,
                                           0x00, 0x00, 0xff,  // red
                                           0xff, 0x00, 0x00,  // blue
                                           0, 1, 200};
  CxImage image(bytes.data(), bytes.size(), 7);
  ASSERT_EQ(image.GetWidth(), 3u);
  EXPECT_EQ(image.GetBpp(), 8);
  const RGBQUAD red = image.GetPixelColor(0, 0, true), blue = image.GetPixelColor(1, 0, true),
                beyond = image.GetPixelColor(2, 0, true);
  EXPECT_EQ(red.rgbRed, 255);
  EXPECT_EQ(blue.rgbBlue, 255);
  EXPECT_EQ(beyond.rgbRed | beyond.rgbGreen | beyond.rgbBlue, 0);
  EXPECT_EQ(beyond.rgbReserved, 255);

  // The same in an 8-bit BMP whose palette holds two colours: the decoder refuses it.
  const std::vector<std::uint8_t> bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
                                         40, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0,
                                         0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         2, 0, 0, 0, 2, 0, 0, 0,
                                         0x00, 0x00, 0xff, 0, 0xff, 0x00, 0x00, 0,
                                         0, 1, 200, 255};
  expectEmpty(CxImage(bmp.data(), bmp.size(), 1));
}

// A file cut short is refused like an undecodable one, wherever the cut falls in its
// picture data: just past a TGA's 18-byte header (which still claims the whole picture),
// and a third, half and nine tenths of the way through. No decoder may fill in the rest.
struct CutCase {
  const char *label;
  std::vector<std::string> options;
  std::string output;
  DWORD format;
  bool gradient = false;  // the 16 by 16 gradient with alpha, else a 64 by 48 pattern
};

void PrintTo(const CutCase &c, std::ostream *os) { *os << c.label; }

class CutPictures : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutPictures, AreRefusedAtEveryCut) {
  const CutCase &c = GetParam();
  TempFolder dir;
  const std::string path = c.gradient ? convertGradient(dir, c.options, c.output)
                                      : picture_files::convertPattern(dir, 64, 48, c.options, c.output);
  const std::vector<std::uint8_t> whole = readBytes(path);
  {
    CxImage image(whole.data(), whole.size(), c.format);
    ASSERT_EQ(image.GetWidth(), c.gradient ? 16u : 64u) << "the whole file decodes";
  }
  for (const std::size_t keep : {std::size_t{18}, whole.size() / 3, whole.size() / 2,
                                 whole.size() * 9 / 10}) {
    SCOPED_TRACE("cut to " + std::to_string(keep) + " of " + std::to_string(whole.size()));
    const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + keep);
    expectEmpty(CxImage(part.data(), part.size(), c.format));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CutPictures,
    ::testing::Values(
        CutCase{"tga_raw24", {"-alpha", "off", "-compress", "None"}, "raw.tga", 7},
        CutCase{"tga_rle24", {"-alpha", "off", "-compress", "RLE"}, "rle.tga", 7},
        CutCase{"tga_rle32", {"-compress", "RLE"}, "rle32.tga", 7, true},
        CutCase{"tga_palette", {"-alpha", "off", "-type", "Palette", "-compress", "None"}, "pal.tga", 7},
        CutCase{"tga_argb16", {"-depth", "5"}, "a16.tga", 7, true},
        CutCase{"tga_argb16_rle", {"-depth", "5", "-compress", "RLE"}, "a16r.tga", 7, true},
        CutCase{"bmp_rgb24", {"-alpha", "off"}, "BMP3:t.bmp", 1},
        CutCase{"bmp_rle8", {"-alpha", "off", "-type", "Palette", "-compress", "RLE"}, "BMP3:r.bmp", 1},
        CutCase{"pcx", {"-alpha", "off"}, "t.pcx", 8},
        CutCase{"pcx_palette", {"-alpha", "off", "-type", "Palette"}, "p.pcx", 8},
        CutCase{"tiff_lzw", {"-alpha", "off", "-compress", "LZW"}, "t.tif", 6},
        CutCase{"tiff_none", {"-alpha", "off", "-compress", "None"}, "n.tif", 6},
        CutCase{"jpeg", {"-alpha", "off", "-quality", "90"}, "t.jpg", 3},
        CutCase{"jpeg_progressive", {"-alpha", "off", "-interlace", "JPEG"}, "p.jpg", 3},
        // Without the text chunks ImageMagick writes after the picture data, which a cut
        // may take away without touching the picture.
        CutCase{"png", {"-strip"}, "PNG24:t.png", 4},
        CutCase{"png_interlaced", {"-strip", "-interlace", "PNG"}, "PNG32:i.png", 4, true},
        CutCase{"jpeg2000", {"-quality", "100"}, "t.jp2", 11},
        CutCase{"jpeg2000_codestream", {"-quality", "100"}, "t.j2k", 11}),
    [](const auto &info) { return std::string(info.param.label); });

// Pictures are refused past 4096 pixels on either side, from their headers; up to it they
// decode. A file that uses the fallback order may still be read by another decoder, so each
// is asked for its own format.
TEST(PictureKit, PicturesPastTheSizeLimitsAreRefused) {
  TempFolder dir;
  const auto solid = [&](const std::string &size, const std::vector<std::string> &options,
                         const std::string &output) {
    std::vector<std::string> argv = {"convert", "-size", size, "xc:#336699"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(dir / output);
    EXPECT_TRUE(picture_files::run(argv)) << output;
    return dir / output;
  };
  const struct {
    std::string file;
    DWORD format;
    unsigned width, height;  // 0 by 0: refused
  } cases[] = {
      {solid("4096x16", {}, "wide.png"), 4, 4096, 16},
      {solid("16x4096", {"-compress", "RLE"}, "tall.tga"), 7, 16, 4096},
      {solid("4097x16", {}, "past.png"), 4, 0, 0},
      {solid("16x4097", {"-compress", "RLE"}, "past.tga"), 7, 0, 0},
      {solid("4097x16", {}, "past.bmp"), 1, 0, 0},
      {solid("4097x16", {}, "past.jpg"), 3, 0, 0},
      {solid("16x4097", {}, "past.pcx"), 8, 0, 0},
      {solid("16x4097", {}, "past.tif"), 6, 0, 0},
      {solid("4097x16", {}, "past.jp2"), 11, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    CxImage image(c.file.c_str(), c.format);
    EXPECT_EQ(image.GetWidth(), c.width);
    EXPECT_EQ(image.GetHeight(), c.height);
  }
}

// JPEG-2000 is bounded by what its decoding costs: its bytes, its samples (width × height
// × components), its tiles. At each bound a file decodes; past it, it is refused.
TEST(PictureKit, JpegTwoThousandPastItsCostBoundsIsRefused) {
  TempFolder dir;
  const auto encode = [&](const std::string &source, const std::vector<std::string> &options,
                          const std::string &output) {
    std::vector<std::string> argv = {"opj_compress", "-i", source, "-o", dir / output};
    argv.insert(argv.end(), options.begin(), options.end());
    EXPECT_TRUE(picture_files::run(argv)) << output;
    return dir / output;
  };
  const auto make = [&](const std::string &size, const std::string &fill, const std::string &name) {
    EXPECT_TRUE(picture_files::run({"convert", "-size", size, fill, dir / name})) << name;
    return dir / name;
  };
  const std::string grey2048 = make("2048x2048", "xc:gray40", "g2048.pgm");
  const std::string grey2112 = make("2048x2112", "xc:gray40", "g2112.pgm");
  const std::string rgba2048 = make("2048x2048", "xc:#33669980", "rgba2048.pam");
  const std::string rgba2049 = make("2049x2048", "xc:#33669980", "rgba2049.pam");
  const std::string noise = make("640x640", "xc:gray", "n.ppm");
  ASSERT_TRUE(picture_files::run({"convert", noise, "+noise", "Random", noise}));
  const struct {
    std::string file;
    unsigned width, height;  // 0 by 0: refused
  } cases[] = {
      {encode(grey2048, {"-t", "64,64"}, "tiles1024.jp2"), 2048, 2048},  // 32 by 32 tiles
      {encode(grey2112, {"-t", "64,64"}, "tiles1056.jp2"), 0, 0},        // 32 by 33
      {encode(rgba2048, {}, "samples.jp2"), 2048, 2048},                  // 2048² × 4
      {encode(rgba2049, {}, "pastsamples.jp2"), 0, 0},
      {encode(noise, {}, "bytes.jp2"), 0, 0},  // lossless noise: over a megabyte
      {encode(noise, {"-r", "4"}, "fewerbytes.jp2"), 640, 640},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    CxImage image(c.file.c_str(), 11);
    EXPECT_EQ(image.GetWidth(), c.width);
    EXPECT_EQ(image.GetHeight(), c.height);
  }
  EXPECT_GT(readBytes(dir / "bytes.jp2").size(), std::size_t{1} << 20);
  EXPECT_LT(readBytes(dir / "fewerbytes.jp2").size(), std::size_t{1} << 20);
}

// The JPEG decoder goes over the whole picture once a scan: a file of many tiny scans is
// refused. Encoders write about ten; the last one repeated makes up any count (0xFF 0xDA
// starts a scan, and cannot occur inside a scan's data).
TEST(PictureKit, JpegOfMoreThanAHundredScansIsRefused) {
  TempFolder dir;
  const std::vector<std::uint8_t> whole =
      readBytes(convertGradient(dir, {"-alpha", "off", "-interlace", "JPEG"}, "p.jpg"));
  std::vector<std::size_t> scans;
  for (std::size_t i = 0; i + 1 < whole.size(); ++i)
    if (whole[i] == 0xff && whole[i + 1] == 0xda) scans.push_back(i);
  ASSERT_GT(scans.size(), 1u);
  ASSERT_LT(scans.size(), 100u);
  const std::vector<std::uint8_t> last(whole.begin() + scans.back(), whole.end() - 2);  // before EOI
  const auto withScans = [&](std::size_t count) {
    std::vector<std::uint8_t> bytes(whole.begin(), whole.end() - 2);
    for (std::size_t i = scans.size(); i < count; ++i) bytes.insert(bytes.end(), last.begin(), last.end());
    bytes.insert(bytes.end(), {0xff, 0xd9});
    return bytes;
  };
  const std::vector<std::uint8_t> hundred = withScans(100), more = withScans(101);
  CxImage image(hundred.data(), hundred.size(), 3);
  EXPECT_EQ(image.GetWidth(), 16u);
  EXPECT_EQ(image.GetHeight(), 16u);
  expectEmpty(CxImage(more.data(), more.size(), 3));
}

// A chunk that claims more bytes than the file holds: refused (at once, where libpng
// would read through the whole claimed length), unless the cut comes after the picture's
// data, which libpng never reads.
TEST(PictureKit, PngChunkRunningPastTheEnd) {
  TempFolder dir;
  const std::vector<std::uint8_t> whole = readBytes(convertGradient(dir, {}, "PNG32:g.png"));
  ASSERT_GT(whole.size(), 33u);
  const auto withChunk = [](std::vector<std::uint8_t> bytes, std::size_t at, const char *type) {
    bytes.resize(at);
    const std::uint8_t claim[] = {0x65, 0x53, 0xf1, 0x00};  // 1.7 GB
    bytes.insert(bytes.end(), claim, claim + 4);
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), 40, 'x');
    return bytes;
  };
  const std::size_t afterHeader = 33, beforeEnd = whole.size() - 12;  // IHDR; IEND
  for (const char *type : {"tEXt", "zzZz", "IDAT"}) {
    SCOPED_TRACE(type);
    const std::vector<std::uint8_t> bytes = withChunk(whole, afterHeader, type);
    expectEmpty(CxImage(bytes.data(), bytes.size(), 4));
  }

  const std::vector<std::uint8_t> tail = withChunk(whole, beforeEnd, "tEXt");
  CxImage image(tail.data(), tail.size(), 4);
  EXPECT_EQ(image.GetWidth(), 16u);
  EXPECT_EQ(image.GetHeight(), 16u);
}

}  // namespace

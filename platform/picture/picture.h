// The picture-decoding kit: a picture file decoded once into memory, asked for its size,
// its depth, whether it has an alpha channel and the colour of each pixel.
//
// Decoding goes through SDL2_image (TGA, JPEG, BMP, PNG, PCX, TIFF) and OpenJPEG
// (JPEG-2000). The format named at construction is tried first, then every format the
// kit knows. A file that cannot be opened or that no decoder accepts gives an empty
// image (0 by 0, 0 bits per pixel, no alpha); the object always exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/wintypes.h"

// One pixel as Windows lays it out: blue, green, red, then a reserved byte that carries
// the pixel's alpha when asked for.
struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

namespace platform {

// The format numbers the kit is constructed with.
enum PictureFormat : DWORD {
  PICTURE_FORMAT_UNKNOWN = 0,
  PICTURE_FORMAT_BMP = 1,
  PICTURE_FORMAT_JPG = 3,
  PICTURE_FORMAT_PNG = 4,
  PICTURE_FORMAT_TIF = 6,
  PICTURE_FORMAT_TGA = 7,
  PICTURE_FORMAT_PCX = 8,
  PICTURE_FORMAT_JP2 = 11,
};

// GetColorType values; 4 says the image has an alpha channel.
enum PictureColorType : DWORD {
  PICTURE_COLOR_PALETTE = 1,
  PICTURE_COLOR_RGB = 2,
  PICTURE_COLOR_ALPHA = 4,
};

// The kit's limits. A picture wider or taller than kMaxPictureSide is refused from its
// header, before anything is allocated for it, so a hostile header cannot ask for
// gigabytes; the largest texture a picture then needs is 4096 by 4096 texels (64 MiB to
// upload). A file larger than kMaxPictureFileBytes, what the largest picture could need
// stored uncompressed at four bytes a pixel with room for its headers, is refused from
// its size alone, without being read. JPEG-2000, whose decoding costs far more a byte,
// has bounds of its own on its bytes, samples, tiles and resolution levels (see
// picture_decoders.h). Picture data that ends before its header says it should is
// refused like an undecodable file, never completed with invented pixels. With these
// limits any file decodes or is refused within about half a second, and every broken or
// hostile one of the fuzz corpus within a few tens of milliseconds.
constexpr std::size_t kMaxPictureSide = 4096;
constexpr std::size_t kMaxPicturePixels = kMaxPictureSide * kMaxPictureSide;
constexpr std::size_t kMaxPictureFileBytes = kMaxPicturePixels * 4 + (std::size_t{1} << 20);

// A decoded picture as the kit keeps it.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // as stored in the file
  bool hasAlpha = false;
  bool hasPalette = false;
  std::vector<std::uint8_t> rgba;  // top row first, R G B A
};

class CxImage {
 public:
  // Opens the file and decodes it, the given format first.
  CxImage(const char *filename, DWORD format);
  // Decodes a picture file already in memory; maxPixels lowers the size limit.
  CxImage(const std::uint8_t *data, std::size_t size, DWORD format,
          std::size_t maxPixels = kMaxPicturePixels);
  virtual ~CxImage();

  CxImage(const CxImage &) = delete;
  CxImage &operator=(const CxImage &) = delete;

  DWORD GetWidth() const { return static_cast<DWORD>(picture_.width); }
  DWORD GetHeight() const { return static_cast<DWORD>(picture_.height); }
  // Bits per pixel of the picture as stored in its file (8 for a palette or grey image,
  // 16, 24 or 32 for direct colour); 0 for an empty image.
  WORD GetBpp() const { return static_cast<WORD>(picture_.bitsPerPixel); }
  DWORD GetColorType() const;
  bool IsValid() const { return picture_.width != 0 && picture_.height != 0; }
  // The format number the kit was constructed with.
  DWORD GetRequestedType() const { return requestedFormat_; }

  // The colour of pixel (x, y), y counted from the bottom row. With getAlpha the reserved
  // byte holds the pixel's alpha (255 where the picture has none), otherwise 0. Outside
  // the picture: all zero.
  RGBQUAD GetPixelColor(LONG x, LONG y, bool getAlpha) const;

  // Row `rowFromTop` as GetWidth() pixels of four bytes: red, green, blue, alpha; null
  // outside the picture. Lets a caller copy whole rows instead of asking pixel by pixel.
  const std::uint8_t *GetRowRGBA(DWORD rowFromTop) const;

 private:
  void decode(const std::uint8_t *data, std::size_t size, DWORD format, std::size_t maxPixels);

  DWORD requestedFormat_ = PICTURE_FORMAT_UNKNOWN;
  DecodedPicture picture_;
};

}  // namespace platform

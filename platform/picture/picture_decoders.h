// The decoders behind CxImage, one per family of formats. Each takes the whole file in
// memory and either fills a DecodedPicture or returns false and leaves it empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "picture.h"

namespace platform {

// A file's bytes as the decoders read their headers: has() says whether a read stays
// inside the file, and the readers take a whole field of either byte order.
class FileBytes {
 public:
  FileBytes(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
  bool has(std::size_t offset, std::size_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }
  std::uint8_t u8(std::size_t at) const { return data_[at]; }
  std::uint32_t le16(std::size_t at) const { return data_[at] | data_[at + 1] << 8; }
  std::uint32_t be16(std::size_t at) const { return data_[at] << 8 | data_[at + 1]; }
  std::uint32_t le32(std::size_t at) const { return le16(at) | le16(at + 2) << 16; }
  std::uint32_t be32(std::size_t at) const { return be16(at) << 16 | be16(at + 2); }
  bool startsWith(const char *magic, std::size_t count) const {
    return has(0, count) && std::memcmp(data_, magic, count) == 0;
  }

 private:
  const std::uint8_t *data_;
  std::size_t size_;
};

// The width and height that the file's header claims for the given format, read without
// decoding anything. False when the bytes do not begin like a file of that format, and for
// a JPEG file of more than kMaxJpegScans scans (the decoder goes over the whole picture
// once a scan, and a megabyte of tiny scans would cost it seconds; encoders write ten or
// so) or one whose markers end before its end-of-picture marker (a cut file).
constexpr std::size_t kMaxJpegScans = 100;
bool probePictureSize(PictureFormat format, const std::uint8_t *data, std::size_t size,
                      int &width, int &height);

// False when the file ends before the picture data its headers announce does (TGA, PNG;
// true for the other formats: a cut JPEG is found by probePictureSize's walk over its
// markers, and the other decoders find a cut themselves).
bool holdsWholePicture(PictureFormat format, const std::uint8_t *data, std::size_t size);

// TGA, JPEG, BMP, PNG, PCX and TIFF through SDL2_image; false for a picture whose decoder
// ran past the end of the file.
bool decodeWithSdlImage(PictureFormat format, const std::uint8_t *data, std::size_t size,
                        DecodedPicture &out);

// A 16-bit TGA whose header declares one alpha bit, which SDL_image would drop; false for
// every other TGA, and for one whose data ends before its last pixel.
bool decodeTga16WithAlpha(const std::uint8_t *data, std::size_t size, DecodedPicture &out);

// JPEG-2000 (a .jp2 file or a bare codestream) through OpenJPEG. Its decoding costs
// several times more than the other decoders' for a file of the same size, so a file is
// refused, before OpenJPEG reads it, when what its decoding would cost passes one of these
// bounds: its bytes (the entropy decoding), its samples, width × height × components (the
// wavelet transform), its tiles (each set up in full when the header is read) and its
// wavelet levels. At the bounds a file decodes in about half a second. A codestream that
// does not close with its end marker has been cut and is refused as well.
constexpr std::size_t kMaxJpeg2000Bytes = 1024 * 1024;
constexpr std::size_t kMaxJpeg2000Samples = std::size_t{2048} * 2048 * 4;
constexpr std::size_t kMaxJpeg2000Tiles = 1024;
constexpr unsigned kMaxJpeg2000Levels = 12;
bool decodeJpeg2000(const std::uint8_t *data, std::size_t size, std::size_t maxPixels,
                    DecodedPicture &out);

}  // namespace platform

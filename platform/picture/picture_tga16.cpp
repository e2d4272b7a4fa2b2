// 16-bit TGA pictures whose header declares one alpha bit. SDL_image reads every 16-bit
// TGA as 5-5-5 colour and drops that bit, so these are decoded here: A1 R5 G5 B5, raw or
// run-length encoded, in any of the four orientations. A picture whose alpha bits are all
// clear is taken as opaque (writers that declare the bit without using it), as SDL does
// for 32-bit BMP files without alpha. Data that ends before the last pixel is refused.
#include "picture_decoders.h"

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 18;

std::uint8_t expand5(unsigned value) { return static_cast<std::uint8_t>(value << 3 | value >> 2); }

}  // namespace

bool decodeTga16WithAlpha(const std::uint8_t *data, std::size_t size, DecodedPicture &out) {
  if (size < kHeaderSize) return false;
  const unsigned idLength = data[0], colourMapType = data[1], imageType = data[2];
  const unsigned mapLength = data[5] | data[6] << 8, mapEntryBits = data[7];
  const int width = data[12] | data[13] << 8, height = data[14] | data[15] << 8;
  const unsigned depth = data[16], descriptor = data[17];
  if ((imageType != 2 && imageType != 10) || depth != 16 || (descriptor & 0x0f) != 1 ||
      colourMapType > 1 || width == 0 || height == 0)
    return false;

  std::size_t at = kHeaderSize + idLength;
  if (colourMapType == 1) at += static_cast<std::size_t>(mapLength) * ((mapEntryBits + 7) / 8);

  out.width = width;
  out.height = height;
  out.bitsPerPixel = 16;
  out.hasAlpha = true;
  out.hasPalette = false;
  out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);

  const bool topFirst = descriptor & 0x20, rightToLeft = descriptor & 0x10;
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  // The place of the index-th pixel of the file in the top-first picture.
  auto texel = [&](std::size_t index) {
    const std::size_t fileRow = index / width, fileColumn = index % width;
    const std::size_t row = topFirst ? fileRow : height - 1 - fileRow;
    const std::size_t column = rightToLeft ? width - 1 - fileColumn : fileColumn;
    return &out.rgba[(row * width + column) * 4];
  };
  bool anyAlpha = false;
  auto put = [&](std::size_t index, unsigned value) {
    std::uint8_t *to = texel(index);
    to[0] = expand5(value >> 10 & 31);
    to[1] = expand5(value >> 5 & 31);
    to[2] = expand5(value & 31);
    to[3] = value & 0x8000 ? 255 : 0;
    anyAlpha = anyAlpha || (value & 0x8000);
  };
  auto readPixel = [&](unsigned &value) {
    if (at + 2 > size) return false;
    value = data[at] | data[at + 1] << 8;
    at += 2;
    return true;
  };

  std::size_t done = 0;
  bool ended = false;
  unsigned value = 0;
  while (done < pixels && !ended) {
    std::size_t count = 1;
    bool run = false;
    if (imageType == 10) {
      if (at >= size) break;
      const unsigned packet = data[at++];
      count = (packet & 0x7f) + 1;
      run = packet & 0x80;
      if (run && !readPixel(value)) break;
    }
    for (std::size_t i = 0; i < count && done < pixels; ++i) {
      if (!run && !readPixel(value)) {
        ended = true;
        break;
      }
      put(done++, value);
    }
  }
  if (done < pixels) {
    out = DecodedPicture{};
    return false;
  }
  if (!anyAlpha) {
    out.hasAlpha = false;
    for (std::size_t i = 0; i < done; ++i) texel(i)[3] = 255;
  }
  return true;
}

}  // namespace platform

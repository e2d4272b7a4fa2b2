// Reads the picture size a file claims from its header alone, so that the kit can refuse
// absurd sizes before a decoder allocates for them. Every read is bounds-checked.
#include <cstdlib>
#include <cstring>

#include "picture_decoders.h"

namespace platform {

namespace {

bool probePng(const FileBytes &b, int &width, int &height) {
  if (!b.startsWith("\x89PNG\r\n\x1a\n", 8) || !b.has(8, 16))
    return false;
  if (b.be32(8) != 13 || b.be32(12) != 0x49484452u) return false;  // "IHDR"
  const std::uint32_t w = b.be32(16), h = b.be32(20);
  if (w > 0x7fffffffu || h > 0x7fffffffu) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// The scans of a JPEG file, counted up to kMaxJpegScans + 1: the markers from the start,
// and each scan's entropy-coded data up to the next marker. `ended` tells whether the walk
// reached the end-of-picture marker; a file cut short has none, and libjpeg would decode
// it as if the rest of every scan were blank.
std::size_t countJpegScans(const FileBytes &b, bool &ended) {
  std::size_t scans = 0, at = 2;
  ended = false;
  while (scans <= kMaxJpegScans) {
    while (b.has(at, 1) && b.u8(at) != 0xff) ++at;  // stray bytes between segments
    while (b.has(at, 1) && b.u8(at) == 0xff) ++at;  // fill bytes
    if (!b.has(at, 1)) break;
    const std::uint8_t marker = b.u8(at++);
    if (marker == 0xd9) {  // end of the picture
      ended = true;
      break;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length
    if (!b.has(at, 2)) break;
    at += b.be16(at);
    if (marker != 0xda) continue;
    ++scans;
    // The scan's data ends at the first 0xFF that is neither a stuffed zero nor a restart.
    for (; b.has(at, 2); ++at)
      if (b.u8(at) == 0xff && b.u8(at + 1) != 0 && (b.u8(at + 1) < 0xd0 || b.u8(at + 1) > 0xd7))
        break;
  }
  return scans;
}

bool probeJpeg(const FileBytes &b, int &width, int &height) {
  if (!b.startsWith("\xff\xd8", 2)) return false;
  std::size_t at = 2;
  for (;;) {
    while (b.has(at, 1) && b.u8(at) != 0xff) ++at;  // skip stray bytes between segments
    while (b.has(at, 1) && b.u8(at) == 0xff) ++at;  // fill bytes
    if (!b.has(at, 1)) return false;
    const std::uint8_t marker = b.u8(at++);
    if (marker == 0xd9 || marker == 0xda) return false;  // end or scan before any frame
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length
    if (!b.has(at, 2)) return false;
    const std::size_t length = b.be16(at);
    if (length < 2) return false;
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
                       marker != 0xcc;
    if (frame) {
      if (length < 8 || !b.has(at, 7)) return false;
      height = static_cast<int>(b.be16(at + 3));
      width = static_cast<int>(b.be16(at + 5));
      bool ended = false;
      return countJpegScans(b, ended) <= kMaxJpegScans && ended;
    }
    at += length;
  }
}

bool probeBmp(const FileBytes &b, int &width, int &height) {
  if (!b.startsWith("BM", 2) || !b.has(14, 4)) return false;
  const std::uint32_t headerSize = b.le32(14);
  if (headerSize == 12) {
    if (!b.has(18, 4)) return false;
    width = static_cast<int>(b.le16(18));
    height = static_cast<int>(b.le16(20));
    return true;
  }
  if (headerSize < 16 || !b.has(18, 8)) return false;
  const long long w = static_cast<std::int32_t>(b.le32(18));
  const long long h = std::llabs(static_cast<std::int32_t>(b.le32(22)));  // negative: top-down
  if (w <= 0 || h > 0x7fffffff) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool probeTga(const FileBytes &b, int &width, int &height) {
  if (!b.has(0, 18)) return false;
  const std::uint8_t colourMapType = b.u8(1), imageType = b.u8(2), depth = b.u8(16);
  const bool typeKnown = imageType == 1 || imageType == 2 || imageType == 3 ||
                         imageType == 9 || imageType == 10 || imageType == 11;
  const bool depthKnown = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  if (colourMapType > 1 || !typeKnown || !depthKnown) return false;
  width = static_cast<int>(b.le16(12));
  height = static_cast<int>(b.le16(14));
  return true;
}

bool probePcx(const FileBytes &b, int &width, int &height) {
  if (!b.has(0, 128) || b.u8(0) != 0x0a || b.u8(1) > 5 || b.u8(2) > 1) return false;
  width = static_cast<int>(b.le16(8)) - static_cast<int>(b.le16(4)) + 1;
  height = static_cast<int>(b.le16(10)) - static_cast<int>(b.le16(6)) + 1;
  // Bits per plane, planes and bytes per plane line must describe a real layout: a line
  // shorter than the width, no planes, or a line length past 32,767 (which decoders read
  // as a signed 16-bit number) sends decoders into negative sizes.
  const int bits = b.u8(3), planes = b.u8(65);
  const long long bytesPerLine = b.le16(66);
  if ((bits != 1 && bits != 2 && bits != 4 && bits != 8) || planes < 1 || planes > 4) return false;
  return width > 0 && bytesPerLine <= 32767 &&
         bytesPerLine >= (static_cast<long long>(width) * bits + 7) / 8;
}

bool probeTiff(const FileBytes &b, int &width, int &height) {
  const bool little = b.startsWith("II*\0", 4);
  if ((!little && !b.startsWith("MM\0*", 4)) || !b.has(4, 4)) return false;
  auto u16 = [&](std::size_t at) { return little ? b.le16(at) : b.be16(at); };
  auto u32 = [&](std::size_t at) { return little ? b.le32(at) : b.be32(at); };
  const std::size_t directory = u32(4);
  if (!b.has(directory, 2)) return false;
  const std::size_t entries = u16(directory);
  if (!b.has(directory + 2, entries * 12)) return false;
  long long w = -1, h = -1;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + i * 12;
    const std::uint32_t tag = u16(entry), type = u16(entry + 2);
    long long value;
    if (type == 3) value = u16(entry + 8);        // SHORT
    else if (type == 4) value = u32(entry + 8);   // LONG
    else continue;
    if (tag == 256) w = value;
    if (tag == 257) h = value;
  }
  if (w < 0 || h < 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

bool probePictureSize(PictureFormat format, const std::uint8_t *data, std::size_t size,
                      int &width, int &height) {
  const FileBytes bytes(data, size);
  switch (format) {
    case PICTURE_FORMAT_PNG: return probePng(bytes, width, height);
    case PICTURE_FORMAT_JPG: return probeJpeg(bytes, width, height);
    case PICTURE_FORMAT_BMP: return probeBmp(bytes, width, height);
    case PICTURE_FORMAT_TGA: return probeTga(bytes, width, height);
    case PICTURE_FORMAT_PCX: return probePcx(bytes, width, height);
    case PICTURE_FORMAT_TIF: return probeTiff(bytes, width, height);
    default: return false;
  }
}

}  // namespace platform

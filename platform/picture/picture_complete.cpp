// Whether a file holds all the picture data its headers announce, told from the layout
// alone, for the formats whose decoders would otherwise go on past the end: SDL_image's TGA
// reader ignores short reads, and libpng reads through whatever length a chunk claims.
// Walking the layout costs at most one step per packet or chunk.
#include "picture_decoders.h"

namespace platform {

namespace {

// The pixel data of a TGA must cover every pixel: raw, width × height pixels; run-length
// encoded, packets of up to 128 pixels, each a count byte and either one pixel (a run) or
// count pixels, which may wrap from one row to the next.
bool tgaComplete(const FileBytes &b, std::size_t size) {
  if (!b.has(0, 18)) return false;
  const unsigned imageType = b.u8(2), depth = b.u8(16);
  const std::size_t pixelBytes = (depth + 7) / 8;
  std::size_t at = 18 + b.u8(0);
  if (b.u8(1) == 1) at += static_cast<std::size_t>(b.le16(5)) * ((b.u8(7) + 7) / 8);
  const std::size_t pixels = static_cast<std::size_t>(b.le16(12)) * b.le16(14);
  if (imageType < 9) return b.has(at, pixels * pixelBytes);
  for (std::size_t done = 0; done < pixels;) {
    if (!b.has(at, 1)) return false;
    const unsigned packet = b.u8(at++);
    const std::size_t count = (packet & 0x7f) + 1;
    const std::size_t bytes = packet & 0x80 ? pixelBytes : count * pixelBytes;
    if (!b.has(at, bytes)) return false;
    at += bytes;
    done += count;
  }
  return at <= size;
}

// Every chunk up to the end of the picture data (the first chunk after the data chunks,
// or the end chunk) must lie whole inside the file. libpng reads no further: the chunks
// after the picture are left unread. The data chunks must also hold enough compressed
// bytes for the picture's rows: deflate makes at most 1,032 bytes of 1 (a 258-byte match
// in two bits), so fewer cannot be the whole picture, and libpng would otherwise set up
// the whole picture before finding the data short.
bool pngComplete(const FileBytes &b) {
  constexpr std::size_t kSignature = 8, kHeader = 8, kChecksum = 4, kMostDeflated = 1032;
  if (!b.has(kSignature, kHeader + 13)) return false;
  static const unsigned kChannels[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  const unsigned colourType = b.u8(25);
  const std::uint64_t bits = std::uint64_t{b.be32(16)} * b.u8(24) * (colourType < 7 ? kChannels[colourType] : 1);
  const std::uint64_t pixelBytes = (bits + 7) / 8 * b.be32(20);
  std::uint64_t dataBytes = 0;
  bool inData = false;
  for (std::size_t at = kSignature; b.has(at, kHeader);) {
    const bool data = b.be32(at + 4) == 0x49444154u;  // "IDAT"
    if (inData && !data) return dataBytes * kMostDeflated >= pixelBytes;
    if (b.be32(at + 4) == 0x49454e44u) return false;  // "IEND" before any data
    inData = data;
    const std::uint32_t length = b.be32(at);
    if (length > 0x7fffffffu || !b.has(at + kHeader, std::size_t{length} + kChecksum)) return false;
    if (data) dataBytes += length;
    at += kHeader + length + kChecksum;
  }
  return false;
}

}  // namespace

bool holdsWholePicture(PictureFormat format, const std::uint8_t *data, std::size_t size) {
  const FileBytes bytes(data, size);
  switch (format) {
    case PICTURE_FORMAT_TGA: return tgaComplete(bytes, size);
    case PICTURE_FORMAT_PNG: return pngComplete(bytes);
    default: return true;
  }
}

}  // namespace platform

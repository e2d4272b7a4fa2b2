#include "picture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "picture_decoders.h"
#include "system/regularfile.h"

namespace platform {

namespace {

// The order in which formats are tried after the named one fails: those with a strong
// signature first, TGA (which has none) last, so that the fallback never reads a file
// of another format as a TGA.
constexpr std::array<PictureFormat, 7> kFallbackOrder = {
    PICTURE_FORMAT_PNG, PICTURE_FORMAT_JPG, PICTURE_FORMAT_BMP, PICTURE_FORMAT_TIF,
    PICTURE_FORMAT_JP2, PICTURE_FORMAT_PCX, PICTURE_FORMAT_TGA,
};

bool isKnownFormat(DWORD format) {
  for (PictureFormat known : kFallbackOrder)
    if (known == format) return true;
  return false;
}

bool sizeAcceptable(long long width, long long height, std::size_t maxPixels) {
  constexpr long long side = kMaxPictureSide;
  return width > 0 && height > 0 && width <= side && height <= side &&
         static_cast<unsigned long long>(width * height) <= maxPixels;
}

bool tryFormat(PictureFormat format, const std::uint8_t *data, std::size_t size,
               std::size_t maxPixels, DecodedPicture &out) {
  out = DecodedPicture{};
  bool decoded;
  if (format == PICTURE_FORMAT_JP2) {
    decoded = decodeJpeg2000(data, size, maxPixels, out);
  } else {
    int width = 0, height = 0;
    if (!probePictureSize(format, data, size, width, height) ||
        !sizeAcceptable(width, height, maxPixels) || !holdsWholePicture(format, data, size))
      return false;
    decoded = (format == PICTURE_FORMAT_TGA && decodeTga16WithAlpha(data, size, out)) ||
              decodeWithSdlImage(format, data, size, out);
  }
  return decoded && sizeAcceptable(out.width, out.height, maxPixels) &&
         out.rgba.size() == static_cast<std::size_t>(out.width) * out.height * 4;
}

// The file's bytes, or none when it cannot be opened or is larger than any picture within
// the limits could need: its size is asked of the open file first, so such a file is
// refused without a byte of it being read. At most that many bytes are read, so a file
// that grows meanwhile changes nothing, and one that shrinks gives what it still holds.
std::vector<std::uint8_t> readPictureFile(const char *filename) {
  std::vector<std::uint8_t> bytes;
  if (filename == nullptr) return bytes;
  const int fd = openRegularDescriptor(filename);
  if (fd < 0) return bytes;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && status.st_size > 0 &&
      static_cast<unsigned long long>(status.st_size) <= kMaxPictureFileBytes) {
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  return bytes;
}

}  // namespace

CxImage::CxImage(const char *filename, DWORD format) {
  const std::vector<std::uint8_t> bytes = readPictureFile(filename);
  decode(bytes.data(), bytes.size(), format, kMaxPicturePixels);
}

CxImage::CxImage(const std::uint8_t *data, std::size_t size, DWORD format, std::size_t maxPixels) {
  decode(data, size, format, maxPixels);
}

CxImage::~CxImage() = default;

void CxImage::decode(const std::uint8_t *data, std::size_t size, DWORD format,
                     std::size_t maxPixels) {
  requestedFormat_ = format;
  if (data == nullptr || size == 0) return;
  // A caller can lower the limit but not raise it.
  if (maxPixels > kMaxPicturePixels) maxPixels = kMaxPicturePixels;
  DecodedPicture picture;
  bool decoded = isKnownFormat(format) &&
                 tryFormat(static_cast<PictureFormat>(format), data, size, maxPixels, picture);
  // PICTURE_FORMAT_UNKNOWN is not in the list, so it comes straight to this loop and may try all
  // seven; a named format that has already failed is skipped.
  for (std::size_t i = 0; !decoded && i < kFallbackOrder.size(); ++i)
    if (kFallbackOrder[i] != format)
      decoded = tryFormat(kFallbackOrder[i], data, size, maxPixels, picture);
  if (decoded) picture_ = std::move(picture);
}

DWORD CxImage::GetColorType() const {
  if (!IsValid()) return 0;
  if (picture_.hasAlpha) return PICTURE_COLOR_ALPHA;
  return picture_.hasPalette ? PICTURE_COLOR_PALETTE : PICTURE_COLOR_RGB;
}

RGBQUAD CxImage::GetPixelColor(LONG x, LONG y, bool getAlpha) const {
  RGBQUAD colour;
  if (x < 0 || y < 0 || static_cast<DWORD>(x) >= GetWidth() || static_cast<DWORD>(y) >= GetHeight())
    return colour;
  // Rows are stored top first while y counts from the bottom: at height 480, y = 0 reads row 479.
  const std::uint8_t *pixel = GetRowRGBA(GetHeight() - 1 - static_cast<DWORD>(y)) + 4 * x;
  colour.rgbRed = pixel[0];
  colour.rgbGreen = pixel[1];
  colour.rgbBlue = pixel[2];
  colour.rgbReserved = getAlpha ? pixel[3] : 0;
  return colour;
}

const std::uint8_t *CxImage::GetRowRGBA(DWORD rowFromTop) const {
  // An empty image has height 0, so every row gives null.
  if (rowFromTop >= GetHeight()) return nullptr;
  return picture_.rgba.data() + static_cast<std::size_t>(rowFromTop) * GetWidth() * 4;
}

}  // namespace platform

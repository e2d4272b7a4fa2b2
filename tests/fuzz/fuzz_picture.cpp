// Feeds arbitrary bytes to the picture-decoding kit. The first byte chooses the format
// number the kit is asked for; the rest is the file.
#include <cstddef>
#include <cstdint>

#include "picture/picture.h"
#include "picture_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) return 0;
  const DWORD format = pictureInputFormat(data[0]);
  // A lower size limit keeps each run fast; the limit itself is what the kit enforces.
  platform::CxImage image(data + 1, size - 1, format, std::size_t{1} << 20);

  // Every byte the kit hands out must be readable.
  unsigned sum = image.GetBpp() + image.GetColorType();
  for (DWORD y = 0; y < image.GetHeight(); ++y) {
    const std::uint8_t *row = image.GetRowRGBA(y);
    for (DWORD x = 0; x < image.GetWidth() * 4; ++x) sum += row[x];
  }
  const LONG w = static_cast<LONG>(image.GetWidth()), h = static_cast<LONG>(image.GetHeight());
  for (LONG y : {LONG{-1}, LONG{0}, h - 1, h})
    for (LONG x : {LONG{-1}, LONG{0}, w - 1, w}) sum += image.GetPixelColor(x, y, true).rgbRed;
  volatile unsigned sink = sum;
  (void)sink;
  return 0;
}

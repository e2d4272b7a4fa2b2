/*
 * Walks the embedded PNG table, decodes each entry into pixels and registers the usable images
 * together as one icon group, so an image that does not decode drops out without stopping the
 * others.
 */
#include "icons.h"

#include <utility>
#include <vector>

#include "embeddedfile.h"
#include "picture/picture.h"
#include "window/resources.h"

namespace {

// One embedded PNG as icon pixels (0xAARRGGBB, rows from the top); empty when it does
// not decode.
platform::IconImage decodeIcon(const EmbeddedFile &file) {
  platform::IconImage image;
  platform::CxImage picture(file.data, file.size, platform::PICTURE_FORMAT_PNG);
  if (!picture.IsValid()) return image;
  image.width = static_cast<int>(picture.GetWidth());
  image.height = static_cast<int>(picture.GetHeight());
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; y++) {
    const std::uint8_t *row = picture.GetRowRGBA(static_cast<DWORD>(y));
    for (int x = 0; x < image.width; x++, row += 4) {
      // The row gives bytes in the order red, green, blue, alpha: 255, 0, 0, 128 becomes
      // 0x80FF0000.
      image.pixels.push_back(std::uint32_t{row[3]} << 24 | std::uint32_t{row[0]} << 16 |
                             std::uint32_t{row[1]} << 8 | row[2]);
    }
  }
  return image;
}

}  // namespace

int registerGameIcons() {
  std::vector<platform::IconImage> images;
  // The table ends at the entry whose name is null.
  for (const EmbeddedFile *file = embeddedIcons; file->name; file++) {
    platform::IconImage image = decodeIcon(*file);
    if (image.width > 0 && image.height > 0) images.push_back(std::move(image));
  }
  int count = static_cast<int>(images.size());
  // The count is taken before the vector is moved away; with no image, no group is registered.
  if (count > 0) platform::registerIconGroup(kGameIconGroup, std::move(images));
  return count;
}

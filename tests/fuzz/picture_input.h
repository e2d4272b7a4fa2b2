// How a picture fuzz input is read: its first byte chooses the format number the kit is
// asked for, the rest is the file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/picture.h"

inline DWORD pictureInputFormat(std::uint8_t first) {
  static const DWORD kFormats[] = {
      platform::PICTURE_FORMAT_TGA, platform::PICTURE_FORMAT_JPG, platform::PICTURE_FORMAT_BMP,
      platform::PICTURE_FORMAT_PNG, platform::PICTURE_FORMAT_PCX, platform::PICTURE_FORMAT_TIF,
      platform::PICTURE_FORMAT_JP2, platform::PICTURE_FORMAT_UNKNOWN};
  return kFormats[first % (sizeof kFormats / sizeof kFormats[0])];
}

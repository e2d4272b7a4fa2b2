// The executable's resources: icon groups registered by number. The program registers its
// icons at start-up; a window class takes its icon from a group through iconGroup().
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows from the top
};

// Replaces any group of that number.
void registerIconGroup(int number, std::vector<IconImage> images);

// Null when no group of that number was registered.
const std::vector<IconImage> *iconGroup(int number);

}  // namespace platform

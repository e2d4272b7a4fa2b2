// Pictures made of solid coloured rectangles, written by ImageMagick, and loose colour
// comparison for frames read back from a 16-bit frame buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A rectangle of one colour (0xRRGGBB); right and bottom exclusive.
struct ColourBox {
  int x1, y1, x2, y2;
  std::uint32_t colour;
};

inline std::string hexColour(std::uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFF));
  return text;
}

// Writes a width by height picture in the background colour with the boxes drawn over it,
// in the format the file name's extension gives (a TGA with its rows from the top).
// False when ImageMagick fails.
inline bool makeBoxPicture(const std::string &path, int width, int height,
                           std::uint32_t background, const std::vector<ColourBox> &boxes) {
  std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                        " 'xc:" + hexColour(background) + "'";
  for (const ColourBox &b : boxes)
    command += " -fill '" + hexColour(b.colour) + "' -draw 'rectangle " + std::to_string(b.x1) +
               "," + std::to_string(b.y1) + " " + std::to_string(b.x2 - 1) + "," +
               std::to_string(b.y2 - 1) + "'";
  command += " -alpha off -compress None -orient TopLeft '" + path + "'";
  return std::system(command.c_str()) == 0;
}

// Each channel within 12 of the other's: a 5- or 6-bit channel's rounding and a blend's.
inline bool nearColour(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > 12 || d < -12) return false;
  }
  return true;
}

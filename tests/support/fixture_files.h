// Small files that tests make for themselves: flat-coloured pictures written by
// ImageMagick, INI files with CRLF line ends, and raw byte images.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixture {

struct Box {
  int x1, y1, x2, y2;  // right and bottom exclusive
  std::uint32_t colour;  // 0xRRGGBB
};

inline std::string hexColour(std::uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", c & 0xFFFFFFu);
  return text;
}

// A picture of the given size in one colour with coloured boxes on it; the format comes
// from the name's extension. False when ImageMagick fails.
inline bool makePicture(const std::filesystem::path &path, int width, int height, std::uint32_t background,
                        const std::vector<Box> &boxes) {
  std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) + " 'xc:" +
                        hexColour(background) + "'";
  for (const Box &b : boxes)
    command += " -fill '" + hexColour(b.colour) + "' -draw 'rectangle " + std::to_string(b.x1) + "," +
               std::to_string(b.y1) + " " + std::to_string(b.x2 - 1) + "," + std::to_string(b.y2 - 1) + "'";
  command += " -alpha off -compress None -orient TopLeft '" + path.string() + "'";
  return std::system(command.c_str()) == 0;
}

inline void writeIni(const std::filesystem::path &path, const std::vector<std::string> &lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string &line : lines) out << line << "\r\n";
}

inline void writeBytes(const std::filesystem::path &path, const void *data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char *>(data), static_cast<std::streamsize>(size));
}

inline std::vector<char> readBytes(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// True when each of red, green and blue differ by at most tolerance.
inline bool nearColour(std::uint32_t a, std::uint32_t b, int tolerance = 12) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

}  // namespace fixture

// Picture files for the tests, written by ImageMagick into a temporary folder.
//
// Each picture starts as a PAM (or PGM) file of known pixels, converted with `convert`:
//   - the gradient: 16 by 16, expectedPixel, 256 distinct colours with alpha, so palette
//     formats hold it exactly;
//   - the pattern: any size, patternPixel, opaque, every pixel distinct up to 64 by 64.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace picture_files {

struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr int kSide = 16;

// The colour of gradient pixel (x, y), y counted from the top.
Rgba expectedPixel(int x, int y);
// The colour of pattern pixel (x, y), y counted from the top.
Rgba patternPixel(int x, int y);

// Runs a program with arguments (no shell); true when it exits with status 0.
bool run(const std::vector<std::string> &argv);

// Converts the gradient with ImageMagick: `convert gradient.pam <options...> <output>`
// (with grey set, a PGM of the gradient's red channel instead). The output name may carry
// a coder prefix ("BMP3:name.bmp"); returns the file's path.
std::string convertGradient(const TempFolder &dir, const std::vector<std::string> &options,
                            const std::string &output, bool grey = false);

// Writes the pattern at the given size and converts it like convertGradient.
std::string convertPattern(const TempFolder &dir, int width, int height,
                           const std::vector<std::string> &options, const std::string &output);

void writeBytes(const std::string &path, const std::vector<std::uint8_t> &bytes);
std::vector<std::uint8_t> readBytes(const std::string &path);

}  // namespace picture_files

/*
 * Makes the small pictures the decoding tests read. Pixel formulas fill an uncompressed PAM or PGM
 * source, ImageMagick's `convert` runs as a child process to turn it into the wanted format, and
 * the caller gets back the finished file's path. Tests call the same formulas for the values they
 * expect, so changing one changes both the files and the expectations.
 */
#include "picture_files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace picture_files {

namespace {

// Rows go out top first, so y = 0 in the formulas is the top of the picture.
std::string writePam(const TempFolder &dir, const std::string &name, int width, int height,
                     const std::function<Rgba(int, int)> &pixel) {
  const std::string header = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " +
                             std::to_string(height) +
                             "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgba p = pixel(x, y);
      bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    }
  writeBytes(dir / name, bytes);
  return dir / name;
}

std::string writeGreyPgm(const TempFolder &dir) {
  // The size is spelled out here, so it must change together with kSide.
  const std::string header = "P5\n16 16\n255\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) bytes.push_back(expectedPixel(x, y).r);
  writeBytes(dir / "grey.pgm", bytes);
  return dir / "grey.pgm";
}

std::string convert(const TempFolder &dir, const std::string &source,
                    const std::vector<std::string> &options, const std::string &output) {
  std::vector<std::string> argv = {"convert", source};
  argv.insert(argv.end(), options.begin(), options.end());
  // The format prefix has to stand before the whole path: "PNG32:rgba.png" is passed as "PNG32:",
  // then the folder, then "rgba.png". The returned path leaves the prefix out.
  const std::size_t colon = output.find(':');
  const std::string name = colon == std::string::npos ? output : output.substr(colon + 1);
  const std::string prefix = colon == std::string::npos ? "" : output.substr(0, colon + 1);
  argv.push_back(prefix + (dir / name));
  if (!run(argv)) throw std::runtime_error("convert failed for " + output);
  return dir / name;
}

}  // namespace

// Channels stay within a byte for x and y from 0 to 15: red ends at 248, blue and alpha at 15.
// Larger coordinates would wrap.
Rgba expectedPixel(int x, int y) {
  return Rgba{static_cast<std::uint8_t>(16 * x + 8), static_cast<std::uint8_t>(16 * y + 8),
              static_cast<std::uint8_t>(255 - 8 * (x + y)),
              static_cast<std::uint8_t>(255 - 16 * y)};
}

// Red and green wrap every 64 pixels. Pixel (0, 0) is pure blue (0, 0, 255), and no other pixel of
// a 4 by 4 picture shares that colour.
Rgba patternPixel(int x, int y) {
  return Rgba{static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(4 * y),
              static_cast<std::uint8_t>(255 - ((x + y) & 127)), 255};
}

bool run(const std::vector<std::string> &argv) {
  std::vector<char *> args;
  for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
  // execvp finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    execvp(args[0], args.data());
    // Reached only if execvp failed. _exit ends the child without running the test program's exit
    // handlers or flushing its copied buffers, and 127 makes the parent return false.
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string convertGradient(const TempFolder &dir, const std::vector<std::string> &options,
                            const std::string &output, bool grey) {
  std::string source = dir / (grey ? "grey.pgm" : "gradient.pam");
  // The source is written once per folder and shared by later conversions.
  if (!std::filesystem::exists(source))
    source = grey ? writeGreyPgm(dir) : writePam(dir, "gradient.pam", kSide, kSide, expectedPixel);
  return convert(dir, source, options, output);
}

std::string convertPattern(const TempFolder &dir, int width, int height,
                           const std::vector<std::string> &options, const std::string &output) {
  const std::string source = writePam(dir, "pattern.pam", width, height, patternPixel);
  return convert(dir, source, options, output);
}

void writeBytes(const std::string &path, const std::vector<std::uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives an empty vector.
std::vector<std::uint8_t> readBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace picture_files

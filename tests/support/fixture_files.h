// Small files that tests make for themselves: INI files with CRLF line ends, and raw
// byte images written and read back whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

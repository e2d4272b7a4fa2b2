// What the fuzz targets of the game's files share: a documents folder of their own, and
// the input written as a file into it.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/temp_folder.h"

namespace fuzz_files {

// The documents folder the game saves into during the run; removed at exit.
inline const std::string &documents() {
  static const TempFolder folder("fuzz-documents");
  static const std::string path = [] {
    setenv("XDG_DOCUMENTS_DIR", folder.path().c_str(), 1);
    return folder.path();
  }();
  return path;
}

// Writes the bytes as the file `name` of the documents folder and gives its path.
inline std::string writeFile(const std::string &name, const std::uint8_t *data, std::size_t size) {
  const std::string path = documents() + "/" + name;
  if (std::FILE *file = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  return path;
}

inline std::vector<std::uint8_t> readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fuzz_files

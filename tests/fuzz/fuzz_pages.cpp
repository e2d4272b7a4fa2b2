// Fuzzes the drawing board's pages file: the input is "flinter.dat". Loading over empty
// pages takes the file's bytes where it has them and leaves the rest empty; saving writes
// back every byte of the pages, damaged cells included.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "flinter.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  for (sGrid &page : allGrids)
    for (std::int32_t &cell : page.gridflinter) cell = 10;
  std::vector<std::uint8_t> expected(sizeof allGrids);
  std::memcpy(expected.data(), allGrids, sizeof allGrids);
  if (size) std::memcpy(expected.data(), data, std::min(size, expected.size()));

  const std::string path = fuzz_files::writeFile("flinter.dat", data, size);
  loadGrids();
  if (std::memcmp(allGrids, expected.data(), expected.size()) != 0) std::abort();

  saveGrids();
  if (fuzz_files::readFile(path) != expected) std::abort();
  return 0;
}

// Fuzzes a tracker module: the input is written as the module file, loaded with
// loadModule, and rendered half after half as the refill thread would, from the start and
// then from a later order.
#include <cstdint>
#include <cstdio>
#include <string>

#include "KSound.h"
#include "kept_device.h"
#include "../support/temp_folder.h"

namespace {

const std::string &moduleFile() {
  static const TempFolder folder("fuzz-module");
  static const std::string path = folder / "tune.mod";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  keepSoundDeviceOpen();

  FILE *file = std::fopen(moduleFile().c_str(), "wb");
  if (!file) return 0;
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);

  KSound sound;
  if (!sound.loadModule(moduleFile().c_str())) return 0;
  for (unsigned long part = 0; part < 4; ++part) sound.fillModBuffer(part % 2);
  sound.stopModule();
  sound.setModulePosition(1);
  for (unsigned long part = 0; part < 4; ++part) sound.fillModBuffer(part % 2);
  return 0;
}

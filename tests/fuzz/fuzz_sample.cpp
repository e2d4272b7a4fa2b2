// Fuzzes an effect: the input is written as the effect's file (named .ogg when it starts
// like an Ogg file, else .wav), loaded with loadSample, and every copy played into the
// mixer. The PCM taken must lie inside the file image.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KSound.h"
#include "kept_device.h"
#include "audio/sounddevice.h"

struct KSoundInspector {
  static bool pcmInsideImage(KSound &s) {
    if (!s._wavDataStart) return s._wavLength == 0;
    if (s._waveFormatEx == &s._oggFormatEx) return s._wavDataStart == s._wavData;
    return s._wavDataStart >= s._wavData &&
           s._wavDataStart + s._wavLength <= s._wavData + s._oggFileLen;
  }
};

namespace {

// The folder lives until the very end: the clean-up at exit still needs its name.
const std::string &folder() {
  static const std::string *path = [] {
    std::string made = (std::filesystem::temp_directory_path() / "fuzz-sample-XXXXXX").string();
    if (!mkdtemp(made.data())) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder(), ignored);
    });
    return new std::string(made);
  }();
  return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  keepSoundDeviceOpen();

  const bool ogg = size >= 4 && std::memcmp(data, "OggS", 4) == 0;
  const std::string path = folder() + (ogg ? "/effect.ogg" : "/effect.wav");
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);

  KSound sound;
  if (sound.loadSample(path.c_str(), 100, false, 2)) {
    if (!KSoundInspector::pcmInsideImage(sound)) std::abort();
    std::vector<std::int16_t> out(2 * 2048);
    for (int copy = 0; copy < 2; ++copy) {
      sound.playSample();
      KSound::directSoundPtr->mix(out.data(), 2048);
    }
  }
  return 0;
}

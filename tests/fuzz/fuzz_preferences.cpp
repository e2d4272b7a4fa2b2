// Fuzzes the preferences file: the input is "zarnik.prf" in the documents folder. After
// loading, the knobs lie on their sliders, the master volumes follow them, and the other
// bytes are the file's; saving writes back exactly the record in memory.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "KSound.h"
#include "fuzz_files.h"
#include "preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const sPreferences defaults = {300, 280, 1, 0, {0, 0}, 0};
  preferences = defaults;
  const std::string path = fuzz_files::writeFile("zarnik.prf", data, size);
  loadPrefs();

  if (preferences.music < 120 || preferences.music > 340 || preferences.sfx < 120 ||
      preferences.sfx > 340)
    std::abort();
  if (KSound::_masterMUSICvolume != sliderVolume(preferences.sfx) ||
      KSound::_masterSFXvolume != sliderVolume(preferences.music))
    std::abort();
  if (KSound::_masterMUSICvolume < 0 || KSound::_masterMUSICvolume > 100) std::abort();
  // Past the two knobs, the record holds the file's bytes where it has them.
  const auto *record = reinterpret_cast<const std::uint8_t *>(&preferences);
  const auto *fallback = reinterpret_cast<const std::uint8_t *>(&defaults);
  for (std::size_t i = 8; i < sizeof preferences; ++i)
    if (record[i] != (i < size ? data[i] : fallback[i])) std::abort();

  savePrefs();
  const std::vector<std::uint8_t> saved = fuzz_files::readFile(path);
  if (saved.size() != sizeof preferences || std::memcmp(saved.data(), record, saved.size()) != 0)
    std::abort();
  return 0;
}

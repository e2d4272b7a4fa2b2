// Writes a small four-channel ProTracker module ("M.K.") in memory, so the module
// tests need no file from elsewhere. Each order i plays pattern i; a pattern listed
// in `sounding` starts a looped square-wave note on its first row, every other
// pattern is empty, so which order plays can be heard in the output.
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace modfixture {

inline std::vector<std::uint8_t> makeModule(int orders, const std::set<int> &sounding) {
  const int sampleWords = 32;  // 64 bytes: one period of the square wave
  std::vector<std::uint8_t> mod(1084, 0);
  std::memcpy(mod.data(), "fixture", 7);
  std::uint8_t *sample = mod.data() + 20;  // first of 31 sample headers
  std::memcpy(sample, "square", 6);
  sample[22] = sampleWords >> 8;
  sample[23] = sampleWords & 0xFF;
  sample[24] = 0;   // finetune
  sample[25] = 64;  // full volume
  sample[26] = 0;   // loop start (words)
  sample[27] = 0;
  sample[28] = sampleWords >> 8;  // loop length (words)
  sample[29] = sampleWords & 0xFF;
  for (int s = 1; s < 31; ++s) mod[20 + 30 * s + 29] = 1;  // unused samples: loop length 1
  mod[950] = static_cast<std::uint8_t>(orders);
  mod[951] = 127;
  for (int i = 0; i < orders; ++i) mod[952 + i] = static_cast<std::uint8_t>(i);
  std::memcpy(mod.data() + 1080, "M.K.", 4);

  for (int p = 0; p < orders; ++p) {
    std::vector<std::uint8_t> pattern(64 * 4 * 4, 0);
    if (sounding.count(p)) {
      const int period = 428;  // C-2
      for (int channel = 0; channel < 2; ++channel) {
        std::uint8_t *note = pattern.data() + channel * 4;
        note[0] = (1 & 0xF0) | (period >> 8);
        note[1] = period & 0xFF;
        note[2] = (1 & 0x0F) << 4;  // sample 1, no effect
        note[3] = 0;
      }
    }
    mod.insert(mod.end(), pattern.begin(), pattern.end());
  }
  for (int i = 0; i < sampleWords * 2; ++i) mod.push_back(i < sampleWords ? 0x60 : 0xA0);
  return mod;
}

}  // namespace modfixture

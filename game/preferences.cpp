/*
 * Holds the settings record and turns its knob positions into master volumes; loading ends in
 * doVolume, so positions read from disk are clamped before they are used.
 */
#include "preferences.h"

#include "KSound.h"
#include "saves.h"

sPreferences preferences = {300, 280, 1, 0, {0, 0}, 0};

namespace {

constexpr std::int32_t kKnobMin = 120;
constexpr std::int32_t kKnobMax = 340;

std::int32_t clampKnob(std::int32_t knob) {
  if (knob < kKnobMin) return kKnobMin;
  if (knob > kKnobMax) return kKnobMax;
  return knob;
}

}  // namespace

std::int32_t sliderVolume(std::int32_t knob) {
  // Multiplying before the integer division keeps the fraction: a knob at 300 gives 180 * 100 /
  // 220 = 81, rounded down, and one at 280 gives 72.
  std::int32_t volume = (knob - kKnobMin) * 100 / (kKnobMax - kKnobMin);
  if (volume < 0) return 0;
  if (volume > 100) return 100;
  return volume;
}

void doVolume() {
  preferences.music = clampKnob(preferences.music);
  preferences.sfx = clampKnob(preferences.sfx);
  std::int32_t volzik = sliderVolume(preferences.music);
  std::int32_t volsfx = sliderVolume(preferences.sfx);
  // The first argument is the music master, the second the effects master.
  KSound::setGlobalVolumes(volsfx, volzik);
}

void loadPrefs() {
  readSaveFile("the settings", "zarnik.prf", &preferences, sizeof preferences);
  doVolume();
}

bool savePrefs(SaveNotice notice) {
  return writeSaveFile("the settings", "zarnik.prf", &preferences, sizeof preferences, notice);
}

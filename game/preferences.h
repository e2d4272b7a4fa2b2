// The game's settings, kept for the whole run in `preferences` and between sessions in
// "zarnik.prf" in the user's documents folder: the record as it lies in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "saves.h"

struct sPreferences {
  std::int32_t music;         // left x of the upper slider's knob (effects), 120..340
  std::int32_t sfx;           // left x of the lower slider's knob (music), 120..340
  std::uint8_t fullscreen;    // start full screen unless 0
  std::uint8_t printing;      // the workshop shows its print button when exactly 1
  std::uint8_t alignment[2];  // pads extra to 4 bytes; written back as read
  std::int32_t extra;         // carried unchanged: written back as read
};

static_assert(sizeof(sPreferences) == 16, "the preferences file is the 16-byte record");
static_assert(offsetof(sPreferences, music) == 0 && offsetof(sPreferences, sfx) == 4 &&
                  offsetof(sPreferences, fullscreen) == 8 &&
                  offsetof(sPreferences, printing) == 9 &&
                  offsetof(sPreferences, alignment) == 10 &&
                  offsetof(sPreferences, extra) == 12,
              "the preferences record keeps the file's layout");

extern sPreferences preferences;

// Reads the preferences file over `preferences` (a short file replaces only the bytes it
// holds), then applies the volumes.
void loadPrefs();

// Writes `preferences` to the preferences file. When that fails the old file stays whole,
// the player is told (once a session), and the result is false.
bool savePrefs(SaveNotice notice = SaveNotice::FirstFailureBox);

// Clamps both knob positions into 120..340 and sets the master volumes from them: the
// lower slider (sfx) gives the music master, the upper one (music) the effects master.
void doVolume();

// The volume 0..100 of a knob position already clamped into 120..340.
std::int32_t sliderVolume(std::int32_t knob);

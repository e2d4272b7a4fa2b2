// What the workshop's fuzz targets share: one frame of the monster with the pointer and
// the left button where a hand would have them, and the count of placed parts.
#pragma once

#include <algorithm>
#include <cstdint>

#include "input/inputseam.h"
#include "monsterbuild.h"
#include "monsterkit.h"

namespace workshop_frames {

inline void frame(int x, int y, bool down) {
  platform::testseam::injectPointer(nullptr, x, y);
  platform::testseam::injectLeftButton(down);
  displayMonster(false);
}

// What the pointer can be at: the engine reads it as 16-bit window coordinates.
inline std::int16_t screenCoordinate(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

inline int usedSlots(const sMonster &monster) {
  int used = 0;
  for (int s = 1; s < kSlots; s++) used += placedPart(monster.allMonsterPart[s]) != nullptr;
  return used;
}

}  // namespace workshop_frames

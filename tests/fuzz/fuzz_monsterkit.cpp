// Fuzzes a monster kit: the input is a monster's INI file, read as its kit and as the
// count of monsters. Then each of the kit's first parts is taken from the tray, carried
// and let go, frame by frame as the workshop does: it takes a free slot on the monster or
// is thrown away with a cloud puff; either way the hand is empty after.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_files.h"
#include "monsterbuild.h"
#include "monsterkit.h"
#include "workshop_frames.h"

using workshop_frames::frame;
using workshop_frames::screenCoordinate;
using workshop_frames::usedSlots;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string path = fuzz_files::writeFile("monstre1.ini", data, size);
  readMonsterCount(path.c_str());
  if (maxMonsters < 1 || maxMonsters >= kMonsterRecords) std::abort();
  readMonsterKit(path.c_str());

  currentAlien = 1;
  sMonster &monster = allMonsters[currentAlien];
  std::memset(&monster, 0, sizeof monster);
  inHand = -1;
  cloud1 = {};
  for (int i = 1, tried = 0; i < kKitRecords && allParts[i].id != 0 && tried < 6; i++) {
    const sRealPart part = allParts[i];
    if (part.id < 0) continue;
    ++tried;
    const std::int16_t x = screenCoordinate(std::int64_t{part.dx} + 1);
    const std::int16_t y = screenCoordinate(std::int64_t{part.dy} + 1);
    frame(x, y, true);
    int zoomed = 0;
    for (int k = 1; k < kKitRecords; k++) zoomed += allParts[k].zoom;
    if (zoomed > 1) std::abort();
    if (inHand == -1) continue;  // the tray box is empty or another part lies over it
    if (inHand <= 0 || inHand >= kKitRecords) std::abort();

    // Let go where the kit's own numbers say: anywhere a pointer can be.
    const std::int16_t toX = screenCoordinate(std::int64_t{part.x2} + part.dx);
    const std::int16_t toY = screenCoordinate(std::int64_t{part.y2} + part.dy);
    const int before = usedSlots(monster);
    frame(toX, toY, true);
    frame(toX, toY, false);
    // Put on the monster or thrown away with a puff, never both and never lost.
    const bool placed = usedSlots(monster) == before + 1;
    if (inHand != -1 || placed == cloud1.alive || (!placed && usedSlots(monster) != before))
      std::abort();
    for (int f = 0; f < 32 && cloud1.alive; f++) animateCloud();
    if (cloud1.alive) std::abort();
  }
  platform::testseam::releaseInjectedKeys();
  return 0;
}

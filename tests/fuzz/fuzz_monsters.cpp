// Fuzzes the monsters file: the input is "zibbermon.dat". Each monster it holds is shown
// with a small kit, and its first placed parts are taken off with the mouse and put down
// on the monster elsewhere, frame by frame as the workshop does. Slots naming no part of
// the kit are free: nothing reads past the kit, and a part taken is put down again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "monsterbuild.h"
#include "monsterkit.h"
#include "workshop_frames.h"

namespace {

// Three parts of 40 by 30 pixels in the tray, the third one switched off.
const char kKit[] =
    "[DATA]\n"
    "e1id=1\ne1x1=0\ne1y1=0\ne1x2=40\ne1y2=30\ne1dx=10\ne1dy=100\nactive1=1\n"
    "e2id=2\ne2x1=40\ne2y1=0\ne2x2=80\ne2y2=30\ne2dx=10\ne2dy=200\nactive2=1\n"
    "e3id=3\ne3x1=80\ne3y1=0\ne3x2=120\ne3y2=30\ne3dx=10\ne3dy=300\nactive3=0\n"
    "[MONSTER]\nx1=300\nx2=600\ny1=50\ny2=400\n";

}  // namespace

using workshop_frames::frame;
using workshop_frames::screenCoordinate;
using workshop_frames::usedSlots;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const bool kitRead = [] {
    const std::string kit = fuzz_files::writeFile(
        "monstre1.ini", reinterpret_cast<const std::uint8_t *>(kKit), sizeof kKit - 1);
    readMonsterKit(kit.c_str());
    return true;
  }();
  (void)kitRead;

  std::memset(allMonsters, 0, sizeof allMonsters);
  fuzz_files::writeFile("zibbermon.dat", data, size);
  loadMonsters();
  if (size && std::memcmp(allMonsters, data, std::min(size, sizeof allMonsters)) != 0) std::abort();

  inHand = -1;
  cloud1 = {};
  for (currentAlien = 1; currentAlien < kMonsterRecords; currentAlien++) {
    sMonster &monster = allMonsters[currentAlien];
    for (int s = 1, moved = 0; s < kSlots && moved < 3; s++) {
      const sMonsterPart slot = monster.allMonsterPart[s];
      if (!placedPart(slot)) continue;
      const std::int16_t x = screenCoordinate(std::int64_t{slot.x} + 1);
      const std::int16_t y = screenCoordinate(std::int64_t{slot.y} + 1);
      frame(x, y, true);
      if (inHand <= 0 || inHand >= kKitRecords) continue;  // not under the pointer here
      ++moved;
      const int held = usedSlots(monster);  // the slot it came from is free now
      frame(420, 240, true);
      frame(420, 240, false);
      if (inHand != -1 || usedSlots(monster) != held + 1) std::abort();
    }
  }
  platform::testseam::releaseInjectedKeys();
  return 0;
}

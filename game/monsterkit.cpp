/*
 * Loads one monster's sheet and kit into shared globals, and moves the placed parts of all
 * monsters to and from disk as one block. loadMonster refreshes the count, replaces the picture,
 * then refills allParts. It leaves allMonsters alone, so placedPart looks a slot's number up in
 * whichever kit was read last.
 */
#include "monsterkit.h"

#include <cstdio>

#include "KGraphic.h"
#include "KIniReader.h"
#include "KMiscTools.h"
#include "hello.h"
#include "saves.h"

std::int32_t maxMonsters = 3;
std::int32_t currentAlien = 1;
sRealPart allParts[kKitRecords];
sMonster allMonsters[kMonsterRecords];
std::int32_t monstreX1 = 0;
std::int32_t monstreX2 = 640;
std::int32_t monstreY1 = 0;
std::int32_t monstreY2 = 480;
KGraphic *surf_monster = nullptr;

static_assert(sizeof(sRealPart) == 32, "eight 32-bit fields");
static_assert(sizeof(sMonsterPart) == 12, "three 32-bit fields");
// 20 records of 500 slots at 12 bytes make 120000, so changing any of these changes the file's
// layout.
static_assert(sizeof allMonsters == 120000, "the monsters file is allMonsters as it lies in memory");

namespace {

constexpr std::int32_t kDefaultMonsters = 3;
// allMonsters holds monsters 1 to 19 only.
constexpr std::int32_t kMostMonsters = kMonsterRecords - 1;

constexpr char kSaveName[] = "zibbermon.dat";

std::int32_t partValue(KIniReader &ini, const char *pattern, int i) {
  char key[32];
  std::snprintf(key, sizeof key, pattern, i);
  return ini.getValue("DATA", key);
}

}  // namespace

void readMonsterCount(const char *countPath) {
  KIniReader *ini = new KIniReader;
  ini->setIni(countPath);
  maxMonsters = ini->getValue("DATA", "MAXMONSTER");
  // The count must stay a valid index into allMonsters: 0 or less becomes 3, and 25 becomes 19.
  if (maxMonsters <= 0) maxMonsters = kDefaultMonsters;
  if (maxMonsters > kMostMonsters) maxMonsters = kMostMonsters;
  delete ini;
}

void readMonsterKit(const char *kitPath) {
  // Clears the previous monster's ids first, because the loop below stops early and leaves the
  // later records as they are here.
  for (sRealPart &part : allParts) {
    part.id = part.x1 = part.y1 = part.x2 = part.y2 = part.zoom = 0;
  }

  KIniReader *ini = new KIniReader;
  ini->setIni(kitPath);
  for (int i = 1; i < kKitRecords; i++) {
    sRealPart &part = allParts[i];
    part.id = partValue(*ini, "e%did", i);
    // The first id of 0 ends the kit, so parts numbered after a gap are not read.
    if (part.id == 0) break;
    part.x1 = partValue(*ini, "e%dx1", i);
    part.y1 = partValue(*ini, "e%dy1", i);
    part.x2 = partValue(*ini, "e%dx2", i);
    part.y2 = partValue(*ini, "e%dy2", i);
    part.dx = partValue(*ini, "e%ddx", i);
    part.dy = partValue(*ini, "e%ddy", i);
    // A switched-off part keeps its rectangle and gets -1, distinct from the 0 that ends the kit.
    if (partValue(*ini, "active%d", i) <= 0) part.id = -1;
  }
  monstreX1 = ini->getValue("MONSTER", "x1");
  monstreX2 = ini->getValue("MONSTER", "x2");
  monstreY1 = ini->getValue("MONSTER", "y1");
  monstreY2 = ini->getValue("MONSTER", "y2");
  delete ini;
}

void loadMonster(std::int32_t id) {
  readMonsterCount(KMiscTools::makeFilePath("data\\monstercount.ini"));

  deletePicture(surf_monster);
  char monstername[256];
  std::snprintf(monstername, sizeof monstername, "data\\gfx\\monstre%d.tga", id);
  surf_monster = newPicture(monstername);
  surf_monster->setTextureQuality(true);

  std::snprintf(monstername, sizeof monstername, "data\\monstre%d.ini", id);
  readMonsterKit(KMiscTools::makeFilePath(monstername));
}

void loadMonsters() { readSaveFile("the monsters", kSaveName, allMonsters, sizeof allMonsters); }

bool saveMonsters(SaveNotice notice) {
  return writeSaveFile("the monsters", kSaveName, allMonsters, sizeof allMonsters, notice);
}

// Only the range is checked: 499 gives a record, 500 gives null. The record itself may carry id 0
// or -1.
sRealPart *placedPart(const sMonsterPart &slot) {
  if (slot.partID <= 0 || slot.partID >= kKitRecords) return nullptr;
  return &allParts[slot.partID];
}

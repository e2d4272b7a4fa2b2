// The monster workshop's data: the kit of the monster shown (read from its INI
// file and cut from its picture sheet), the parts placed on every monster, and
// the monsters file "zibbermon.dat" in the documents folder that keeps them.
#pragma once

#include <cstdint>

#include "saves.h"

class KGraphic;

// One part of the kit of the monster shown.
struct sRealPart {
  std::int32_t id;  // > 0 in use, 0 no part, < 0 switched off
  std::int32_t x1, y1, x2, y2;  // rectangle in the sheet
  std::int32_t dx, dy;  // top-left corner in the parts tray
  std::int32_t zoom;  // 1 while the pointer is over it in the tray this frame
};

// One slot of placed parts; partID 0 or less is a free slot.
struct sMonsterPart {
  std::int32_t partID;
  std::int32_t x, y;
};

// The placed parts of one monster; slot 0 is never used.
struct sMonster {
  sMonsterPart allMonsterPart[500];
};

constexpr int kMonsterRecords = 20;  // monsters 1 to 19; record 0 is never used
constexpr int kKitRecords = 500;  // parts 1 to 499; record 0 is never used
constexpr int kSlots = 500;  // slots 1 to 499; slot 0 is never used

extern std::int32_t maxMonsters;
extern std::int32_t currentAlien;
extern sRealPart allParts[kKitRecords];
extern sMonster allMonsters[kMonsterRecords];
extern std::int32_t monstreX1, monstreY1, monstreX2, monstreY2;
extern KGraphic *surf_monster;

// Re-reads the count of monsters, then loads monster id's sheet, kit and body.
void loadMonster(std::int32_t id);
// Reads the monsters file over allMonsters, when it can be read (see readSaveFile).
void loadMonsters();
// Writes allMonsters to the monsters file. When that fails the old file stays whole, the
// player is told (once a session), and the result is false.
bool saveMonsters(SaveNotice notice = SaveNotice::FirstFailureBox);

// The steps of loadMonster that read files: the count file and one kit file,
// each given by its full path.
void readMonsterCount(const char *countPath);
void readMonsterKit(const char *kitPath);

// The part that a slot's partID names, or null when the slot is free. A
// damaged file may hold numbers past the kit's records: such a slot is free.
sRealPart *placedPart(const sMonsterPart &slot);

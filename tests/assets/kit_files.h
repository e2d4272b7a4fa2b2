// A strict reader for the monster kit files: it checks the written form (CRLF line ends,
// every key once, integer values, the two sections with their keys) and that the game's own
// text-search lookups read every key as written.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data_files.h"

namespace assets_test {

struct KitPart {
  int number;
  int id;
  Rect sheet;  // where the part lies in the monster's sheet
  int dx, dy;  // its place in the tray
  int active;  // 1: offered in the tray; 0: kept only for the monsters saved with it
  bool offered() const { return active == 1; }
  Rect tray() const { return {dx, dy, dx + sheet.width(), dy + sheet.height()}; }
};

struct Kit {
  std::vector<KitPart> parts;
  Rect body{0, 0, 0, 0};
  std::vector<std::string> problems;  // empty when the file is well formed
};

// Reads a kit file ("DATA" with the part keys, "MONSTER" with x1, x2, y1, y2).
Kit readKit(const std::string &path);

// Checks the written form of any INI file of the game and returns what is wrong; fills
// values with section -> key -> value.
std::vector<std::string> checkIniForm(const std::string &path,
                                      std::map<std::string, std::map<std::string, std::string>> &values);

}  // namespace assets_test

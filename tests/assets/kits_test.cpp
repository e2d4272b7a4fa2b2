// The monster kits: the count file and one kit per monster, written so that the game's INI
// lookups read them as intended, with parts inside their sheets, tray places in the left
// strip and bodies clear of the workshop's controls.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "KIniReader.h"
#include "data_files.h"
#include "kit_files.h"

using namespace assets_test;

namespace {

int monsterCount() {
  KIniReader reader;
  if (!reader.setIni(dataPath("monstercount.ini").c_str())) return 0;
  return reader.getValue("DATA", "MAXMONSTER");
}

std::string kitPath(int n) { return dataPath("monstre" + std::to_string(n) + ".ini"); }
std::string sheetPath(int n) { return dataPath("gfx/monstre" + std::to_string(n) + ".tga"); }

std::string joined(const std::vector<std::string> &lines) {
  std::string out;
  for (const std::string &l : lines) out += l + "\n";
  return out;
}

TEST(MonsterKits, CountFileNamesEveryKit) {
  std::map<std::string, std::map<std::string, std::string>> values;
  EXPECT_EQ(joined(checkIniForm(dataPath("monstercount.ini"), values)), "");
  const int count = monsterCount();
  EXPECT_GE(count, 6);
  EXPECT_LE(count, 19) << "the monsters file holds monsters 1 to 19";
  for (int n = 1; n <= count; ++n) {
    EXPECT_TRUE(std::ifstream(kitPath(n)).good()) << kitPath(n);
    EXPECT_TRUE(std::ifstream(sheetPath(n)).good()) << sheetPath(n);
  }
  EXPECT_FALSE(std::ifstream(kitPath(count + 1)).good()) << "a kit beyond the count is never shown";
}

TEST(MonsterKits, EveryKitIsWellFormedWithEnoughParts) {
  for (int n = 1; n <= monsterCount(); ++n) {
    SCOPED_TRACE(kitPath(n));
    const Kit kit = readKit(kitPath(n));
    EXPECT_EQ(joined(kit.problems), "");
    long offered = 0;
    for (const KitPart &p : kit.parts) offered += p.offered();
    EXPECT_GE(offered, 20) << "parts offered in the tray";
  }
}

// Saved monsters store part numbers: the parts of the first three kits keep their numbers
// and their rectangles in the sheet, whatever is added after them.
TEST(MonsterKits, FirstKitsKeepTheirPartNumbersAndRectangles) {
  const std::vector<Rect> first[] = {
      {{0, 0, 56, 56}, {60, 0, 148, 44}, {152, 0, 236, 66}, {240, 0, 322, 44}, {0, 70, 72, 122},
       {76, 70, 120, 116}, {124, 70, 160, 106}, {164, 70, 276, 124}, {0, 128, 86, 194}, {90, 128, 240, 182},
       {244, 128, 306, 212}, {0, 216, 62, 300}, {66, 216, 218, 264}, {222, 216, 284, 290}, {0, 304, 66, 340},
       {70, 304, 154, 340}, {158, 304, 234, 332}},
      {{0, 0, 88, 44}, {92, 0, 180, 38}, {184, 0, 240, 56}, {244, 0, 322, 38}, {0, 60, 82, 104},
       {86, 60, 130, 106}, {134, 60, 182, 96}, {186, 60, 272, 126}, {0, 130, 112, 184}, {116, 130, 266, 184},
       {270, 130, 332, 214}, {0, 218, 62, 302}, {66, 218, 218, 266}, {222, 218, 294, 282}, {0, 306, 78, 362},
       {82, 306, 158, 334}},
      {{0, 0, 84, 66}, {88, 0, 176, 38}, {180, 0, 268, 44}, {272, 0, 344, 52}, {0, 70, 78, 108},
       {82, 70, 164, 114}, {168, 70, 204, 106}, {208, 70, 256, 106}, {0, 118, 112, 172}, {116, 118, 266, 172},
       {270, 118, 332, 202}, {0, 206, 62, 290}, {66, 206, 218, 254}, {222, 206, 300, 262}, {0, 294, 62, 368},
       {66, 294, 136, 350}},
  };
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(kitPath(n));
    const Kit kit = readKit(kitPath(n));
    const std::vector<Rect> &rects = first[n - 1];
    ASSERT_GE(kit.parts.size(), rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i)
      EXPECT_EQ(describe(kit.parts[i].sheet), describe(rects[i])) << "part " << i + 1;
  }
}

// Every part the tray offers is one piece (one eye, one ear), so that a child places them
// one at a time, and whole: a part drawn beyond its rectangle shows a straight cut where the
// rectangle ends, so on the border only an outline's soft edge may lie, nothing fully solid.
TEST(MonsterKits, EveryOfferedPartIsOneWholePiece) {
  for (int n = 1; n <= monsterCount(); ++n) {
    SCOPED_TRACE(sheetPath(n));
    const Kit kit = readKit(kitPath(n));
    Picture sheet(sheetPath(n));
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    for (const KitPart &p : kit.parts) {
      if (!p.offered()) continue;
      const Rect &r = p.sheet;
      SCOPED_TRACE("part " + std::to_string(p.number) + " " + describe(r));
      const std::vector<long> pieces = sheet.pieceSizes(r);
      ASSERT_FALSE(pieces.empty());
      EXPECT_TRUE(pieces.size() == 1 || pieces[1] <= 4) << "falls apart: a second piece of " << pieces[1] << " pixels";
      int cut = 0;
      for (int x = r.x1; x < r.x2; ++x) cut += (sheet.alpha(x, r.y1) >= 250) + (sheet.alpha(x, r.y2 - 1) >= 250);
      for (int y = r.y1; y < r.y2; ++y) cut += (sheet.alpha(r.x1, y) >= 250) + (sheet.alpha(r.x2 - 1, y) >= 250);
      EXPECT_EQ(cut, 0) << "cut off at its border";
    }
  }
}

// Each monster is a creature of its own: its body has a shape no other body has, and at least
// eight of the parts it offers have an outline that no part of another kit has (a part
// recoloured for another monster has the same outline).
TEST(MonsterKits, EachMonsterIsItsOwnCreature) {
  const int count = monsterCount();
  std::vector<Kit> kits;
  std::vector<std::vector<bool>> bodies;
  std::vector<std::vector<std::vector<bool>>> outlines;  // per kit, per part
  for (int n = 1; n <= count; ++n) {
    kits.push_back(readKit(kitPath(n)));
    Picture sheet(sheetPath(n));
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    bodies.push_back(sheet.mask(kits.back().body, 64, 64));
    outlines.emplace_back();
    for (const KitPart &p : kits.back().parts)
      outlines.back().push_back(sheet.mask(p.sheet, p.sheet.width(), p.sheet.height()));
  }
  for (int a = 0; a < count; ++a)
    for (int b = a + 1; b < count; ++b)
      EXPECT_GT(maskDifference(bodies[a], bodies[b]), 0.04) << "monsters " << a + 1 << " and " << b + 1
                                                            << " have bodies of the same shape";
  for (int a = 0; a < count; ++a) {
    int own = 0;
    for (std::size_t i = 0; i < kits[a].parts.size(); ++i) {
      const KitPart &p = kits[a].parts[i];
      if (!p.offered()) continue;
      bool elsewhere = false;
      for (int b = 0; b < count && !elsewhere; ++b)
        for (std::size_t j = 0; b != a && j < kits[b].parts.size() && !elsewhere; ++j)
          elsewhere = kits[b].parts[j].sheet.width() == p.sheet.width() &&
                      kits[b].parts[j].sheet.height() == p.sheet.height() &&
                      maskDifference(outlines[a][i], outlines[b][j]) < 0.02;
      own += !elsewhere;
    }
    EXPECT_GE(own, 8) << "monster " << a + 1 << " has too few parts of its own";
  }
}

TEST(MonsterKits, BodyAndPartsLieInsideTheSheetApartAndVisible) {
  for (int n = 1; n <= monsterCount(); ++n) {
    SCOPED_TRACE(sheetPath(n));
    const Kit kit = readKit(kitPath(n));
    Picture sheet(sheetPath(n));
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    EXPECT_TRUE(sheet.fileHasAlpha());
    std::vector<Rect> rects{kit.body};
    for (const KitPart &p : kit.parts) rects.push_back(p.sheet);
    const Rect whole{0, 0, sheet.width(), sheet.height()};
    for (std::size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE((i == 0 ? "body " : "part " + std::to_string(i) + " ") + describe(rects[i]));
      ASSERT_TRUE(rects[i].width() > 0 && rects[i].height() > 0 && rects[i].inside(whole));
      EXPECT_GT(sheet.coverage(rects[i]), 0.15);
      for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].overlaps(rects[j])) << describe(rects[j]);
    }
    EXPECT_EQ(sheet.visibleOutside(whole, rects.data(), static_cast<int>(rects.size())), 0)
        << "something is drawn outside every rectangle and may bleed into a sprite";
  }
}

TEST(MonsterKits, TrayPlacesLieInTheLeftStripApartAndClearOfTheClearButton) {
  const Rect strip{0, 0, 250, 480}, clearButton{202, 420, 262, 477};
  for (int n = 1; n <= monsterCount(); ++n) {
    SCOPED_TRACE(kitPath(n));
    const Kit kit = readKit(kitPath(n));
    for (std::size_t i = 0; i < kit.parts.size(); ++i) {
      const Rect tray = kit.parts[i].tray();
      SCOPED_TRACE("part " + std::to_string(kit.parts[i].number) + " at " + describe(tray));
      if (!kit.parts[i].offered()) {
        // The tray search stops at a switched-off part under the pointer: its box must lie
        // off the screen, where it hides no part.
        EXPECT_FALSE(tray.overlaps({0, 0, 640, 480}));
        continue;
      }
      EXPECT_TRUE(tray.inside(strip));
      EXPECT_FALSE(tray.overlaps(clearButton));
      for (std::size_t j = i + 1; j < kit.parts.size(); ++j) {
        if (kit.parts[j].offered()) {
          EXPECT_FALSE(tray.overlaps(kit.parts[j].tray())) << "part " << kit.parts[j].number;
        }
      }
    }
  }
}

TEST(MonsterKits, BodiesStandClearOfTheControlsAndTheDiscardZone) {
  const struct { const char *what; Rect r; } controls[] = {
      {"previous arrow", {510, 0, 536, 69}}, {"plate", {540, 0, 612, 69}}, {"next arrow", {615, 0, 638, 69}},
      {"print button", {286, 405, 365, 484}}, {"clear button", {202, 420, 262, 477}},
      {"bin corner", {465, 425, 641, 481}}, {"left strip", {0, 0, 250, 480}},
  };
  for (int n = 1; n <= monsterCount(); ++n) {
    const Kit kit = readKit(kitPath(n));
    SCOPED_TRACE(kitPath(n) + " body " + describe(kit.body));
    EXPECT_TRUE(kit.body.inside({0, 0, 640, 480}));
    for (const auto &c : controls) EXPECT_FALSE(kit.body.overlaps(c.r)) << c.what;
  }
}

// The strict reader itself, on small faulty kits: each fault must be reported.
TEST(KitReader, ReportsFaultsTheGameWouldMisread) {
  std::string pattern = std::string(TEST_BINARY_DIR) + "/kitreaderXXXXXX";
  std::vector<char> folder(pattern.begin(), pattern.end());
  folder.push_back('\0');
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string good = "[DATA]\r\ne1id=1\r\ne1x1=0\r\ne1y1=0\r\ne1x2=10\r\ne1y2=10\r\ne1dx=5\r\ne1dy=5\r\n"
                           "active1=1\r\n[MONSTER]\r\nx1=300\r\nx2=400\r\ny1=100\r\ny2=300\r\n";
  const struct { const char *name; std::string text; const char *problem; } cases[] = {
      {"well formed", good, ""},
      {"line feeds only", "[DATA]\ne1id=1\n", "without CRLF"},
      {"key twice", good + "x1=5\r\n", "appears twice"},
      {"switched off", [&] { std::string t = good; t.replace(t.find("active1=1"), 9, "active1=0"); return t; }(),
       ""},
      {"neither on nor off", [&] { std::string t = good; t.replace(t.find("active1=1"), 9, "active1=2"); return t; }(),
       "active1 is neither 0 nor 1"},
      {"body key found in a part key",
       "[MONSTER]\r\nx2=400\r\ny1=100\r\ny2=300\r\n[DATA]\r\ne1id=1\r\ne1x1=7\r\ne1y1=0\r\ne1x2=10\r\ne1y2=10\r\n"
       "e1dx=5\r\ne1dy=5\r\nactive1=1\r\n",
       "missing key x1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string(folder.data()) + "/kit.ini";
    std::ofstream(path, std::ios::binary) << c.text;
    const std::string problems = joined(readKit(path).problems);
    if (*c.problem)
      EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
    else
      EXPECT_EQ(problems, "");
    unlink(path.c_str());
  }
  rmdir(folder.data());
}

}  // namespace

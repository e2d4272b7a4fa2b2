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
  EXPECT_GE(count, 3);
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
    EXPECT_GE(kit.parts.size(), 12u);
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
      EXPECT_TRUE(tray.inside(strip));
      EXPECT_FALSE(tray.overlaps(clearButton));
      for (std::size_t j = i + 1; j < kit.parts.size(); ++j)
        EXPECT_FALSE(tray.overlaps(kit.parts[j].tray())) << "part " << kit.parts[j].number;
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
       "active1 is not 1"},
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

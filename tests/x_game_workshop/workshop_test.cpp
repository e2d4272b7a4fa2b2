// The monster workshop run frame by frame in a real window: input goes in through the
// platform's input seam before each frame, and each presented frame is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "KInput.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "input/inputseam.h"
#include "monsterbuild.h"
#include "monsterkit.h"
#include "preferences.h"
#include "saves.h"
#include "scoped_tmpfs.h"
#include "testseam/testseam.h"
#include "box_pictures.h"
#include "scripted_screen.h"
#include "zibberm.h"
#include "fixture_files.h"

namespace fs = std::filesystem;
namespace seam = platform::testseam;

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kBodyColour = 0x800000;
// Indexed by kit number, which starts at 1, so entry 0 is only a filler. Each part has its own
// colour, so one pixel read back tells which part was drawn there.
constexpr std::uint32_t kPartColour[6] = {0, 0x00FF00, 0x008000, 0x0000FF, 0xFFFF00, 0x00FFFF};
constexpr std::uint32_t kClearColour = 0xFFFFFF;
constexpr std::uint32_t kPrintColour = 0xFF8000;
constexpr std::uint32_t kBinColour = 0xFF00FF;
// In the order in which the puff plays them: top left, top right, bottom left and bottom right
// quarter of cloud.tga.
constexpr std::uint32_t kCloudColour[4] = {0xFF0000, 0x00FF80, 0x8000FF, 0x808080};

// The kit of monster 1: parts cut from the top rows of the sheet, laid in the tray
// (the left strip). Of these, part 2 is switched off and lies under part 3; parts 4 and 5 overlap;
// part 3 has the id 7.
struct KitPart {
  // Not the number a placed part is stored under: that is the part's position in the kit, counted
  // from 1. Part 3 has the id 7 so that a mix-up of the two shows.
  int id;
  // (x1, y1)-(x2, y2) is the part's box on the sheet, and (dx, dy) its top left corner in the
  // tray. Part 3 is 40 by 30, so in the tray it covers (30, 210)-(70, 240).
  int x1, y1, x2, y2, dx, dy;
  // With nullptr the kit file gets no active line at all for the part, which is how part 2 is
  // switched off.
  const char *active;
};
const KitPart kKit[] = {
    {1, 0, 0, 40, 30, 20, 100, "1"},  {1, 40, 0, 80, 30, 20, 200, nullptr},
    {7, 80, 0, 120, 30, 30, 210, "1"}, {1, 120, 0, 160, 30, 20, 300, "1"},
    {1, 160, 0, 200, 30, 30, 310, "1"},
};

// Builds the text of a kit file from the first `count` parts. Keys are numbered from 1, so
// parts[0] becomes e1id, e1x1 and so on. The [MONSTER] box is the same for every kit and must
// match the body box that SetUp paints on the sheet.
std::vector<std::string> kitLines(const KitPart *parts, int count) {
  std::vector<std::string> lines = {"[DATA]"};
  for (int i = 1; i <= count; i++) {
    const KitPart &p = parts[i - 1];
    const std::string n = std::to_string(i);
    lines.insert(lines.end(), {"e" + n + "id=" + std::to_string(p.id),
                               "e" + n + "x1=" + std::to_string(p.x1),
                               "e" + n + "y1=" + std::to_string(p.y1),
                               "e" + n + "x2=" + std::to_string(p.x2),
                               "e" + n + "y2=" + std::to_string(p.y2),
                               "e" + n + "dx=" + std::to_string(p.dx),
                               "e" + n + "dy=" + std::to_string(p.dy)});
    if (p.active) lines.push_back("active" + n + "=" + p.active);
  }
  lines.insert(lines.end(), {"[MONSTER]", "x1=300", "x2=500", "y1=100", "y2=300"});
  return lines;
}

class Workshop : public ScriptedScreenTest {
 protected:
  void SetUp() override {
    ScriptedScreenTest::SetUp();
    ASSERT_TRUE(makeBoxPicture(gfx / "zibberback.bmp", 640, 480, kBlack, {}));
    ASSERT_TRUE(makeBoxPicture(gfx / "btns.tga", 256, 256, kBlack,
                {{11, 110, 71, 167, kClearColour}, {88, 10, 167, 89, kPrintColour},
                 {177, 12, 244, 89, kBinColour}, {107, 105, 133, 174, 0x00FFFF},
                 {133, 105, 205, 174, 0x808080}, {205, 105, 228, 174, 0xFFFF00}}));
    // Four quarters of 124 by 124, one for each picture of the puff. Half of 124 is the 62 that
    // the discard test subtracts to centre the puff on the pointer.
    ASSERT_TRUE(makeBoxPicture(gfx / "cloud.tga", 248, 248, kBlack,
                {{0, 0, 124, 124, kCloudColour[0]}, {124, 0, 248, 124, kCloudColour[1]},
                 {0, 124, 124, 248, kCloudColour[2]}, {124, 124, 248, 248, kCloudColour[3]}}));
    // The body box equals the [MONSTER] box of kitLines. The parts lie in rows 0 to 30 of the
    // sheet, clear of the body, which starts at row 100.
    std::vector<ColourBox> sheet = {{300, 100, 500, 300, kBodyColour}};
    for (int i = 1; i <= 5; i++) {
      const KitPart &p = kKit[i - 1];
      sheet.push_back({p.x1, p.y1, p.x2, p.y2, kPartColour[i]});
    }
    ASSERT_TRUE(makeBoxPicture(gfx / "monstre1.tga", 512, 512, kBlack, sheet));
    fs::copy_file(gfx / "monstre1.tga", gfx / "monstre2.tga");
    writeIni(root / "data" / "monstre1.ini", kitLines(kKit, 5));
    // Monster 2 shares the sheet but has only part 1 in its kit.
    writeIni(root / "data" / "monstre2.ini", kitLines(kKit, 1));
    // Three monsters are announced but only two have a kit and a sheet here. The arrow test steps
    // onto the third all the same, and the hostile kit test writes a kit for it.
    writeIni(root / "data" / "monstercount.ini", {"[DATA]", "MAXMONSTER=3"});

    // A global that outlives a run: the hostile kit test leaves it at 3, and the tests that seed
    // monster 1 need it to be 1.
    currentAlien = 1;
    preferences.printing = 0;

    // A resting place off the tray, under the body box (which ends at y 300) and above the buttons
    // (which start at y 420), so that nothing is pointed at until a script moves the pointer.
    pointAt(400, 400);
  }

  // Lets the button (or a key) go during the wait that follows a press: the flip that
  // runs after the hook handles one message, the wait the ones after it.
  static void releaseDuringWait(std::function<void()> release, int passesHeld = 1) {
    // The first empty action is used up by the flip after the hook. Without it the button would be
    // up again before the next frame could read the press. With passesHeld 5, one goes to the
    // flip, four keep the button down in the wait, and the release comes on the fifth pass.
    for (int i = 0; i < passesHeld; i++) seam::postAction([] {});
    seam::postAction(std::move(release));
  }

  // The script is called with the number of the frame just presented, and with 0 before the first
  // one. Input it sets in call n is read by frame n + 1, so a press made in call 1 shows its
  // effect in call 2. Returning false ends the visit.
  void runWorkshop(const std::function<bool(unsigned long)> &script) {
    runScriptedScreen(doZibberMonster, script);
  }

  // Monster 1 holds these parts when the workshop opens.
  void seedMonsters(const std::vector<std::pair<int, sMonsterPart>> &slots, int monster = 1) {
    static sMonster records[kMonsterRecords];
    // The array is static and keeps what the previous call put in it, so it is emptied before the
    // slots are filled. Zero is the part number of a free slot.
    std::memset(records, 0, sizeof records);
    for (const auto &[slot, part] : slots) records[monster].allMonsterPart[slot] = part;
    // The file is a plain image of the records, so it has to be written before runWorkshop opens
    // the screen. Each call replaces the whole file, not just the monster named.
    writeBytes(savePath(), records, sizeof records);
  }

  fs::path savePath() const { return docs / "zibbermon.dat"; }
};

// Reads the monsters in memory, not the file. A partID is a kit number for a placed part, 0 for a
// slot that was never filled or was cleared, and -1 for a slot whose part was taken away.
const sMonsterPart &slotOf(int monster, int slot) {
  return allMonsters[monster].allMonsterPart[slot];
}

// ---- The tray ----

struct TrayCase {
  const char *label;
  int x, y;
  int enlarged;  // the part enlarged, 0: none
  int taken;     // inHand after a press, -1: none
};

// The search stops at the first box that holds the pointer, whether or not that part can be taken.
// At (35, 215) the pointer is inside part 2, (20, 200)-(60, 230), and part 3, (30, 210)-(70, 240):
// part 2 is enlarged, the press takes nothing, and part 3 is not offered.
TEST_F(Workshop, TraySearchEnlargesAndTakesTheLowestPartUnderThePointer) {
  const TrayCase cases[] = {
      {"part 1", 40, 115, 1, 1},
      {"edge of part 1 is outside", 20, 115, 0, -1},
      {"switched-off part 2 ends the search over part 3", 35, 215, 2, -1},
      {"part 3 beyond part 2", 65, 235, 3, 3},
      {"parts 4 and 5 overlap: the lower number", 35, 315, 4, 4},
      {"part 5 alone", 65, 335, 5, 5},
  };
  for (const TrayCase &c : cases) {
    SCOPED_TRACE(c.label);
    runWorkshop([&](unsigned long frame) {
      if (frame == 0) pointAt(c.x, c.y);
      if (frame == 1) {
        // Starting at 1 lets an `enlarged` of 0 mean that no part is zoomed. Checking every record
        // also catches a second part enlarged along with the right one.
        for (int i = 1; i < kKitRecords; i++) EXPECT_EQ(allParts[i].zoom, i == c.enlarged ? 1 : 0) << i;
        hold(true);
      }
      if (frame == 2) {
        EXPECT_EQ(inHand, c.taken);
        return false;
      }
      return true;
    });
  }
}

TEST_F(Workshop, PartUnderThePointerIsDrawnEnlargedOnlyWhileNothingIsHeld) {
  // The box of part 1 is (20, 100)-(60, 130); enlarged 1.2 times about its centre it reaches
  // 4 pixels further left.
  runWorkshop([&](unsigned long frame) {
    if (frame == 0) pointAt(40, 115);
    if (frame == 1) {
      EXPECT_TRUE(nearColour(seam::framePixel(17, 115), kPartColour[1]))
          << hexColour(seam::framePixel(17, 115));
      hold(true);
    }
    if (frame == 2) {
      EXPECT_EQ(inHand, 1);
      pointAt(45, 165);  // the held part moves away; the tray part stays
    }
    if (frame == 3) {
      for (int i = 1; i < kKitRecords; i++) EXPECT_EQ(allParts[i].zoom, 0) << i;
      EXPECT_TRUE(nearColour(seam::framePixel(17, 115), kBlack))
          << hexColour(seam::framePixel(17, 115));
      // Column 22 is inside the plain box, which starts at 20, while column 17 is inside the
      // enlarged one only. Together they show that the tray part is still there at its normal
      // size.
      EXPECT_TRUE(nearColour(seam::framePixel(22, 115), kPartColour[1]));
      return false;
    }
    return true;
  });
}

// ---- Taking, moving, placing ----

TEST_F(Workshop, PartFromTheTrayIsPlacedWithItsGrabOffsetUnderItsKitNumber) {
  runWorkshop([&](unsigned long frame) {
    if (frame == 0) pointAt(65, 235);  // part 3 (id 7), 35 right of and 25 below its corner
    if (frame == 1) hold(true);
    if (frame == 2) pointAt(400, 200);
    if (frame == 3) hold(false);
    return frame < 4;
  });
  // The kit number 3 is stored, not the id 7. The corner keeps its distance from the pointer: 400
  // - 35 = 365 and 200 - 25 = 175.
  EXPECT_EQ(slotOf(1, 1).partID, 3);
  EXPECT_EQ(slotOf(1, 1).x, 365);
  EXPECT_EQ(slotOf(1, 1).y, 175);
  EXPECT_EQ(inHand, -1);
}

TEST_F(Workshop, MovedPartGoesToTheLowestFreeSlot) {
  seedMonsters({{2, {1, 320, 120}}, {3, {4, 400, 200}}});
  runWorkshop([&](unsigned long frame) {
    if (frame == 0) pointAt(410, 210);
    if (frame == 1) hold(true);
    if (frame == 2) {
      EXPECT_EQ(inHand, 4);
      // Taking a part marks its slot with -1 at once, while the part is still in the hand.
      EXPECT_EQ(slotOf(1, 3).partID, -1);
      pointAt(430, 250);
    }
    if (frame == 3) hold(false);
    return frame < 4;
  });
  // Grabbed 10 right of and 10 below its corner, the part let go at (430, 250) lands at (420,
  // 240). It goes into slot 1, which was free all along, and not back into slot 3, which keeps its
  // -1.
  EXPECT_EQ(slotOf(1, 1).partID, 4);
  EXPECT_EQ(slotOf(1, 1).x, 420);
  EXPECT_EQ(slotOf(1, 1).y, 240);
  EXPECT_EQ(slotOf(1, 2).partID, 1);
  EXPECT_EQ(slotOf(1, 3).partID, -1);
}

TEST_F(Workshop, OverlappingPartsGiveUpTheOneInTheLowerSlot) {
  // Part 1 covers (400, 200)-(440, 230) and part 4 covers (410, 205)-(450, 235), so the pointer at
  // (420, 215) is inside both and only the slot order decides.
  seedMonsters({{4, {1, 400, 200}}, {7, {4, 410, 205}}});
  runWorkshop([&](unsigned long frame) {
    if (frame == 0) pointAt(420, 215);
    if (frame == 1) hold(true);
    if (frame == 2) {
      EXPECT_EQ(inHand, 1);
      EXPECT_EQ(slotOf(1, 4).partID, -1);
      EXPECT_EQ(slotOf(1, 7).partID, 4);
      return false;
    }
    return true;
  });
}

struct DropCase {
  int x, y;
  bool thrown;
};

// Beyond the 640 by 480 picture (the pointer left the window while the button was held)
// a part could never be seen or taken again: it goes to the bin too, and its puff is
// shown where it left the picture.
TEST_F(Workshop, DiscardZoneBounds) {
  // The cases sit on both sides of each bound. Inside the picture a part is thrown away when x is
  // below 250, or when x is at least 465 and y at least 425. Outside it, from x 640 or y 480 on or
  // above y 0, it is always thrown away.
  const DropCase cases[] = {{249, 200, true},  {250, 200, false}, {465, 425, true},
                            {640, 480, true},  {464, 470, false}, {500, 424, false},
                            {800, 300, true},  {640, 200, true},  {639, 200, false},
                            {300, 480, true},  {300, 479, false}, {300, -1, true},
                            {300, 900, true}};
  for (const DropCase &c : cases) {
    SCOPED_TRACE("released at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
    // The puff is a global and outlasts the few frames of one case. Left alive, it would make the
    // next case look like a throw.
    cloud1 = {};
    // A part placed by an earlier case would be loaded again and already fill slot 1, which the
    // check below reads.
    fs::remove(savePath());
    runWorkshop([&](unsigned long frame) {
      if (frame == 0) pointAt(40, 115);
      if (frame == 1) hold(true);
      if (frame == 2) pointAt(c.x, c.y);
      if (frame == 3) hold(false);
      return frame < 4;
    });
    EXPECT_EQ(cloud1.alive, c.thrown);
    EXPECT_EQ(slotOf(1, 1).partID, c.thrown ? 0 : 1);
    if (c.thrown) {
      // The pointer is first brought to the edge of the picture, then the puff is centred on it:
      // released at x 800, it stands at 640 - 62 = 578.
      EXPECT_EQ(cloud1.x, std::clamp(c.x, 0, 640) - 62);
      EXPECT_EQ(cloud1.y, std::clamp(c.y, 0, 480) - 62);
    }
  }
}

TEST_F(Workshop, APartLetGoBeyondTheWindowPuffsAtItsEdge) {
  std::uint32_t puff = 0;
  runWorkshop([&](unsigned long frame) {
    if (frame == 0) pointAt(40, 115);
    if (frame == 1) hold(true);
    if (frame == 2) pointAt(800, 300);
    if (frame == 3) hold(false);
    // The puff covers x 578 to 702 here, so column 620 is in the part of it that is still on the
    // screen.
    if (frame == 4) puff = seam::framePixel(620, 300);
    return frame < 5;
  });
  EXPECT_TRUE(nearColour(puff, kCloudColour[0])) << hexColour(puff);
  // Nothing was placed, on the monster nor in its file (a free slot keeps an old place).
  const std::vector<char> saved = readBytes(savePath());
  // 500 slots of 12 bytes make 6000 bytes a monster, and 120000 bytes are 20 such records.
  ASSERT_EQ(saved.size(), 120000u);
  for (int s = 1; s < kSlots; s++) {
    ASSERT_EQ(slotOf(1, s).partID, 0) << s;
    std::int32_t partID;
    // Skips record 0, then s slots of monster 1. The part number is the first 4 bytes of a slot,
    // so that of slot 1 starts at byte 501 * 12 = 6012.
    std::memcpy(&partID, saved.data() + (kSlots + s) * 12, 4);
    ASSERT_EQ(partID, 0) << s;
  }
}

TEST_F(Workshop, ReleasingWithNothingHeldChangesNothing) {
  seedMonsters({{1, {1, 400, 200}}});
  cloud1 = {};
  runWorkshop([&](unsigned long frame) {
    // An empty spot left of x 250, where letting go of a held part would throw it away. With an
    // empty hand the release must neither start a puff nor fill a slot.
    if (frame == 0) pointAt(100, 50);
    if (frame == 1) hold(true);
    if (frame == 2) hold(false);
    return frame < 3;
  });
  EXPECT_FALSE(cloud1.alive);
  EXPECT_EQ(slotOf(1, 1).partID, 1);
  EXPECT_EQ(slotOf(1, 2).partID, 0);
}

TEST_F(Workshop, CloudPlaysItsFourPicturesOver19Frames) {
  std::vector<std::uint32_t> seen;
  runWorkshop([&](unsigned long frame) {
    if (frame == 0) pointAt(40, 115);
    if (frame == 1) hold(true);
    if (frame == 2) pointAt(150, 250);
    if (frame == 3) hold(false);  // thrown in frame 4
    if (frame >= 4) seen.push_back(seam::framePixel(150, 250));
    return frame < 24;
  });
  ASSERT_EQ(seen.size(), 21u);
  for (int n = 0; n < 21; n++) {
    // The first picture stays for 4 frames and the other three for 5 each, 19 in all. The last two
    // of the 21 samples must show the black background again.
    const int picture = n < 4 ? 0 : n < 9 ? 1 : n < 14 ? 2 : n < 19 ? 3 : -1;
    const std::uint32_t expected = picture < 0 ? kBlack : kCloudColour[picture];
    EXPECT_TRUE(nearColour(seen[n], expected)) << "frame " << n + 1 << " of the puff: " << hexColour(seen[n]);
  }
  EXPECT_FALSE(cloud1.alive);
}

TEST_F(Workshop, AllSlotsTakenLosesTheDroppedPart) {
  std::vector<std::pair<int, sMonsterPart>> full;
  // All copies of part 1 stand at (600, 300), away from the tray and from the drop point, so that
  // the press takes the tray part and not one of them.
  for (int s = 1; s < kSlots; s++) full.push_back({s, {1, 600, 300}});
  seedMonsters(full);
  cloud1 = {};
  runWorkshop([&](unsigned long frame) {
    if (frame == 0) pointAt(65, 335);
    if (frame == 1) hold(true);
    if (frame == 2) pointAt(400, 200);
    if (frame == 3) hold(false);
    return frame < 4;
  });
  EXPECT_EQ(inHand, -1);
  // A part lost for want of a slot leaves no puff, unlike one thrown away.
  EXPECT_FALSE(cloud1.alive);
  for (int s = 1; s < kSlots; s++) ASSERT_EQ(slotOf(1, s).partID, 1) << s;
}

// ---- The controls ----

int firstRowOf(int x, int fromY, std::uint32_t colour) {
  for (int y = fromY; y < 480; y++)
    if (nearColour(seam::framePixel(x, y), colour)) return y;
  return 480;
}

TEST_F(Workshop, ButtonsAndBinSlideIn20FramesWhileAPartIsHeld) {
  std::vector<int> clearTops, binTops;
  runWorkshop([&](unsigned long frame) {
    if (frame == 0) pointAt(40, 115);
    if (frame == 1) hold(true);
    if (frame == 2) pointAt(400, 200);
    if (frame >= 2) {
      clearTops.push_back(firstRowOf(240, 410, kClearColour));
      binTops.push_back(firstRowOf(600, 395, kBinColour));
    }
    if (frame == 22) hold(false);
    return frame < 43;
  });
  ASSERT_EQ(binTops.size(), 42u);
  // Frame 2 took the part; the slide starts with frame 3 (element 1).
  for (int k = 1; k <= 19; k++) EXPECT_EQ(binTops[k], 480 - 4 * k) << "held frame " << k;
  // A twentieth step of 4 would reach 400, but the bin stops at 403.
  EXPECT_EQ(binTops[20], 403);
  // Step 14 puts the top at 476. One step more makes it 480, where no row is left to find.
  for (int k = 1; k <= 14; k++) EXPECT_EQ(clearTops[k], 420 + 4 * k) << "held frame " << k;
  EXPECT_EQ(clearTops[20], 480);  // wholly below the screen
  // Dropped in frame 23 (element 21), after its controls moved: both come back over the
  // 20 frames that follow.
  EXPECT_EQ(binTops[21], 403);
  for (int k = 1; k <= 19; k++) EXPECT_EQ(binTops[21 + k], 403 + 4 * k) << "back frame " << k;
  EXPECT_EQ(binTops[41], 480);
  // The button comes back from 499, so its first four steps are still below the screen and step 5
  // shows it at 479. Step 20 would give 419 and is stopped at 420.
  for (int k = 5; k <= 19; k++) EXPECT_EQ(clearTops[21 + k], 499 - 4 * k) << "back frame " << k;
  EXPECT_EQ(clearTops[41], 420);
}

TEST_F(Workshop, ArrowsWrapThroughThreeMonstersOneStepPerPress) {
  std::vector<int> shown;
  runWorkshop([&](unsigned long frame) {
    if (frame >= 1) shown.push_back(currentAlien);
    switch (frame) {
      case 1:  // Left from monster 1, the key held over several passes
        key(K_LEFT, true);
        releaseDuringWait([] { key(K_LEFT, false); }, 5);
        break;
      case 3:  // Right from monster 3
        key(K_RIGHT, true);
        releaseDuringWait([] { key(K_RIGHT, false); }, 5);
        break;
      case 5:  // the next arrow, clicked
        pointAt(620, 30);
        hold(true);
        releaseDuringWait([] { hold(false); }, 5);
        break;
      case 7:  // the previous arrow, clicked
        pointAt(530, 30);
        hold(true);
        releaseDuringWait([] { hold(false); }, 5);
        break;
    }
    return frame < 9;
  });
  // One entry for each frame from the first. Every new monster appears twice in a row: the frame
  // after the step shows that the held key or button did not step again.
  EXPECT_EQ(shown, (std::vector<int>{1, 3, 3, 1, 1, 2, 2, 1, 1}));
}

TEST_F(Workshop, ArrowKeyIsRefusedWhileAPartIsHeld) {
  std::vector<int> shown;
  runWorkshop([&](unsigned long frame) {
    if (frame >= 1) shown.push_back(currentAlien);
    if (frame == 0) pointAt(40, 115);
    if (frame == 1) hold(true);
    if (frame == 2) key(K_RIGHT, true);
    if (frame == 4) {
      hold(false);
      // The flips after calls 4 and 5 each use up one empty action, and the third is left for the
      // wait in frame 6. With fewer, the key would be up before the frame that is to read it.
      releaseDuringWait([] { key(K_RIGHT, false); }, 3);
    }
    return frame < 6;
  });
  // The drop comes after the controls in frame 5, so the key steps in frame 6.
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 1, 1, 2}));
}

TEST_F(Workshop, ClearEmptiesOnlyTheMonsterShown) {
  static sMonster records[kMonsterRecords];
  std::memset(records, 0, sizeof records);
  // Slot 0 is filled too, because clearing has to empty it although the other tests count slots
  // from 1.
  records[1].allMonsterPart[0] = {5, 1, 2};
  records[1].allMonsterPart[1] = {1, 400, 200};
  records[1].allMonsterPart[2] = {4, 350, 150};
  records[2].allMonsterPart[1] = {1, 410, 210};
  writeBytes(savePath(), records, sizeof records);

  runWorkshop([&](unsigned long frame) {
    if (frame == 1) {
      pointAt(230, 450);
      hold(true);
      releaseDuringWait([] { hold(false); });
    }
    return frame < 3;
  });
  const std::vector<char> bytes = readBytes(savePath());
  ASSERT_EQ(bytes.size(), sizeof records);
  sMonster written[kMonsterRecords];
  std::memcpy(written, bytes.data(), sizeof written);
  for (int s = 0; s < kSlots; s++) ASSERT_EQ(written[1].allMonsterPart[s].partID, 0) << s;
  EXPECT_EQ(written[1].allMonsterPart[1].x, 400);  // positions stay as they were
  EXPECT_EQ(written[2].allMonsterPart[1].partID, 1);
}

TEST_F(Workshop, PrintButtonIsShownOnlyWhenPrintingIsOn) {
  for (int printing : {0, 1}) {
    preferences.printing = static_cast<decltype(preferences.printing)>(printing);
    std::uint32_t seen = 0;
    runWorkshop([&](unsigned long frame) {
      if (frame == 1) seen = seam::framePixel(320, 440);
      return frame < 1;
    });
    EXPECT_TRUE(nearColour(seen, printing ? kPrintColour : kBlack)) << printing << ": " << hexColour(seen);
  }
}

// ---- Damaged files ----

TEST_F(Workshop, PartNumbersBeyondTheKitAreFreeSlotsWrittenBackAsRead) {
  // Neither 600 nor the largest int is a number of this kit. The first would cover the pointer if
  // it were taken for a part, and being in a lower slot it would be found before the real part in
  // slot 3.
  seedMonsters({{1, {600, 400, 200}}, {2, {2147483647, 1, 1}}, {3, {1, 400, 200}}});
  runWorkshop([&](unsigned long frame) {
    if (frame == 0) pointAt(420, 210);  // over all three, if the first two were parts
    if (frame == 1) hold(true);
    if (frame == 2) {
      EXPECT_EQ(inHand, 1);
      EXPECT_EQ(slotOf(1, 3).partID, -1);
      hold(false);
    }
    return frame < 3;
  });
  // The part went back into the lowest free slot, the first damaged one.
  EXPECT_EQ(slotOf(1, 1).partID, 1);
  EXPECT_EQ(slotOf(1, 2).partID, 2147483647);
}

TEST_F(Workshop, HostileKitAndMissingSheetStillRun) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  const int big = 2147483647, small = -2147483647 - 1;
  // In turn: corners whose differences overflow an int, a box far larger than any sheet, one that
  // starts left of and above the sheet, one with its corners swapped, and a negative id with a
  // negative active value.
  const KitPart hostile[] = {
      {1, big, small, small, big, big, big, "1"},    {1, 0, 0, 100000, 100000, 0, 0, "1"},
      {1, -50, -50, 10, 10, 10, 10, "1"},            {1, 10, 10, -10, -10, 100, 100, "1"},
      {-5, 0, 0, 40, 40, 100, 300, "-3"},
  };
  writeIni(root / "data" / "monstre3.ini", kitLines(hostile, 5));
  seedMonsters({{1, {1, big, big}}, {2, {2, small, small}}, {3, {3, 0, 0}}}, 3);
  currentAlien = 3;  // no sheet monstre3.tga
  runWorkshop([&](unsigned long frame) {
    // Over the tray, the body and the parts, clear of the controls.
    pointAt(static_cast<int>(frame * 37 % 500), static_cast<int>(80 + frame * 53 % 320));
    // Down for two calls out of three, so that parts are taken and dropped over and over while the
    // pointer wanders.
    hold(frame % 3 != 0);
    return frame < 30;
  });
  EXPECT_EQ(currentAlien, 3);
  EXPECT_EQ(readBytes(savePath()).size(), 120000u);
}

TEST_F(Workshop, AFailedSaveKeepsTheMonstersForTheNextVisitAndTellsOnce) {
  ScopedTmpfs readOnly(docs.string(), "size=1m");
  // Mounting needs rights that a test run may not have, so the test is skipped then instead of
  // failing.
  if (!readOnly.ok()) GTEST_SKIP() << "no tmpfs can be mounted here (" << readOnly.why() << ")";
  forgetSaveFailures();
  // Written after the mount, which would hide a file that was there before, and before the
  // remount, which refuses any write.
  seedMonsters({{1, {4, 320, 120}}});
  const std::vector<char> before = readBytes(savePath());
  ASSERT_TRUE(readOnly.remount("", true));

  // Part 1 taken from the tray 20 right of and 15 below its corner, let go at (400, 200).
  runWorkshop([&](unsigned long frame) {
    if (frame == 0) pointAt(40, 115);
    if (frame == 1) hold(true);
    if (frame == 2) pointAt(400, 200);
    if (frame == 3) hold(false);
    return frame < 4;
  });
  EXPECT_EQ(readBytes(savePath()), before);
  ASSERT_EQ(seam::messageBoxes().size(), 1u);
  EXPECT_EQ(seam::messageBoxes()[0].text,
            "Zarnik could not save the monsters in " + docs.string() + ": Read-only file system");

  std::uint32_t shown = 0;
  runWorkshop([&](unsigned long frame) {
    // (390, 195) is inside part 1 as it was dropped, with its corner at (380, 185). The file holds
    // only part 4, so this colour can come only from the monsters kept in memory.
    if (frame == 1) shown = seam::framePixel(390, 195);
    return frame < 1;
  });
  EXPECT_TRUE(nearColour(shown, kPartColour[1])) << hexColour(shown);
  EXPECT_EQ(slotOf(1, 2).partID, 1);
  // This visit could not save either, but the message is not shown a second time.
  EXPECT_EQ(seam::messageBoxes().size(), 1u);

  ASSERT_TRUE(readOnly.remount("", false));
  // A visit that changes nothing is enough to write what the failed saves left behind.
  runWorkshop([](unsigned long frame) { return frame < 1; });
  const std::vector<char> after = readBytes(savePath());
  ASSERT_EQ(after.size(), 120000u);
  sMonsterPart saved[2];
  // Skips record 0 and slot 0 of monster 1, then reads slots 1 and 2: the seeded part 4 and the
  // part 1 dropped during the first visit.
  std::memcpy(saved, after.data() + (500 + 1) * 12, sizeof saved);
  EXPECT_EQ(saved[0].partID, 4);
  EXPECT_EQ(saved[1].partID, 1);
  EXPECT_EQ(saved[1].x, 380);
  EXPECT_EQ(saved[1].y, 185);
  EXPECT_EQ(seam::messageBoxes().size(), 1u);
}

}  // namespace

// The monster kits (INI files) and the monsters file, read and written without a display.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "fixture_files.h"
#include "monsterkit.h"
#include "saves.h"
#include "temp_folder.h"
#include "testseam/testseam.h"

namespace {

// Builds the INI lines of kit entry i. The id is given apart from i, because the number in the key
// names chooses the record while the id only says whether it is in use. A null active leaves the
// key out altogether, which is a different case from "0".
std::vector<std::string> partKeys(int i, int id, int x1, int y1, int x2, int y2, int dx, int dy,
                                  const char *active) {
  const std::string n = std::to_string(i);
  std::vector<std::string> keys = {
      "e" + n + "id=" + std::to_string(id), "e" + n + "x1=" + std::to_string(x1),
      "e" + n + "y1=" + std::to_string(y1), "e" + n + "x2=" + std::to_string(x2),
      "e" + n + "y2=" + std::to_string(y2), "e" + n + "dx=" + std::to_string(dx),
      "e" + n + "dy=" + std::to_string(dy)};
  if (active) keys.push_back("active" + n + "=" + active);
  return keys;
}

void writeAll(const std::string &path, const std::vector<char> &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts four bytes together lowest first, whatever the host's byte order: 2C 01 00 00 gives 0x2C +
// 0x100 = 300. Each char passes through uint8_t first, since a signed char of 0xFF would widen to
// 0xFFFFFFFF and overwrite the higher bytes.
std::int32_t int32At(const std::vector<char> &bytes, std::size_t offset) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i])); };
  return static_cast<std::int32_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
}

class MonsterKit : public ::testing::Test {
 protected:
  void SetUp() override {
    // With every byte non-zero beforehand, the tests' checks for an id of 0 pass only if
    // readMonsterKit clears the records the file does not fill.
    std::memset(allParts, 0x55, sizeof allParts);  // left-overs of another monster
    std::memset(allMonsters, 0, sizeof allMonsters);
  }
  TempFolder dir{"monsterkit"};
};

// Entry 5 is left out, so reading stops there and entry 6 stays zero although the file holds it.
// Switched-off entries 2 and 4 get id -1 rather than 0: they do not end the kit, and the parts
// after them keep their numbers.
TEST_F(MonsterKit, KitEndsAtFirstMissingIdAndKeepsNumbersOfSwitchedOffParts) {
  std::vector<std::string> lines = {"[DATA]"};
  auto add = [&](std::vector<std::string> keys) { lines.insert(lines.end(), keys.begin(), keys.end()); };
  add(partKeys(1, 1, 0, 0, 40, 30, 10, 20, "1"));
  add(partKeys(2, 1, 40, 0, 80, 30, 60, 20, nullptr));  // no active key: switched off
  add(partKeys(3, 7, 80, 0, 120, 30, 110, 20, "1"));    // any id above 0 means in use
  add(partKeys(4, 1, 120, 0, 160, 30, 160, 20, "0"));
  add(partKeys(6, 1, 200, 0, 240, 30, 260, 20, "1"));   // after the gap: never read
  lines.insert(lines.end(), {"[MONSTER]", "x1=300", "x2=600", "y1=50", "y2=400"});
  writeIni((dir / "monstre1.ini"), lines);

  readMonsterKit((dir / "monstre1.ini").c_str());

  EXPECT_GT(allParts[1].id, 0);
  EXPECT_EQ(allParts[1].x2, 40);
  EXPECT_EQ(allParts[1].dy, 20);
  EXPECT_EQ(allParts[2].id, -1);
  EXPECT_EQ(allParts[2].x1, 40);  // a switched-off part keeps its rectangle
  EXPECT_EQ(allParts[2].dx, 60);
  EXPECT_EQ(allParts[3].id, 7);
  EXPECT_EQ(allParts[3].x1, 80);
  EXPECT_EQ(allParts[4].id, -1);
  EXPECT_EQ(allParts[5].id, 0);
  EXPECT_EQ(allParts[6].id, 0);
  EXPECT_EQ(allParts[6].x1, 0);
  EXPECT_EQ(allParts[6].x2, 0);
  for (int i = 0; i < kKitRecords; i++) EXPECT_EQ(allParts[i].zoom, 0) << i;
  EXPECT_EQ(monstreX1, 300);
  EXPECT_EQ(monstreX2, 600);
  EXPECT_EQ(monstreY1, 50);
  EXPECT_EQ(monstreY2, 400);
}

// Pins how a key missing from its section is looked up: the search runs on past [MONSTER] into
// [DATA] and takes "e1x1=123", because that key ends in "x1". The section order matters here. x2
// is present, so its own 600 is met before "e1x2=140".
TEST_F(MonsterKit, MonsterSectionWithoutX1FindsTheFirstPartKeyEndingInX1) {
  std::vector<std::string> lines = {"[MONSTER]", "x2=600", "y1=50", "y2=400", "[DATA]"};
  auto keys = partKeys(1, 1, 123, 0, 140, 30, 10, 20, "1");
  lines.insert(lines.end(), keys.begin(), keys.end());
  writeIni((dir / "monstre1.ini"), lines);

  readMonsterKit((dir / "monstre1.ini").c_str());

  EXPECT_EQ(monstreX1, 123);
  EXPECT_EQ(monstreX2, 600);
}

TEST_F(MonsterKit, MissingKitGivesNoPartsAndAnEmptyBody) {
  readMonsterKit((dir / "absent.ini").c_str());
  for (int i = 0; i < kKitRecords; i++) {
    EXPECT_EQ(allParts[i].id, 0) << i;
    EXPECT_EQ(allParts[i].x2 - allParts[i].x1, 0) << i;
  }
  EXPECT_EQ(monstreX1, 0);
  EXPECT_EQ(monstreX2, 0);
  EXPECT_EQ(monstreY1, 0);
  EXPECT_EQ(monstreY2, 0);
}

// Writes one entry more than the kit takes. Each part's x1 is its own number, so 499 in record 499
// shows that it was filled from entry 499 and not from a neighbour.
TEST_F(MonsterKit, AFullKitReadsParts1To499) {
  std::vector<std::string> lines = {"[DATA]"};
  for (int i = 1; i <= 500; i++) {
    auto keys = partKeys(i, 1, i, 0, i + 1, 1, 0, 0, "1");
    lines.insert(lines.end(), keys.begin(), keys.end());
  }
  writeIni((dir / "big.ini"), lines);
  readMonsterKit((dir / "big.ini").c_str());
  EXPECT_EQ(allParts[499].x1, 499);
  EXPECT_EQ(allParts[0].id, 0);  // record 0 is never a part
}

struct CountCase {
  const char *label;
  const char *content;  // null: no count file
  std::int32_t expected;
};

class MonsterCount : public ::testing::TestWithParam<CountCase> {
 protected:
  TempFolder dir{"monsterkit"};
};

// The count starts at 77, which no case expects, so a reader that left it untouched would fail
// each case. A null content writes no file and the reader is given a path that does not exist.
TEST_P(MonsterCount, IsReadWithItsDefaultAndLimit) {
  const CountCase &c = GetParam();
  const std::string path = (dir / "monstercount.ini");
  if (c.content) writeIni(path, {"[DATA]", std::string("MAXMONSTER=") + c.content});
  maxMonsters = 77;
  readMonsterCount(path.c_str());
  EXPECT_EQ(maxMonsters, c.expected);
}

// Zero, negative and non-numeric counts fall back to 3, just as a missing file does, while counts
// above 19 are cut to 19. The labels become test names, so they are kept to letters and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, MonsterCount,
    ::testing::Values(CountCase{"missing_file", nullptr, 3}, CountCase{"zero", "0", 3},
                      CountCase{"negative", "-4", 3}, CountCase{"not_a_number", "many", 3},
                      CountCase{"five", "5", 5}, CountCase{"nineteen", "19", 19},
                      CountCase{"twenty", "20", 19}, CountCase{"huge", "2000000000", 19}),
    [](const auto &info) { return std::string(info.param.label); });

// 500 is the first id past the kit and 2147483647 the largest the field can hold. The result is
// the address of the record in allParts itself, not of a copy.
TEST(PlacedPart, NamesOnlyKitRecords1To499) {
  for (std::int32_t id : {-1, 0, 500, 2147483647}) EXPECT_EQ(placedPart({id, 0, 0}), nullptr) << id;
  EXPECT_EQ(placedPart({1, 0, 0}), &allParts[1]);
  EXPECT_EQ(placedPart({499, 0, 0}), &allParts[499]);
}

class MonstersFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // saveMonsters and loadMonsters take no path. They find the documents folder through this
    // variable, so it must be set before either is called, and it makes savePath() the file they
    // use.
    setenv("XDG_DOCUMENTS_DIR", dir.path().c_str(), 1);
    std::memset(allMonsters, 0, sizeof allMonsters);
  }
  std::string savePath() const { return (dir / "zibbermon.dat"); }
  TempFolder dir{"monsterkit"};
};

// Fixes the file layout. A slot is three 32-bit numbers, 12 bytes, and a monster is 500 slots,
// 6000 bytes, so monster 2, slot 1 starts at 2 * 6000 + 12 = 12012. Twenty monsters make the
// 120000 bytes.
TEST_F(MonstersFile, APlacedPartLiesAtItsRecordAndSlot) {
  allMonsters[2].allMonsterPart[1] = {5, 300, 200};
  saveMonsters();
  const std::vector<char> bytes = readBytes(savePath());
  ASSERT_EQ(bytes.size(), 120000u);
  EXPECT_EQ(int32At(bytes, 12012), 5);
  EXPECT_EQ(int32At(bytes, 12016), 300);
  EXPECT_EQ(int32At(bytes, 12020), 200);
  for (std::size_t i = 0; i < bytes.size(); i++) {
    if (i < 12012 || i >= 12024) {
      ASSERT_EQ(bytes[i], 0) << i;
    }
  }
}

TEST_F(MonstersFile, ShortFileReplacesOnlyWhatItHolds) {
  // Twelve bytes are exactly one slot, the first of monster 0. Everything after it must keep what
  // memory held before the load.
  writeAll(savePath(), {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0});
  allMonsters[1].allMonsterPart[1] = {9, 9, 9};
  loadMonsters();
  EXPECT_EQ(allMonsters[0].allMonsterPart[0].partID, 1);
  EXPECT_EQ(allMonsters[0].allMonsterPart[0].x, 2);
  EXPECT_EQ(allMonsters[0].allMonsterPart[0].y, 3);
  EXPECT_EQ(allMonsters[1].allMonsterPart[1].partID, 9);
}

TEST_F(MonstersFile, LongFileGivesItsFirstRecordsAndWritesBackTheSameBytes) {
  std::vector<char> bytes(120000 + 64);
  // Since 7 is odd, the pattern runs through all 256 byte values, so most slots hold ids and
  // positions that make no sense. They must still come back unchanged, while the 64 surplus bytes
  // are dropped.
  for (std::size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<char>(i * 7 + 3);
  writeAll(savePath(), bytes);
  loadMonsters();
  saveMonsters();
  const std::vector<char> written = readBytes(savePath());
  EXPECT_EQ(written, std::vector<char>(bytes.begin(), bytes.begin() + 120000));
}

TEST_F(MonstersFile, MissingFileLeavesEverySlotAsItWas) {
  allMonsters[3].allMonsterPart[4] = {8, 1, 2};
  loadMonsters();
  EXPECT_EQ(allMonsters[3].allMonsterPart[4].partID, 8);
}

// Under "ulimit -f 16" the monsters (120,000 bytes) cannot be written: the game goes on,
// says so, and the old file stays whole.
TEST_F(MonstersFile, AFileSizeLimitFailsTheSaveAndThePlayerIsTold) {
  std::vector<char> old(120000, 3);
  writeAll(savePath(), old);
  // Message boxes captured in the child vanish with its memory, so their text travels back through
  // a pipe.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // The limit is set in a child because it holds for the whole process, and a lowered hard limit
  // cannot normally be raised again. The different return codes tell which step went wrong.
  const int status = waitStatusOfChild([&] {
    close(pipeEnds[0]);
    platform::testseam::captureMessageBoxes(true);
    forgetSaveFailures();
    const rlimit limit = {16384, 16384};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
    allMonsters[1].allMonsterPart[1] = {1, 2, 3};
    if (saveMonsters()) return 101;
    for (const auto &box : platform::testseam::messageBoxes())
      if (write(pipeEnds[1], box.text.data(), box.text.size()) < 0) return 102;
    return 0;
  });
  // The parent must close its own writing end before reading, or read would never report the end
  // and the loop would hang.
  close(pipeEnds[1]);
  std::string told;
  char chunk[256];
  for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) told.append(chunk, std::size_t(n));
  close(pipeEnds[0]);

  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default. A normal exit
  // therefore shows that the save got an error back instead of being killed.
  ASSERT_TRUE(WIFEXITED(status)) << "the game ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(told, "Zarnik could not save the monsters in " + dir.path() + ": File too large");
  EXPECT_EQ(readBytes(savePath()), old);
  // Only the old file may remain: a half-written temporary file would make the count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace

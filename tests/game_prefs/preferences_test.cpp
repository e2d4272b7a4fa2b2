// The preferences record, its file and the volume rule, on a documents folder of the
// test's own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KMiscTools.h"
#include "KSound.h"
#include "monsterkit.h"
#include "preferences.h"
#include "saves.h"
#include "temp_folder.h"
#include "testseam/testseam.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Same values as the defaults in the first-run test, written as a struct. Tests assign it to the
// global record before a load, because a short or absent file leaves the bytes it does not cover
// as they were.
const sPreferences kDefaults = {300, 280, 1, 0, {0, 0}, 0};

// Builds the 16 bytes the file should hold, field by field, so the expected layout does not come
// from the struct itself. Numbers go low byte first: 300 is 0x12C and becomes 2C 01 00 00. The
// tests compare these bytes with both the file and memory, so a field moved or resized in the
// struct shows up here.
Bytes record(std::int32_t music, std::int32_t sfx, std::uint8_t fullscreen,
             std::uint8_t printing, std::uint8_t align0 = 0, std::uint8_t align1 = 0,
             std::int32_t extra = 0) {
  Bytes bytes(16);
  auto put32 = [&](int at, std::int32_t v) {
    // The cast to unsigned comes first so that a negative value such as -12345 is split into its
    // two's complement bytes by plain shifts.
    for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<std::uint8_t>(std::uint32_t(v) >> (8 * i));
  };
  put32(0, music);
  put32(4, sfx);
  bytes[8] = fullscreen;
  bytes[9] = printing;
  bytes[10] = align0;
  bytes[11] = align1;
  put32(12, extra);
  return bytes;
}

// Gives each test its own home folder and puts the process-wide state back to a known start: the
// record, the master volumes, the captured boxes and the remembered save failures. The documents
// folder is only named here, not created, so a test that writes nothing into it starts as a first
// run.
class Preferences : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(home_.ok());
    root_ = home_.path();
    documents_ = root_ + "/Documents";
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", documents_.c_str(), 1);
    preferences = kDefaults;
    // Neither master is expected at 100 after a load of the defaults, so a load that forgot to set
    // the volumes would be noticed.
    KSound::setGlobalVolumes(100, 100);
    platform::testseam::captureMessageBoxes(true);
    platform::testseam::clearMessageBoxes();
    // Failures are remembered for the whole process and a box is shown once a session, so without
    // this an earlier test's failure would silence the box that a later test waits for.
    forgetSaveFailures();
  }
  void TearDown() override { platform::testseam::reset(); }
  static const std::vector<platform::testseam::MessageBoxShown> &boxes() {
    return platform::testseam::messageBoxes();
  }
  std::string prefsFile() const { return documents_ + "/zarnik.prf"; }

  void writePrefsFile(const Bytes &bytes) {
    std::filesystem::create_directories(documents_);
    std::ofstream out(prefsFile(), std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // A missing file reads as an empty vector, which never equals a 16-byte record, so a save that
  // wrote nothing fails the comparison.
  Bytes readPrefsFile() const {
    std::ifstream in(prefsFile(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // Copies the raw record, alignment bytes included, so that bytes no setting uses are compared
  // too.
  static Bytes memory() {
    Bytes bytes(sizeof preferences);
    std::memcpy(bytes.data(), &preferences, sizeof preferences);
    return bytes;
  }

  TempFolder home_{"zarnik-prefs"};
  std::string root_;
  std::string documents_;
};

TEST(VolumeRule, WorkedValues) {
  // The values fit (knob - 120) * 100 / 220 rounded down: 122 gives 200 / 220 = 0, 123 gives 300 /
  // 220 = 1, and 280 gives 16000 / 220 = 72.
  const struct { std::int32_t knob, volume; } cases[] = {
      {120, 0}, {121, 0}, {122, 0}, {123, 1}, {280, 72}, {300, 81}, {339, 99}, {340, 100},
  };
  for (const auto &c : cases) EXPECT_EQ(sliderVolume(c.knob), c.volume) << "knob " << c.knob;
}

TEST_F(Preferences, LowerSliderSetsTheMusicMasterAndUpperTheEffects) {
  // The names cross over: the sfx knob at 280 sets the music master to 72, and the music knob at
  // 300 sets the effects master to 81. Straightening the names in only one place would swap the
  // player's sliders.
  doVolume();
  EXPECT_EQ(KSound::_masterMUSICvolume, 72);
  EXPECT_EQ(KSound::_masterSFXvolume, 81);

  preferences.sfx = 123;  // only the lower slider moves
  doVolume();
  EXPECT_EQ(KSound::_masterMUSICvolume, 1);
  EXPECT_EQ(KSound::_masterSFXvolume, 81);

  preferences.music = 340;  // only the upper slider moves
  doVolume();
  EXPECT_EQ(KSound::_masterMUSICvolume, 1);
  EXPECT_EQ(KSound::_masterSFXvolume, 100);
}

TEST_F(Preferences, FirstRunKeepsTheDefaultsAndSavesThem) {
  loadPrefs();
  EXPECT_EQ(memory(), record(300, 280, 1, 0));
  EXPECT_EQ(KSound::_masterMUSICvolume, 72);
  EXPECT_EQ(KSound::_masterSFXvolume, 81);

  savePrefs();
  EXPECT_EQ(readPrefsFile(), record(300, 280, 1, 0));
}

// Whatever the file holds, loading never fails: the leading bytes it has are taken, the
// knobs are clamped, flags and the trailing bytes stay as read.
TEST_F(Preferences, LoadsFilesOfAnyLengthAndContent) {
  Bytes big(1 << 20, 0xEE);
  // Only these 16 bytes at the front matter; the 0xEE filler after them must not reach the record.
  Bytes head = record(200, 250, 0, 1, 7, 9, -12345);
  std::copy(head.begin(), head.end(), big.begin());

  Bytes eight = record(150, 160, 0, 0);
  // Cut after the two knobs, so the flags must come from the defaults: fullscreen stays 1 although
  // the record was built with 0.
  eight.resize(8);

  // The masters follow the clamped knobs, not the file's numbers: 50 and 1000 become 120 and 340,
  // giving 100 for music (from sfx) and 0 for effects. The three bytes 2C 01 00 replace the low
  // bytes of the default, whose top byte is 0, so the knob reads 300 again.
  const struct {
    const char *name;
    Bytes file;
    Bytes loaded;
    int musicMaster, effectsMaster;
  } cases[] = {
      {"empty", {}, record(300, 280, 1, 0), 72, 81},
      {"eight bytes", eight, record(150, 160, 1, 0), 18, 13},
      {"three bytes", Bytes{0x2C, 0x01, 0x00}, record(300, 280, 1, 0), 72, 81},
      {"out of range", record(50, 1000, 2, 2), record(120, 340, 2, 2), 100, 0},
      {"negative and huge", record(-5, 10000, 1, 1), record(120, 340, 1, 1), 100, 0},
      {"one megabyte", big, record(200, 250, 0, 1, 7, 9, -12345), 59, 36},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    preferences = kDefaults;
    writePrefsFile(c.file);
    loadPrefs();
    EXPECT_EQ(memory(), c.loaded);
    EXPECT_EQ(KSound::_masterMUSICvolume, c.musicMaster);
    EXPECT_EQ(KSound::_masterSFXvolume, c.effectsMaster);
  }
}

TEST_F(Preferences, SavesTheClampedKnobsAndTheTrailingBytesAsRead) {
  writePrefsFile(record(50, 1000, 0, 2, 0xAB, 0xCD, 0x12345678));
  loadPrefs();
  savePrefs();
  EXPECT_EQ(readPrefsFile(), record(120, 340, 0, 2, 0xAB, 0xCD, 0x12345678));
}

TEST_F(Preferences, AFailedSaveLeavesNothingBehind) {
  // The file's place is taken by a folder: the save must fail without touching it.
  std::filesystem::create_directories(prefsFile() + "/inside");
  // A folder where the file should be counts as nothing to read, so the defaults stand.
  loadPrefs();
  EXPECT_EQ(memory(), record(300, 280, 1, 0));
  savePrefs();
  EXPECT_TRUE(std::filesystem::is_directory(prefsFile() + "/inside"));
  // The one entry is the folder standing in the file's place.
  auto entries = std::distance(std::filesystem::directory_iterator(documents_), {});
  EXPECT_EQ(entries, 1) << "a temporary file was left in the folder";
}

TEST_F(Preferences, ALinkedFileIsReadAndWrittenThroughItsLink) {
  const std::string target = root_ + "/elsewhere/zarnik.prf";
  std::filesystem::create_directories(root_ + "/elsewhere");
  std::filesystem::create_directories(documents_);
  {
    Bytes old = record(200, 210, 0, 1);
    std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char *>(old.data()), 16);
  }
  ASSERT_EQ(symlink(target.c_str(), prefsFile().c_str()), 0);
  loadPrefs();
  EXPECT_EQ(memory(), record(200, 210, 0, 1));
  preferences.music = 330;
  ASSERT_TRUE(savePrefs());
  // A save that put a new file at this path would replace the link and leave the target with the
  // old settings.
  EXPECT_TRUE(std::filesystem::is_symlink(prefsFile()));
  EXPECT_EQ(readPrefsFile(), record(330, 210, 0, 1));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(documents_), {}), 1);
}

TEST_F(Preferences, AReadOnlyFileIsKeptAndOneBoxASessionSaysWhy) {
  writePrefsFile(record(200, 210, 0, 0));
  // Only the file is read-only; its folder can still be written. The save must therefore respect
  // the file's own mode and not get round it by putting a new file in its place.
  ASSERT_EQ(chmod(prefsFile().c_str(), 0444), 0);
  loadPrefs();
  preferences.music = 330;
  EXPECT_FALSE(savePrefs());
  // The second failure is reported by the return value alone; the count of boxes below stays at
  // one.
  EXPECT_FALSE(savePrefs());
  EXPECT_FALSE(everySaveWritten());
  EXPECT_EQ(readPrefsFile(), record(200, 210, 0, 0));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, "Zarnik");
  EXPECT_EQ(boxes()[0].text,
            "Zarnik could not save the settings in " + documents_ + ": Permission denied");

  // Once the file can be written, the next save clears the remembered failure and stores the 330
  // still held in memory.
  ASSERT_EQ(chmod(prefsFile().c_str(), 0644), 0);
  EXPECT_TRUE(savePrefs());
  EXPECT_TRUE(everySaveWritten());
  EXPECT_EQ(readPrefsFile(), record(330, 210, 0, 0));
  EXPECT_EQ(boxes().size(), 1u);
}

// At quit the failures are told together: one box, each lost work named once with its
// folder and reason; nothing once everything is written; on standard error (no box) when
// the display is gone.
TEST_F(Preferences, WorkNotKeptIsToldInOneMessage) {
  writePrefsFile(record(200, 210, 0, 0));
  const std::string pages = documents_ + "/flinter.dat";
  std::ofstream(pages, std::ios::binary) << "old";
  ASSERT_EQ(chmod(prefsFile().c_str(), 0444), 0);
  ASSERT_EQ(chmod(pages.c_str(), 0444), 0);
  const char bytes[4] = {1, 2, 3, 4};
  EXPECT_FALSE(writeSaveFile("the drawings", "flinter.dat", bytes, sizeof bytes, SaveNotice::Later));
  EXPECT_FALSE(savePrefs(SaveNotice::Later));
  EXPECT_TRUE(boxes().empty()) << "nothing told before the end";

  // Telling without a display must not use up the failures, since the next call still has both to
  // show in a box.
  tellWorkNotKept(false);
  EXPECT_TRUE(boxes().empty());
  tellWorkNotKept(true);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Zarnik could not keep the drawings and the settings in " +
                                 documents_ + ": Permission denied");

  ASSERT_EQ(chmod(pages.c_str(), 0644), 0);
  // A successful save strikes only its own work from the list, so the second box names the
  // settings alone.
  EXPECT_TRUE(writeSaveFile("the drawings", "flinter.dat", bytes, sizeof bytes, SaveNotice::Later));
  tellWorkNotKept(true);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[1].text,
            "Zarnik could not keep the settings in " + documents_ + ": Permission denied");

  ASSERT_EQ(chmod(prefsFile().c_str(), 0644), 0);
  EXPECT_TRUE(savePrefs(SaveNotice::Later));
  EXPECT_TRUE(everySaveWritten());
  tellWorkNotKept(true);
  EXPECT_EQ(boxes().size(), 2u) << "no box once every file is written";
}

// A folder whose path is exactly length characters long, made on disk under base.
std::string folderOfLength(const std::string &base, std::size_t length) {
  std::string folder = base;
  while (folder.size() < length) {
    // Pieces stop at 200 characters to stay under the usual 255 limit for one name. The loop runs
    // only while the folder is too short, so the subtraction cannot wrap. From 40 to 245 it adds a
    // slash and 200, reaching 241, then a slash and 3.
    std::size_t piece = std::min<std::size_t>(length - folder.size() - 1, 200);
    folder += "/" + std::string(piece == 0 ? 1 : piece, 'd');
    // With a single character missing, the slash and one letter overshoot by one; the cut leaves a
    // trailing slash and the exact length. A base already long enough is returned unchanged.
    if (folder.size() > length) folder.resize(length);
  }
  std::filesystem::create_directories(folder);
  return folder;
}

// A set, because a directory is listed in no particular order.
std::set<std::string> namesIn(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Adds control over the executable's folder, a global buffer that outlives the test and so is
// saved before and restored after it.
class SaveFolder : public Preferences {
protected:
  void SetUp() override {
    Preferences::SetUp();
    std::snprintf(savedExeFolder_, sizeof savedExeFolder_, "%s", KMiscTools::currentFilePath);
  }
  void TearDown() override {
    std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                  savedExeFolder_);
    Preferences::TearDown();
  }
  // The fixture's own documents path does not change, so its file helpers still look in the old
  // folder; tests using this build their paths themselves.
  void useFolders(const std::string &documents, const std::string &executable) {
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                  executable.c_str());
  }
  char savedExeFolder_[260];
};

// The three names must fit whole: a documents folder with no room for "zibbermon.dat"
// gives way to the executable's folder, so no two files share a cut name.
TEST_F(SaveFolder, SaveNamesAreNeverCutOrShared) {
  const std::string executable = folderOfLength(root_ + "/game", 60);
  // The longest name has 13 characters: 245 + 1 + 13 = 259 still fits, while 246 makes 260 and
  // does not. The settings file alone would fit at 246 (257), yet it moves too, so the saves stay
  // together.
  const struct {
    std::size_t length;
    bool inDocuments;
  } cases[] = {{245, true}, {246, false}, {248, false}, {256, false}, {258, false}, {259, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE("a documents folder of " + std::to_string(c.length) + " characters");
    const std::string documents = folderOfLength(root_ + "/docs" + std::to_string(c.length), c.length);
    ASSERT_EQ(documents.size(), c.length);
    // Every round shares the executable's folder, so files left by the last one would spoil the
    // listing below.
    std::filesystem::remove(executable + "/zarnik.prf");
    std::filesystem::remove(executable + "/zibbermon.dat");
    useFolders(documents, executable);

    // The length doubles as the music knob, making each round's record distinct. 245 to 259 lies
    // inside the slider's range, so loading does not clamp it.
    preferences = {static_cast<std::int32_t>(c.length), 200, 0, 1, {0, 0}, 0};
    std::memset(allMonsters, 0x5A, sizeof allMonsters);
    ASSERT_TRUE(savePrefs());
    ASSERT_TRUE(saveMonsters());

    const std::string &holder = c.inDocuments ? documents : executable;
    EXPECT_EQ(namesIn(holder), (std::set<std::string>{"zarnik.prf", "zibbermon.dat"}));
    EXPECT_TRUE(namesIn(c.inDocuments ? executable : documents).empty());
    EXPECT_EQ(std::filesystem::file_size(holder + "/zarnik.prf"), 16u);
    EXPECT_EQ(std::filesystem::file_size(holder + "/zibbermon.dat"), 120000u);

    // Resetting the record first proves that the values come back from the file in whichever
    // folder was chosen.
    preferences = kDefaults;
    loadPrefs();
    EXPECT_EQ(memory(), record(static_cast<std::int32_t>(c.length), 200, 0, 1));
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SaveFolder, WhereNoFolderHoldsTheNamesNothingIsWrittenAndThePlayerIsTold) {
  // Both folders must be refused. The executable's is expected to fail at 245, a length the test
  // above accepts for documents, so the two limits are not the same.
  const std::string documents = folderOfLength(root_ + "/docs", 250);
  const std::string executable = folderOfLength(root_ + "/game", 245);
  useFolders(documents, executable);
  EXPECT_FALSE(savePrefs());
  EXPECT_FALSE(saveMonsters());
  EXPECT_FALSE(everySaveWritten());
  for (const auto &entry : std::filesystem::recursive_directory_iterator(root_))
    EXPECT_TRUE(entry.is_directory()) << entry.path() << " was written";
  // Two saves failed but one box appears, for the first; it names the documents folder, not the
  // executable's.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text,
            "Zarnik could not save the settings in " + documents + ": File name too long");
}

}  // namespace

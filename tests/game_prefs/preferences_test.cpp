// The preferences record, its file and the volume rule, on a documents folder of the
// test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KSound.h"
#include "preferences.h"
#include "temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const sPreferences kDefaults = {300, 280, 1, 0, {0, 0}, 0};

Bytes record(std::int32_t music, std::int32_t sfx, std::uint8_t fullscreen,
             std::uint8_t printing, std::uint8_t align0 = 0, std::uint8_t align1 = 0,
             std::int32_t extra = 0) {
  Bytes bytes(16);
  auto put32 = [&](int at, std::int32_t v) {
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
    KSound::setGlobalVolumes(100, 100);
  }
  std::string prefsFile() const { return documents_ + "/zarnik.prf"; }

  void writePrefsFile(const Bytes &bytes) {
    std::filesystem::create_directories(documents_);
    std::ofstream out(prefsFile(), std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  Bytes readPrefsFile() const {
    std::ifstream in(prefsFile(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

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
  const struct { std::int32_t knob, volume; } cases[] = {
      {120, 0}, {121, 0}, {122, 0}, {123, 1}, {280, 72}, {300, 81}, {339, 99}, {340, 100},
  };
  for (const auto &c : cases) EXPECT_EQ(sliderVolume(c.knob), c.volume) << "knob " << c.knob;
}

TEST_F(Preferences, LowerSliderSetsTheMusicMasterAndUpperTheEffects) {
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
  Bytes head = record(200, 250, 0, 1, 7, 9, -12345);
  std::copy(head.begin(), head.end(), big.begin());

  Bytes eight = record(150, 160, 0, 0);
  eight.resize(8);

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
  loadPrefs();
  EXPECT_EQ(memory(), record(300, 280, 1, 0));
  savePrefs();
  EXPECT_TRUE(std::filesystem::is_directory(prefsFile() + "/inside"));
  auto entries = std::distance(std::filesystem::directory_iterator(documents_), {});
  EXPECT_EQ(entries, 1) << "a temporary file was left in the folder";
}

}  // namespace

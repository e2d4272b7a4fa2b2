// A save file that is there but cannot be read is left alone for the session: the
// activity starts as without a file, one box says so, and nothing is written over it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "flinter.h"
#include "monsterkit.h"
#include "preferences.h"
#include "saves.h"
#include "temp_folder.h"
#include "testseam/testseam.h"

namespace {

namespace fs = std::filesystem;

// One of the three save files, with what reads and writes it and the memory it fills.
struct SaveFileCase {
  const char *name;
  const char *what;  // as the box names it
  void (*load)();
  bool (*save)(SaveNotice);
  void *memory;
  std::size_t size;
};

const SaveFileCase kSaveFiles[] = {
    {"zarnik.prf", "the settings", loadPrefs, savePrefs, &preferences, sizeof preferences},
    {"flinter.dat", "the drawings", loadGrids, saveGrids, allGrids, sizeof allGrids},
    {"zibbermon.dat", "the monsters", loadMonsters, saveMonsters, allMonsters, sizeof allMonsters},
};

// Memory the load must leave as it is: a pattern of in-range values (the settings'
// knobs are clamped after every load).
void fillMemory(const SaveFileCase &file) {
  if (file.memory == &preferences) {
    preferences = {200, 210, 0, 1, {0, 0}, 0};
    return;
  }
  auto *bytes = static_cast<unsigned char *>(file.memory);
  for (std::size_t i = 0; i < file.size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
}

std::vector<unsigned char> memoryOf(const SaveFileCase &file) {
  auto *bytes = static_cast<unsigned char *>(file.memory);
  return {bytes, bytes + file.size};
}

// What stands at the save file's name, as ls -l would tell it, with a regular file's bytes.
std::string describe(const fs::path &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "none";
  std::string text = std::to_string(st.st_mode) + " " + std::to_string(st.st_size);
  if (S_ISLNK(st.st_mode)) text += " -> " + fs::read_symlink(path).string();
  if (S_ISREG(st.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    text += " " + std::string(std::istreambuf_iterator<char>(in), {});
  }
  return text;
}

std::vector<std::string> namesIn(const fs::path &folder) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The checks of one save file left alone, made in a child (which may run as another
// user): 0 when all hold, else the number of the first that failed.
int leftAloneChecks(const SaveFileCase &file, const fs::path &documents, const std::string &reason) {
  platform::testseam::captureMessageBoxes(true);
  platform::testseam::clearMessageBoxes();
  forgetSaveFailures();
  const fs::path path = documents / file.name;
  const std::string before = describe(path);
  const std::vector<std::string> namesBefore = namesIn(documents);
  const auto &boxes = platform::testseam::messageBoxes();

  fillMemory(file);
  const std::vector<unsigned char> untouched = memoryOf(file);
  file.load();
  if (memoryOf(file) != untouched) return 1;  // as without a file
  if (!saveFileLeftAlone(file.name)) return 2;
  if (boxes.size() != 1) return 3;
  const std::string told = std::string("Zarnik could not read ") + file.what + " in " +
                           path.string() + ": " + reason +
                           ". That file will be left alone: nothing is saved over it while "
                           "the game runs.";
  if (boxes[0].caption != "Zarnik" || boxes[0].text != told) return 4;

  // The activity's work is not written over it, and the player is not told again.
  if (file.save(SaveNotice::FirstFailureBox)) return 5;
  if (everySaveWritten()) return 6;
  if (file.save(SaveNotice::FirstFailureBox)) return 7;
  file.load();
  tellWorkNotKept(true);  // the quit's message does not name it again
  if (boxes.size() != 1) return 8;
  if (describe(path) != before || namesIn(documents) != namesBefore) return 9;

  // A new session tries the file again.
  forgetSaveFailures();
  if (saveFileLeftAlone(file.name)) return 10;
  return 0;
}

class UnreadableSave : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(home_.ok());
    documents_ = home_ / "Documents";
    fs::create_directories(documents_);
    setenv("HOME", home_.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home_.path().c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", documents_.c_str(), 1);
  }
  void TearDown() override {
    forgetSaveFailures();
    platform::testseam::reset();
  }
  void clearDocuments() {
    for (const auto &entry : fs::directory_iterator(documents_)) fs::remove_all(entry.path());
  }
  TempFolder home_{"zarnik-unreadable"};
  fs::path documents_;
};

TEST_F(UnreadableSave, WhatIsNoReadableFileIsLeftAloneForTheSession) {
  const struct {
    const char *what;
    std::string reason;
    std::function<void(const fs::path &)> lay;
  } kinds[] = {
      {"a FIFO", "it is not a regular file",
       [](const fs::path &path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }},
      {"a link to a FIFO", "it is not a regular file",
       [](const fs::path &path) {
         ASSERT_EQ(mkfifo((path.string() + ".fifo").c_str(), 0666), 0);
         fs::create_symlink(path.filename().string() + ".fifo", path);
       }},
      {"a folder", "Is a directory",
       [](const fs::path &path) { fs::create_directories(path / "inside"); }},
      {"a file whose reading fails", "Input/output error",
       // The process's own memory from address 0, which nothing maps.
       [](const fs::path &path) { fs::create_symlink("/proc/self/mem", path); }},
  };
  for (const auto &kind : kinds) {
    for (const SaveFileCase &file : kSaveFiles) {
      SCOPED_TRACE(std::string(file.name) + " is " + kind.what);
      clearDocuments();
      kind.lay(documents_ / file.name);
      const int failed = resultOfChildWithin(
          [&] { return leftAloneChecks(file, documents_, kind.reason); }, 20);
      EXPECT_EQ(failed, 0) << (failed < 0 ? "it blocked" : "check " + std::to_string(failed));
    }
  }
  // Beside them, a missing file is none: no box, and the save writes it.
  for (const SaveFileCase &file : kSaveFiles) {
    SCOPED_TRACE(std::string(file.name) + " is missing");
    clearDocuments();
    platform::testseam::captureMessageBoxes(true);
    platform::testseam::clearMessageBoxes();
    forgetSaveFailures();
    fillMemory(file);
    const std::vector<unsigned char> untouched = memoryOf(file);
    file.load();
    EXPECT_EQ(memoryOf(file), untouched);
    EXPECT_FALSE(saveFileLeftAlone(file.name));
    EXPECT_TRUE(file.save(SaveNotice::FirstFailureBox));
    EXPECT_EQ(fs::file_size(documents_ / file.name), file.size);
    EXPECT_TRUE(platform::testseam::messageBoxes().empty());
  }
}

TEST_F(UnreadableSave, AFileThatMayNotBeReadIsLeftAloneThoughItMayBeWritten) {
  // Write-only for its owner (0200): read as an ordinary user, since root reads any file.
  const bool root = geteuid() == 0;
  const uid_t nobody = 65534;
  if (root) {
    fs::permissions(home_.path(), fs::perms::owner_all | fs::perms::others_exec);
    for (const auto &entry : fs::recursive_directory_iterator(home_.path()))
      ASSERT_EQ(chown(entry.path().c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(home_.path().c_str(), nobody, nobody), 0);
  }
  for (const SaveFileCase &file : kSaveFiles) {
    SCOPED_TRACE(file.name);
    clearDocuments();
    const fs::path path = documents_ / file.name;
    std::ofstream(path, std::ios::binary) << std::string(file.size, '\x05');
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    if (root) {
      ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
    }
    const int failed = resultOfChildWithin(
        [&] {
          if (root && (setgid(nobody) != 0 || setuid(nobody) != 0)) return 100;
          return leftAloneChecks(file, documents_, "Permission denied");
        },
        20);
    EXPECT_EQ(failed, 0) << (failed < 0 ? "it blocked" : "check " + std::to_string(failed));
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(file.size, '\x05'));
  }
}

}  // namespace

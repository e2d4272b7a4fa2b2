// Writing a save file beside the old one and renaming it over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "savefile.h"
#include "temp_folder.h"

namespace {

class SaveFile : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(temp_.ok()); }
  std::string read(const std::string &name) const {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string &name, const std::string &text) const {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << text;
  }
  long entries() const {
    return std::distance(std::filesystem::directory_iterator(folder_), {});
  }
  TempFolder temp_{"zarnik-save"};
  std::string folder_ = temp_.path();
};

TEST_F(SaveFile, CreatesAndReplacesTheWholeFile) {
  std::string path = folder_ + "/a.dat";
  ASSERT_TRUE(saveFileAtomically(path.c_str(), "first version", 13));
  EXPECT_EQ(read("a.dat"), "first version");
  ASSERT_TRUE(saveFileAtomically(path.c_str(), "second", 6));
  EXPECT_EQ(read("a.dat"), "second");
  ASSERT_TRUE(saveFileAtomically(path.c_str(), "", 0));
  EXPECT_EQ(read("a.dat"), "");
  EXPECT_EQ(entries(), 1);
}

TEST_F(SaveFile, KeepsThePermissionsOfTheFileItReplaces) {
  std::string path = folder_ + "/a.dat";
  write("a.dat", "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(saveFileAtomically(path.c_str(), "new", 3));
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(SaveFile, AFailureKeepsTheOldContentAndLeavesNoTemporaryFile) {
  // A folder in the file's place: the rename is refused after the data was written.
  std::string blocked = folder_ + "/blocked";
  ASSERT_TRUE(std::filesystem::create_directory(blocked));
  write("blocked/keep", "kept");
  EXPECT_FALSE(saveFileAtomically(blocked.c_str(), "data", 4));
  EXPECT_EQ(read("blocked/keep"), "kept");
  EXPECT_EQ(entries(), 1);

  std::string missingFolder = folder_ + "/no/such/a.dat";
  EXPECT_FALSE(saveFileAtomically(missingFolder.c_str(), "data", 4));
  EXPECT_FALSE(saveFileAtomically("", "data", 4));
  EXPECT_EQ(entries(), 1);
}

}  // namespace

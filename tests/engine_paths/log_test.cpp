// The log object creates its four files only when asked to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "KLog.h"

namespace fs = std::filesystem;

namespace {

// Each KLog here is built inside a new temporary folder made the current directory, since the log
// opens its files by relative name. SetUp remembers the old directory, and TearDown goes back to
// it before deleting the folder. The tests then look at both the object's fields and what appears
// on disk.
class LogTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zarnik-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp has replaced the X characters in place, so pattern now holds the real folder name.
    dir = pattern;
    previous = fs::current_path();
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  fs::path dir, previous;
};

const char *const kFiles[] = {"infos.log", "errors.log", "fatals.log", "debug.log"};

TEST_F(LogTest, FilesKindCreatesAndEmptiesTheFourFiles) {
  std::ofstream(dir / "errors.log") << "left over from last time";
  {
    KLog log(KLOG_FILES);
    EXPECT_FALSE(log._infosActive);
    EXPECT_TRUE(log._errorsActive && log._fatalsActive && log._debugActive);
    EXPECT_NE(log._debugFile, nullptr);
  }
  for (const char *name : kFiles) {
    ASSERT_TRUE(fs::exists(dir / name)) << name;
    // Size 0 proves that the old text in errors.log was cut and that opening and closing the log
    // writes nothing.
    EXPECT_EQ(fs::file_size(dir / name), 0u) << name;
  }
}

TEST_F(LogTest, EveryOtherKindOpensNothing) {
  for (int kind : {int(KLOG_NONE), 0, 3, -1}) {
    KLog log(static_cast<KLogFileType>(kind));
    EXPECT_EQ(log._infosFile, nullptr);
    EXPECT_EQ(log._errorsFile, nullptr);
    // The number is kept as given, even when it matches no known kind.
    EXPECT_EQ(log._kind, kind);
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(LogTest, AFileThatCannotBeOpenedStaysNull) {
  fs::create_directory(dir / "fatals.log");  // a folder where the file should go
  KLog log(KLOG_FILES);
  EXPECT_EQ(log._fatalsFile, nullptr);
  EXPECT_NE(log._infosFile, nullptr);
}

}  // namespace

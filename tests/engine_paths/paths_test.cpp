// Paths relative to the executable's folder, the documents folder and its fallback.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>

#include "KMiscTools.h"

namespace {

// Sets an environment variable for the length of a scope, or unsets it when value is null, and
// puts the previous state back on destruction. hadValue tells a variable that was unset from one
// that was set to an empty string, since saved is empty in both cases.
struct ScopedEnv {
  ScopedEnv(const char *name, const char *value) : name(name) {
    // The old value is copied before setenv or unsetenv runs, because the pointer getenv returns
    // may not survive a change to the environment.
    if (const char *old = std::getenv(name)) saved = old, hadValue = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (hadValue)
      setenv(name.c_str(), saved.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  std::string name, saved;
  bool hadValue = false;
};

// mkdtemp replaces the X's in place, so it needs the string's own writable buffer. A failure gives
// an empty string.
std::string makeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zarnik-paths-XXXXXX").string();
  char *dir = mkdtemp(pattern.data());
  return dir ? dir : "";
}

// stat follows links, so a link to a folder counts as one, while a dangling link or a missing path
// gives false.
bool isDirectory(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class PathsTest : public ::testing::Test {
protected:
  // A folder that is already filled in keeps makeFilePath from looking up the real one. It need
  // not exist, since these paths are only compared as text.
  void SetUp() override { std::strcpy(KMiscTools::currentFilePath, "/games/app"); }
};

TEST_F(PathsTest, NamesResolveAgainstTheExecutablesFolder) {
  // Backslashes become slashes, a single leading backslash or colon is dropped, and a name
  // starting with a slash is taken as absolute.
  struct Case {
    const char *name;
    const char *expected;
  } cases[] = {
      {"data\\gfx\\mouse.tga", "/games/app/data/gfx/mouse.tga"},
      {"data/gfx/mouse.tga", "/games/app/data/gfx/mouse.tga"},
      {"\\data\\audio\\a.ogg", "/games/app/data/audio/a.ogg"},
      {":data\\audio\\a.ogg", "/games/app/data/audio/a.ogg"},
      {"/home/kid/Documents/zarnik.prf", "/home/kid/Documents/zarnik.prf"},
      {"/home/kid/Documents\\zarnik.prf", "/home/kid/Documents/zarnik.prf"},
      {"", "/games/app/"},
  };
  for (const Case &c : cases) EXPECT_STREQ(KMiscTools::makeFilePath(c.name), c.expected) << c.name;
}

TEST_F(PathsTest, TheResultBufferIsSharedByEveryCall) {
  char *first = KMiscTools::makeFilePath("a.dat");
  char *second = KMiscTools::makeFilePath("b.dat");
  // The pointers themselves are compared: a caller that needs the first path after a second call
  // must copy it.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "/games/app/b.dat");
  first[0] = 'X';  // callers may write into it (the picture loader lower-cases in place)
  EXPECT_EQ(KMiscTools::makeFilePath("c")[0], '/');
}

TEST_F(PathsTest, LongNamesAreCutAt259Characters) {
  std::string longName(400, 'x');
  const char *path = KMiscTools::makeFilePath(longName.c_str());
  EXPECT_EQ(std::strlen(path), 259u);
  // The folder and its slash take 11 of the 259 characters, which leaves 248 of the 400 x's.
  EXPECT_EQ(std::string(path, 11), "/games/app/");

  std::string absolute = "/" + std::string(300, 'y');
  EXPECT_EQ(std::strlen(KMiscTools::makeFilePath(absolute.c_str())), 259u);
}

// A plain TEST, so the fixture's made-up folder is not put in place first.
TEST(ExecutableFolder, IsTheFolderOfTheRunningProgram) {
  KMiscTools::currentFilePath[0] = '\0';
  KMiscTools::makeFilePath("x");  // an empty folder makes the path builder look it up
  // readlink writes no terminating zero; the zeroed array and the byte held back supply it.
  char exe[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string folder(exe);
  folder.resize(folder.rfind('/'));
  EXPECT_EQ(KMiscTools::currentFilePath, folder);
  EXPECT_EQ(std::string(KMiscTools::makeFilePath("data\\x.ini")), folder + "/data/x.ini");
}

TEST_F(PathsTest, DocumentsFolderIsCreatedWhenMissing) {
  std::string home = makeTempDir();
  ASSERT_FALSE(home.empty());
  ScopedEnv homeEnv("HOME", home.c_str());
  ScopedEnv configEnv("XDG_CONFIG_HOME", nullptr);
  ScopedEnv docsEnv("XDG_DOCUMENTS_DIR", nullptr);

  const char *folder = KMiscTools::getUserFolder();
  EXPECT_EQ(std::string(folder), home + "/Documents");
  EXPECT_TRUE(isDirectory(home + "/Documents"));
  EXPECT_NE(folder, KMiscTools::makeFilePath("")) << "its own buffer while the folder exists";
}

TEST_F(PathsTest, DocumentsFolderFollowsUserDirs) {
  std::string home = makeTempDir();
  ScopedEnv homeEnv("HOME", home.c_str());
  ScopedEnv configEnv("XDG_CONFIG_HOME", nullptr);
  ScopedEnv docsEnv("XDG_DOCUMENTS_DIR", nullptr);
  // fopen creates the file but not its folder, so .config has to be there first.
  mkdir((home + "/.config").c_str(), 0755);
  FILE *dirs = std::fopen((home + "/.config/user-dirs.dirs").c_str(), "w");
  ASSERT_NE(dirs, nullptr);
  // The name differs from the default Documents, so the result shows that this entry was read and
  // $HOME expanded.
  std::fputs("# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", dirs);
  std::fclose(dirs);

  EXPECT_EQ(std::string(KMiscTools::getUserFolder()), home + "/Dokumente");
  EXPECT_TRUE(isDirectory(home + "/Dokumente"));
}

TEST_F(PathsTest, WithoutADocumentsFolderTheExecutablesFolderServes) {
  std::string home = makeTempDir();
  std::string blocker = home + "/file";
  FILE *f = std::fopen(blocker.c_str(), "w");
  std::fclose(f);
  std::string underBlocker = blocker + "/sub";
  // A documents folder that links to a folder no longer there.
  std::string dangling = home + "/Dangling";
  // symlink succeeds although its target does not exist.
  ASSERT_EQ(symlink((home + "/gone").c_str(), dangling.c_str()), 0);
  // A drive that is not mounted: its mount point is there, empty, outside the home folder.
  std::string mountPoint = makeTempDir();
  // The parent folder exists here, so a plain mkdir would succeed; the fallback has to come from a
  // check made before creating anything.
  std::string onDrive = mountPoint + "/Documents";
  std::string driveGone = mountPoint + "/usb/Documents";
  struct {
    const char *home;
    const char *documents;
  } cases[] = {
      {nullptr, nullptr},                    // no home at all
      {home.c_str(), blocker.c_str()},       // a file stands where the folder should be
      {home.c_str(), underBlocker.c_str()},  // cannot be created
      {home.c_str(), dangling.c_str()},      // a dangling link
      {home.c_str(), onDrive.c_str()},       // on a drive that is not mounted
      {home.c_str(), driveGone.c_str()},     // ... whose mount point is gone too
  };
  for (const auto &c : cases) {
    // Built anew for each case, so every change is undone before the next one starts.
    ScopedEnv homeEnv("HOME", c.home);
    ScopedEnv configEnv("XDG_CONFIG_HOME", nullptr);
    ScopedEnv docsEnv("XDG_DOCUMENTS_DIR", c.documents);
    char *folder = KMiscTools::getUserFolder();
    EXPECT_STREQ(folder, "/games/app/") << (c.documents ? c.documents : "(none)");
    // This call writes the same text into the shared buffer again, so only the address is in
    // question.
    EXPECT_EQ(folder, KMiscTools::makeFilePath("")) << "the path builder's own buffer";
  }
  // The link's target is tested directly, and before the clean-up below removes the evidence.
  EXPECT_FALSE(std::filesystem::exists(home + "/gone")) << "nothing made behind the link";
  EXPECT_TRUE(std::filesystem::is_empty(mountPoint)) << "nothing made on the mount point";
  std::filesystem::remove_all(home);
  std::filesystem::remove_all(mountPoint);
}

}  // namespace

// Writing a save file beside the old one and renaming it over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "child_process.h"
#include "savefile.h"
#include "temp_folder.h"

namespace {

// Runs saveFileAtomically against a fresh temporary folder and checks what is on disk afterwards:
// content, mode, owner, links, and the hidden temporary files beside the target. The helpers take
// names relative to that folder, so a test acts through full paths and checks through short names.
// To catch a save between its write and its rename, a test sets a hook in a child process, where a
// signal can end or stop the save without touching the test program. The parent then inspects the
// folder and saves again itself.
class SaveFile : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(temp_.ok()); }
  // A file that cannot be opened reads as "", the same as an empty one, so a check for emptiness
  // also needs a count or a list of the names.
  std::string read(const std::string &name) const {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string &name, const std::string &text) const {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << text;
  }
  // Counts the folder's direct entries, hidden ones included, so a temporary file left behind
  // raises the count. The content of subfolders is not counted.
  long entries() const {
    return std::distance(std::filesystem::directory_iterator(folder_), {});
  }
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(folder_))
      found.insert(entry.path().filename().string());
    return found;
  }
  // The temporary files that saves of name left behind.
  std::set<std::string> leftoversOf(const std::string &name) const {
    std::set<std::string> found;
    // rfind with position 0 can match only at the start, so this is a prefix test. What follows
    // "saving-" is not looked at.
    for (const std::string &n : names())
      if (n.rfind("." + name + ".saving-", 0) == 0) found.insert(n);
    return found;
  }
  void TearDown() override { setBeforeRenameHook(nullptr); }
  TempFolder temp_{"zarnik-save"};
  // Must stay below temp_: members are initialised in the order they are declared, and this one
  // reads temp_.
  std::string folder_ = temp_.path();
};

TEST_F(SaveFile, CreatesAndReplacesTheWholeFile) {
  std::string path = folder_ + "/a.dat";
  ASSERT_TRUE(saveFileAtomically(path.c_str(), "first version", 13));
  EXPECT_EQ(read("a.dat"), "first version");
  // Shorter than the content before it on purpose: six bytes written over "first version" in place
  // would read "secondversion".
  ASSERT_TRUE(saveFileAtomically(path.c_str(), "second", 6));
  EXPECT_EQ(read("a.dat"), "second");
  // Saving zero bytes is a valid save. Since a missing file would read as "" too, the count of 1
  // below shows that the empty file exists.
  ASSERT_TRUE(saveFileAtomically(path.c_str(), "", 0));
  EXPECT_EQ(read("a.dat"), "");
  EXPECT_EQ(entries(), 1);
}

TEST_F(SaveFile, KeepsThePermissionsOfTheFileItReplaces) {
  std::string path = folder_ + "/a.dat";
  write("a.dat", "old");
  // chmod is not subject to the umask, so the mode is exactly 0640. That is neither the 0600 of a
  // file from mkstemp nor the usual 0644, so it can only come from the old file.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(saveFileAtomically(path.c_str(), "new", 3));
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // Root saving a file of someone else's leaves it theirs.
  if (geteuid() != 0) return;
  // The replacement is a new file and would belong to root, so the save has to hand it to the old
  // file's owner and group.
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  ASSERT_TRUE(saveFileAtomically(path.c_str(), "newer", 5));
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(read("a.dat"), "newer");
}

TEST_F(SaveFile, AFailureKeepsTheOldContentAndLeavesNoTemporaryFile) {
  // A folder in the file's place: the rename is refused after the data was written.
  std::string blocked = folder_ + "/blocked";
  ASSERT_TRUE(std::filesystem::create_directory(blocked));
  write("blocked/keep", "kept");
  EXPECT_FALSE(saveFileAtomically(blocked.c_str(), "data", 4));
  EXPECT_EQ(read("blocked/keep"), "kept");
  // The one entry is the folder "blocked" itself; a temporary file beside it would make two.
  EXPECT_EQ(entries(), 1);

  // Here the temporary file has no folder to go in. The count below also shows that the save does
  // not create the missing folders.
  std::string missingFolder = folder_ + "/no/such/a.dat";
  EXPECT_FALSE(saveFileAtomically(missingFolder.c_str(), "data", 4));
  EXPECT_FALSE(saveFileAtomically("", "data", 4));
  EXPECT_EQ(entries(), 1);
}

TEST_F(SaveFile, ReadOnlyFilesAndOddTargetsAreLeftAlone) {
  // The mode bits decide, for root as well: root may write any file, but one without a
  // single write bit was made read-only on purpose.
  write("readonly.dat", "kept");
  ASSERT_EQ(chmod((folder_ + "/readonly.dat").c_str(), 0444), 0);
  ASSERT_EQ(symlink("readonly.dat", (folder_ + "/link.dat").c_str()), 0);
  // Opening a FIFO for writing waits for a reader, and there is none here, so a save that simply
  // opened its target would hang the test.
  ASSERT_EQ(mkfifo((folder_ + "/fifo").c_str(), 0666), 0);
  ASSERT_EQ(symlink("fifo", (folder_ + "/fifo.dat").c_str()), 0);
  // A link to itself never resolves, hence ELOOP.
  ASSERT_EQ(symlink("loop.dat", (folder_ + "/loop.dat").c_str()), 0);
  const struct {
    const char *name;
    int error;
  } cases[] = {
      {"readonly.dat", EACCES}, {"link.dat", EACCES}, {"fifo.dat", EINVAL}, {"loop.dat", ELOOP}};
  const std::set<std::string> before = names();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that an old value cannot pass for a new one: link.dat expects the same EACCES
    // that readonly.dat has just set.
    errno = 0;
    EXPECT_FALSE(saveFileAtomically((folder_ + "/" + c.name).c_str(), "new", 3));
    EXPECT_EQ(errno, c.error);
  }
  EXPECT_EQ(read("readonly.dat"), "kept");
  struct stat info;
  ASSERT_EQ(stat((folder_ + "/readonly.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0444u);
  // A rename acts on the link, not on its target, so a save that renamed onto link.dat would have
  // turned it into a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ + "/link.dat"));
  EXPECT_TRUE(std::filesystem::is_fifo(folder_ + "/fifo"));
  EXPECT_EQ(names(), before) << "nothing was added or removed";
}

TEST_F(SaveFile, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  TempFolder elsewhere{"zarnik-save-target"};
  ASSERT_TRUE(elsewhere.ok());
  std::filesystem::create_directory(folder_ + "/sub");
  std::ofstream(folder_ + "/sub/real.dat") << "old";
  std::ofstream(elsewhere / "real.dat") << "old";
  // A relative target counts from the folder that holds the link, not from the working directory
  // of the process.
  ASSERT_EQ(symlink("sub/real.dat", (folder_ + "/relative.dat").c_str()), 0);
  ASSERT_EQ(symlink((elsewhere / "real.dat").c_str(), (folder_ + "/absolute.dat").c_str()), 0);
  // Two steps: chain.dat leads to relative.dat, which leads to sub/real.dat. Both links must
  // survive.
  ASSERT_EQ(symlink("relative.dat", (folder_ + "/chain.dat").c_str()), 0);
  // symlink does not need its target to exist; the save is expected to create sub/new.dat.
  ASSERT_EQ(symlink("sub/new.dat", (folder_ + "/dangling.dat").c_str()), 0);
  const struct {
    const char *link;
    std::string target;
  } cases[] = {
      {"relative.dat", folder_ + "/sub/real.dat"},
      {"absolute.dat", elsewhere / "real.dat"},
      {"chain.dat", folder_ + "/sub/real.dat"},
      {"dangling.dat", folder_ + "/sub/new.dat"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.link);
    const std::string link = folder_ + "/" + c.link;
    const std::string linkTarget = std::filesystem::read_symlink(link).string();
    // Each case writes its own link's name. relative.dat and chain.dat share a target, so with
    // equal text the second could pass without writing.
    ASSERT_TRUE(saveFileAtomically(link.c_str(), c.link, std::strlen(c.link)));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), linkTarget);
    std::ifstream in(c.target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.link);
  }
  EXPECT_EQ(names(), (std::set<std::string>{"absolute.dat", "chain.dat", "dangling.dat",
                                            "relative.dat", "sub"}));
  // real.dat and new.dat: no temporary file stayed beside the targets either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ + "/sub"), {}), 2);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.path()), {}), 1);
}

// SIGKILL cannot be caught, so no clean-up code of the save gets to run.
void killSelf(const char *) { raise(SIGKILL); }
// A stopped process is still alive and keeps its files open, unlike a killed one.
void stopSelf(const char *) { raise(SIGSTOP); }

TEST_F(SaveFile, SavesKilledBeforeTheirRenameLeaveNothingAfterTheNextSave) {
  const std::string path = folder_ + "/a.dat";
  const std::string whole(120000, 'w');
  write("a.dat", "old");
  for (int kill = 0; kill < 3; kill++) {
    int status = waitStatusOfChild([&] {
      // Set inside the child, so the parent's own save further down runs without it. If the hook
      // were not called, the child would exit normally and the status check would fail.
      setBeforeRenameHook(killSelf);
      saveFileAtomically(path.c_str(), whole.data(), whole.size());
      return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  }
  EXPECT_EQ(read("a.dat"), "old");
  // Each save removed what the kill before it left: one temporary file remains, complete.
  const std::set<std::string> leftovers = leftoversOf("a.dat");
  ASSERT_EQ(leftovers.size(), 1u);
  EXPECT_EQ(read(*leftovers.begin()).size(), whole.size());

  // Look-alikes that are not leftovers of saves of a.dat stay.
  write("a.dat.backup", "mine");
  // Each look-alike differs in one respect: seven characters after the dash, then five, then
  // another file's name. The link and the foreign file below have the usual six and differ in kind
  // and owner.
  write(".a.dat.saving-Seven77", "mine");
  write(".a.dat.saving-ABC12", "mine");
  write(".b.dat.saving-ABC123", "mine");
  write("theirs", "");
  ASSERT_EQ(symlink("theirs", (folder_ + "/.a.dat.saving-Link01").c_str()), 0);
  if (geteuid() == 0) {  // only root can give a file to someone else
    write(".a.dat.saving-Other1", "someone else's");
    ASSERT_EQ(chown((folder_ + "/.a.dat.saving-Other1").c_str(), 65534, 65534), 0);
  }
  // Taken after the look-alikes are in place, so that the real leftover is the one name allowed to
  // go.
  std::set<std::string> expected = names();
  expected.erase(*leftovers.begin());

  ASSERT_TRUE(saveFileAtomically(path.c_str(), "new", 3));
  EXPECT_EQ(read("a.dat"), "new");
  EXPECT_EQ(names(), expected);
}

TEST_F(SaveFile, TheTemporaryFileOfARunningSaveIsNoLeftover) {
  const std::string path = folder_ + "/a.dat";
  pid_t child = fork();
  if (child == 0) {
    setBeforeRenameHook(stopSelf);
    // _exit skips destructors, so the child does not delete the temporary folder that the parent
    // is still using.
    _exit(saveFileAtomically(path.c_str(), "from the child", 14) ? 0 : 1);
  }
  int status = 0;
  // Without WUNTRACED this would wait for an exit that cannot come while the child is stopped.
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));  // at its rename, its temporary file complete
  ASSERT_EQ(leftoversOf("a.dat").size(), 1u);

  EXPECT_TRUE(saveFileAtomically(path.c_str(), "from the parent", 15));
  // The one left is the child's; the parent's own temporary file has become a.dat.
  EXPECT_EQ(leftoversOf("a.dat").size(), 1u) << "the running save's file was taken";

  kill(child, SIGCONT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The child's rename comes last, so its content wins over the parent's.
  EXPECT_EQ(read("a.dat"), "from the child");
  EXPECT_EQ(entries(), 1);
}

TEST_F(SaveFile, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
  const std::string path = folder_ + "/a.dat";
  write("a.dat", "old");
  const std::string whole(26880, 'w');
  int status = waitStatusOfChild([&] {
    // Writing past this limit raises SIGXFSZ, which ends a process by default; where the signal is
    // ignored, the write fails with EFBIG. The hard limit is lowered too and may not be raised
    // again, so this belongs in a child.
    const rlimit limit = {16384, 16384};  // as "ulimit -f 16"
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
    if (saveFileAtomically(path.c_str(), whole.data(), whole.size())) return 101;
    // Kept before the next save can change errno. It travels back as the exit status, where EFBIG,
    // 27 on Linux, cannot be confused with 100 to 102.
    const int error = errno;
    // The program goes on, and a save that fits still works.
    if (!saveFileAtomically((folder_ + "/small.dat").c_str(), "small", 5)) return 102;
    return error;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), EFBIG);
  EXPECT_EQ(read("a.dat"), "old");
  EXPECT_EQ(names(), (std::set<std::string>{"a.dat", "small.dat"}));
}

}  // namespace

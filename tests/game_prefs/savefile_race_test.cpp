// Several copies of the game saving one file at once: every save succeeds, a reader
// only ever sees a whole file, and no temporary file is left, on tmpfs and on disk, with
// temporary files made without a name and, as where a file system has none, with one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "savefile.h"
#include "scoped_tmpfs.h"
#include "temp_folder.h"

namespace {

constexpr int kWriters = 8;
constexpr int kSavesEach = 2000;
constexpr int kReaders = 2;
constexpr std::size_t kFileSize = 26880;  // as the drawings' file

// Shared by the test's processes.
struct Tally {
  std::atomic<int> failedSaves;
  std::atomic<int> firstError;
  std::atomic<int> brokenReads;
  std::atomic<long> wholeReads;
  std::atomic<bool> writersDone;
};

// The bytes of save number n of writer w: its header, then a filling that depends on both,
// so that a file made of two saves does not pass for one.
std::vector<unsigned char> saveBytes(std::uint32_t w, std::uint32_t n) {
  std::vector<unsigned char> bytes(kFileSize);
  std::memcpy(bytes.data(), &w, 4);
  std::memcpy(bytes.data() + 4, &n, 4);
  for (std::size_t i = 8; i < kFileSize; ++i) bytes[i] = static_cast<unsigned char>(w * 31 + n + i);
  return bytes;
}

bool whole(const std::vector<unsigned char> &bytes) {
  if (bytes.size() != kFileSize) return false;
  std::uint32_t w, n;
  std::memcpy(&w, bytes.data(), 4);
  std::memcpy(&n, bytes.data() + 4, 4);
  return w <= kWriters && bytes == saveBytes(w, n);
}

std::vector<unsigned char> readAll(const std::string &path) {
  std::vector<unsigned char> bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  unsigned char chunk[8192];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
  close(fd);
  return bytes;
}

class SaveRace : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    void *shared = mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    tally_ = new (shared) Tally{};
    useUnnamedTemporaryFiles(GetParam());
  }
  void TearDown() override {
    useUnnamedTemporaryFiles(true);
    munmap(tally_, sizeof(Tally));
  }

  // The race in folder; its findings through gtest.
  void race(const std::string &folder) {
    const std::string path = folder + "/a.dat";
    const std::vector<unsigned char> first = saveBytes(kWriters, 0);
    ASSERT_TRUE(saveFileAtomically(path.c_str(), first.data(), first.size()));

    std::vector<pid_t> writers, readers;
    for (int r = 0; r < kReaders; ++r) {
      readers.push_back(fork());
      if (readers.back() == 0) {
        while (!tally_->writersDone.load()) {
          if (whole(readAll(path)))
            tally_->wholeReads++;
          else
            tally_->brokenReads++;
        }
        _exit(0);
      }
    }
    for (int w = 0; w < kWriters; ++w) {
      writers.push_back(fork());
      if (writers.back() == 0) {
        for (int n = 1; n <= kSavesEach; ++n) {
          const std::vector<unsigned char> bytes = saveBytes(std::uint32_t(w), std::uint32_t(n));
          if (!saveFileAtomically(path.c_str(), bytes.data(), bytes.size())) {
            int none = 0;
            tally_->firstError.compare_exchange_strong(none, errno);
            tally_->failedSaves++;
          }
        }
        _exit(0);
      }
    }
    for (pid_t pid : writers) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    tally_->writersDone = true;
    for (pid_t pid : readers) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }

    EXPECT_EQ(tally_->failedSaves.load(), 0)
        << "of " << kWriters * kSavesEach << " saves; the first: " << std::strerror(tally_->firstError);
    EXPECT_EQ(tally_->brokenReads.load(), 0) << "reads that found no whole file";
    EXPECT_GT(tally_->wholeReads.load(), 0);
    EXPECT_TRUE(whole(readAll(path)));
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"a.dat"}) << "temporary files were left";
  }

  Tally *tally_ = nullptr;
};

TEST_P(SaveRace, OnDisk) {
  // The build's own file system, a disk of the machine's (the system's temporary folder
  // may be a tmpfs).
  TempFolder folder{"save-race", TEST_BINARY_DIR};
  ASSERT_TRUE(folder.ok());
  race(folder.path());
}

TEST_P(SaveRace, OnTmpfs) {
  TempFolder folder{"zarnik-save-race"};
  ASSERT_TRUE(folder.ok());
  ScopedTmpfs tmpfs(folder.path(), "size=4m");
  if (!tmpfs.ok()) GTEST_SKIP() << "no tmpfs could be mounted: " << tmpfs.why();
  race(folder.path());
}

INSTANTIATE_TEST_SUITE_P(TemporaryFiles, SaveRace, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "MadeWithoutAName" : "MadeWithTheirName";
                         });

}  // namespace

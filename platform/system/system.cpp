#include "system.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "regularfile.h"
#include "testseam/testseam.h"
#include "testseam/platformhooks.h"

// Handed to posix_spawnp so that the opened program inherits our environment; POSIX leaves this
// declaration to the program.
extern char **environ;

namespace platform {

std::size_t getModuleFileName(char *buf, std::size_t size) {
  if (!buf || size == 0) return 0;
  buf[0] = '\0';
  char path[4096];
  // readlink adds no zero byte; the length it returns is the only mark of the end.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return 0;
  std::size_t len = std::size_t(n) < size - 1 ? std::size_t(n) : size - 1;
  std::memcpy(buf, path, len);
  buf[len] = '\0';
  return len;
}

namespace {

std::string homeFolder() {
  const char *home = std::getenv("HOME");
  return home ? home : "";
}

// The lines of a text file, without their line feeds; none when it is no regular file.
std::vector<std::string> linesOf(const std::string &path) {
  std::vector<std::string> lines;
  std::FILE *file = openRegularFile(path.c_str());
  if (!file) return lines;
  char *line = nullptr;
  std::size_t capacity = 0;
  for (ssize_t length; (length = getline(&line, &capacity, file)) >= 0;) {
    if (length > 0 && line[length - 1] == '\n') --length;
    lines.emplace_back(line, std::size_t(length));
  }
  std::free(line);
  std::fclose(file);
  return lines;
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: "$HOME/..." or an absolute path.
std::string documentsFromUserDirs() {
  const char *configHome = std::getenv("XDG_CONFIG_HOME");
  std::string config = configHome && *configHome ? configHome : homeFolder() + "/.config";
  const std::string key = "XDG_DOCUMENTS_DIR=";
  for (const std::string &line : linesOf(config + "/user-dirs.dirs")) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = homeFolder() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return "";
}

// The environment wins over the file, and the file over the Documents folder at home. A relative
// path is not accepted from any of them, since it would depend on the current folder.
std::string documentsFolder() {
  const char *env = std::getenv("XDG_DOCUMENTS_DIR");
  if (env && env[0] == '/') return env;
  std::string fromFile = documentsFromUserDirs();
  if (!fromFile.empty()) return fromFile;
  std::string home = homeFolder();
  if (home.empty() || home[0] != '/') return "";
  return home + "/Documents";
}

bool isDirectory(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path as written, with no "." or ".." steps, doubled or trailing separators.
std::string normalFolder(const std::string &path) {
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// Creates the folder when it is missing, with its missing parents, only within the home
// folder: that is where a documents folder is made. One named elsewhere lies on a drive
// or a share of its own, and when it is missing that drive is not there (not mounted):
// nothing is made in its place, on whatever disk holds the empty mount point.
bool makeFolders(const std::string &path) {
  if (isDirectory(path)) return true;
  const std::string home = normalFolder(homeFolder());
  const std::string folder = normalFolder(path);
  if (home.size() < 2 || home[0] != '/' || !isDirectory(home) ||
      folder.compare(0, home.size() + 1, home + "/") != 0)
    return false;
  for (std::size_t slash = folder.find('/', home.size() + 1); ; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return isDirectory(path);
}

}  // namespace

bool getDocumentsFolder(char *buf, std::size_t size) {
  if (!buf || size == 0) return false;
  buf[0] = '\0';
  std::string folder = documentsFolder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The length must be below size, not equal to it, to leave room for the zero byte. This is
  // tested before any folder is made.
  if (folder.empty() || folder.size() >= size || !makeFolders(folder)) return false;
  std::memcpy(buf, folder.c_str(), folder.size() + 1);
  return true;
}

// The scripted clock counts milliseconds, as timeGetTime returns it unchanged, hence 1000 per
// second there.
bool queryPerformanceFrequency(LONGLONG *countsPerSecond) {
  if (testseam::counterMissing()) return false;
  // Microseconds: the engine multiplies a reading by 1000 in 64 bits, which nanoseconds
  // since boot would overflow after about 106 days of uptime.
  if (countsPerSecond) *countsPerSecond = testseam::clockScripted() ? 1000 : 1000000;
  return true;
}

bool queryPerformanceCounter(LONGLONG *count) {
  if (testseam::counterMissing()) return false;
  if (!count) return false;
  if (testseam::clockScripted()) {
    *count = testseam::readClock();
    return true;
  }
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  *count = LONGLONG(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
  return true;
}

DWORD timeGetTime() {
  if (testseam::clockScripted()) return testseam::readClock();
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Computed in 64 bits and only then cut to 32, so the value wraps cleanly after about 49.7 days.
  // Intervals should be taken by unsigned subtraction.
  return DWORD(std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u);
}

int localYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 124 means 2024.
  return local.tm_year + 1900;
}

void shellOpen(const char *target, bool maximised) {
  (void)maximised;  // the opened program chooses its own window size
  if (!target || !*target) return;
  char program[] = "xdg-open";
  std::string argument = target;
  char *argv[] = {program, argument.data(), nullptr};
  // Started from a short-lived intermediate process, so that xdg-open is adopted by init
  // and never lingers as a zombie of ours; we wait only for the intermediate.
  pid_t intermediate = fork();
  if (intermediate == 0) {
    pid_t opener;
    // The target is one argv entry, so spaces and quotes in it need no escaping.
    int started = posix_spawnp(&opener, program, nullptr, nullptr, argv, environ);
    // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
    // would otherwise run twice.
    _exit(started == 0 ? 0 : 1);
  }
  if (intermediate > 0) {
    int status;
    // A signal can interrupt the wait; without the retry the intermediate would stay a zombie.
    while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

void compactHeap() { malloc_trim(0); }

}  // namespace platform

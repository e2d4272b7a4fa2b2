#include "savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Mode bits for the new file: those of the file it replaces, else the default for a new
// file under the process's umask.
mode_t modeFor(const char *path) {
  struct stat existing;
  if (stat(path, &existing) == 0) return existing.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool writeAll(int fd, const void *data, std::size_t size) {
  const char *bytes = static_cast<const char *>(data);
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no failure.
void syncFolderOf(const std::string &path) {
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool saveFileAtomically(const char *path, const void *data, std::size_t size) {
  if (path == nullptr || *path == '\0' || (data == nullptr && size > 0)) return false;

  std::string temporary = std::string(path) + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return false;

  bool ok = fchmod(fd, modeFor(path)) == 0 && writeAll(fd, data, size) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok) ok = std::rename(temporary.c_str(), path) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  syncFolderOf(path);
  return true;
}

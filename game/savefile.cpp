#include "savefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void (*beforeRenameHook)(const char *) = nullptr;

// Every path of a symbolic-link chain longer than this is refused, as the system does.
constexpr int kMostLinks = 40;

// The temporary file of a save of "name" is ".name.saving-XXXXXX" beside it: hidden, and
// a name that nobody gives a file of their own.
constexpr char kTemporaryInfix[] = ".saving-";
constexpr std::size_t kRandomLength = 6;

std::string folderOf(const std::string &path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string nameOf(const std::string &path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryPrefix(const std::string &name) { return "." + name + kTemporaryInfix; }

// Follows symbolic links until path names a file that is no link, or none at all (a
// link may point to a file still to be made). False with errno on a loop or an error.
bool followLinks(std::string &path) {
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISLNK(st.st_mode)) return true;
    std::string target(st.st_size > 0 ? std::size_t(st.st_size) + 1 : 4096, '\0');
    ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return false;
    target.resize(std::size_t(length));
    path = target[0] == '/' ? target : folderOf(path) + target;
  }
  errno = ELOOP;
  return false;
}

// Whether an existing file may be replaced: only a regular file that could be opened
// for writing. The system's own answer covers ordinary users; root passes it for any
// file, so a file with no write bit at all (made read-only on purpose, say with
// chmod a-w) is refused for everyone.
bool mayReplace(const std::string &path, const struct stat &st) {
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  if ((st.st_mode & 0222) == 0) {
    errno = EACCES;
    return false;
  }
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Removes the temporary files that earlier saves of name left in folder when they were
// stopped before their rename: regular files of ours with exactly the temporary name's
// form, which no running save holds locked.
void removeLeftovers(const std::string &folder, const std::string &name) {
  DIR *dir = opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = temporaryPrefix(name);
  while (dirent *entry = readdir(dir)) {
    const char *candidate = entry->d_name;
    if (std::strncmp(candidate, prefix.c_str(), prefix.size()) != 0) continue;
    const char *random = candidate + prefix.size();
    if (std::strlen(random) != kRandomLength) continue;
    bool formed = true;
    for (const char *c = random; *c; ++c)
      if (!(('a' <= *c && *c <= 'z') || ('A' <= *c && *c <= 'Z') || ('0' <= *c && *c <= '9')))
        formed = false;
    if (!formed) continue;
    int fd = openat(dirfd(dir), candidate, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(dirfd(dir), candidate, 0);
    close(fd);
  }
  closedir(dir);
}

// Mode bits for the new file: those of the file it replaces, else the default for a new
// file under the process's umask.
mode_t newFileMode(const struct stat *existing) {
  if (existing) return existing->st_mode & 07777;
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

// While it lives, a write past the process's file-size limit fails with EFBIG instead of
// stopping the program: SIGXFSZ is blocked for this thread, and the signal such a write
// raised is taken away before the mask is given back.
class FileSizeSignalHeld {
public:
  FileSizeSignalHeld() {
    sigemptyset(&signal_);
    sigaddset(&signal_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
  }
  ~FileSizeSignalHeld() {
    if (sigismember(&previous_, SIGXFSZ)) return;
    int saved = errno;
    const timespec noWait = {0, 0};
    while (sigtimedwait(&signal_, nullptr, &noWait) == SIGXFSZ) {
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    errno = saved;
  }
  FileSizeSignalHeld(const FileSizeSignalHeld &) = delete;
  FileSizeSignalHeld &operator=(const FileSizeSignalHeld &) = delete;

private:
  sigset_t signal_;
  sigset_t previous_;
};

// Makes the rename itself durable; a folder that cannot be synced is no failure.
void syncFolder(const std::string &folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void setBeforeRenameHook(void (*hook)(const char *)) { beforeRenameHook = hook; }

bool saveFileAtomically(const char *path, const void *data, std::size_t size) {
  if (path == nullptr || *path == '\0' || (data == nullptr && size > 0)) {
    errno = EINVAL;
    return false;
  }

  std::string target = path;
  if (!followLinks(target)) return false;
  struct stat existing;
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && !mayReplace(target, existing)) return false;

  const std::string folder = folderOf(target);
  const std::string name = nameOf(target);
  removeLeftovers(folder, name);

  FileSizeSignalHeld sizeLimitFailsTheWrite;
  std::string temporary = folder + temporaryPrefix(name) + "XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // Held until the rename is done, so that no other save takes this file for a leftover.
  flock(fd, LOCK_EX | LOCK_NB);

  bool ok = fchmod(fd, newFileMode(exists ? &existing : nullptr)) == 0;
  if (ok && exists && (existing.st_uid != geteuid() || existing.st_gid != getegid()))
    (void)!fchown(fd, existing.st_uid, existing.st_gid);  // kept where the system allows
  ok = ok && writeAll(fd, data, size) && fsync(fd) == 0;
  if (ok && beforeRenameHook) beforeRenameHook(temporary.c_str());
  ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
  int error = errno;
  if (!ok) unlink(temporary.c_str());
  close(fd);
  if (!ok) {
    errno = error;
    return false;
  }
  syncFolder(folder);
  return true;
}

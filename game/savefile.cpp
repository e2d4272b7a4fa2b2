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
#include <random>
#include <string>

namespace {

void (*beforeRenameHook)(const char *) = nullptr;

// Every path of a symbolic-link chain longer than this is refused, as the system does.
constexpr int kMostLinks = 40;

// The temporary file of a save of "name" is ".name.saving-XXXXXX" beside it: hidden, and
// a name that nobody gives a file of their own.
constexpr char kTemporaryInfix[] = ".saving-";
constexpr std::size_t kRandomLength = 6;
constexpr char kRandomCharacters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Tries at making a temporary file before a save gives up.
constexpr int kMostAttempts = 100;

// Whether saves make their temporary file without a name first (see makeTemporary).
bool unnamedTemporaries = true;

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

// Whether the file open as fd is still the one named entry in dir.
bool stillNamed(int dir, const char *entry, int fd) {
  struct stat opened, named;
  return fstat(fd, &opened) == 0 && opened.st_nlink > 0 &&
         fstatat(dir, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Takes the exclusive lock on fd without waiting: 0, or -1 with errno.
int lockNow(int fd) {
  int result;
  while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  return result;
}

bool isRandomPart(const char *random) {
  if (std::strlen(random) != kRandomLength) return false;
  for (const char *c = random; *c; ++c)
    if (!std::strchr(kRandomCharacters, *c)) return false;
  return true;
}

// Removes the temporary files that earlier saves of name left in folder when they were
// stopped before their rename: regular files of ours with exactly the temporary name's
// form, which no running save holds locked. A running save holds its file locked from
// before the file has that name to its rename (see makeTemporary), so an unlocked one is
// abandoned. (On a file system without unnamed files a new file is unlocked for a moment
// after it is made; its save sees it removed, or held here, and makes another.) The lock
// is taken before the file is removed, and the name is checked to be still the locked
// file's, so nothing else is ever removed.
void removeLeftovers(const std::string &folder, const std::string &name) {
  DIR *dir = opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = temporaryPrefix(name);
  while (dirent *entry = readdir(dir)) {
    const char *candidate = entry->d_name;
    if (std::strncmp(candidate, prefix.c_str(), prefix.size()) != 0) continue;
    if (!isRandomPart(candidate + prefix.size())) continue;
    int fd = openat(dirfd(dir), candidate, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        lockNow(fd) == 0 && stillNamed(dirfd(dir), candidate, fd))
      unlinkat(dirfd(dir), candidate, 0);
    close(fd);
  }
  closedir(dir);
}

// A temporary file without a name in folder (O_TMPFILE), locked; -1 where the file system
// has none or the folder refuses it.
int openUnnamedTemporary(const std::string &folder) {
  if (!unnamedTemporaries) return -1;
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Nobody else can reach a file without a name, so the lock fails only where the file
  // system has no locks, and then no sweep can lock the file either.
  if (fd >= 0) (void)lockNow(fd);
  return fd;
}

std::string randomPart() {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, std::strlen(kRandomCharacters) - 1);
  std::string part;
  for (std::size_t i = 0; i < kRandomLength; ++i) part += kRandomCharacters[pick(random)];
  return part;
}

// Gives the unnamed file fd a temporary name of the form prefix + random part, in
// temporary. It is locked already, so no sweep takes it once it is there. False with errno.
bool nameUnnamed(int fd, const std::string &prefix, std::string &temporary) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    temporary = prefix + randomPart();
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        linkat(fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) == 0)
      return true;
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// A new temporary file named prefix + random part, in temporary, locked: -1 with errno.
// Between its making and its lock another save's sweep may take it for a leftover; a file
// found removed, or held by that sweep, is given up and another made.
int openNamedTemporary(const std::string &prefix, std::string &temporary) {
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    temporary = prefix + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    const bool locked = lockNow(fd) == 0;
    // Where the file system has no locks, no sweep can lock the file either.
    if (!locked && errno != EWOULDBLOCK) return fd;
    struct stat st;
    if (locked && fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    close(fd);  // the sweep that holds it removes it
  }
  errno = EAGAIN;
  return -1;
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

// Gives the temporary file the mode and owner of the file it replaces, and data.
bool fill(int fd, const struct stat *existing, const void *data, std::size_t size) {
  if (fchmod(fd, newFileMode(existing)) != 0) return false;
  if (existing && (existing->st_uid != geteuid() || existing->st_gid != getegid()))
    (void)!fchown(fd, existing->st_uid, existing->st_gid);  // kept where the system allows
  return writeAll(fd, data, size) && fsync(fd) == 0;
}

// The temporary file of a save, written whole and named prefix + random part in folder,
// locked until it is closed so that no other save's sweep takes it for a leftover: its
// descriptor and its path in temporary, or -1 with errno and nothing left behind. The file
// is made without a name and named only once locked (and written) where the file system
// allows; elsewhere it is made with its name and locked at once.
int makeTemporary(const std::string &folder, const std::string &prefix,
                  const struct stat *existing, const void *data, std::size_t size,
                  std::string &temporary) {
  int fd = openUnnamedTemporary(folder);
  if (fd >= 0) {
    const bool filled = fill(fd, existing, data, size);
    if (filled && nameUnnamed(fd, prefix, temporary)) return fd;
    const int error = errno;
    close(fd);
    errno = error;
    if (!filled) return -1;  // a named file would fare no better
  }
  fd = openNamedTemporary(prefix, temporary);
  if (fd < 0) return -1;
  if (fill(fd, existing, data, size)) return fd;
  const int error = errno;
  unlink(temporary.c_str());
  close(fd);
  errno = error;
  return -1;
}

}  // namespace

void setBeforeRenameHook(void (*hook)(const char *)) { beforeRenameHook = hook; }

void useUnnamedTemporaryFiles(bool allowed) { unnamedTemporaries = allowed; }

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
  std::string temporary;
  const int fd = makeTemporary(folder, folder + temporaryPrefix(name),
                               exists ? &existing : nullptr, data, size, temporary);
  if (fd < 0) return false;
  if (beforeRenameHook) beforeRenameHook(temporary.c_str());
  const bool ok = std::rename(temporary.c_str(), target.c_str()) == 0;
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

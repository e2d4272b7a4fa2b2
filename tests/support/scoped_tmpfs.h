// A small tmpfs mounted over a test's folder for the length of the test, to fill the
// folder or make it read-only. Mounting needs root (or the right to mount); where it is
// refused, ok() is false and the test skips.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

class ScopedTmpfs {
public:
  // options as for mount -t tmpfs -o, e.g. "size=16k".
  ScopedTmpfs(std::string folder, const std::string &options) : folder_(std::move(folder)) {
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0)
      mounted_ = true;
    else
      why_ = std::strerror(errno);
  }
  ~ScopedTmpfs() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  ScopedTmpfs(const ScopedTmpfs &) = delete;
  ScopedTmpfs &operator=(const ScopedTmpfs &) = delete;

  bool ok() const { return mounted_; }
  // Why the mount was refused.
  const std::string &why() const { return why_; }

  // Mounts it again with other options: "ro", "rw", "size=1m".
  bool remount(const std::string &options, bool readOnly) {
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return mount("tmpfs", folder_.c_str(), "tmpfs", flags, options.c_str()) == 0;
  }

private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

// The calling process's own memory, for a test that runs in a child of its own
// (child_process.h): how much it may map from now on, and the most it has had resident.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace processmemory {

// A field of /proc/self/status in bytes ("VmSize", "VmHWM"); -1 when it cannot be read.
inline long long statusBytes(const std::string &field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  long long kib = 0;
  std::string unit;
  while (status >> name) {
    if (name == field + ":" && status >> kib >> unit) return kib * 1024;
    std::getline(status, unit);
  }
  return -1;
}

// Lets the process map at most `bytes` more than it has mapped now: an allocation past
// that fails instead of taking the machine's memory.
inline bool limitAddressSpaceToMore(long long bytes) {
  const long long mapped = statusBytes("VmSize");
  if (mapped < 0) return false;
  const rlimit limit{static_cast<rlim_t>(mapped + bytes), static_cast<rlim_t>(mapped + bytes)};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

// Starts the peak resident size (VmHWM) again from what is resident now.
inline bool resetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

}  // namespace processmemory

/*
 * Reports the running kernel's release in a Windows-shaped version record. One script object,
 * shared by the query and the test functions, decides whether the answer is real, carries a chosen
 * platform identifier or fails.
 */
#include "version.h"

#include <sys/utsname.h>

#include <cstdio>

namespace platform {
namespace {

enum class VersionAnswer { Real, Scripted, Fails };

struct VersionScript {
  VersionAnswer answer = VersionAnswer::Real;
  DWORD platformId = VER_PLATFORM_WIN32_NT;
};

VersionScript &versionScript() {
  static VersionScript script;
  return script;
}

}  // namespace

bool getVersionEx(OSVERSIONINFOA *info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return false;
  const VersionScript &script = versionScript();
  if (script.answer == VersionAnswer::Fails) return false;

  unsigned major = 0, minor = 0, build = 0;
  struct utsname system;
  // A release of "6.8.0-45-generic" gives 6, 8 and 0; scanning stops at the dash. Parts that
  // cannot be read stay 0, and the call still succeeds.
  if (uname(&system) == 0) std::sscanf(system.release, "%u.%u.%u", &major, &minor, &build);
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = build;
  info->dwPlatformId =
      script.answer == VersionAnswer::Scripted ? script.platformId : VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = '\0';
  return true;
}

namespace testseam {

void scriptVersion(DWORD platformId) {
  versionScript() = VersionScript{VersionAnswer::Scripted, platformId};
}

// Changes only the answer; the platform identifier is not consulted while the query fails.
void failVersionQuery() { versionScript().answer = VersionAnswer::Fails; }

void realVersion() { versionScript() = VersionScript{}; }

}  // namespace testseam
}  // namespace platform

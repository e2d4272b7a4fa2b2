// The system version in the shape of GetVersionExA. This system belongs to the NT
// family: it tells the left and right Shift, Control and Alt keys apart.
#pragma once

#include "wintypes.h"

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize = 0;  // must be 148, the size of this record
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
  char szCSDVersion[128] = {};
};
static_assert(sizeof(OSVERSIONINFOA) == 148, "the record's size is part of the call");

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

namespace platform {

// Fills the record: the kernel's release as major, minor and build numbers and the NT
// platform identifier. False when the size field is not 148.
bool getVersionEx(OSVERSIONINFOA *info);

}  // namespace platform

// The system version as tests want it: scriptVersion(id) makes getVersionEx report the
// platform identifier id, failVersionQuery() makes it fail, realVersion() undoes both.
namespace platform::testseam {
void scriptVersion(DWORD platformId);
void failVersionQuery();
void realVersion();
}  // namespace platform::testseam

// What the platform itself asks of the test seam (not for tests).
#pragma once

#include <cstdint>

#include "system/wintypes.h"

namespace platform::testseam {
HWND scriptedForeground();
bool runIdleHook();
std::uint32_t readClock();
}  // namespace platform::testseam

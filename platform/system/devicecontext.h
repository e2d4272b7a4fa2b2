// A device context: what HDC points to. Windows, printers and memory bitmaps each have
// one; the printing layer derives its own kinds from this base.
#pragma once

#include "wintypes.h"

struct PlatformDeviceContext {
  enum class Kind { Window, Printer, Memory };

  explicit PlatformDeviceContext(Kind k, HWND w = nullptr) : kind(k), window(w) {}
  virtual ~PlatformDeviceContext() = default;
  PlatformDeviceContext(const PlatformDeviceContext &) = delete;
  PlatformDeviceContext &operator=(const PlatformDeviceContext &) = delete;

  const Kind kind;
  HWND window;  // the window a Window context draws into; null for the others
};

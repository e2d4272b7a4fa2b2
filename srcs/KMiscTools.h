// KMiscTools: paths relative to the executable's folder, the user's documents folder,
// the millisecond clock, a busy-wait pause, a message box, the year and the shell's
// "open". Everything is class-static; the class is never instantiated.
//
// Paths use '/' as their separator: every backslash of a name becomes '/', and a name
// that begins with '/' is already absolute and kept as it is.
#pragma once

#include <cstdint>

#include "KLog.h"

class KMiscTools {
public:
  static char currentFilePath[260];  // the executable's folder, no trailing separator
  static KLog _kLog;

  static void initMiscTools();
  static char *makeFilePath(const char *name);
  static char *getUserFolder();
  static void messageBox(const char *caption, const char *text);
  static void pause(long milliseconds, bool handleMessages);
  static long getYear();
  static void initMillisecond();
  static std::uint32_t getMilliseconds();
  static void launchURL(char *url, bool maximised);

private:
  static std::int64_t _unitsPerSecond;
  static std::int64_t tstart;
  static std::int64_t tnow;
  static int _HighFreq;
};

/*
 * Turns file names into paths beside the executable, keeps a millisecond clock and hands small
 * desktop requests to the platform layer. initMiscTools finds the folder and sets up the clock;
 * makeFilePath calls it by itself while the folder is still empty. The clock reads the
 * high-resolution counter once initMillisecond has found one, and the coarser system timer until
 * then. pause and the window's frame pacing both rely on it.
 */
#include "KMiscTools.h"

#include <cstring>

#include "KWindow.h"
#include "window/messagebox.h"
#include "system/system.h"
#include "window/window.h"

char KMiscTools::currentFilePath[260];
KLog KMiscTools::_kLog(KLOG_NONE);
std::int64_t KMiscTools::_unitsPerSecond = 0;
std::int64_t KMiscTools::tstart = 0;
std::int64_t KMiscTools::tnow = 0;
int KMiscTools::_HighFreq = 0;

namespace {
// The result buffers: the next call overwrites what the last one returned.
char pathBuffer[260];
char userFolderBuffer[260];
}  // namespace

void KMiscTools::initMiscTools() {
  platform::getModuleFileName(currentFilePath, sizeof currentFilePath);
  // Cuts at the last '/', so "/opt/game/run" becomes "/opt/game". A path without a '/' stays
  // whole.
  for (std::size_t i = std::strlen(currentFilePath); i > 0; --i) {
    if (currentFilePath[i - 1] == '/') {
      currentFilePath[i - 1] = '\0';
      break;
    }
  }
  initMillisecond();
}

char *KMiscTools::makeFilePath(const char *name) {
  std::memset(pathBuffer, 0, sizeof pathBuffer);
  if (currentFilePath[0] == '\0') initMiscTools();
  if (!name) name = "";
  // A name that begins with '/' is absolute here and is kept as it stands. A leading
  // backslash or colon is skipped, and the rest is taken relative to our folder.
  // The result is cut to 259 characters.
  std::size_t used = 0;
  auto append = [&used](const char *text) {
    while (*text && used < sizeof pathBuffer - 1) pathBuffer[used++] = *text++;
  };
  if (name[0] != '/') {
    if (name[0] == '\\' || name[0] == ':') ++name;
    append(currentFilePath);
    append("/");
  }
  append(name);
  for (char *c = pathBuffer; *c; ++c)
    if (*c == '\\') *c = '/';
  return pathBuffer;
}

char *KMiscTools::getUserFolder() {
  if (platform::getDocumentsFolder(userFolderBuffer, sizeof userFolderBuffer))
    return userFolderBuffer;
  return makeFilePath("");
}

void KMiscTools::messageBox(const char *caption, const char *text) {
  platform::messageBox(platform::getForegroundWindow(), text, caption);
}

void KMiscTools::pause(long milliseconds, bool handleMessages) {
  std::uint32_t start = getMilliseconds();
  for (;;) {
    // The unsigned difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32 ms. A
    // clock that steps back gives a negative value and ends the pause.
    std::int32_t elapsed = std::int32_t(getMilliseconds() - start);
    if (elapsed < 0) return;
    if (handleMessages) KWindow::processEvents();
    if (elapsed >= milliseconds) return;
  }
}

long KMiscTools::getYear() { return platform::localYear(); }

void KMiscTools::initMillisecond() {
  LONGLONG frequency = 0;
  // A frequency of zero counts as having no counter, which keeps getMilliseconds from dividing by
  // zero.
  _HighFreq = platform::queryPerformanceFrequency(&frequency) && frequency > 0 ? 1 : 0;
  _unitsPerSecond = frequency;
}

std::uint32_t KMiscTools::getMilliseconds() {
  if (_HighFreq) {
    LONGLONG count = 0;
    platform::queryPerformanceCounter(&count);
    tnow = count;
    std::int64_t elapsed = tnow - tstart;
    // Multiplying before dividing keeps the part below a second: 25,000 counts at 10,000,000 per
    // second give 2 ms.
    return std::uint32_t(elapsed * 1000 / _unitsPerSecond);
  }
  std::uint32_t low = platform::timeGetTime();
  tnow = (tnow & ~std::int64_t(0xFFFFFFFF)) | low;
  return low - std::uint32_t(tstart);
}

void KMiscTools::launchURL(char *url, bool maximised) { platform::shellOpen(url, maximised); }

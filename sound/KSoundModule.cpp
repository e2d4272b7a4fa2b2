// Tracker modules: a module loaded by DUMB and one IT signal renderer for it, rendered by
// the stream's refill thread into the same 32,768-byte looping buffer, 4,096 stereo frames
// a half.
#include <dumb.h>

#include <cstring>

#include "KSound.h"
#include "KSoundHalf.h"

using namespace platform;

namespace {

constexpr long kFramesPerHalf = KSoundHalf::bytes / 4;  // 16-bit stereo

// DUMB has a reader per format; the file's own signature picks it. A file without one
// of the three signatures is taken for a ProTracker module, whose tag is optional.
DUH *readModule(const unsigned char *image, unsigned long length) {
  DUMBFILE *file = dumbfile_open_memory(reinterpret_cast<const char *>(image),
                                        static_cast<long>(length));
  if (!file) return nullptr;
  DUH *module;
  if (length >= 4 && std::memcmp(image, "IMPM", 4) == 0)
    module = dumb_read_it(file);
  else if (length >= 17 && std::memcmp(image, "Extended Module: ", 17) == 0)
    module = dumb_read_xm(file);
  else if (length >= 48 && std::memcmp(image + 44, "SCRM", 4) == 0)
    module = dumb_read_s3m(file);
  else
    module = dumb_read_mod(file);
  dumbfile_close(file);
  return module;
}

}  // namespace

bool KSound::loadModule(const char *filename) {
  killThread();
  killModule();
  freeAllocatedData();

  const unsigned long length = loadFileToRam(filename);
  if (length == 0) return false;
  DUH *module = _wavData ? readModule(_wavData, length) : nullptr;
  // DUMB keeps its own copy of what it read: the file image is no longer needed.
  freeAllocatedData();
  if (!module) return false;

  _moduleStorage._moduleData = module;
  _moduleStorage._moduleRenderer = dumb_it_start_at_order(module, 2, 0);
  if (!_moduleStorage._moduleRenderer) {
    killModule();
    return false;
  }
  _type = 1;

  const std::uint32_t rate = static_cast<std::uint32_t>(gFREQUENCY);
  _oggFormatEx.wFormatTag = WAVE_FORMAT_PCM;
  _oggFormatEx.nChannels = 2;
  _oggFormatEx.nSamplesPerSec = rate;
  _oggFormatEx.nAvgBytesPerSec = rate * 4;
  _oggFormatEx.nBlockAlign = 4;
  _oggFormatEx.wBitsPerSample = 16;
  _oggFormatEx.cbSize = 0;
  _waveFormatEx = &_oggFormatEx;
  if (!createDSoundBuffer(0, KSoundHalf::bufferBytes, true)) {
    killModule();
    return false;
  }

  _oggCompleted = false;
  return true;
}

void KSound::fillModBuffer(unsigned long part) {
  IDirectSoundBuffer *buffer = _directSoundBuffer[0];
  if (!buffer) return;
  {
    std::lock_guard<std::mutex> refilling(_refillLock);
    KSoundHalf half(buffer, part);
    if (!half.locked()) return;
    std::memset(half.data(), 0, KSoundHalf::bytes);
    // DUMB's time runs at 65,536 units a second. Frames it does not render stay silent.
    if (!_oggCompleted)
      duh_render(static_cast<DUH_SIGRENDERER *>(_moduleStorage._moduleRenderer), 16, 0, 1.0f,
                 65536.0f / gFREQUENCY, kFramesPerHalf, half.data());
  }
  if (_oggCompleted) stopModule();
}

void KSound::stopModule() {
  IDirectSoundBuffer *buffer = _directSoundBuffer[0];
  if (!buffer) return;
  buffer->stop();
  killThread();
  clearSoundBuffer(0, KSoundHalf::bufferBytes);
  setModulePosition(0);
  if (_moduleStorage._moduleRenderer) {
    DUMB_IT_SIGRENDERER *renderer =
        duh_get_it_sigrenderer(static_cast<DUH_SIGRENDERER *>(_moduleStorage._moduleRenderer));
    if (renderer) dumb_it_set_loop_callback(renderer, nullptr, nullptr);
  }
  _oggCompleted = true;
}

void KSound::setModulePosition(int order) {
  if (!_moduleStorage._moduleData) return;
  if (!_moduleStorage._moduleRenderer) return;  // this replaces a renderer, never makes the first
  duh_end_sigrenderer(static_cast<DUH_SIGRENDERER *>(_moduleStorage._moduleRenderer));
  _moduleStorage._moduleRenderer =
      dumb_it_start_at_order(static_cast<DUH *>(_moduleStorage._moduleData), 2, order);
}

void KSound::killModule() {
  if (_moduleStorage._moduleRenderer) {
    duh_end_sigrenderer(static_cast<DUH_SIGRENDERER *>(_moduleStorage._moduleRenderer));
    _moduleStorage._moduleRenderer = nullptr;
  }
  if (_moduleStorage._moduleData) {
    unload_duh(static_cast<DUH *>(_moduleStorage._moduleData));
    _moduleStorage._moduleData = nullptr;
  }
}

// Tracker modules: a module loaded by DUMB and one IT signal renderer for it, rendered by
// the stream's refill thread into the same 32,768-byte looping buffer, 4,096 stereo frames
// a half.
#include <dumb.h>

#include <cstring>

#include "KSound.h"
#include "KSoundHalf.h"
#include "KSoundModuleDecode.h"

using namespace platform;

namespace {

constexpr long kFramesPerHalf = KSoundHalf::bytes / 4;  // 16-bit stereo

}  // namespace

bool KSound::loadModule(const char *filename) {
  killThread();
  killModule();
  freeAllocatedData();

  const unsigned long length = loadFileToRam(filename);
  if (length == 0) return false;
  DUH *module = _wavData ? KSoundModuleDecode::read(_wavData, length) : nullptr;
  // DUMB keeps its own copy of what it read: the file image is no longer needed.
  freeAllocatedData();
  if (!module) return false;

  _moduleStorage._moduleData = module;
  _moduleStorage._moduleRenderer = KSoundModuleDecode::startAt(module, 0);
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
    // Frames DUMB does not render stay silent. A renderer that faults is gone: the rest of
    // the module is silence, as after a renderer that could not be made.
    auto *renderer = static_cast<DUH_SIGRENDERER *>(_moduleStorage._moduleRenderer);
    if (!_oggCompleted && renderer &&
        !KSoundModuleDecode::render(renderer, gFREQUENCY, kFramesPerHalf, half.data())) {
      _moduleStorage._moduleRenderer = nullptr;
      std::memset(half.data(), 0, KSoundHalf::bytes);
    }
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
      KSoundModuleDecode::startAt(static_cast<DUH *>(_moduleStorage._moduleData), order);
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

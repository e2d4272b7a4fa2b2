// KSound: construction and destruction, the shared sound device, freeing a sound's data,
// and volume and pan with their two tables and the two master volumes.
#include "KSound.h"

#include <dumb.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "window/window.h"

using namespace platform;

std::int32_t KSound::_instanceCount = 0;
IDirectSound *KSound::directSoundPtr = nullptr;
std::atomic<std::int32_t> KSound::_masterSFXvolume{100};
std::atomic<std::int32_t> KSound::_masterMUSICvolume{100};

float gFREQUENCY = 44100.0f;
bool _acceleratedDSound = false;
std::int32_t fechnerTable[101];
std::int32_t panningtable[201];

KSound::KSound()
    : _soundBufferCount(1),
      _channelVolume(80),
      _loopState(0),
      _type(0),
      _whatPartIsPlaying(1),
      _currentBeingPlayed(0),
      _moduleStorage{nullptr, nullptr, false},
      _waveFormatEx(nullptr),
      _wavDataStart(nullptr),
      _wavLength(0),
      _oggFormatEx{},
      _vorbisFile{},
      _oggFile(false),
      _directSoundBuffer{},
      _dsNotify(nullptr),
      hEvents{nullptr, nullptr},
      hThread(nullptr),
      threadID(0),
      _terminate(false),
      _terminated(false),
      _ready(false),
      _oggCompleted(false),
      _oggPosition(0),
      _oggFileLen(0),
      _wavData(nullptr) {
  ++_instanceCount;
  // A sound made while no device can be opened lives on without one; the next
  // construction tries again.
  if (!directSoundPtr) init();
}

KSound::~KSound() {
  --_instanceCount;
  killThread();
  killModule();
  for (IDirectSoundBuffer *&buffer : _directSoundBuffer) {
    if (!buffer) continue;
    buffer->stop();
    buffer->release();
    buffer = nullptr;
  }
  freeAllocatedData();
  if (_instanceCount == 0) {
    dumb_exit();
    if (directSoundPtr) directSoundPtr->release();
    directSoundPtr = nullptr;
  }
}

void KSound::init() {
  precalcTable();

  // The device belongs to the window in front; with none, to the desktop, for which this
  // platform has no handle of its own: null stands for it.
  HWND window = getForegroundWindow();

  if (directSoundCreate(&directSoundPtr) != DS_OK) {
    directSoundPtr = nullptr;
    return;
  }

  DSCAPS caps;
  caps.dwSize = 96;
  directSoundPtr->getCaps(&caps);
  gFREQUENCY = 44100.0f;
  _acceleratedDSound = true;
  if (caps.dwFlags & DSCAPS_EMULDRIVER) {
    gFREQUENCY = 22050.0f;
    _acceleratedDSound = false;
  }

  if (directSoundPtr->setCooperativeLevel(window, DSSCL_PRIORITY) != DS_OK) {
    directSoundPtr->release();
    directSoundPtr = nullptr;
    return;
  }
  directSoundPtr->setSpeakerConfig(DSSPEAKER_STEREO);

  dumb_register_stdfiles();
  dumb_it_max_to_mix = 64;
}

void KSound::precalcTable() {
  // Each factor of 0.92 in the level lowers the volume by one decibel.
  fechnerTable[0] = -10000;
  for (int i = 1; i <= 100; ++i) {
    const auto v = static_cast<std::int32_t>(-100.0 * std::log(i / 100.0) / std::log(0.92));
    fechnerTable[i] = v < -10000 ? -10000 : v;
  }
  // Each factor of 0.954999 in the distance from the far end lowers that side by one
  // decibel; the right half mirrors the left.
  panningtable[0] = -10000;
  panningtable[100] = 0;
  panningtable[200] = 10000;
  for (int i = 1; i <= 99; ++i) {
    auto v = static_cast<std::int32_t>(-100.0 * std::log(i / 100.0) / std::log(0.954999));
    if (v < -10000) v = -10000;
    panningtable[i] = v;
    panningtable[200 - i] = -v;
  }
}

void KSound::freeAllocatedData() {
  if (_dsNotify) {
    _dsNotify->release();
    _dsNotify = nullptr;
  }
  for (IDirectSoundBuffer *&buffer : _directSoundBuffer) {
    if (!buffer) continue;
    buffer->stop();
    buffer->release();
    buffer = nullptr;
  }
  if (_oggFile) {
    ov_clear(&_vorbisFile);  // its close callback leaves the file image alone
    _oggFile = false;
  }
  if (_wavData) {
    std::free(_wavData);
    _wavData = nullptr;
    _wavDataStart = nullptr;
    _wavLength = 0;
  }
  _oggFile = false;
  _oggPosition = 0;
  _oggFileLen = 0;
}

void KSound::setVolume(int volume) {
  if (volume > 100) volume = 100;
  if (volume < 0) volume = 0;
  _channelVolume = volume;
  for (int i = 0; i < _soundBufferCount && i < 9; ++i) {
    IDirectSoundBuffer *buffer = _directSoundBuffer[i];
    if (!buffer) break;
    const std::int32_t master = _type == 0 ? _masterSFXvolume.load() : _masterMUSICvolume.load();
    // The masters have no upper limit; the product is taken wide so that a huge master
    // still means "loudest" rather than overflowing.
    std::int64_t level = static_cast<std::int64_t>(master) * volume / 100;
    if (level > 99) level = 99;
    if (level < 0) level = 0;
    buffer->setVolume(fechnerTable[level]);
  }
}

void KSound::setPan(long pan) {
  if (pan < -100) pan = -100;
  if (pan > 100) pan = 100;
  for (int i = 0; i < _soundBufferCount && i < 9; ++i) {
    IDirectSoundBuffer *buffer = _directSoundBuffer[i];
    if (!buffer) break;
    buffer->setPan(panningtable[pan + 100]);
  }
}

void KSound::setGlobalVolumes(int musicVolume, int sfxVolume) {
  if (sfxVolume >= 0) _masterSFXvolume = sfxVolume;
  if (musicVolume >= 0) _masterMUSICvolume = musicVolume;
}

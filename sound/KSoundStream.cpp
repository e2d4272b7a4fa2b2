// Streamed Ogg Vorbis music: the whole file is held in memory, decoded by vorbisfile
// through memory callbacks, and fed into a 32,768-byte looping buffer by a refill thread
// that waits for the play position to pass the start and the middle of the buffer and
// decodes the next 16,384 bytes into the half that has just been played.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "KSound.h"
#include "KSoundDecodeGuard.h"
#include "KSoundHalf.h"
#include "window/messagebox.h"

using namespace platform;

namespace {

constexpr DWORD kHalfBytes = KSoundHalf::bytes;
constexpr DWORD kPositionWaitMs = 50;

// The sound whose refill thread is the calling thread, if any: killThread must not wait
// for the thread it runs on.
thread_local KSound *refillThreadSound = nullptr;

// Thrown when the decoder faults on corrupt data; the refill treats it as any exception.
struct DecoderFault {};

long decodeInto(OggVorbis_File *decoder, char *pcm, int bytes) {
  long result = 0;
  if (!KSoundDecodeGuard::readPcm(decoder, pcm, bytes, &result)) throw DecoderFault();
  return result;
}

}  // namespace

// ---- vorbisfile's callbacks over the file image ----

size_t oggReadCallback(void *destination, size_t size, size_t count, void *source) {
  if (!source) return static_cast<size_t>(-1);
  KSound *sound = static_cast<KSound *>(source);
  const std::int32_t wanted = static_cast<std::int32_t>(size * count);
  if (wanted < 0) return static_cast<size_t>(-1);
  if (sound->_oggPosition >= sound->_oggFileLen) {
    // End of data; the next read starts again at the beginning of the image.
    sound->_oggPosition = 0;
    return 0;
  }
  std::uint32_t bytes = sound->_oggFileLen - sound->_oggPosition;
  if (static_cast<std::uint32_t>(wanted) < bytes) bytes = static_cast<std::uint32_t>(wanted);
  std::memcpy(destination, sound->_wavData + sound->_oggPosition, bytes);
  sound->_oggPosition += bytes;
  return bytes;
}

int oggSeekCallback(void *source, ogg_int64_t offset, int origin) {
  if (!source) return -1;
  KSound *sound = static_cast<KSound *>(source);
  const std::uint32_t low = static_cast<std::uint32_t>(offset);
  std::uint32_t position;
  switch (origin) {
    case SEEK_SET: position = low; break;
    case SEEK_CUR: position = sound->_oggPosition + low; break;
    case SEEK_END: position = sound->_oggFileLen + low; break;
    default: position = sound->_oggFileLen; break;
  }
  // Unsigned: a position before the start wraps and ends up at the end.
  if (position > sound->_oggFileLen) position = sound->_oggFileLen;
  sound->_oggPosition = position;
  return 0;
}

int oggCloseCallback(void *) {
  // The image belongs to the sound, which frees it itself.
  return -1;
}

long oggTellCallback(void *source) {
  if (!source) return -1;
  return static_cast<long>(static_cast<KSound *>(source)->_oggPosition);
}

ov_callbacks ogg_CallBacks = {oggReadCallback, oggSeekCallback, oggCloseCallback, oggTellCallback};

// ---- Loading, starting and stopping ----

bool KSound::loadStream(const char *filename) {
  _type = 1;
  killThread();
  killModule();
  freeAllocatedData();

  if (loadFileToRam(filename) == 0) return false;

  const int opened = ov_open_callbacks(this, &_vorbisFile, nullptr, 0, ogg_CallBacks);
  // An open decoder is closed by freeAllocatedData, whatever happens next.
  if (opened == 0) _oggFile = true;
  vorbis_info *info = ov_info(&_vorbisFile, -1);
  if (!info) {
    messageBox(nullptr, "error could not detect ogg file", "error");
    return false;
  }

  const std::uint16_t channels = static_cast<std::uint16_t>(info->channels);
  const std::uint32_t rate = static_cast<std::uint32_t>(info->rate);
  _oggFormatEx.wFormatTag = WAVE_FORMAT_PCM;
  _oggFormatEx.nChannels = channels;
  _oggFormatEx.nSamplesPerSec = rate;
  _oggFormatEx.nAvgBytesPerSec = channels * rate * 2;
  _oggFormatEx.nBlockAlign = static_cast<std::uint16_t>(channels * 2);
  _oggFormatEx.wBitsPerSample = 16;
  _oggFormatEx.cbSize = 18;
  _oggPosition = 0;
  _waveFormatEx = &_oggFormatEx;

  if (!createDSoundBuffer(0, KSoundHalf::bufferBytes, true)) return false;

  _oggCompleted = false;
  KSoundDecodeGuard::rewind(&_vorbisFile);
  _directSoundBuffer[0]->setCurrentPosition(1);
  setPan(0);
  return true;
}

void KSound::playStream(bool looping) {
  killThread();
  IDirectSoundBuffer *buffer = _directSoundBuffer[0];
  if (!buffer) return;
  if (_oggFile) KSoundDecodeGuard::rewind(&_vorbisFile);
  buffer->stop();
  buffer->setCurrentPosition(0);
  _streamStopped = false;  // no refill thread runs now

  // The new thread reads the looping flag from its first refill on, which may come as
  // soon as the buffer plays: it is in place before the thread starts.
  _loopState = looping ? 1 : 0;
  yieldThread();
  startNotifiers();
  yieldThread();

  if (buffer->play(0, 0, DSBPLAY_LOOPING) == DSERR_BUFFERLOST) restoreSample();

  _oggCompleted = false;
  setVolume(_channelVolume);
  _terminate = false;
}

void KSound::stopStream() {
  IDirectSoundBuffer *buffer = _directSoundBuffer[0];
  if (!buffer) return;
  // The refill thread calls this at the end of the data; from the main thread it must not
  // meet a refill that is using the decoder.
  std::lock_guard<std::mutex> refilling(_refillLock);
  _streamStopped = true;
  buffer->stop();
  clearSoundBuffer(0, KSoundHalf::bufferBytes);
  if (_oggFile) KSoundDecodeGuard::rewind(&_vorbisFile);
  buffer->setCurrentPosition(1);
}

// ---- The refill thread ----

bool KSound::startNotifiers() {
  _ready = false;
  IDirectSoundBuffer *buffer = _directSoundBuffer[0];
  if (!buffer) return false;

  buffer->stop();
  _terminated = false;
  hThread = Thread::start(doubleBufferThread, this);
  if (!hThread) return false;
  while (!_ready) yieldThread();
  threadID = hThread->id();

  hThread->raisePriority();  // best effort: an ordinary user may not raise it
  return true;
}

void KSound::doubleBufferThread(void *soundPointer) {
  KSound *sound = static_cast<KSound *>(soundPointer);
  refillThreadSound = sound;

  void *notify = nullptr;
  sound->_directSoundBuffer[0]->queryInterface(IID_IDirectSoundNotify, &notify);
  sound->_dsNotify = static_cast<IDirectSoundNotify *>(notify);
  if (!sound->_dsNotify) {
    sound->_ready = true;
    return;
  }
  sound->hEvents[0] = new Event();
  sound->hEvents[1] = new Event();
  DSBPOSITIONNOTIFY positions[2];
  positions[0].dwOffset = 0;
  positions[0].hEventNotify = sound->hEvents[0];
  positions[1].dwOffset = kHalfBytes;
  positions[1].hEventNotify = sound->hEvents[1];
  if (sound->_dsNotify->setNotificationPositions(2, positions) != DS_OK) {
    sound->_ready = true;
    return;
  }
  sound->_terminate = false;
  sound->_oggCompleted = false;
  sound->_ready = true;

  // A module, when the sound holds one at that moment, is rendered instead of decoded.
  auto refill = [sound](unsigned long part) {
    if (sound->_moduleStorage._moduleData)
      sound->fillModBuffer(part);
    else
      sound->fillOggBuffer(part);
  };
  std::int32_t masterSeen = -1;
  for (;;) {
    const std::int32_t master = _masterMUSICvolume;
    if (master != masterSeen) {
      sound->setVolume(sound->_channelVolume);
      masterSeen = master;
    }
    // Position 0 reached: half 1 has just been played.
    if (sound->hEvents[0]->wait(kPositionWaitMs) == WAIT_OBJECT_0) {
      refill(1);
      ++sound->_halvesRefilled;
      yieldThread();
    }
    if (sound->hEvents[1]->wait(kPositionWaitMs) == WAIT_OBJECT_0) {
      refill(0);
      ++sound->_halvesRefilled;
      yieldThread();
    }
    if (!sound->_directSoundBuffer[0] || sound->_terminate) return;
    yieldThread();
  }
}

void KSound::killThread() {
  _ready = false;
  _terminate = true;
  if (IDirectSoundBuffer *buffer = _directSoundBuffer[0]) {
    buffer->stop();
    buffer->setCurrentPosition(1);
  }
  if (!hThread) return;
  // On the refill thread itself (a module stopping at a refill) the thread ends at the
  // end of its pass; the next call from the main thread collects it.
  if (refillThreadSound == this) return;

  hThread->join();
  if (_dsNotify) {
    _dsNotify->release();
    _dsNotify = nullptr;
  }
  for (Event *&event : hEvents) {
    delete event;
    event = nullptr;
  }
  delete hThread;
  hThread = nullptr;
}

// ---- Decoding one half ----

void KSound::fillOggBuffer(unsigned long part) {
  IDirectSoundBuffer *buffer = _directSoundBuffer[0];
  if (!buffer) return;
  {
    std::lock_guard<std::mutex> refilling(_refillLock);
    if (_streamStopped) return;  // a position passed just before the stop
    KSoundHalf half(buffer, part);
    if (!half.locked()) return;
    char *pcm = half.data();
    std::memset(pcm, 0, kHalfBytes);
    long filled = 0;
    long result = 0;
    try {
      while (!_oggCompleted) {
        if (_terminate) break;
        result = decodeInto(&_vorbisFile, pcm + filled, static_cast<int>(kHalfBytes - filled));
        if (result > 0) {
          filled += result;
          if (filled < static_cast<long>(kHalfBytes)) continue;
          break;
        }
        if (_loopState) {
          // The rest of this half stays silent; the next one starts the tune again.
          KSoundDecodeGuard::rewind(&_vorbisFile);
          _oggCompleted = false;
        } else {
          _oggCompleted = true;
        }
        break;
      }
    } catch (...) {
      result = -1;
    }
    // A decoder error silences the whole half, what was decoded before it included.
    if (result < 0) std::memset(pcm, 0, kHalfBytes);
  }
  if (_oggCompleted) stopStream();
}

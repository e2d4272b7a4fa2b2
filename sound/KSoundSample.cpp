// Sound effects: a whole sound decoded or read at load time and held in one to nine
// device buffers, its copies, started in turn so that plays of one effect overlap.
// Ogg Vorbis files are decoded whole; any other file is read as RIFF WAVE by a scan for
// its "fmt " and "data" tags. Also the buffer operations that streams share, and the
// reading of a whole file into memory.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KSound.h"
#include "KSoundDecodeGuard.h"
#include "system/regularfile.h"

using namespace platform;

namespace {

constexpr unsigned long kFileFailed = 0;
constexpr unsigned long kNoImage = 4294967295ul;  // the file is empty, or no block for it
constexpr unsigned long kImageSlack = 1024;        // bytes after the file's own in an image
constexpr int kScratchBytes = 16384;

// Every byte the decoder gives: 16-bit signed little-endian words. A decoder fault on
// corrupt data ends the sound there, as a decoder error does.
long readPcm(OggVorbis_File *decoder, unsigned char *into, unsigned long bytes) {
  const int asked = bytes > 0x40000000ul ? 0x40000000 : static_cast<int>(bytes);
  long result = 0;
  KSoundDecodeGuard::readPcm(decoder, reinterpret_cast<char *>(into), asked, &result);
  return result;
}

// Opens a decoder on a file opened here; false (and the file closed) when it cannot.
bool openDecoder(const char *filename, OggVorbis_File *decoder) {
  FILE *file = platform::openRegularFile(filename);
  if (!file) return false;
  if (ov_open(file, decoder, nullptr, 0) != 0) {
    std::fclose(file);  // a decoder that did not open does not close its file
    return false;
  }
  return true;
}

// Locks the whole buffer and copies the PCM into it; false when it cannot be locked.
bool writeWholeBuffer(IDirectSoundBuffer *buffer, const unsigned char *pcm, std::uint32_t bytes) {
  void *region = nullptr, *second = nullptr;
  DWORD regionBytes = 0, secondBytes = 0;
  if (buffer->lock(0, bytes, &region, &regionBytes, &second, &secondBytes, DSBLOCK_ENTIREBUFFER) != DS_OK)
    return false;
  if (pcm && bytes > 0) std::memcpy(region, pcm, regionBytes < bytes ? regionBytes : bytes);
  buffer->unlock(region, regionBytes, second, secondBytes);
  return true;
}

}  // namespace

bool KSound::loadSample(const char *filename, int volume, bool looping, short copies) {
  _type = 0;
  _currentBeingPlayed = 0;
  killThread();
  killModule();
  freeAllocatedData();

  _loopState = looping ? DSBPLAY_LOOPING : 0;
  _channelVolume = volume;  // clamped when it is applied, at every start
  if (copies < 1) copies = 1;
  if (copies > 9) copies = 9;
  _soundBufferCount = copies;

  if (!filename) return false;
  if (std::strstr(filename, ".ogg")) return loadOggSample(filename);

  const unsigned long length = loadFileToRam(filename);
  if (length == kFileFailed) return false;
  if (ParseWavHeader(_wavData, length) <= 0 || !_waveFormatEx) {
    freeAllocatedData();
    return false;
  }

  for (short i = 0; i < _soundBufferCount; ++i) {
    IDirectSoundBuffer *buffer = createDSoundBuffer(i, _wavLength, false);
    if (!buffer) {
      freeAllocatedData();
      return false;
    }
    if (!writeWholeBuffer(buffer, _wavDataStart, _wavLength)) {
      buffer->release();
      _directSoundBuffer[i] = nullptr;
      freeAllocatedData();
      return false;
    }
  }
  setPan(0);
  return true;
}

bool KSound::loadOggSample(const char *filename) {
  // First pass: the length of the decoded sound.
  FILE *file = platform::openRegularFile(filename);
  if (!file) return false;
  unsigned long count = 0;
  OggVorbis_File decoder;
  if (ov_open(file, &decoder, nullptr, 0) == 0) {
    auto *scratch = static_cast<unsigned char *>(std::malloc(kScratchBytes));
    if (scratch) {
      long r;
      while ((r = readPcm(&decoder, scratch, kScratchBytes)) > 0) count += static_cast<unsigned long>(r);
      std::free(scratch);
    }
    ov_clear(&decoder);  // closes the file
  } else {
    std::fclose(file);
  }
  if (count == 0 || count > 0xFFFFFFFFul) return false;

  // Second pass: the format, then the sound into one block of exactly that length.
  _wavLength = static_cast<std::uint32_t>(count);
  if (!openDecoder(filename, &decoder)) {
    freeAllocatedData();
    return false;
  }
  vorbis_info *info = ov_info(&decoder, -1);
  if (!info || info->channels < 1) {
    ov_clear(&decoder);
    freeAllocatedData();
    return false;
  }
  _oggFormatEx.wFormatTag = WAVE_FORMAT_PCM;
  _oggFormatEx.nChannels = static_cast<std::uint16_t>(info->channels);
  _oggFormatEx.nSamplesPerSec = static_cast<std::uint32_t>(info->rate);
  _oggFormatEx.nAvgBytesPerSec = static_cast<std::uint32_t>(info->channels * info->rate * 2);
  _oggFormatEx.nBlockAlign = static_cast<std::uint16_t>(info->channels * 2);
  _oggFormatEx.wBitsPerSample = 16;
  _oggFormatEx.cbSize = 20;
  _waveFormatEx = &_oggFormatEx;

  _wavData = static_cast<unsigned char *>(std::calloc(_wavLength, 1));
  if (!_wavData) {
    ov_clear(&decoder);
    freeAllocatedData();
    return false;
  }
  _wavDataStart = _wavData;
  unsigned long filled = 0;
  long r;
  while (filled < _wavLength && (r = readPcm(&decoder, _wavData + filled, _wavLength - filled)) > 0)
    filled += static_cast<unsigned long>(r);
  ov_clear(&decoder);
  if (filled == 0) {
    freeAllocatedData();
    return false;
  }

  for (short i = 0; i < _soundBufferCount; ++i) {
    IDirectSoundBuffer *buffer = createDSoundBuffer(i, _wavLength, false);
    if (!buffer || !writeWholeBuffer(buffer, _wavData, _wavLength)) {
      freeAllocatedData();  // the buffers made so far go with it
      return false;
    }
  }
  setPan(0);
  return true;
}

long KSound::ParseWavHeader(unsigned char *image, unsigned long length) {
  _waveFormatEx = nullptr;
  _wavDataStart = nullptr;
  if (!image) return -1;
  for (unsigned long i = 0; i + 6 <= length; ++i) {
    if (!_waveFormatEx && std::memcmp(image + i, "fmt ", 4) == 0)
      _waveFormatEx = reinterpret_cast<KORBANEWAVEFORMATEX *>(image + i + 8);
    if (std::memcmp(image + i, "data", 4) == 0) {
      _wavDataStart = image + i + 8;
      std::uint32_t declared;
      std::memcpy(&declared, image + i + 4, 4);  // may reach into the slack after the file
      _wavLength = static_cast<std::uint32_t>(flipLong(static_cast<long>(declared)));
      // A length reaching past the end of the file takes only the samples present.
      const unsigned long present = i + 8 <= length ? length - (i + 8) : 0;
      if (static_cast<std::int32_t>(_wavLength) > 0 && _wavLength > present)
        _wavLength = static_cast<std::uint32_t>(present);
      return static_cast<std::int32_t>(_wavLength);
    }
  }
  return -1;
}

long KSound::flipLong(long value) {
  // WAVE values are little-endian: only a big-endian host turns them round.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return static_cast<long>(__builtin_bswap32(static_cast<std::uint32_t>(value)));
#else
  return value;
#endif
}

IDirectSoundBuffer *KSound::createDSoundBuffer(short slot, unsigned long bytes, bool positionNotify) {
  if (!directSoundPtr || slot < 0 || slot > 8) return nullptr;
  DSBUFFERDESC description;
  description.dwSize = DSBUFFERDESC_SIZE;
  description.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN |
                        DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
  if (positionNotify) description.dwFlags |= DSBCAPS_CTRLPOSITIONNOTIFY;
  description.dwBufferBytes = bytes > 0xFFFFFFFFul ? 0 : static_cast<DWORD>(bytes);
  description.dwReserved = 0;
  description.lpwfxFormat = _waveFormatEx;

  if (IDirectSoundBuffer *old = _directSoundBuffer[slot]) {
    old->stop();
    old->release();
    _directSoundBuffer[slot] = nullptr;
  }
  if (directSoundPtr->createSoundBuffer(&description, &_directSoundBuffer[slot], nullptr) != DS_OK) {
    _directSoundBuffer[slot] = nullptr;
    return nullptr;
  }
  _directSoundBuffer[slot]->setCurrentPosition(1);
  clearSoundBuffer(slot, static_cast<long>(bytes));
  return _directSoundBuffer[slot];
}

void KSound::clearSoundBuffer(short slot, long bytes) {
  if (slot < 0 || slot > 8) return;
  IDirectSoundBuffer *buffer = _directSoundBuffer[slot];
  if (!buffer) return;
  void *region = nullptr, *second = nullptr;
  DWORD regionBytes = 0, secondBytes = 0;
  if (buffer->lock(0, static_cast<DWORD>(bytes), &region, &regionBytes, &second, &secondBytes,
                   DSBLOCK_ENTIREBUFFER) != DS_OK)
    return;
  std::memset(region, 0, regionBytes);
  buffer->unlock(region, regionBytes, second, secondBytes);
  buffer->setCurrentPosition(1);
}

void KSound::playSample() {
  if (!_directSoundBuffer[0]) return;
  ++_currentBeingPlayed;
  if (_currentBeingPlayed >= _soundBufferCount) _currentBeingPlayed = 0;
  IDirectSoundBuffer *copy = _directSoundBuffer[_currentBeingPlayed];
  if (!copy) return;
  copy->setCurrentPosition(0);
  setVolume(_channelVolume);
  // A lost buffer is restored and rewritten; this start stays silent.
  if (copy->play(0, 0, static_cast<DWORD>(_loopState.load())) == DSERR_BUFFERLOST) restoreSample();
}

void KSound::restoreSample() {
  for (short i = 0; i < _soundBufferCount && i < 9; ++i) {
    if (!_directSoundBuffer[i]) return;
    if (_directSoundBuffer[i]->restore() != DS_OK) return;
  }
  for (short i = 0; i < _soundBufferCount && i < 9; ++i) {
    IDirectSoundBuffer *buffer = _directSoundBuffer[i];
    // A stream keeps no PCM (_wavLength 0): its refill thread rewrites the halves.
    if (!writeWholeBuffer(buffer, _wavDataStart, _wavLength)) {
      buffer->release();
      _directSoundBuffer[i] = nullptr;
      killThread();
      freeAllocatedData();
      return;
    }
  }
}

unsigned long KSound::loadFileToRam(const char *filename) {
  FILE *file = platform::openRegularFile(filename);
  if (!file) return kFileFailed;
  long length = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
  if (length < 0) {
    std::fclose(file);
    return kFileFailed;
  }
  // An image must fit the 32-bit lengths it is described by.
  if (length == 0 || static_cast<unsigned long>(length) > 0xFFFFFFFFul - kImageSlack) {
    std::fclose(file);
    return kNoImage;
  }
  std::fseek(file, 0, SEEK_SET);
  if (_wavData) {
    std::free(_wavData);
    _wavData = nullptr;
    _wavDataStart = nullptr;
  }
  // Zeroed, so that the slack after the file, which the WAVE scan may read, is defined.
  _wavData = static_cast<unsigned char *>(std::calloc(static_cast<std::size_t>(length) + kImageSlack, 1));
  if (!_wavData) {
    std::fclose(file);
    return kNoImage;
  }
  const std::size_t read = std::fread(_wavData, 1, static_cast<std::size_t>(length), file);
  (void)read;  // a short read leaves zeros
  std::fclose(file);
  _oggPosition = 0;
  _oggFileLen = static_cast<std::uint32_t>(length);
  return static_cast<unsigned long>(length);
}

// One half of a stream's 32,768-byte buffer, locked for a refill and unlocked when the
// object goes. A half that cannot be locked has its buffer restored and is left alone.
#pragma once

#include "audio/sounddevice.h"

class KSoundHalf {
public:
  static constexpr DWORD bytes = 16384;
  static constexpr DWORD bufferBytes = 2 * bytes;  // the whole looping stream buffer

  KSoundHalf(IDirectSoundBuffer *buffer, unsigned long part) : buffer_(buffer) {
    if (buffer_->lock(static_cast<DWORD>(part * bytes), bytes, &region_, &regionBytes_, &wrapped_,
                      &wrappedBytes_, 0) != platform::DS_OK) {
      buffer_->restore();
      buffer_ = nullptr;
      return;
    }
    // Only the first region is written: it has to cover the whole half.
    if (regionBytes_ < bytes) unlock();
  }
  ~KSoundHalf() { unlock(); }
  KSoundHalf(const KSoundHalf &) = delete;
  KSoundHalf &operator=(const KSoundHalf &) = delete;

  bool locked() const { return buffer_ != nullptr; }
  char *data() const { return static_cast<char *>(region_); }

private:
  void unlock() {
    if (buffer_) buffer_->unlock(region_, regionBytes_, wrapped_, wrappedBytes_);
    buffer_ = nullptr;
  }

  IDirectSoundBuffer *buffer_;
  void *region_ = nullptr;
  void *wrapped_ = nullptr;
  DWORD regionBytes_ = 0;
  DWORD wrappedBytes_ = 0;
};

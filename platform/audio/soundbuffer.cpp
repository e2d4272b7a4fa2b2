// Secondary sound buffers and their position notifications.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "mixer.h"
#include "sounddevice.h"

namespace platform {

// Carries the application's calls to a buffer that the mixer may be reading at that moment. Most
// controls are single atomics and the sound memory is handed out directly, so changing them does
// not hold up a mix pass. Play, stop and restore swap the whole control word and retry if it
// changed under them. A notification object fills the buffer's own list and holds a reference, so
// the buffer outlives it.
SoundBuffer::SoundBuffer(Impl *impl) : impl_(impl) {}

// The mixer's list holds a bare pointer to impl_, so the buffer leaves the list, and a running
// pass ends, before the memory goes. impl_ shares ownership of the mixer, so this works even after
// the device is gone.
SoundBuffer::~SoundBuffer() {
  impl_->mixer->remove(impl_);
  delete impl_;
}

DWORD SoundBuffer::addRef() { return ++impl_->references; }

DWORD SoundBuffer::release() {
  const DWORD left = --impl_->references;
  if (left == 0) delete this;
  return left;
}

// Gives out pointers into the memory itself, in two pieces when the range runs past the end. In a
// buffer of 1000 bytes, offset 900 with 300 bytes gives 100 bytes at 900 and then 200 at the
// start.
HRESULT SoundBuffer::lock(DWORD offset, DWORD bytes, void **region1, DWORD *bytes1,
                          void **region2, DWORD *bytes2, DWORD flags) {
  if (!region1 || !bytes1) return DSERR_INVALIDPARAM;
  *region1 = nullptr;
  *bytes1 = 0;
  if (region2) *region2 = nullptr;
  if (bytes2) *bytes2 = 0;
  if (impl_->controlWord.load() & control::lost) return DSERR_BUFFERLOST;
  if (flags & DSBLOCK_FROMWRITECURSOR) {
    DWORD play = 0;
    getCurrentPosition(&play, &offset);
  }
  // Tested after the write cursor, so with both flags the range starts at 0 and does not wrap.
  if (flags & DSBLOCK_ENTIREBUFFER) {
    offset = 0;
    bytes = impl_->bytes;
  }
  if (offset >= impl_->bytes || bytes == 0 || bytes > impl_->bytes) return DSERR_INVALIDPARAM;
  const DWORD first = std::min(bytes, impl_->bytes - offset);
  if (first < bytes && !region2) return DSERR_INVALIDPARAM;
  *region1 = impl_->memory.get() + offset;
  *bytes1 = first;
  if (first < bytes) {
    *region2 = impl_->memory.get();
    if (bytes2) *bytes2 = bytes - first;
  }
  return DS_OK;
}

HRESULT SoundBuffer::unlock(void *region1, DWORD bytes1, void *region2, DWORD bytes2) {
  std::uint8_t *const begin = impl_->memory.get();
  auto inside = [&](void *region, DWORD bytes) {
    auto *p = static_cast<std::uint8_t *>(region);
    return p >= begin && p + bytes <= begin + impl_->bytes;
  };
  if (!region1 || !inside(region1, bytes1)) return DSERR_INVALIDPARAM;
  if (region2 && !inside(region2, bytes2)) return DSERR_INVALIDPARAM;
  // Nothing is copied; the release order lets a thread that acquires this counter see the bytes
  // written before it.
  impl_->writes.fetch_add(1, std::memory_order_release);
  return DS_OK;
}

HRESULT SoundBuffer::play(DWORD reserved, DWORD priority, DWORD flags) {
  if (reserved != 0 || priority != 0 || (flags & ~DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
  const std::uint32_t flagsWanted =
      control::playing | ((flags & DSBPLAY_LOOPING) ? control::looping : 0);
  std::uint32_t word = impl_->controlWord.load();
  // A failed exchange reloads word, so the lost flag is tested again on each turn. From word 0, a
  // looping play gives count 1 and flags 3, that is 11.
  do {
    if (word & control::lost) return DSERR_BUFFERLOST;
  } while (!impl_->controlWord.compare_exchange_weak(word, control::next(word, flagsWanted)));
  return DS_OK;
}

HRESULT SoundBuffer::stop() {
  std::uint32_t word = impl_->controlWord.load();
  while (!impl_->controlWord.compare_exchange_weak(word,
                                                   control::next(word, word & control::lost))) {
  }
  // word still holds the value that was replaced, so onStop is signalled when this call ended the
  // playing, not when the buffer already stood still.
  if (word & control::playing) impl_->signalStop();
  return DS_OK;
}

HRESULT SoundBuffer::getCurrentPosition(DWORD *playPosition, DWORD *writePosition) {
  // A position still waiting for the mixer wins, so a get right after a set returns what was set.
  const std::int64_t requested = impl_->requestedPosition.load();
  const auto position = static_cast<DWORD>(requested >= 0 ? requested
                                                          : impl_->publishedPosition.load());
  if (playPosition) *playPosition = position;
  if (writePosition) *writePosition = position;
  return DS_OK;
}

HRESULT SoundBuffer::setCurrentPosition(DWORD position) {
  if (position >= impl_->bytes) return DSERR_INVALIDPARAM;
  impl_->requestedPosition.store(position);
  return DS_OK;
}

HRESULT SoundBuffer::setVolume(LONG volume) {
  if (!(impl_->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  impl_->volume.store(volume);
  return DS_OK;
}

HRESULT SoundBuffer::getVolume(LONG *volume) {
  if (!(impl_->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (!volume) return DSERR_INVALIDPARAM;
  *volume = impl_->volume.load();
  return DS_OK;
}

HRESULT SoundBuffer::setPan(LONG pan) {
  if (!(impl_->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  impl_->pan.store(pan);
  return DS_OK;
}

HRESULT SoundBuffer::getPan(LONG *pan) {
  if (!(impl_->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (!pan) return DSERR_INVALIDPARAM;
  *pan = impl_->pan.load();
  return DS_OK;
}

HRESULT SoundBuffer::getStatus(DWORD *status) {
  if (!status) return DSERR_INVALIDPARAM;
  const std::uint32_t word = impl_->controlWord.load();
  *status = 0;
  if (word & control::lost) *status |= DSBSTATUS_BUFFERLOST;
  if (word & control::playing) {
    *status |= DSBSTATUS_PLAYING;
    if (word & control::looping) *status |= DSBSTATUS_LOOPING;
  }
  return DS_OK;
}

HRESULT SoundBuffer::getFormat(WaveFormat *format) {
  if (!format) return DSERR_INVALIDPARAM;
  *format = impl_->format;
  return DS_OK;
}

HRESULT SoundBuffer::restore() {
  std::uint32_t word = impl_->controlWord.load();
  if (!(word & control::lost)) return DS_OK;
  // The memory came back empty: silence in the buffer's own format.
  std::memset(impl_->memory.get(), impl_->format.wBitsPerSample == 8 ? 0x80 : 0, impl_->bytes);
  impl_->writes.fetch_add(1, std::memory_order_release);
  // The lost flag goes last: until then lock and play refuse, so neither starts on the buffer
  // before it is silent. No flag is kept, so the buffer comes back stopped.
  while (!impl_->controlWord.compare_exchange_weak(word, control::next(word, 0))) {
  }
  return DS_OK;
}

HRESULT SoundBuffer::queryInterface(const IID &iid, void **object) {
  if (!object) return DSERR_INVALIDPARAM;
  *object = nullptr;
  if (!(iid == IID_IDirectSoundNotify) || !(impl_->flags & DSBCAPS_CTRLPOSITIONNOTIFY))
    return DSERR_NOINTERFACE;
  *object = new SoundNotify(this);
  return DS_OK;
}

// ---- Position notification ----

SoundNotify::SoundNotify(SoundBuffer *buffer) : buffer_(buffer) { buffer_->addRef(); }

SoundNotify::~SoundNotify() {
  // The events may go once the notifications are released: no mix signals them after.
  buffer_->impl()->replaceNotifications(nullptr);
  buffer_->release();
}

DWORD SoundNotify::addRef() { return ++references_; }

DWORD SoundNotify::release() {
  const DWORD left = --references_;
  if (left == 0) delete this;
  return left;
}

// Checks the whole set before swapping it in, so a refused call leaves the old list in place; a
// count of 0 clears it.
HRESULT SoundNotify::setNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY *positions) {
  SoundBuffer::Impl *impl = buffer_->impl();
  if (count > 0 && !positions) return DSERR_INVALIDPARAM;
  if (impl->controlWord.load() & control::playing) return DSERR_INVALIDCALL;
  auto *list = new NotificationList();
  for (DWORD i = 0; i < count; ++i) {
    const DSBPOSITIONNOTIFY &entry = positions[i];
    // Strictly increasing: 100 then 400 passes, 100 twice does not. Stop entries go to their own
    // list, so they may stand anywhere between.
    const bool ordered = list->positions.empty() || entry.dwOffset > list->positions.back().dwOffset;
    if (!entry.hEventNotify || (entry.dwOffset != DSBPN_OFFSETSTOP &&
                                (entry.dwOffset >= impl->bytes || !ordered))) {
      delete list;
      return DSERR_INVALIDPARAM;
    }
    if (entry.dwOffset == DSBPN_OFFSETSTOP)
      list->onStop.push_back(entry.hEventNotify);
    else
      list->positions.push_back(entry);
  }
  impl->replaceNotifications(count > 0 ? list : nullptr);
  // An empty list was not handed over, so it is freed here; otherwise the buffer owns it.
  if (count == 0) delete list;
  return DS_OK;
}

}  // namespace platform

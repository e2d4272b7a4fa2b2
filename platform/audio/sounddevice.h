// The sound output device in the shape the sound engine expects of DirectSound: one
// device object, secondary buffers of PCM that play once or in a loop with their own
// volume and pan, locking for writing, the play position, position notifications, and
// loss and restore. Behind it is our own software mixer, fed to SDL2 audio output.
//
// Units are DirectSound's: volume and pan in hundredths of a decibel; a buffer's gain is
// 10^(volume / 2000) (-10000 is silence), and a pan attenuates the far side by its
// magnitude (-10000: left only, +10000: right only). Positions and lengths are in bytes.
//
// Threads: the mixer runs on SDL's audio thread (or on whoever calls mix()). It reads
// buffer memory without locks and never waits for a thread that locks or writes a
// buffer: writing into the part of a looping buffer that is not being played is the
// normal way to feed a stream. Every buffer operation may be called from any thread;
// creating and releasing buffers may wait for the mix in progress to end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "system/events.h"
#include "system/wintypes.h"

using HRESULT = std::int32_t;

namespace platform {

class SoundDevice;
class SoundBuffer;
class SoundNotify;

// ---- Results ----
constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DSERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);

// ---- Device ----
constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

constexpr DWORD DSSPEAKER_HEADPHONE = 1;
constexpr DWORD DSSPEAKER_MONO = 2;
constexpr DWORD DSSPEAKER_STEREO = 4;

constexpr DWORD DSCAPS_PRIMARYMONO = 0x00000001u;
constexpr DWORD DSCAPS_PRIMARYSTEREO = 0x00000002u;
constexpr DWORD DSCAPS_PRIMARY8BIT = 0x00000004u;
constexpr DWORD DSCAPS_PRIMARY16BIT = 0x00000008u;
constexpr DWORD DSCAPS_CONTINUOUSRATE = 0x00000010u;
constexpr DWORD DSCAPS_EMULDRIVER = 0x00000020u;
constexpr DWORD DSCAPS_SECONDARYMONO = 0x00000100u;
constexpr DWORD DSCAPS_SECONDARYSTEREO = 0x00000200u;
constexpr DWORD DSCAPS_SECONDARY8BIT = 0x00000400u;
constexpr DWORD DSCAPS_SECONDARY16BIT = 0x00000800u;

// The device's capabilities: 24 32-bit fields, 96 bytes. dwSize must be 96.
struct DSCAPS {
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwMinSecondarySampleRate = 0;
  DWORD dwMaxSecondarySampleRate = 0;
  DWORD dwPrimaryBuffers = 0;
  DWORD dwMaxHwMixingAllBuffers = 0;
  DWORD dwMaxHwMixingStaticBuffers = 0;
  DWORD dwMaxHwMixingStreamingBuffers = 0;
  DWORD dwFreeHwMixingAllBuffers = 0;
  DWORD dwFreeHwMixingStaticBuffers = 0;
  DWORD dwFreeHwMixingStreamingBuffers = 0;
  DWORD dwMaxHw3DAllBuffers = 0;
  DWORD dwMaxHw3DStaticBuffers = 0;
  DWORD dwMaxHw3DStreamingBuffers = 0;
  DWORD dwFreeHw3DAllBuffers = 0;
  DWORD dwFreeHw3DStaticBuffers = 0;
  DWORD dwFreeHw3DStreamingBuffers = 0;
  DWORD dwTotalHwMemBytes = 0;
  DWORD dwFreeHwMemBytes = 0;
  DWORD dwMaxContigFreeHwMemBytes = 0;
  DWORD dwUnlockTransferRateHwBuffers = 0;
  DWORD dwPlayCpuOverheadSwBuffers = 0;
  DWORD dwReserved1 = 0;
  DWORD dwReserved2 = 0;
};
static_assert(sizeof(DSCAPS) == 96, "DSCAPS is 96 bytes");

// ---- Buffers ----
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001u;
constexpr DWORD DSBCAPS_STATIC = 0x00000002u;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004u;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008u;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020u;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040u;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080u;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100u;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000u;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001u;

constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001u;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002u;

constexpr DWORD DSBSTATUS_PLAYING = 0x00000001u;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002u;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004u;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;

constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFFu;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;

constexpr WORD WAVE_FORMAT_PCM = 1;

// The PCM format of a buffer, WAVEFORMATEX's fields. A buffer description points at a
// record of that byte layout (18 bytes: offsets 0, 2, 4, 8, 12, 14, 16), which need not
// be aligned; the device copies it when the buffer is made.
struct WaveFormat {
  WORD wFormatTag = 0;
  WORD nChannels = 0;
  DWORD nSamplesPerSec = 0;
  DWORD nAvgBytesPerSec = 0;
  WORD nBlockAlign = 0;
  WORD wBitsPerSample = 0;
  WORD cbSize = 0;
};
constexpr std::size_t WAVEFORMATEX_BYTES = 18;

// A buffer description. dwSize is 20, DirectSound's size of this record on the 32-bit
// system it was made for; dwReserved is 0. lpwfxFormat: a WAVEFORMATEX-shaped record.
struct DSBUFFERDESC {
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwBufferBytes = 0;
  DWORD dwReserved = 0;
  const void *lpwfxFormat = nullptr;
};
constexpr DWORD DSBUFFERDESC_SIZE = 20;

// ---- Position notification ----
constexpr DWORD DSBPN_OFFSETSTOP = 0xFFFFFFFFu;

struct DSBPOSITIONNOTIFY {
  DWORD dwOffset = 0;
  Event *hEventNotify = nullptr;
};

struct IID {
  DWORD value;
};
inline bool operator==(const IID &a, const IID &b) { return a.value == b.value; }
constexpr IID IID_IDirectSoundNotify{1};

// Opens the default sound device: DSERR_NODRIVER when there is no audio output.
HRESULT directSoundCreate(SoundDevice **device);

class SoundDevice {
 public:
  // Flags and rates of the device. Result DS_OK, or DSERR_INVALIDPARAM when dwSize
  // is not 96.
  HRESULT getCaps(DSCAPS *caps);
  // level: DSSCL_NORMAL .. DSSCL_WRITEPRIMARY. The window may be null (the desktop):
  // with global-focus buffers the window does not change what is heard.
  HRESULT setCooperativeLevel(HWND window, DWORD level);
  HRESULT setSpeakerConfig(DWORD config);
  // A secondary buffer: PCM, 1 or 2 channels, 8 or 16 bits, DSBFREQUENCY_MIN ..
  // DSBFREQUENCY_MAX samples a second, DSBSIZE_MIN .. DSBSIZE_MAX bytes. A new buffer is
  // stopped at position 0 and holds silence. A failure leaves *buffer null.
  HRESULT createSoundBuffer(const DSBUFFERDESC *description, SoundBuffer **buffer,
                            void *outer);
  // Drops one reference; the last one closes the output. Buffers still alive go silent.
  DWORD release();
  DWORD addRef();

  // The mixer: the next `frames` frames of 16-bit stereo output (left, right) at
  // outputRate(). SDL's audio callback calls this; on a device without output
  // (testseam::pullSoundByHand) tests call it by hand. One caller at a time.
  void mix(std::int16_t *out, std::size_t frames);
  int outputRate() const;
  bool hasOutput() const;  // an SDL audio device is open behind this one

  struct Impl;
  explicit SoundDevice(Impl *impl);

 private:
  ~SoundDevice();
  Impl *impl_;
};

class SoundBuffer {
 public:
  // offset and bytes inside the buffer (with DSBLOCK_ENTIREBUFFER: all of it). A region
  // that runs past the end continues at the start in the second region. The regions are
  // the buffer's own memory: the mixer may be reading other parts of it meanwhile.
  HRESULT lock(DWORD offset, DWORD bytes, void **region1, DWORD *bytes1, void **region2,
               DWORD *bytes2, DWORD flags);
  HRESULT unlock(void *region1, DWORD bytes1, void *region2, DWORD bytes2);
  // priority must be 0; flags 0 or DSBPLAY_LOOPING. A playing buffer takes the new flags
  // and goes on from where it is.
  HRESULT play(DWORD reserved, DWORD priority, DWORD flags);
  HRESULT stop();  // keeps the position
  HRESULT getCurrentPosition(DWORD *playPosition, DWORD *writePosition);
  HRESULT setCurrentPosition(DWORD position);
  HRESULT setVolume(LONG volume);
  HRESULT getVolume(LONG *volume);
  HRESULT setPan(LONG pan);
  HRESULT getPan(LONG *pan);
  HRESULT getStatus(DWORD *status);
  HRESULT getFormat(WaveFormat *format);
  // A lost buffer's memory is gone: restore() gives it back, silent, to be written again.
  HRESULT restore();
  // IID_IDirectSoundNotify, for a buffer made with DSBCAPS_CTRLPOSITIONNOTIFY.
  HRESULT queryInterface(const IID &iid, void **object);
  DWORD release();
  DWORD addRef();

  struct Impl;
  explicit SoundBuffer(Impl *impl);
  Impl *impl() const { return impl_; }

 private:
  ~SoundBuffer();
  Impl *impl_;
};

class SoundNotify {
 public:
  // Events signalled when the play position reaches each offset (or, for
  // DSBPN_OFFSETSTOP, when the buffer stops). Only while the buffer is stopped;
  // offsets in increasing order, each inside the buffer. A new call replaces the list.
  HRESULT setNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY *positions);
  DWORD release();
  DWORD addRef();

  explicit SoundNotify(SoundBuffer *buffer);

 private:
  ~SoundNotify();
  SoundBuffer *buffer_;
  std::atomic<DWORD> references_{1};
};

namespace testseam {
// While on, devices created from then on open no audio output: tests pull their frames
// by hand with SoundDevice::mix (at pullSoundAtRate's rate). Off at start.
void pullSoundByHand(bool enabled);
bool soundPulledByHand();
// The rate those devices run at, as when the output opens at another rate than the one
// asked for; 44,100 at start.
void pullSoundAtRate(int rate);
// Marks a buffer lost, as when another program takes the device: it stops, goes silent,
// and play and lock report DSERR_BUFFERLOST until it is restored.
void loseSoundBuffer(SoundBuffer *buffer);
}  // namespace testseam

}  // namespace platform

// The names the sound engine uses for the device's interfaces.
using IDirectSound = platform::SoundDevice;
using IDirectSoundBuffer = platform::SoundBuffer;
using IDirectSoundNotify = platform::SoundNotify;

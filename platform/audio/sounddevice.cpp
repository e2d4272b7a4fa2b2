// The sound device: the SDL2 audio output behind it, its capabilities and the making of
// buffers.
#include "sounddevice.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "alsa_quiet.h"
#include "mixer.h"

namespace platform {

namespace {

// Makes the mixer, the output that pulls from it and the buffers that feed it. A device is driven
// in one of two ways, settled when it is created: SDL's audio thread calls the mixer through the
// callback, or, with pullByHand set, no SDL output is opened and the caller asks for frames
// through mix. Device and buffers share ownership of the mixer, so either may go first.
constexpr int outputFrequency = 44100;
std::atomic<bool> pullByHand{false};
std::atomic<int> pulledRate{outputFrequency};

// One line, once, in place of the audio libraries' own reports.
void sayRunningSilent() {
  static std::atomic<bool> said{false};
  if (!said.exchange(true))
    std::fputs("No sound output could be opened: the game runs silent.\n", stderr);
}

}  // namespace

struct SoundDevice::Impl {
  std::shared_ptr<Mixer> mixer;
  SDL_AudioDeviceID output = 0;
  std::atomic<DWORD> references{1};
  DWORD cooperativeLevel = 0;
  DWORD speakerConfig = DSSPEAKER_STEREO;

  // length is in bytes and a stereo 16-bit frame takes 4, so 4096 bytes ask for 1024 frames.
  static void callback(void *device, Uint8 *stream, int length) {
    static_cast<Impl *>(device)->mixer->mix(reinterpret_cast<std::int16_t *>(stream),
                                            static_cast<std::size_t>(length) / 4);
  }
};

HRESULT directSoundCreate(SoundDevice **device) {
  if (!device) return DSERR_INVALIDPARAM;
  *device = nullptr;
  auto impl = std::make_unique<SoundDevice::Impl>();
  int rate = pulledRate.load();
  if (!pullByHand.load()) {
    silenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      sayRunningSilent();
      return DSERR_NODRIVER;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = outputFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = SoundDevice::Impl::callback;
    // This address stays good: impl is later handed to the SoundDevice without moving, and its
    // destructor closes the output before freeing it.
    wanted.userdata = impl.get();
    SDL_AudioSpec obtained{};
    // The mixer resamples every buffer that is not at the rate the output runs at (a
    // buffer at that rate is copied exactly); format and channels are SDL's to convert.
    impl->output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (impl->output == 0) {
      // SDL counts the users of a subsystem, so a failed open gives back its own start.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      sayRunningSilent();
      return DSERR_NODRIVER;
    }
    rate = obtained.freq;
  }
  impl->mixer = std::make_shared<Mixer>(rate);
  // Read before release() empties impl. SDL opens a device paused, and it is started last, so no
  // callback finds the mixer unset.
  const SDL_AudioDeviceID output = impl->output;
  *device = new SoundDevice(impl.release());
  if (output) SDL_PauseAudioDevice(output, 0);
  return DS_OK;
}

SoundDevice::SoundDevice(Impl *impl) : impl_(impl) {}

SoundDevice::~SoundDevice() {
  if (impl_->output) {
    SDL_CloseAudioDevice(impl_->output);  // waits for a callback in progress
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  delete impl_;
}

DWORD SoundDevice::addRef() { return ++impl_->references; }

DWORD SoundDevice::release() {
  const DWORD left = --impl_->references;
  if (left == 0) delete this;
  return left;
}

HRESULT SoundDevice::getCaps(DSCAPS *caps) {
  if (!caps || caps->dwSize != sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
  *caps = DSCAPS{};
  caps->dwSize = sizeof(DSCAPS);
  // A software mixer, not an emulated wave-out driver: every format at every rate.
  caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT |
                  DSCAPS_PRIMARY16BIT | DSCAPS_CONTINUOUSRATE | DSCAPS_SECONDARYMONO |
                  DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
  caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
  caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
  caps->dwPrimaryBuffers = 1;
  return DS_OK;
}

HRESULT SoundDevice::setCooperativeLevel(HWND, DWORD level) {
  if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
  impl_->cooperativeLevel = level;
  return DS_OK;
}

HRESULT SoundDevice::setSpeakerConfig(DWORD config) {
  impl_->speakerConfig = config;
  return DS_OK;
}

namespace {

// The format as the device plays it: PCM, 1 or 2 channels, 8 or 16 bits, a rate the
// mixer takes, and a block that is one frame.
bool playable(const WaveFormat &f) {
  // For 16-bit stereo the block must be 2 * 16 / 8 = 4 bytes. A block that passes is never 0,
  // which the division into frames relies on.
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
         f.nSamplesPerSec >= DSBFREQUENCY_MIN && f.nSamplesPerSec <= DSBFREQUENCY_MAX &&
         f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// Copies field by field at packed offsets, so the record needs no alignment and its layout need
// not match WaveFormat's. All 18 bytes must be readable, cbSize included.
WaveFormat readWaveFormat(const void *record) {
  const auto *bytes = static_cast<const std::uint8_t *>(record);
  WaveFormat f;
  std::memcpy(&f.wFormatTag, bytes + 0, 2);
  std::memcpy(&f.nChannels, bytes + 2, 2);
  std::memcpy(&f.nSamplesPerSec, bytes + 4, 4);
  std::memcpy(&f.nAvgBytesPerSec, bytes + 8, 4);
  std::memcpy(&f.nBlockAlign, bytes + 12, 2);
  std::memcpy(&f.wBitsPerSample, bytes + 14, 2);
  std::memcpy(&f.cbSize, bytes + 16, 2);
  return f;
}

}  // namespace

HRESULT SoundDevice::createSoundBuffer(const DSBUFFERDESC *description, SoundBuffer **buffer,
                                       void *outer) {
  if (!buffer) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (!description || outer || description->dwSize < DSBUFFERDESC_SIZE) return DSERR_INVALIDPARAM;
  if (description->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDCALL;
  if (!description->lpwfxFormat) return DSERR_INVALIDPARAM;
  const WaveFormat format = readWaveFormat(description->lpwfxFormat);
  if (!playable(format)) return DSERR_BADFORMAT;
  const DWORD bytes = description->dwBufferBytes;
  if (bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;

  auto impl = std::make_unique<SoundBuffer::Impl>();
  // A request that cannot be met comes back as null, and so as an error code instead of an
  // exception.
  impl->memory.reset(new (std::nothrow) std::uint8_t[bytes]);
  if (!impl->memory) return DSERR_OUTOFMEMORY;
  std::memset(impl->memory.get(), format.wBitsPerSample == 8 ? 0x80 : 0, bytes);
  impl->mixer = impl_->mixer;
  impl->flags = description->dwFlags;
  impl->format = format;
  impl->bytes = bytes;
  // Rounded down: 1001 bytes of 4-byte frames make 250, and the last byte belongs to none.
  impl->frames = bytes / format.nBlockAlign;
  // The resampler is allocated here because a mix pass must not allocate. At equal rates it stays
  // null; 22050 into 44100 gives 2 phases and a step of 1, half an input frame per output frame.
  if (format.nSamplesPerSec != static_cast<DWORD>(impl_->mixer->rate()))
    impl->resampler = std::make_unique<Resampler>(impl_->mixer->filterFor(format.nSamplesPerSec),
                                                  format.nChannels);
  SoundBuffer::Impl *raw = impl.release();
  *buffer = new SoundBuffer(raw);
  // Last, since the mixer's thread may read the buffer as soon as it is in the list.
  impl_->mixer->add(raw);
  return DS_OK;
}

// The mixer takes one thread at a time, so this is for a device without an SDL output, whose
// callback would call it too.
void SoundDevice::mix(std::int16_t *out, std::size_t frames) { impl_->mixer->mix(out, frames); }

int SoundDevice::outputRate() const { return impl_->mixer->rate(); }

bool SoundDevice::hasOutput() const { return impl_->output != 0; }

namespace testseam {

// Read when a device is created, so one that already exists keeps its way of being driven.
void pullSoundByHand(bool enabled) { pullByHand.store(enabled); }

bool soundPulledByHand() { return pullByHand.load(); }

void pullSoundAtRate(int rate) { pulledRate.store(rate); }

void loseSoundBuffer(SoundBuffer *buffer) {
  SoundBuffer::Impl *impl = buffer->impl();
  std::uint32_t word = impl->controlWord.load();
  // The lost flag replaces playing and looping, without signalling onStop.
  while (!impl->controlWord.compare_exchange_weak(word, control::next(word, control::lost))) {
  }
  // A pass that began with the old word has ended when this returns.
  impl->mixer->quiesce();
}

}  // namespace testseam

}  // namespace platform

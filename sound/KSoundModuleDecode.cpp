#include "KSoundModuleDecode.h"

#include "KSoundDecodeGuard.h"
#include "KSoundModuleScan.h"

namespace {

// DUMB has a reader per format; the file's own signature picks it. The quick readers only
// read: nothing of the song is played yet.
DUH *readQuick(const unsigned char *image, unsigned long length) {
  DUMBFILE *file = dumbfile_open_memory(reinterpret_cast<const char *>(image),
                                        static_cast<long>(length));
  if (!file) return nullptr;
  DUH *module = nullptr;
  switch (KSoundModuleScan::formatOf(image, length)) {
    case KSoundModuleScan::Format::it: module = dumb_read_it_quick(file); break;
    case KSoundModuleScan::Format::xm: module = dumb_read_xm_quick(file); break;
    case KSoundModuleScan::Format::s3m: module = dumb_read_s3m_quick(file); break;
    case KSoundModuleScan::Format::mod: module = dumb_read_mod_quick(file); break;
  }
  dumbfile_close(file);
  return module;
}

// DUMB's time runs at 65,536 units a second. The play-through goes half a minute of song
// at a time (at one frame per unit, with nothing mixed); a song that has neither looped
// nor ended after two hours is taken as it is.
constexpr long kPlayThroughStep = 30L * 65536;
constexpr int kPlayThroughSteps = 240;

// Plays the whole song with a renderer of no channels and no output, which only steps the
// song on, ending where it first loops or stops.
void playThrough(DUH_SIGRENDERER *probe) {
  DUMB_IT_SIGRENDERER *song = duh_get_it_sigrenderer(probe);
  dumb_it_set_loop_callback(song, dumb_it_callback_terminate, nullptr);
  dumb_it_set_xm_speed_zero_callback(song, dumb_it_callback_terminate, nullptr);
  for (int step = 0; step < kPlayThroughSteps; ++step)
    if (duh_sigrenderer_generate_samples(probe, 0.0f, 1.0f, kPlayThroughStep, nullptr) <
        kPlayThroughStep)
      return;
}

}  // namespace

DUH *KSoundModuleDecode::read(const unsigned char *image, unsigned long length) {
  if (!KSoundModuleScan::samplesFit(image, length)) return nullptr;
  DUH *module = nullptr;
  // A fault inside a reader leaves what it had built unreachable: it cannot be freed.
  if (!KSoundDecodeGuard::run([&] { module = readQuick(image, length); }) || !module)
    return nullptr;

  DUH_SIGRENDERER *probe = nullptr;
  const bool played = KSoundDecodeGuard::run([&] {
    probe = dumb_it_start_at_order(module, 0, 0);
    if (probe) playThrough(probe);
  });
  // Rendering only reads the module: one whose play-through faulted is still whole, and
  // is freed with its probe.
  duh_end_sigrenderer(probe);
  if (!played || !probe) {
    unload_duh(module);
    return nullptr;
  }
  return module;
}

DUH_SIGRENDERER *KSoundModuleDecode::startAt(DUH *module, int order) {
  DUH_SIGRENDERER *renderer = nullptr;
  const bool started =
      KSoundDecodeGuard::run([&] { renderer = dumb_it_start_at_order(module, 2, order); });
  return started ? renderer : nullptr;
}

bool KSoundModuleDecode::render(DUH_SIGRENDERER *renderer, float rate, long frames, void *pcm) {
  const float step = 65536.0f / rate;
  if (KSoundDecodeGuard::run([&] { duh_render(renderer, 16, 0, 1.0f, step, frames, pcm); }))
    return true;
  duh_end_sigrenderer(renderer);
  return false;
}

// Fuzzes a music stream: the input is written as the music file, loaded with loadStream,
// and decoded half after half as the refill thread would, looping and then not.
#include <cstdint>
#include <cstdio>
#include <string>

#include "KSound.h"
#include "sounddevice.h"
#include "testseam.h"
#include "../support/temp_folder.h"

struct KSoundInspector {
  static void setLooping(KSound &sound, bool looping) { sound._loopState = looping ? 1 : 0; }
};

namespace {

const std::string &musicFile() {
  static const TempFolder folder("fuzz-stream");
  static const std::string path = folder / "tune.ogg";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static KSound *device = [] {
    platform::testseam::pullSoundByHand(true);
    platform::testseam::captureMessageBoxes(true);
    return new KSound();  // keeps the device open between inputs
  }();
  (void)device;

  FILE *file = std::fopen(musicFile().c_str(), "wb");
  if (!file) return 0;
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);

  KSound sound;
  if (sound.loadStream(musicFile().c_str())) {
    KSoundInspector::setLooping(sound, true);
    for (unsigned long part = 0; part < 6; ++part) sound.fillOggBuffer(part % 2);
    sound.stopStream();
    KSoundInspector::setLooping(sound, false);
    for (unsigned long part = 0; part < 6; ++part) sound.fillOggBuffer(part % 2);
  }
  platform::testseam::clearMessageBoxes();
  return 0;
}

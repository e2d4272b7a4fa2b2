// End to end: an effect played through SDL's "disk" audio driver, which writes what the
// device plays to a file as 16-bit stereo, is found in that file at its level and pitch.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "effect_files.h"

using namespace effects;

TEST(DiskOutput, AnEffectPlayedThroughTheAudioOutputIsInTheFile) {
  TempDir dir;
  const std::string effect = makeWave(dir, "beep.wav", 22050, 16, {1000}, 0.3);
  ASSERT_FALSE(effect.empty());
  const std::string output = dir.file("output.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

  auto *sound = new KSound;
  ASSERT_NE(KSound::directSoundPtr, nullptr);
  ASSERT_TRUE(KSound::directSoundPtr->hasOutput());
  const int rate = KSound::directSoundPtr->outputRate();
  ASSERT_TRUE(sound->loadSample(effect.c_str(), 100, false, 1));
  sound->playSample();

  // The driver writes in real time: wait until half a second more than the effect is out.
  auto written = [&] {
    std::error_code e;
    const auto size = std::filesystem::file_size(output, e);
    return e ? 0 : size;
  };
  const std::uintmax_t wanted = written() + static_cast<std::uintmax_t>(rate * 0.8) * 4;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (written() < wanted && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  delete sound;  // the last sound closes the device and its file
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  ASSERT_GE(written(), wanted);

  std::ifstream in(output, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> frames(bytes.size() / 2);
  std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
  std::size_t first = 0;
  while (2 * first < frames.size() && std::abs(frames[2 * first]) < 2000) ++first;
  ASSERT_LT(2 * first, frames.size()) << "the effect is in the file";
  const std::size_t span = static_cast<std::size_t>(rate * 0.25);
  for (int side = 0; side < 2; ++side) {
    EXPECT_NEAR(crossings(frames, side, first, first + span), 250, 3) << side;
    EXPECT_NEAR(peak(frames, side, first, first + span), 16384 * std::pow(10.0, -12 / 2000.0),
                16384 * 0.03)
        << side;
  }
  // And it ended: silence follows it.
  const std::size_t after = first + static_cast<std::size_t>(rate * 0.32);
  EXPECT_EQ(peak(frames, 0, after, after + rate / 10), 0);
}

// Sound effects made by sox and oggenc in a private temporary folder, hand-made WAVE
// images, a look inside a KSound, and the mixer's output pulled by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "KSound.h"
#include "audio/sounddevice.h"

// Supplies what tests of KSound need: sound files, a view of private state, and output mixed on
// demand. Files come either from outside programs or from bytes put together chunk by chunk and
// then written out. The fixture switches the device to hand-pulled output before a test body
// creates a KSound, so playback moves on only by the frames a test asks for. Pulling goes through
// KSound::directSoundPtr and therefore needs a live KSound. The samples that come back are
// interleaved stereo, which the measuring functions at the end reduce to a pitch and a level.
struct KSoundInspector {
  static short copies(KSound &s) { return s._soundBufferCount; }
  static IDirectSoundBuffer *buffer(KSound &s, int i) { return s._directSoundBuffer[i]; }
  static int current(KSound &s) { return s._currentBeingPlayed; }
  static int volume(KSound &s) { return s._channelVolume; }
  static int loopState(KSound &s) { return s._loopState; }
  static std::atomic<std::int8_t> &type(KSound &s) { return s._type; }
  static std::uint32_t wavLength(KSound &s) { return s._wavLength; }
  static unsigned char *wavData(KSound &s) { return s._wavData; }
  static unsigned char *wavDataStart(KSound &s) { return s._wavDataStart; }
  static const KORBANEWAVEFORMATEX *format(KSound &s) { return s._waveFormatEx; }
  static std::uint32_t fileLength(KSound &s) { return s._oggFileLen; }
  static long parse(KSound &s, unsigned char *image, unsigned long length) {
    return s.ParseWavHeader(image, length);
  }
  static unsigned long loadFileToRam(KSound &s, const char *path) { return s.loadFileToRam(path); }
  static long flipLong(KSound &s, long v) { return s.flipLong(v); }
  // True when no slot holds a buffer and no sample data or length is kept, the state expected
  // after a failed load.
  static bool empty(KSound &s) {
    for (IDirectSoundBuffer *b : s._directSoundBuffer)
      if (b) return false;
    return !s._wavData && !s._wavDataStart && s._wavLength == 0;
  }
};

namespace effects {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string; path_ takes
    // the result only on success.
    std::string pattern = (std::filesystem::temp_directory_path() / "effects-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // Passing an error_code keeps remove_all from throwing out of the destructor on a file system
    // error.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still used it.
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  std::string file(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A tone by sox: `tones` holds one frequency per channel. Returns the path, "" on failure.
inline std::string makeWave(const TempDir &dir, const std::string &name, int rate, int bits,
                            const std::vector<int> &tones, double seconds, double amplitude = 0.5) {
  std::string synth;
  // Tones {440, 660} give "sine 440 sine 660", and sox assigns one to each of the two channels.
  for (int hertz : tones) synth += " sine " + std::to_string(hertz);
  const std::string path = dir.file(name);
  // The -n stands for no input file, as synth makes the sound. WAVE stores 8-bit samples unsigned
  // and 16-bit ones signed, hence the choice after -e. The default amplitude of 0.5 peaks near
  // 16384 in 16 bits.
  const std::string command = "sox -n -r " + std::to_string(rate) + " -c " +
                              std::to_string(tones.size()) + " -b " + std::to_string(bits) +
                              " -e " + (bits == 8 ? "unsigned" : "signed") + " -t wav '" + path +
                              "' synth " + std::to_string(seconds) + synth + " vol " +
                              std::to_string(amplitude) + " 2>/dev/null";
  return std::system(command.c_str()) == 0 ? path : "";
}

inline std::string makeOgg(const TempDir &dir, const std::string &name, int rate,
                           const std::vector<int> &tones, double seconds, double amplitude = 0.5) {
  // The WAVE file is an intermediate step and stays in the folder until dir removes it. If making
  // it failed, the empty path is caught below before oggenc is run.
  const std::string wav = makeWave(dir, name + ".source.wav", rate, 16, tones, seconds, amplitude);
  const std::string ogg = dir.file(name);
  const std::string command = "oggenc -Q -q 6 -o '" + ogg + "' '" + wav + "'";
  if (wav.empty() || std::system(command.c_str()) != 0) return "";
  return ogg;
}

inline std::string writeFile(const TempDir &dir, const std::string &name,
                             const std::vector<std::uint8_t> &bytes) {
  const std::string path = dir.file(name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline void put32(std::vector<std::uint8_t> &v, std::uint32_t x) {
  // Lowest byte first, as WAVE requires, whatever the byte order of the machine: 0x01020304 is
  // stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
inline void put16(std::vector<std::uint8_t> &v, std::uint16_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}
inline void putText(std::vector<std::uint8_t> &v, const char *text) {
  // Leaves out the terminating zero, so a chunk name takes exactly four bytes.
  v.insert(v.end(), text, text + std::strlen(text));
}

// Chunks of a WAVE file, to assemble in any order.
inline std::vector<std::uint8_t> riffHeader() {
  std::vector<std::uint8_t> v;
  putText(v, "RIFF");
  // The total size stays 0, since chunks are appended later and nothing returns to fill it in.
  put32(v, 0);
  putText(v, "WAVE");
  return v;
}
inline void fmtChunk(std::vector<std::uint8_t> &v, int channels, int bits, int rate) {
  putText(v, "fmt ");
  // The size of the fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. One channel of 16 bits at
  // 44100 gives 88200 bytes per second and 2 bytes per frame.
  put32(v, 16);
  put16(v, 1);
  put16(v, static_cast<std::uint16_t>(channels));
  put32(v, static_cast<std::uint32_t>(rate));
  put32(v, static_cast<std::uint32_t>(rate * channels * bits / 8));
  put16(v, static_cast<std::uint16_t>(channels * bits / 8));
  put16(v, static_cast<std::uint16_t>(bits));
}
inline void dataChunk(std::vector<std::uint8_t> &v, std::uint32_t declared,
                      const std::vector<std::int16_t> &samples) {
  putText(v, "data");
  // The declared size is separate from the samples, so an image can state a wrong length. The true
  // value is two bytes per sample, 8820 for 4410 samples.
  put32(v, declared);
  for (std::int16_t s : samples) put16(v, static_cast<std::uint16_t>(s));
}

// Every test pulls the shared device's output by hand and starts from the masters at 100.
class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testseam::pullSoundByHand(true);
    KSound::setGlobalVolumes(100, 100);
  }
  void TearDown() override {
    // The master volumes are static and outlive every KSound, so a test that lowers them would
    // otherwise change the next one.
    KSound::setGlobalVolumes(100, 100);
    platform::testseam::pullSoundByHand(false);
  }

  static std::vector<std::int16_t> pull(std::size_t frames) {
    // Two samples per frame, left then right. At 44100 frames a second, pull(441) moves playback
    // on by 10 ms.
    std::vector<std::int16_t> out(frames * 2);
    KSound::directSoundPtr->mix(out.data(), frames);
    return out;
  }

  TempDir dir;
};

inline bool playing(IDirectSoundBuffer *b) {
  DWORD status = 0;
  b->getStatus(&status);
  return (status & platform::DSBSTATUS_PLAYING) != 0;
}

// The play position in bytes of the buffer's own format, not in output frames: 100 frames of
// 16-bit mono are 200.
inline DWORD position(IDirectSoundBuffer *b) {
  DWORD play = 0, write = 0;
  b->getCurrentPosition(&play, &write);
  return play;
}

inline LONG bufferVolume(IDirectSoundBuffer *b) {
  // Volumes run from 0 downwards, so a 1 that comes back shows that getVolume wrote nothing.
  LONG v = 1;
  b->getVolume(&v);
  return v;
}

inline LONG bufferPan(IDirectSoundBuffer *b) {
  // Not 0, so that a getPan that writes nothing is not taken for a centred pan.
  LONG v = 1;
  b->getPan(&v);
  return v;
}

// Upward zero crossings of one channel in [from, to) frames: the pitch over that span.
inline int crossings(const std::vector<std::int16_t> &stereo, int channel, std::size_t from,
                     std::size_t to) {
  // A sine crosses upwards once per cycle, so 440 Hz over half a second counts about 220. Starting
  // at from + 1 gives the first comparison its previous frame; silence counts 0.
  int count = 0;
  for (std::size_t f = from + 1; f < to && 2 * f + channel < stereo.size(); ++f)
    if (stereo[2 * (f - 1) + channel] < 0 && stereo[2 * f + channel] >= 0) ++count;
  return count;
}

inline double peak(const std::vector<std::int16_t> &stereo, int channel, std::size_t from,
                   std::size_t to) {
  // Taken in double, where the magnitude of -32768 fits, as it does not in 16 bits. A span past
  // the end of the data gives 0, the same as silence.
  double p = 0;
  for (std::size_t f = from; f < to && 2 * f + channel < stereo.size(); ++f)
    p = std::max(p, std::fabs(static_cast<double>(stereo[2 * f + channel])));
  return p;
}

}  // namespace effects

// The game's sounds: every effect and tune decodes as Ogg Vorbis at 44,100 Hz, effects are
// short and end in silence, tunes last 60 to 90 seconds, peak near -3 dBFS without clipping
// and join end to start without a jump; sox measures how much of each sound lies above 8 kHz.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data_files.h"

namespace {

struct Decoded {
  bool ok = false;
  long rate = 0;
  int channels = 0;
  std::vector<short> samples;  // interleaved
  double seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0; }
};

Decoded decode(const std::string &path) {
  Decoded d;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return d;
  const vorbis_info *info = ov_info(&vf, -1);
  d.rate = info->rate;
  d.channels = info->channels;
  char block[8192];
  int section = 0;
  for (;;) {
    const long got = ov_read(&vf, block, sizeof block, 0, 2, 1, &section);
    if (got < 0) {
      ov_clear(&vf);
      return d;
    }
    if (got == 0) break;
    const short *s = reinterpret_cast<const short *>(block);
    d.samples.insert(d.samples.end(), s, s + got / 2);
  }
  ov_clear(&vf);
  d.ok = true;
  return d;
}

int peak(const std::vector<short> &s, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(int(s[i])));
  return p;
}

double decibels(int sample) { return 20 * std::log10(sample / 32768.0); }

// The overall RMS level in dB that `sox <file> -n <effects> stats` reports; NAN if sox fails.
double soxRmsLevel(const std::string &path, const std::string &effects) {
  const std::string command = "sox '" + path + "' -n " + effects + " stats 2>&1";
  FILE *out = popen(command.c_str(), "r");
  if (!out) return NAN;
  double level = NAN;
  char line[256];
  while (std::fgets(line, sizeof line, out))
    if (std::sscanf(line, "RMS lev dB %lf", &level) == 1) break;
  while (std::fgets(line, sizeof line, out)) {
  }
  return pclose(out) == 0 ? level : NAN;
}

// The share of a sound's energy above 8 kHz: its RMS level through sox's steep 8 kHz
// high-pass, against its whole RMS level.
double shareAbove8kHz(const std::string &path) {
  return std::pow(10.0, (soxRmsLevel(path, "sinc 8k") - soxRmsLevel(path, "")) / 10);
}

TEST(Sounds, EffectsAreShortAudibleAndEndInSilence) {
  for (const char *name : {"click.ogg", "clear.ogg", "cloud.ogg"}) {
    SCOPED_TRACE(name);
    const Decoded d = decode(assets_test::dataPath(std::string("audio/") + name));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.rate, 44100);
    EXPECT_LE(d.seconds(), 1.5);
    EXPECT_GT(peak(d.samples, 0, d.samples.size()), 32768 / 10) << "too quiet to hear";
    const std::size_t tail = std::min<std::size_t>(d.samples.size(), 2 * 44);  // the last millisecond
    EXPECT_LT(peak(d.samples, d.samples.size() - tail, d.samples.size()), 32768 / 50) << "ends with a pop";
  }
}

// A looping tune restarts from its first sample after its last: the step across that seam
// must be no larger than the steps the music makes anyway.
TEST(Sounds, TunesLastAMinuteOrMorePeakNearMinus3dBAndLoopSeamlessly) {
  for (const char *name : {"musicintro.ogg", "game2.ogg", "game3.ogg"}) {
    SCOPED_TRACE(name);
    const Decoded d = decode(assets_test::dataPath(std::string("audio/") + name));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.rate, 44100);
    EXPECT_GE(d.seconds(), 60.0);
    EXPECT_LE(d.seconds(), 90.0);
    const int top = peak(d.samples, 0, d.samples.size());
    EXPECT_GE(decibels(top), -4.0);
    EXPECT_LE(decibels(top), -2.0);
    EXPECT_EQ(std::count_if(d.samples.begin(), d.samples.end(), [](short v) { return v >= 32767 || v <= -32767; }), 0)
        << "clipped samples";
    const std::size_t frames = d.samples.size() / d.channels;
    for (int c = 0; c < d.channels; ++c) {
      std::vector<int> steps;
      for (std::size_t f = 1; f < frames; ++f)
        steps.push_back(std::abs(d.samples[f * d.channels + c] - d.samples[(f - 1) * d.channels + c]));
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
      const int usual = steps[steps.size() * 999 / 1000];
      const int seam = std::abs(d.samples[c] - d.samples[(frames - 1) * d.channels + c]);
      EXPECT_LE(seam, usual) << "channel " << c;
    }
  }
}

// The tunes have real treble (a tune with none sounds dull after a few loops) without
// hissing, and no effect hisses: the clear sound's wipe once had a fifth of its energy
// above 8 kHz.
TEST(Sounds, EnergyAbove8kHzBrightensTheTunesAndSparesTheEffects) {
  const struct {
    const char *name;
    double least, most;
  } sounds[] = {{"musicintro.ogg", 0.005, 0.05}, {"game2.ogg", 0.005, 0.05}, {"game3.ogg", 0.005, 0.05},
                {"clear.ogg", 0, 0.08},          {"click.ogg", 0, 0.08},     {"cloud.ogg", 0, 0.08}};
  for (const auto &sound : sounds) {
    SCOPED_TRACE(sound.name);
    const double share = shareAbove8kHz(assets_test::dataPath(std::string("audio/") + sound.name));
    ASSERT_FALSE(std::isnan(share)) << "sox could not measure it";
    EXPECT_GE(share, sound.least);
    EXPECT_LE(share, sound.most);
  }
}

}  // namespace

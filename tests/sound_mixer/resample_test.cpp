// Buffers at another rate than the output's, measured on sines: the tone keeps its level
// up to 0.4 x the lower of the two rates, and nothing else the conversion makes (images
// of an upsampled tone, aliases of a downsampled one) comes within 60 dB of it; for an
// upsampled tone that holds up to 0.48 x its rate. A buffer at the output's rate is
// copied sample for sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "pulled_device.h"

namespace {

using namespace mixertest;

struct Spectrum {
  double toneDecibels;   // the tone's level against full scale
  double worstDecibels;  // the strongest other component against the tone
};

void fft(std::vector<std::complex<double>> &a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> turn = std::polar(1.0, -2 * M_PI / static_cast<double>(length));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1.0;
      for (std::size_t j = 0; j < length / 2; ++j) {
        const std::complex<double> u = a[i + j], v = a[i + j + length / 2] * w;
        a[i + j] = u + v;
        a[i + j + length / 2] = u - v;
        w *= turn;
      }
    }
  }
}

// One side of the output, 16,384 frames from `from`, through a four-term Blackman-Harris
// window (side lobes 92 dB down). The tone's level is the energy around its peak, so it
// does not depend on where the tone falls between two bins.
Spectrum analyse(const std::vector<std::int16_t> &stereo, int side, std::size_t from, int rate,
                 double hertz) {
  const std::size_t n = 16384;
  std::vector<std::complex<double>> a(n);
  double windowEnergy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
    const double w = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) -
                     0.01168 * std::cos(3 * t);
    windowEnergy += w * w;
    a[i] = stereo[2 * (from + i) + side] / 32768.0 * w;
  }
  fft(a);
  const auto toneBin = static_cast<std::size_t>(std::lround(hertz * n / rate));
  double toneEnergy = 0, worst = 0;
  for (std::size_t k = 4; k < n / 2; ++k) {
    const double power = std::norm(a[k]);
    if (k + 8 >= toneBin && k <= toneBin + 8)
      toneEnergy += power;
    else if (k + 12 < toneBin || k > toneBin + 12)
      worst = std::max(worst, power);
  }
  // A sine of amplitude A puts N * A^2 / 4 * sum(w^2) into its positive-frequency bins.
  const double amplitude = std::sqrt(4 * toneEnergy / (n * windowEnergy));
  // A single component's peak bin holds (A * sum(w) / 2)^2; compare like with like.
  double windowSum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
    windowSum += 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
  }
  const double worstAmplitude = 2 * std::sqrt(worst) / windowSum;
  return {20 * std::log10(amplitude), 20 * std::log10(worstAmplitude / amplitude)};
}

// One second of a sine at a whole number of hertz: the loop is seamless.
std::vector<std::uint8_t> toneSecond(int channels, int rate, const double hertz[2], double amplitude) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(rate) * channels);
  for (int f = 0; f < rate; ++f)
    for (int c = 0; c < channels; ++c)
      s[static_cast<std::size_t>(f) * channels + c] = static_cast<std::int16_t>(
          std::lrint(amplitude * std::sin(2 * M_PI * hertz[c] * f / rate)));
  return samples16(s);
}

struct RatePair {
  int inputRate, outputRate, channels;
};

// Plays a looping second of a tone at `share` x `lowerShareOf` through a device at the
// pair's output rate, and measures both sides of the output; a stereo buffer has its
// right side at 0.9 x the left's frequency.
void measureTone(const RatePair &c, double share, double lowerShareOf, double amplitude,
                 Spectrum (&sides)[2]) {
  const double hertz[2] = {std::round(share * lowerShareOf), std::round(share * lowerShareOf * 0.9)};
  PulledDevice d(c.outputRate);
  SoundBuffer *b = d.make(pcm(c.channels, 16, c.inputRate),
                          toneSecond(c.channels, c.inputRate, hertz, amplitude));
  ASSERT_TRUE(b);
  b->play(0, 0, DSBPLAY_LOOPING);
  const auto out = d.pull(20000);
  for (int side = 0; side < 2; ++side)
    sides[side] = analyse(out, side, 2000, c.outputRate, hertz[c.channels == 2 ? side : 0]);
}

std::string describe(const RatePair &c, double share) {
  return std::to_string(c.inputRate) + " Hz into " + std::to_string(c.outputRate) + " Hz, tone at " +
         std::to_string(share).substr(0, 4);
}

TEST(MixerResampling, TonesKeepTheirLevelAndNothingElseComesWithin60Decibels) {
  // Rates sounds come in, to the rate the game asks for and to one SDL may give instead.
  const RatePair cases[] = {
      {22050, 44100, 1}, {11025, 44100, 2}, {8000, 44100, 1},  {32000, 44100, 1},
      {48000, 44100, 2}, {44100, 48000, 2}, {22050, 48000, 1}, {96000, 44100, 1},
  };
  const double amplitude = 16384;  // -6 dB
  for (const RatePair &c : cases) {
    for (double share : {0.05, 0.25, 0.4}) {
      SCOPED_TRACE(describe(c, share) + " x the lower rate");
      Spectrum sides[2];
      measureTone(c, share, std::min(c.inputRate, c.outputRate), amplitude, sides);
      for (int side = 0; side < 2; ++side) {
        EXPECT_NEAR(sides[side].toneDecibels, 20 * std::log10(amplitude / 32768), 0.1) << "side " << side;
        EXPECT_LT(sides[side].worstDecibels, -60) << "side " << side;
      }
    }
  }
}

// Above 0.4 x the input rate an upsampled tone may lose some of its level, but its image
// just above the input's Nyquist (at the input rate less the tone) stays 60 dB below it.
TEST(MixerResampling, UpsampledTonesToTheTopOfTheBandHaveNoImageWithin60Decibels) {
  const RatePair cases[] = {
      {22050, 44100, 1}, {11025, 44100, 2}, {8000, 44100, 1},
      {32000, 44100, 1}, {44100, 48000, 2}, {22050, 48000, 1},
  };
  const double amplitude = 16384;
  for (const RatePair &c : cases) {
    for (double share : {0.42, 0.45, 0.48}) {
      SCOPED_TRACE(describe(c, share) + " x the input rate");
      Spectrum sides[2];
      measureTone(c, share, c.inputRate, amplitude, sides);
      for (int side = 0; side < 2; ++side) EXPECT_LT(sides[side].worstDecibels, -60) << "side " << side;
    }
  }
}

TEST(MixerResampling, ABufferAtTheOutputRateIsCopiedExactly) {
  for (int rate : {44100, 48000}) {
    PulledDevice d(rate);
    std::vector<std::int16_t> samples(3000);
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>((i * 7919) % 65536 - 32768);
    SoundBuffer *b = d.make(pcm(1, 16, rate), samples16(samples));
    ASSERT_TRUE(b);
    b->play(0, 0, 0);
    const auto out = d.pull(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      ASSERT_EQ(out[2 * i], samples[i]) << rate << " frame " << i;
      ASSERT_EQ(out[2 * i + 1], samples[i]) << rate << " frame " << i;
    }
  }
}

// A resampled sound that does not loop plays all of itself, its last sample included,
// and a new start does not hear what the filter held from the last one.
TEST(MixerResampling, AResampledSoundPlaysToItsEndAndStartsAfreshEachTime) {
  PulledDevice d;
  std::vector<std::int16_t> samples(2205, 0);
  samples.back() = 20000;  // a click at the very end
  SoundBuffer *b = d.make(pcm(1, 16, 22050), samples16(samples));
  ASSERT_TRUE(b);
  for (int play = 0; play < 2; ++play) {
    SCOPED_TRACE(play);
    b->play(0, 0, 0);
    const auto out = d.pull(4410 + 200);
    DWORD status = 0;
    b->getStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
    // The click comes out at its own time, frame 4408 at twice the rate, and whole: a
    // lone sample is wider than the band, so the filter gives back the share of it that
    // lies in the band it passes (0.89 of its height).
    const auto loudest = std::max_element(out.begin(), out.end(), [](std::int16_t x, std::int16_t y) {
      return std::abs(x) < std::abs(y);
    });
    EXPECT_EQ((loudest - out.begin()) / 2, 4408);
    EXPECT_NEAR(*loudest, 18000, 500);
    // Before it, silence: the first play's click did not stay in the filter.
    for (std::size_t i = 0; i < 4300 * 2; ++i) ASSERT_EQ(out[i], 0) << i;
  }
}

}  // namespace

#include "resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZARNIK_FUSED_DOT_PRODUCT 1
#endif

namespace platform {

namespace {

constexpr double kStopbandDecibels = 70.0;  // downsampling
constexpr double kUpsamplingCutoff = 0.445;
constexpr double kUpsamplingBeta = 9.0;
constexpr std::uint32_t kUpsamplingTaps = 48;
constexpr std::uint32_t kMostPhases = 4096;
constexpr std::uint32_t kMostTaps = 256;
constexpr std::uint32_t kHistorySlack = 1024;

// The zeroth-order modified Bessel function of the first kind, by its series.
double besselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 64 && term > 1e-12 * sum; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

using Lanes = Resampler::Lanes;

Lanes load(const float *p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Four lanes at a time, in four sums that do not wait on each other.
Lanes dotFourLanes(const float *h, const float *x, std::uint32_t n) {
  Lanes a{}, b{}, c{}, d{};
  std::uint32_t k = 0;
  for (; k + 16 <= n; k += 16) {
    a += load(h + k) * load(x + k);
    b += load(h + k + 4) * load(x + k + 4);
    c += load(h + k + 8) * load(x + k + 8);
    d += load(h + k + 12) * load(x + k + 12);
  }
  if (k < n) {
    a += load(h + k) * load(x + k);
    b += load(h + k + 4) * load(x + k + 4);
  }
  return (a + b) + (c + d);
}

#ifdef ZARNIK_FUSED_DOT_PRODUCT
// Eight lanes at a time with fused multiply-adds (AVX and FMA), where the processor has
// them: a quarter of the steps. Lanes i and i + 4 belong to the same side, so the halves
// fold into the four lanes of the result.
__attribute__((target("avx,fma"))) Lanes dotEightLanesFused(const float *h, const float *x,
                                                            std::uint32_t n) {
  __m256 a = _mm256_setzero_ps(), b = _mm256_setzero_ps();
  std::uint32_t k = 0;
  for (; k + 16 <= n; k += 16) {
    a = _mm256_fmadd_ps(_mm256_loadu_ps(h + k), _mm256_loadu_ps(x + k), a);
    b = _mm256_fmadd_ps(_mm256_loadu_ps(h + k + 8), _mm256_loadu_ps(x + k + 8), b);
  }
  if (k < n) a = _mm256_fmadd_ps(_mm256_loadu_ps(h + k), _mm256_loadu_ps(x + k), a);
  const __m256 sum = _mm256_add_ps(a, b);
  const __m128 folded = _mm_add_ps(_mm256_castps256_ps128(sum), _mm256_extractf128_ps(sum, 1));
  Lanes result;
  std::memcpy(&result, &folded, sizeof result);
  return result;
}
#endif

}  // namespace

Resampler::DotProduct Resampler::fastestDotProduct() {
#ifdef ZARNIK_FUSED_DOT_PRODUCT
  static const DotProduct fastest =
      __builtin_cpu_supports("avx") && __builtin_cpu_supports("fma") ? dotEightLanesFused
                                                                      : dotFourLanes;
  return fastest;
#else
  return dotFourLanes;
#endif
}

ResampleFilter::ResampleFilter(std::uint32_t inputRate, std::uint32_t outputRate)
    : inputRate_(inputRate) {
  // The exact ratio where its denominator is small enough for a table of phases; else
  // the nearest step on a grid of 1 / kMostPhases input frame. The step is then off by
  // up to half a grid step out of inputRate x kMostPhases / outputRate, and the pitch by
  // at most -1200 x log2(1 - outputRate / (2 x kMostPhases x inputRate)) cents: 1.84 for
  // 5,512 Hz into 48,000 Hz (-1.31 there), 2.6 cents at the most for any rate from
  // 4,000 Hz up into 44,100 or 48,000 Hz, and as much as 89 cents for the lowest rates a
  // buffer may have, about 100 Hz.
  const std::uint32_t common = std::gcd(inputRate, outputRate);
  phases_ = outputRate / common;
  step_ = inputRate / common;
  if (phases_ > kMostPhases) {
    phases_ = kMostPhases;
    step_ = static_cast<std::uint32_t>(
        std::llround(static_cast<double>(inputRate) * kMostPhases / outputRate));
  }

  double cutoff, beta;  // cutoff in cycles per input frame
  if (inputRate < outputRate) {
    // Upsampling: the images of the sound begin just above the input's Nyquist, so the
    // stopband begins there: flat to 0.4 x the input rate, 65 dB down from 0.5 x on. The
    // design (cutoff, window, length) is the shortest Kaiser filter, in steps of 8 taps,
    // that also keeps the image of a tone up to 0.48 x the input rate 60 dB below the
    // tone, which in this narrow transition is itself already attenuated.
    cutoff = kUpsamplingCutoff;
    beta = kUpsamplingBeta;
    taps_ = kUpsamplingTaps;
  } else {
    // Downsampling: cutoff halfway through the transition band from 0.4 to 0.6 x the
    // output rate, by Kaiser's formulas for the attenuation and the length.
    const double lower = outputRate;
    cutoff = 0.5 * lower / inputRate;
    const double transition = 0.2 * lower / inputRate;
    beta = 0.1102 * (kStopbandDecibels - 8.7);
    const double length = (kStopbandDecibels - 7.95) / (14.36 * transition);
    taps_ = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::ceil(length / 8.0)) * 8, 8,
                                      kMostTaps);
  }

  table_.reset(new float[static_cast<std::size_t>(phases_) * taps_]);
  paired_.reset(new float[static_cast<std::size_t>(phases_) * taps_ * 2]);
  const double half = taps_ / 2.0;
  const double window0 = besselI0(beta);
  std::unique_ptr<double[]> row(new double[taps_]);
  for (std::uint32_t p = 0; p < phases_; ++p) {
    const double offset = static_cast<double>(p) / phases_;
    double sum = 0.0;
    for (std::uint32_t k = 0; k < taps_; ++k) {
      const double x = static_cast<double>(k) - (half - 1.0) - offset;  // in input frames
      const double r = x / half;
      const double window = std::abs(r) >= 1.0 ? 0.0 : besselI0(beta * std::sqrt(1.0 - r * r)) / window0;
      const double t = 2.0 * cutoff * x;
      const double sinc = t == 0.0 ? 1.0 : std::sin(M_PI * t) / (M_PI * t);
      row[k] = 2.0 * cutoff * sinc * window;
      sum += row[k];
    }
    // Each phase passes a constant unchanged.
    for (std::uint32_t k = 0; k < taps_; ++k) {
      const float tap = static_cast<float>(row[k] / sum);
      table_[static_cast<std::size_t>(p) * taps_ + k] = tap;
      paired_[(static_cast<std::size_t>(p) * taps_ + k) * 2] = tap;
      paired_[(static_cast<std::size_t>(p) * taps_ + k) * 2 + 1] = tap;
    }
  }
}

Resampler::Resampler(std::shared_ptr<const ResampleFilter> filter, int channels)
    : filter_(std::move(filter)),
      dot_(fastestDotProduct()),
      channels_(channels),
      taps_(filter_->taps()),
      capacity_(filter_->taps() + kHistorySlack),
      phases_(filter_->phases()),
      wholeStep_(filter_->wholeStep()),
      partStep_(filter_->partStep()) {
  history_.reset(new float[static_cast<std::size_t>(capacity_) * channels_]);
  reset();
}

void Resampler::reset() {
  std::fill(history_.get(), history_.get() + static_cast<std::size_t>(taps_) * channels_, 0.0f);
  count_ = taps_;
  phase_ = 0;
  // The first output is the first frame pushed: it stands at window frame taps/2 - 1.
  wanted_ = taps_ / 2 + 1;
  padded_ = 0;
}

void Resampler::moveHistoryBack() {
  const std::size_t keep = static_cast<std::size_t>(taps_) * channels_;
  std::memmove(history_.get(), history_.get() + static_cast<std::size_t>(capacity_) * channels_ - keep,
               keep * sizeof(float));
  count_ = taps_;
}

bool Resampler::padEnd() {
  // Once the last real frame has passed the middle of the window, all of it is out.
  if (padded_ >= taps_ / 2 + 1) return false;
  ++padded_;
  if (channels_ == 2)
    push<2>(0.0f, 0.0f);
  else
    push<1>(0.0f, 0.0f);
  return true;
}

}  // namespace platform

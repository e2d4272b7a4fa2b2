#include "resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace platform {

namespace {

constexpr double kStopbandDecibels = 70.0;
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

}  // namespace

ResampleFilter::ResampleFilter(std::uint32_t inputRate, std::uint32_t outputRate)
    : inputRate_(inputRate) {
  // The exact ratio where its denominator is small enough for a table of phases; else
  // the nearest step on a grid of kMostPhases (a pitch error below 0.2 cent).
  const std::uint32_t common = std::gcd(inputRate, outputRate);
  phases_ = outputRate / common;
  step_ = inputRate / common;
  if (phases_ > kMostPhases) {
    phases_ = kMostPhases;
    step_ = static_cast<std::uint32_t>(
        std::llround(static_cast<double>(inputRate) * kMostPhases / outputRate));
  }

  // Kaiser's design: cutoff halfway through the transition band from 0.4 to 0.6 x the
  // lower rate, in cycles per input frame.
  const double lower = std::min(inputRate, outputRate);
  const double cutoff = 0.5 * lower / inputRate;
  const double transition = 0.2 * lower / inputRate;
  const double beta = 0.1102 * (kStopbandDecibels - 8.7);
  const double length = (kStopbandDecibels - 7.95) / (14.36 * transition);
  taps_ = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::ceil(length / 8.0)) * 8, 8,
                                    kMostTaps);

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

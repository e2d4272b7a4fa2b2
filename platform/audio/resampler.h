// Band-limited rate conversion for the mixer: a polyphase windowed-sinc (Kaiser) filter
// that turns a buffer's frames at its own rate into frames at the output rate.
//
// The filter passes everything up to 0.4 x the lower of the two rates within 0.1 dB.
// Upsampled, a sound's images begin just above its Nyquist, and so does the stopband:
// everything from 0.5 x the input rate on is 65 dB down or more, and the image of a tone
// up to 0.48 x the input rate lies at least 60 dB below the tone (48 taps). Downsampled,
// the aliases are stopped from 0.6 x the output rate on by about 70 dB; that transition
// is wide, so the filter is short: about 24 taps at the rates sounds come in.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace platform {

// The filter for one pair of rates, shared by every voice with those rates. Per output
// frame the input position moves on by step() / phases() input frames, in exact integer
// steps.
class ResampleFilter {
 public:
  ResampleFilter(std::uint32_t inputRate, std::uint32_t outputRate);

  std::uint32_t inputRate() const { return inputRate_; }
  std::uint32_t taps() const { return taps_; }  // a multiple of 8
  std::uint32_t phases() const { return phases_; }
  std::uint32_t step() const { return step_; }
  // step() as whole input frames and the phases left over.
  std::uint32_t wholeStep() const { return step_ / phases_; }
  std::uint32_t partStep() const { return step_ % phases_; }
  // The taps for the output frame `phase` / phases() of the way from window frame
  // taps() / 2 - 1 to the next one, oldest frame first; for stereo each tap twice, to
  // meet frames stored left, right, left, right.
  const float *coefficients(std::uint32_t phase) const { return table_.get() + phase * taps_; }
  const float *pairedCoefficients(std::uint32_t phase) const {
    return paired_.get() + phase * 2 * taps_;
  }

 private:
  std::uint32_t inputRate_;
  std::uint32_t taps_;
  std::uint32_t phases_;
  std::uint32_t step_;
  std::unique_ptr<float[]> table_;
  std::unique_ptr<float[]> paired_;
};

// One voice's conversion: the last taps() input frames and where the next output frame
// lies between them. Made (and so allocated) where the buffer is made; the mixer's calls
// below never allocate.
class Resampler {
 public:
  Resampler(std::shared_ptr<const ResampleFilter> filter, int channels);

  // Silent history; the next output frame is the first frame pushed from now on.
  void reset();
  // Input frames the next output frame still needs.
  std::uint32_t wanted() const { return wanted_; }
  // Only while wanted() > 0. Channels: the resampler's own count (1 or 2).
  template <int Channels>
  void push(float left, float right) {
    if (count_ == capacity_) moveHistoryBack();
    float *at = history_.get() + static_cast<std::size_t>(count_) * Channels;
    at[0] = left;
    if constexpr (Channels == 2) at[1] = right;
    ++count_;
    --wanted_;
  }
  // After the last frame of a sound that does not loop, while wanted() > 0: pushes one
  // silent frame, false once the filter has given out everything it held. rewindEnd()
  // starts over.
  bool padEnd();
  void rewindEnd() { padded_ = 0; }
  // The next output frame (the same on both sides for mono); only when wanted() is 0.
  template <int Channels>
  void output(float &left, float &right) {
    const float *x = history_.get() + static_cast<std::size_t>(count_ - taps_) * Channels;
    if constexpr (Channels == 2) {
      const Lanes sums = dot_(filter_->pairedCoefficients(phase_), x, 2 * taps_);
      left = sums[0] + sums[2];
      right = sums[1] + sums[3];
    } else {
      const Lanes sums = dot_(filter_->coefficients(phase_), x, taps_);
      left = right = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    }
    wanted_ = wholeStep_;
    phase_ += partStep_;
    if (phase_ >= phases_) {
      phase_ -= phases_;
      ++wanted_;
    }
  }

  // Four lanes of sums in the compiler's vector type (SSE on x86-64); for stereo the even
  // lanes hold the left side, the odd ones the right.
  using Lanes = float __attribute__((vector_size(16)));

 private:
  // The products of n taps and n history values summed into four lanes; n is a multiple
  // of 8. The fastest version the processor runs is picked once.
  using DotProduct = Lanes (*)(const float *h, const float *x, std::uint32_t n);
  static DotProduct fastestDotProduct();
  void moveHistoryBack();

  std::shared_ptr<const ResampleFilter> filter_;
  const DotProduct dot_;
  const int channels_;
  const std::uint32_t taps_;
  const std::uint32_t capacity_;  // frames of history kept before it is moved back
  const std::uint32_t phases_, wholeStep_, partStep_;
  std::unique_ptr<float[]> history_;  // frames, each left then right for stereo
  std::uint32_t count_ = 0;  // frames in history_; the window is the last taps_ of them
  std::uint32_t phase_ = 0;
  std::uint32_t wanted_ = 0;
  std::uint32_t padded_ = 0;
};

}  // namespace platform

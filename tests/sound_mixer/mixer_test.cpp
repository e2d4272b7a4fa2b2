// The software mixer, driven by pulling frames by hand: formats, level, pan, pitch,
// looping, saturation, locking and the play position.
#include <cmath>
#include <thread>

#include "pulled_device.h"

using namespace mixertest;

namespace {

// The flags start at 0, so a failed call reads as stopped, but the expectation has already marked
// the test as failed.
DWORD status(SoundBuffer *b) {
  DWORD s = 0;
  EXPECT_EQ(b->getStatus(&s), DS_OK);
  return s;
}

DWORD playPosition(SoundBuffer *b) {
  DWORD play = 0, write = 0;
  EXPECT_EQ(b->getCurrentPosition(&play, &write), DS_OK);
  return play;
}

// Zero crossings upward of one channel, to tell the pitch.
int risingCrossings(const std::vector<std::int16_t> &stereo, int channel) {
  int count = 0;
  // The loop starts at the second frame because each sample is compared with the one a frame
  // earlier, two places back in interleaved stereo. Silence adds nothing, since a zero is not
  // below zero.
  for (std::size_t i = 2 + channel; i < stereo.size(); i += 2)
    if (stereo[i - 2] < 0 && stereo[i] >= 0) ++count;
  return count;
}

// The starting point counts frames, not samples, hence the doubling. The value is widened before
// its sign is dropped because 32768 does not fit in 16 bits.
double peak(const std::vector<std::int16_t> &stereo, int channel, std::size_t from = 0) {
  double p = 0;
  for (std::size_t i = from * 2 + channel; i < stereo.size(); i += 2)
    p = std::max(p, std::fabs(static_cast<double>(stereo[i])));
  return p;
}

// Each channel gets the same value and the phase starts at 0. The amplitude has to fit a 16-bit
// sample, as nothing here limits it.
std::vector<std::int16_t> sine(int frames, int channels, int rate, double hertz, double amplitude) {
  std::vector<std::int16_t> v;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      v.push_back(static_cast<std::int16_t>(std::lrint(amplitude * std::sin(2 * M_PI * hertz * i / rate))));
  return v;
}

}  // namespace

TEST(SoundBufferFormat, CreatesWhatTheMixerPlaysAndRefusesTheRest) {
  struct Case {
    const char *what;
    WaveFormat format;
    DWORD bytes;
    HRESULT expected;
  };
  WaveFormat floatFormat = pcm(2, 16, 44100);
  floatFormat.wFormatTag = 3;
  WaveFormat badAlign = pcm(2, 16, 44100);
  // Two channels of 16 bits make a 4-byte frame, so a block of 2 contradicts the rest of the
  // record.
  badAlign.nBlockAlign = 2;
  // Besides the format, the size is checked: 3 bytes are refused although they make three whole
  // 8-bit frames, while buffers of 4 bytes are accepted in the tests further down.
  const Case cases[] = {
      {"8-bit mono 22,050", pcm(1, 8, 22050), 1000, DS_OK},
      {"8-bit stereo 11,025", pcm(2, 8, 11025), 1000, DS_OK},
      {"16-bit mono 44,100", pcm(1, 16, 44100), 1000, DS_OK},
      {"16-bit stereo 48,000", pcm(2, 16, 48000), 32768, DS_OK},
      {"slowest rate", pcm(1, 16, 100), 64, DS_OK},
      {"three channels", pcm(3, 16, 44100), 1200, DSERR_BADFORMAT},
      {"six channels", pcm(6, 16, 44100), 1200, DSERR_BADFORMAT},
      {"24 bits", pcm(2, 24, 44100), 1200, DSERR_BADFORMAT},
      {"12 bits", pcm(1, 12, 44100), 1200, DSERR_BADFORMAT},
      {"not PCM", floatFormat, 1200, DSERR_BADFORMAT},
      {"block not a frame", badAlign, 1200, DSERR_BADFORMAT},
      {"rate 0", pcm(1, 16, 0), 1200, DSERR_BADFORMAT},
      {"rate too high", pcm(1, 16, 400000), 1200, DSERR_BADFORMAT},
      {"empty", pcm(1, 16, 44100), 0, DSERR_INVALIDPARAM},
      {"3 bytes", pcm(1, 8, 44100), 3, DSERR_INVALIDPARAM},
  };
  PulledDevice d;
  for (const Case &c : cases) {
    const std::vector<std::uint8_t> record = formatRecord(c.format);
    DSBUFFERDESC desc;
    desc.dwSize = DSBUFFERDESC_SIZE;
    desc.dwFlags = allControls;
    desc.dwBufferBytes = c.bytes;
    desc.lpwfxFormat = record.data();
    // A pointer that is not null goes in, so finding null after a refusal proves that the call
    // wrote it.
    SoundBuffer *buffer = reinterpret_cast<SoundBuffer *>(1);
    EXPECT_EQ(d.device->createSoundBuffer(&desc, &buffer, nullptr), c.expected) << c.what;
    if (c.expected == DS_OK) {
      ASSERT_NE(buffer, nullptr) << c.what;
      EXPECT_EQ(status(buffer), 0u) << c.what;
      EXPECT_EQ(playPosition(buffer), 0u) << c.what;
      // This buffer was created directly on the device rather than through the fixture's make, so
      // it is released by hand.
      buffer->release();
    } else {
      EXPECT_EQ(buffer, nullptr) << c.what;
    }
  }
}

TEST(SoundBufferFormat, ReadsAnUnalignedFormatRecord) {
  PulledDevice d;
  std::vector<std::uint8_t> record = formatRecord(pcm(2, 16, 22050));
  // The vector's own storage is aligned, so one byte in front pushes the record off its alignment.
  // Reading its fields through a cast pointer would not be valid there; the device has to copy the
  // bytes out.
  record.insert(record.begin(), 0x00);  // the record at an odd address
  DSBUFFERDESC desc;
  desc.dwSize = DSBUFFERDESC_SIZE;
  desc.dwFlags = allControls;
  desc.dwBufferBytes = 400;
  desc.lpwfxFormat = record.data() + 1;
  SoundBuffer *buffer = nullptr;
  ASSERT_EQ(d.device->createSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  WaveFormat f;
  buffer->getFormat(&f);
  EXPECT_EQ(f.nChannels, 2);
  EXPECT_EQ(f.nSamplesPerSec, 22050u);
  buffer->release();
}

// A constant sample through volume and pan: the output is value * 10^(v/2000), the far
// side of a pan lowered by its magnitude.
TEST(MixerLevel, VolumeAndPanInHundredthsOfADecibel) {
  struct Case {
    LONG volume, pan;
    double left, right;
  };
  const double v = 10000;
  // Volume and pan add up on the side that the pan lowers: -600 with a pan of 600 gives the left
  // -1200, a factor of 10^-0.6 or about 2512, while the right gets only the -600, about 5012. A
  // positive pan lowers the left side and a negative one the right.
  const Case cases[] = {
      {0, 0, v, v},
      {-600, 0, v * std::pow(10, -0.3), v * std::pow(10, -0.3)},
      {-2000, 0, v / 10, v / 10},
      {-12, 0, v * std::pow(10, -12 / 2000.0), v * std::pow(10, -12 / 2000.0)},
      {-10000, 0, 0, 0},
      {0, -10000, v, 0},
      {0, 10000, 0, v},
      {0, -1505, v, v * std::pow(10, -1505 / 2000.0)},
      {0, 2000, v / 10, v},
      {-600, 600, v * std::pow(10, -0.6), v * std::pow(10, -0.3)},
  };
  PulledDevice d;
  SoundBuffer *b = d.make(pcm(1, 16, 44100), samples16(std::vector<std::int16_t>(4410, 10000)));
  ASSERT_TRUE(b);
  ASSERT_EQ(b->play(0, 0, DSBPLAY_LOOPING), DS_OK);
  for (const Case &c : cases) {
    ASSERT_EQ(b->setVolume(c.volume), DS_OK);
    ASSERT_EQ(b->setPan(c.pan), DS_OK);
    const auto out = d.pull(256);
    // Index 200 is the left sample of frame 100 and index 201 is its right sample.
    EXPECT_NEAR(out[200], c.left, 1.0) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[201], c.right, 1.0) << c.volume << " " << c.pan;
  }
  EXPECT_EQ(b->setVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->setVolume(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->setPan(10001), DSERR_INVALIDPARAM);
  // The variables start at 1, which is not a legal volume, so a getter that wrote nothing would
  // show. The refused calls above must leave the values of the last case, -600 and 600, in force.
  LONG volume = 1, pan = 1;
  b->getVolume(&volume);
  b->getPan(&pan);
  EXPECT_EQ(volume, -600);
  EXPECT_EQ(pan, 600);
}

TEST(MixerLevel, ControlsNeedTheirFlags) {
  PulledDevice d;
  // The buffer is made without any of the control flags, so the volume, the pan and the
  // notification interface are each refused, the last with a null pointer as well.
  SoundBuffer *b = d.make(pcm(1, 16, 44100), samples16(std::vector<std::int16_t>(100, 1)),
                          DSBCAPS_GLOBALFOCUS);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->setVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(b->setPan(-100), DSERR_CONTROLUNAVAIL);
  void *notify = nullptr;
  EXPECT_EQ(b->queryInterface(IID_IDirectSoundNotify, &notify), DSERR_NOINTERFACE);
  EXPECT_EQ(notify, nullptr);
}

TEST(MixerLevel, EightBitIsUnsignedAndStereoKeepsItsSides) {
  PulledDevice d;
  SoundBuffer *eight = d.make(pcm(2, 8, 44100), {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00});
  ASSERT_TRUE(eight);
  eight->play(0, 0, DSBPLAY_LOOPING);
  auto out = d.pull(4);
  // An unsigned byte is centred on 128 and scaled by 256: 0xFF gives 127 * 256 = 32512 and 0x00
  // gives -128 * 256 = -32768. The positive side therefore stops short of 32767.
  EXPECT_EQ(out[0], 127 * 256);
  EXPECT_EQ(out[1], -32768);
  // Voices on one device are summed, so each buffer is stopped before the next is measured.
  eight->stop();

  SoundBuffer *silence8 = d.make(pcm(1, 8, 44100), std::vector<std::uint8_t>(16, 0x80));
  silence8->play(0, 0, DSBPLAY_LOOPING);
  out = d.pull(8);
  EXPECT_EQ(peak(out, 0), 0);
  silence8->stop();

  SoundBuffer *stereo = d.make(pcm(2, 16, 44100), samples16({1000, -2000, 1000, -2000}));
  stereo->play(0, 0, DSBPLAY_LOOPING);
  out = d.pull(6);
  EXPECT_EQ(out[4], 1000);
  EXPECT_EQ(out[5], -2000);
}

// Each buffer is resampled to the output rate: a tone keeps its pitch.
TEST(MixerPitch, ToneKeepsItsPitchAtAnyRate) {
  for (int rate : {8000, 11025, 22050, 44100, 48000}) {
    PulledDevice d;
    // As many frames as the rate make one second at any rate, so each buffer should fill the same
    // 44,100 output frames.
    const int frames = rate;  // one second
    SoundBuffer *b = d.make(pcm(1, 16, rate), samples16(sine(frames, 1, rate, 441, 12000)));
    ASSERT_TRUE(b);
    b->play(0, 0, 0);
    // The pull stops two frames short of the second, so the buffer must still be playing. The tone
    // starts at zero and does not rise from below there, so about 440 of the 441 cycles show a
    // rising crossing, within the allowed 2.
    const auto out = d.pull(44100 - 2);
    EXPECT_NEAR(risingCrossings(out, 0), 441, 2) << rate;
    EXPECT_NEAR(peak(out, 0, 100), 12000, 12000 * 0.02) << rate;
    EXPECT_NE(status(b) & DSBSTATUS_PLAYING, 0u) << rate;
    d.pull(4 + 88);  // and the resampler's tail: under 2 ms
    EXPECT_EQ(status(b) & DSBSTATUS_PLAYING, 0u) << rate << ": one second plays out in one second";
  }
}

TEST(MixerPlay, OnceStopsAtItsEndAndLoopingGoesRound) {
  PulledDevice d;
  SoundBuffer *b = d.make(pcm(1, 16, 44100), samples16({100, 200, 300, 400}));
  ASSERT_EQ(b->play(0, 0, 0), DS_OK);
  EXPECT_EQ(status(b), DSBSTATUS_PLAYING);
  // Six frames are asked of a buffer that holds four, so the last two must be silence, and running
  // out puts the position back to 0.
  auto out = d.pull(6);
  const std::vector<std::int16_t> once = {100, 100, 200, 200, 300, 300, 400, 400, 0, 0, 0, 0};
  EXPECT_EQ(out, once);
  EXPECT_EQ(status(b), 0u);
  EXPECT_EQ(playPosition(b), 0u);

  ASSERT_EQ(b->play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  out = d.pull(6);
  const std::vector<std::int16_t> looped = {100, 100, 200, 200, 300, 300, 400, 400, 100, 100, 200, 200};
  EXPECT_EQ(out, looped);
  // Six frames round a loop of four leave the position at frame 2, which is byte 4 for 16-bit
  // mono.
  EXPECT_EQ(playPosition(b), 4u);

  // Stop keeps the position; play goes on from it.
  ASSERT_EQ(b->stop(), DS_OK);
  EXPECT_EQ(d.pull(2), std::vector<std::int16_t>(4, 0));
  // Play does not rewind: it goes on at frame 2, the sample 300, and this time without looping.
  b->play(0, 0, 0);
  EXPECT_EQ(d.pull(1), (std::vector<std::int16_t>{300, 300}));
  EXPECT_EQ(b->play(0, 1, 0), DSERR_INVALIDPARAM);
}

TEST(MixerPlay, PositionIsReadAndSetInBytes) {
  PulledDevice d;
  SoundBuffer *b = d.make(pcm(1, 16, 44100), samples16({10, 20, 30, 40, 50, 60}));
  // Byte 1 is in the middle of a 2-byte frame, yet it is accepted and read back unchanged.
  EXPECT_EQ(b->setCurrentPosition(1), DS_OK);
  EXPECT_EQ(playPosition(b), 1u);
  d.pull(3);  // stopped: nothing moves
  EXPECT_EQ(playPosition(b), 1u);
  // Six 2-byte frames take bytes 0 to 11, so 12 is the first position outside the buffer.
  EXPECT_EQ(b->setCurrentPosition(12), DSERR_INVALIDPARAM);
  // Byte 6 is frame 3, the sample 40. Two frames later the position is 6 + 4 = 10.
  b->setCurrentPosition(6);
  b->play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(d.pull(2), (std::vector<std::int16_t>{40, 40, 50, 50}));
  EXPECT_EQ(playPosition(b), 10u);
  // A new position while playing takes effect at the next frame pulled.
  b->setCurrentPosition(0);
  // The new position is reported at once, before another frame is pulled.
  EXPECT_EQ(playPosition(b), 0u);
  EXPECT_EQ(d.pull(1), (std::vector<std::int16_t>{10, 10}));
}

TEST(MixerSum, SaturatesRatherThanWraps) {
  PulledDevice d;
  SoundBuffer *a = d.make(pcm(2, 16, 44100), samples16({30000, -30000, 30000, -30000}));
  SoundBuffer *b = d.make(pcm(2, 16, 44100), samples16({30000, -30000, 30000, -30000}));
  SoundBuffer *c = d.make(pcm(1, 16, 44100), samples16({-1000, -1000}));
  a->play(0, 0, DSBPLAY_LOOPING);
  b->play(0, 0, DSBPLAY_LOOPING);
  auto out = d.pull(2);
  // The sum of 60000 is held at 32767; wrapped into 16 bits it would come out as -5536, a loud
  // click of the opposite sign.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
  c->play(0, 0, DSBPLAY_LOOPING);
  b->stop();
  out = d.pull(2);
  // The mono voice goes to both sides at full level: 30000 - 1000 on the left and -30000 - 1000 on
  // the right.
  EXPECT_EQ(out[0], 29000);
  EXPECT_EQ(out[1], -31000);
}

TEST(MixerLock, WholePartAndWrappingRegions) {
  PulledDevice d;
  SoundBuffer *b = d.make(pcm(1, 16, 44100), std::vector<std::uint8_t>(32768, 0));
  void *p1, *p2;
  DWORD n1, n2;
  // The region ends exactly at the end of the buffer, so there is no second part: its pointer is
  // null and its length 0.
  ASSERT_EQ(b->lock(16384, 16384, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 16384u);
  EXPECT_EQ(p2, nullptr);
  EXPECT_EQ(n2, 0u);
  std::memset(p1, 0x11, n1);
  EXPECT_EQ(b->unlock(p1, n1, p2, n2), DS_OK);

  // Only 768 bytes remain from 32000 to the end at 32768, so the other 232 of the 1,000 come back
  // as a second part from the start.
  ASSERT_EQ(b->lock(32000, 1000, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 768u);
  EXPECT_EQ(n2, 232u);
  EXPECT_EQ(b->unlock(p1, n1, p2, n2), DS_OK);
  // The same region wraps, so it is refused when the caller gives nowhere to put the second part.
  EXPECT_EQ(b->lock(32000, 1000, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->lock(32768, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->lock(0, 40000, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  char outside[4];
  // Unlock accepts only memory that belongs to the buffer, and this array does not.
  EXPECT_EQ(b->unlock(outside, 4, nullptr, 0), DSERR_INVALIDPARAM);

  // Byte 16384 is where the first lock wrote 0x11 into each byte, so the sample there reads 0x1111
  // and shows that the lock gave the buffer's own memory.
  b->setCurrentPosition(16384);
  b->play(0, 0, 0);
  const auto out = d.pull(1);
  EXPECT_EQ(out[0], 0x1111);
}

// A writer feeding the half that is not being played while the mixer pulls, the way a
// stream is fed: every half the mixer plays holds what was written for it, and the
// mixer never waits for the writer (it is pulled while the writer holds a lock).
TEST(MixerLock, WriterFeedsOneHalfWhileTheOtherPlays) {
  PulledDevice d;
  // At 4 bytes a frame, half of the buffer is 4,096 frames or 8,192 samples, which is why the code
  // uses half / 4 for frames and half / 2 for samples.
  constexpr DWORD half = 16384;
  SoundBuffer *b = d.make(pcm(2, 16, 44100), std::vector<std::uint8_t>(2 * half, 0));
  void *p1, *p2;
  DWORD n1, n2;
  ASSERT_EQ(b->lock(0, 2 * half, &p1, &n1, &p2, &n2, 0), DS_OK);
  std::fill_n(static_cast<std::int16_t *>(p1), half / 2, 0);
  std::fill_n(static_cast<std::int16_t *>(p1) + half / 2, half / 2, 1);
  b->play(0, 0, DSBPLAY_LOOPING);
  // This thread holds the lock itself, so a mixer that waited for it would hang here for good.
  auto out = d.pull(half / 4 / 2);  // pulled while the buffer is still locked
  EXPECT_EQ(out[0], 0);
  b->unlock(p1, n1, p2, n2);
  // With the 2,048 frames before, this finishes the first half, so the loop starts with the mixer
  // at the second half, which holds 1.
  d.pull(half / 4 / 2);

  for (int block = 2; block < 40; ++block) {
    // Even blocks go to the first half and odd ones to the second. Block 2 is written at offset 0
    // while the second half plays the value 1, so the output is one block behind the writer.
    const DWORD offset = (block % 2) * half;
    // The lambda uses the loop's variables by reference, so the thread has to be joined before
    // this turn ends.
    std::thread writer([&] {
      void *q1, *q2;
      DWORD m1, m2;
      ASSERT_EQ(b->lock(offset, half, &q1, &m1, &q2, &m2, 0), DS_OK);
      std::fill_n(static_cast<std::int16_t *>(q1), half / 2, static_cast<std::int16_t>(block));
      b->unlock(q1, m1, q2, m2);
    });
    // Meanwhile the mixer plays the last frames of the other half.
    out = d.pull(half / 4 - 100);
    writer.join();
    EXPECT_EQ(out.front(), block - 1);
    d.pull(100);
  }
}

// Streamed music played through the mixer by hand: each pull of one half's worth of
// frames moves the play position past a notification offset, and the refill thread
// refills the half that has just been played.
#include <memory>
#include <string>
#include <vector>

#include "ksound_internals.h"
#include "ogg_fixture.h"

namespace {

using namespace streamtest;
using Bytes = std::vector<std::uint8_t>;

// Plays generated Ogg tunes through KSound while the test drives the mixer, so playback advances
// only when a test pulls frames. Each pull of half a buffer crosses a notification offset, and the
// stream's own thread then decodes the next PCM into the half just played: half 0 first, then half
// 1, in turn. Tests wait for that refill before they compare the half with the same file decoded
// by oggfixture. The tunes are made once for the suite, and SetUp fails each test if one is
// missing.
class Stream : public SoundTest {
 protected:
  static void SetUpTestSuite() {
    dir = new TempFolder("ksound-stream");
    // Two halves and 1,000 bytes of 16-bit stereo.
    endsInAHalf = oggfixture::makeTune(*dir, "ends-in-a-half", 2 * kFramesPerHalf + 250);
    // Shorter than one half, so the first refill already reaches its end.
    shortTune = oggfixture::makeTune(*dir, "short", 1000);
    longTune = oggfixture::makeTune(*dir, "long", 44100, 2, 44100, "sine 330");
    noisyTune = oggfixture::makeTune(*dir, "noisy", 3 * 44100, 2, 44100, "pinknoise");
    // One channel at another rate, so that format fields fixed for 44100 Hz stereo would show.
    monoTune = oggfixture::makeTune(*dir, "mono", 4000, 1, 22050);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }

  void SetUp() override {
    SoundTest::SetUp();
    ASSERT_FALSE(endsInAHalf.empty() || shortTune.empty() || longTune.empty() || monoTune.empty() ||
                 noisyTune.empty())
        << "sox or oggenc failed";
  }

  static TempFolder *dir;
  static std::string endsInAHalf, shortTune, longTune, monoTune, noisyTune;
};
TempFolder *Stream::dir = nullptr;
std::string Stream::endsInAHalf, Stream::shortTune, Stream::longTune, Stream::monoTune,
    Stream::noisyTune;

// The derived fields follow from 2 bytes per sample: stereo at 44100 Hz gives 2 * 44100 * 2 =
// 176400 bytes a second in blocks of 4, mono at 22050 Hz gives 44100 in blocks of 2.
TEST_F(Stream, LoadsStoppedAndSilentWithTheStreamsFormat) {
  struct Case {
    std::string *path;
    int channels;
    int rate;
  };
  for (const Case &c : {Case{&longTune, 2, 44100}, Case{&monoTune, 1, 22050}}) {
    SCOPED_TRACE(*c.path);
    KSound sound;
    ASSERT_TRUE(sound.loadStream(c.path->c_str()));
    EXPECT_EQ(KSoundInspector::type(sound), 1);
    const KORBANEWAVEFORMATEX *format = KSoundInspector::format(sound);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->wFormatTag, 1);
    EXPECT_EQ(format->nChannels, c.channels);
    EXPECT_EQ(format->nSamplesPerSec, static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(format->nAvgBytesPerSec, static_cast<std::uint32_t>(c.channels * c.rate * 2));
    EXPECT_EQ(format->nBlockAlign, c.channels * 2);
    EXPECT_EQ(format->wBitsPerSample, 16);
    EXPECT_EQ(format->cbSize, 18);
    EXPECT_FALSE(playing(sound));
    // A stopped stream reads 1 here, after a load and after a stop alike; one that has just been
    // started reads 0.
    EXPECT_EQ(playPosition(sound), 1u);
    Bytes all = bufferBytes(sound);
    EXPECT_EQ(all.size(), 2 * kHalf);
    EXPECT_TRUE(allZero(all));
    // Loading reads the headers but leaves the decoder at the first sample; the first refill does
    // the first decoding into the buffer.
    EXPECT_EQ(ov_pcm_tell(&KSoundInspector::decoder(sound)), 0);
    EXPECT_EQ(KSoundInspector::thread(sound), nullptr);
    EXPECT_TRUE(platform::testseam::messageBoxes().empty());
  }
}

TEST_F(Stream, FilesThatCannotPlayFailAndOnlyNonVorbisDataShowsTheBox) {
  const Bytes tune = oggfixture::readFile(longTune);
  const std::string empty = *dir / "empty.ogg";
  const std::string text = *dir / "text.ogg";
  const std::string headerOnly = *dir / "header-only.ogg";
  oggfixture::writeFile(empty, {});
  oggfixture::writeFile(text, Bytes(5000, 'x'));
  // The first page of a Vorbis stream takes 58 bytes, 28 of page header and 30 of identification
  // packet, so 40 bytes end inside it.
  oggfixture::writeFile(headerOnly, Bytes(tune.begin(), tune.begin() + 40));
  struct Case {
    std::string path;
    bool box;
  };
  const Case cases[] = {
      {*dir / "missing.ogg", false},
      {empty, true},
      {text, true},
      {headerOnly, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    // The captured boxes outlast a case, so without this the count of one would include those of
    // earlier cases.
    platform::testseam::clearMessageBoxes();
    KSound sound;
    EXPECT_FALSE(sound.loadStream(c.path.c_str()));
    const auto &boxes = platform::testseam::messageBoxes();
    if (c.box) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].caption, "error");
      EXPECT_EQ(boxes[0].text, "error could not detect ogg file");
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    // Nothing to play: no thread starts.
    sound.playStream(true);
    EXPECT_EQ(KSoundInspector::thread(sound), nullptr);
    EXPECT_EQ(KSoundInspector::buffer(sound), nullptr);
  }
}

// The tune is two halves and 1,000 bytes long. Refills 1 and 2 take the two full halves, refill 3
// takes the 1,000 bytes and pads with zeros, and refill 4 begins the tune again. The restart thus
// falls on the start of a half, never in the middle of one.
TEST_F(Stream, ALoopingTuneEndsWithSilenceInItsLastHalfAndStartsAgainInTheNext) {
  const Bytes pcm = oggfixture::decode(endsInAHalf);
  ASSERT_EQ(pcm.size(), 2 * kHalf + 1000);
  KSound sound;
  ASSERT_TRUE(sound.loadStream(endsInAHalf.c_str()));
  sound.playStream(true);
  ASSERT_TRUE(playing(sound));

  // This pull plays half 0 and the next plays half 1, both still silent from the load; the tune is
  // first heard in the third pull.
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));  // middle reached: half 0 refilled
  EXPECT_EQ(half(sound, 0), slice(pcm, 0, kHalf));
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));  // start reached: half 1 refilled
  EXPECT_EQ(half(sound, 1), slice(pcm, kHalf, kHalf));

  // The tune is heard from the refilled half 0.
  const std::vector<std::int16_t> heard = pull(kFramesPerHalf);
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; }));
  // The third pull was made directly to get its samples, so the wait for its refill has to be made
  // here.
  ASSERT_TRUE(eventually([&] { return KSoundInspector::refills(sound) == 3; }));
  const Bytes last = half(sound, 0);
  EXPECT_EQ(slice(last, 0, 1000), slice(pcm, 2 * kHalf, 1000));
  EXPECT_TRUE(allZero(slice(last, 1000, kHalf - 1000)));

  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_EQ(half(sound, 1), slice(pcm, 0, kHalf));
  EXPECT_FALSE(KSoundInspector::completed(sound));
  EXPECT_TRUE(playing(sound));
}

// The refill that meets the end of the tune does the stopping: it marks the sound completed,
// silences both halves and rewinds. The thread lives on after that.
TEST_F(Stream, ATuneThatDoesNotLoopStopsSilentAndRewoundWithItsThreadStillRunning) {
  KSound sound;
  ASSERT_TRUE(sound.loadStream(shortTune.c_str()));
  sound.playStream(false);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));

  EXPECT_TRUE(KSoundInspector::completed(sound));
  EXPECT_FALSE(playing(sound));
  EXPECT_EQ(playPosition(sound), 1u);
  EXPECT_TRUE(allZero(bufferBytes(sound)));
  EXPECT_EQ(ov_pcm_tell(&KSoundInspector::decoder(sound)), 0);
  platform::Thread *thread = KSoundInspector::thread(sound);
  ASSERT_NE(thread, nullptr);
  EXPECT_FALSE(thread->finished());

  // Played again, it starts from its beginning.
  sound.playStream(false);
  // The new play must clear the mark, or the last check would pass on what the first run left.
  EXPECT_FALSE(KSoundInspector::completed(sound));
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_TRUE(KSoundInspector::completed(sound));
}

TEST_F(Stream, AChangeOfTheMusicMasterReachesThePlayingStream) {
  KSound sound;
  ASSERT_TRUE(sound.loadStream(longTune.c_str()));
  sound.playStream(true);
  EXPECT_EQ(volume(sound), fechnerTable[80]);  // own volume 80, master 100

  KSound::setGlobalVolumes(50, -1);
  // The table index is 80 * 50 / 100 = 40, and with the master at 0 it is 0. The new volume may
  // arrive after setGlobalVolumes has returned, hence the wait.
  EXPECT_TRUE(eventually([&] { return volume(sound) == fechnerTable[40]; }));
  KSound::setGlobalVolumes(-1, 10);  // the effects master leaves it alone
  KSound::setGlobalVolumes(0, -1);
  EXPECT_TRUE(eventually([&] { return volume(sound) == fechnerTable[0]; }));
}

TEST_F(Stream, PlayingAgainEndsTheOldThreadAndRestartsTheDecoder) {
  const Bytes pcm = oggfixture::decode(longTune);
  KSound sound;
  ASSERT_TRUE(sound.loadStream(longTune.c_str()));
  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  const Bytes before = bufferBytes(sound);
  ASSERT_EQ(before, slice(pcm, 0, 2 * kHalf));
  // The id is kept by value, since the next play puts another thread in this one's place.
  const DWORD oldThread = KSoundInspector::thread(sound)->id();
  ASSERT_TRUE(threadAlive(oldThread));

  sound.playStream(true);
  EXPECT_TRUE(threadGone(oldThread));
  const DWORD newThread = KSoundInspector::thread(sound)->id();
  EXPECT_NE(newThread, oldThread);
  EXPECT_TRUE(threadAlive(newThread));
  EXPECT_TRUE(playing(sound));
  EXPECT_EQ(playPosition(sound), 0u);
  EXPECT_EQ(bufferBytes(sound), before);  // the halves hold the old sound until refilled

  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  // Half 0 held these bytes before the restart too, but the refill has written it since: a decoder
  // that was not rewound would have gone on from 2 * kHalf.
  EXPECT_EQ(half(sound, 0), slice(pcm, 0, kHalf));
}

TEST_F(Stream, DeletingAPlayingStreamEndsItsThreadFirst) {
  KSound other;  // keeps the device open after the stream goes
  auto *sound = new KSound();
  ASSERT_TRUE(sound->loadStream(longTune.c_str()));
  sound->playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(*sound));
  const DWORD thread = KSoundInspector::thread(*sound)->id();
  // There is no wait here, so the delete can meet the refill thread before, during or after its
  // work. The thread has to end before the buffer and decoder it uses are gone.
  pull(kFramesPerHalf);  // a refill is due as the sound goes
  delete sound;
  EXPECT_TRUE(threadGone(thread));
  pull(kFramesPerHalf);  // the mixer goes on without it
}

TEST_F(Stream, EachStreamIsServedOnlyByItsOwnPositions) {
  KSound first, second;
  ASSERT_TRUE(first.loadStream(longTune.c_str()));
  ASSERT_TRUE(second.loadStream(longTune.c_str()));
  first.playStream(true);
  second.playStream(true);
  second.stopStream();  // its thread runs on, its buffer does not move

  ASSERT_TRUE(pullHalfAndWaitForRefill(first));
  // The second stream's thread is running, so a count of 0 shows that the first stream's
  // notifications do not wake it.
  EXPECT_EQ(KSoundInspector::refills(second), 0u);

  first.stopStream();
  second.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(second));
  ASSERT_TRUE(pullHalfAndWaitForRefill(second));
  // The roles are now swapped: the first stream keeps the count of its single refill while the
  // second is refilled twice.
  EXPECT_EQ(KSoundInspector::refills(first), 1u);
}

TEST_F(Stream, StopStreamFromTheMainThreadKeepsTheThreadAndMeetsNoRefill) {
  const Bytes pcm = oggfixture::decode(longTune);
  KSound sound;
  ASSERT_TRUE(sound.loadStream(longTune.c_str()));
  sound.playStream(true);
  // Stops while refills are due and running.
  for (int i = 0; i < 10; ++i) {
    // Pulling without waiting lets each stop fall at a different point of the refill; ten rounds
    // give several such meetings a chance.
    pull(kFramesPerHalf);
    sound.stopStream();
    EXPECT_FALSE(playing(sound));
    sound.playStream(true);
  }
  sound.stopStream();
  EXPECT_EQ(playPosition(sound), 1u);
  ASSERT_NE(KSoundInspector::thread(sound), nullptr);
  EXPECT_FALSE(KSoundInspector::thread(sound)->finished());

  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_EQ(half(sound, 0), slice(pcm, 0, kHalf));
}

// A position passed just before the stop is still served by the refill thread after
// it: that refill must leave the stopped stream silent and rewound, and the next play
// starts cleanly from the beginning.
TEST_F(Stream, ARefillDueAtTheStopLeavesTheStreamSilentAndRewound) {
  const Bytes pcm = oggfixture::decode(longTune);
  KSound sound;
  ASSERT_TRUE(sound.loadStream(longTune.c_str()));
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    sound.playStream(true);
    // Taken before the pull, so that a higher count can only come from a refill made in this run.
    const std::uint32_t before = KSoundInspector::refills(sound);
    pull(kFramesPerHalf);  // the middle is reached: a refill of half 0 is due
    sound.stopStream();
    // The refill may finish before or after the stop, and the checks below must hold in both
    // orders. It is counted even when it finds the stream stopped.
    ASSERT_TRUE(eventually([&] { return KSoundInspector::refills(sound) > before; }));
    EXPECT_TRUE(allZero(bufferBytes(sound)));
    EXPECT_EQ(ov_pcm_tell(&KSoundInspector::decoder(sound)), 0);
    EXPECT_FALSE(playing(sound));
    EXPECT_EQ(playPosition(sound), 1u);
  }
  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_EQ(half(sound, 0), slice(pcm, 0, kHalf));
  // The stop cleared both halves and only half 0 has been refilled since. A play without a stop
  // before it would have kept the old sound in half 1.
  EXPECT_TRUE(allZero(half(sound, 1)));
}

TEST_F(Stream, ADamagedFilePlaysWhatDecodesThenLoops) {
  const Bytes tune = oggfixture::readFile(noisyTune);
  const Bytes pcm = oggfixture::decode(noisyTune);
  Bytes cut(tune.begin(), tune.begin() + tune.size() * 6 / 10);  // ends inside a page
  Bytes scrambled = tune;
  // Every byte changes: b * 31 + 7 equals b modulo 256 only if 30 * b + 7 is a multiple of 256,
  // and that sum is odd. The damage starts a third of the way in, so the headers and the opening
  // of the tune stay whole.
  for (std::size_t i = scrambled.size() / 3; i < scrambled.size() / 3 + 400; ++i)
    scrambled[i] = static_cast<std::uint8_t>(scrambled[i] * 31 + 7);
  const std::string cutPath = *dir / "cut.ogg", scrambledPath = *dir / "scrambled.ogg";
  oggfixture::writeFile(cutPath, cut);
  oggfixture::writeFile(scrambledPath, scrambled);

  for (const std::string &path : {cutPath, scrambledPath}) {
    SCOPED_TRACE(path);
    KSound sound;
    ASSERT_TRUE(sound.loadStream(path.c_str()));
    sound.playStream(true);
    // More halves than the whole tune holds: the start must come round again.
    bool startedAgain = false;
    // Damage can only shorten what decodes, so the whole tune's halves plus four are enough to
    // pass the end and reach the start again.
    const std::size_t halves = pcm.size() / kHalf + 4;
    for (std::size_t i = 0; i < halves; ++i) {
      ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
      // Refill i writes half i % 2. The first refill is left out because it holds the start of the
      // tune in any case.
      if (i > 0 && half(sound, i % 2 == 0 ? 0 : 1) == slice(pcm, 0, kHalf)) startedAgain = true;
    }
    EXPECT_TRUE(startedAgain);
    EXPECT_TRUE(playing(sound));
  }
}

// Corrupt data on which libvorbis divides by zero while decoding: each half it faults in
// is silence, and the stream plays on.
TEST_F(Stream, ADecoderFaultSilencesItsHalfAndThePlayGoesOn) {
  const std::string path =
      std::string(PROJECT_SOURCE_DIR) + "/tests/fuzz/corpus/stream/decoder-divides-by-zero.ogg";
  KSound sound;
  ASSERT_TRUE(sound.loadStream(path.c_str()));
  sound.playStream(true);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
    // The buffer is silent from the load on, so zeros alone would also fit a stream that never
    // refilled; the completed wait before this check rules that out.
    EXPECT_TRUE(allZero(half(sound, i % 2)));
  }
  EXPECT_TRUE(playing(sound));
  // The fault happens on the refill thread, which must survive it to serve the later halves.
  EXPECT_FALSE(KSoundInspector::thread(sound)->finished());
}

}  // namespace

// Effects made by sox and oggenc load, and the mixer's output holds them at the right
// level, pan and pitch; copies take turns; looping; a lost buffer is restored.
#include "effect_files.h"

using namespace effects;

namespace {

// Plays effects through KSound and compares the mixed samples with levels and pitches worked out
// by hand. The usual path is loadSample, playSample, then pull, after which crossings and peak
// measure the result. Since output moves only when pulled, frame counts are exact and tests can
// stop between two frames to look at a buffer. Levels follow from attenuation in hundredths of a
// decibel: -12 gives a factor of about 0.986, so a tone made at 16384 comes out near 16159.
const double fullLevel = std::pow(10.0, -12 / 2000.0);  // volume 100 plays at row 99

// One row of the table below: how to make the file and, in the same fields, the format expected
// after loading. For an ogg row, bits is the depth of the decoded samples.
struct Effect {
  const char *name;
  bool ogg;
  int rate, bits;
  std::vector<int> tones;  // one per channel
};

// Tones differ between the channels, and one row has them the other way round, so swapped or
// merged channels show up. The 22050 rows also need converting to the output's 44100 frames a
// second.
const Effect kEffects[] = {
    {"mono8-22050.wav", false, 22050, 8, {440}},
    {"mono16-22050.wav", false, 22050, 16, {440}},
    {"stereo8-44100.wav", false, 44100, 8, {440, 660}},
    {"stereo16-44100.wav", false, 44100, 16, {440, 660}},
    {"mono16-44100.wav", false, 44100, 16, {660}},
    {"stereo16-22050.wav", false, 22050, 16, {660, 440}},
    {"mono-44100.ogg", true, 44100, 16, {440}},
    {"stereo-22050.ogg", true, 22050, 16, {440, 660}},
};

}  // namespace

TEST_F(EffectTest, RealFilesLoadAndPlayAtTheirLevelAndPitch) {
  const double seconds = 0.5;
  for (const Effect &e : kEffects) {
    SCOPED_TRACE(e.name);
    const std::string path = e.ogg ? makeOgg(dir, e.name, e.rate, e.tones, seconds)
                                   : makeWave(dir, e.name, e.rate, e.bits, e.tones, seconds);
    ASSERT_FALSE(path.empty());
    KSound sound;
    ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 1));
    const KORBANEWAVEFORMATEX *f = KSoundInspector::format(sound);
    ASSERT_NE(f, nullptr);
    const int channels = static_cast<int>(e.tones.size());
    EXPECT_EQ(f->wFormatTag, 1);
    EXPECT_EQ(f->nChannels, channels);
    EXPECT_EQ(f->nSamplesPerSec, static_cast<std::uint32_t>(e.rate));
    EXPECT_EQ(f->wBitsPerSample, e.bits);
    EXPECT_EQ(f->nBlockAlign, channels * e.bits / 8);
    // At 22050 Hz half a second is 11025 frames, so 16-bit stereo must hold 44100 bytes. The
    // decoded ogg has to match this exactly as well.
    const std::uint32_t frames = static_cast<std::uint32_t>(e.rate * seconds);
    EXPECT_EQ(KSoundInspector::wavLength(sound), frames * f->nBlockAlign);
    if (e.ogg) {
      EXPECT_EQ(f->cbSize, 20);
      EXPECT_EQ(f->nAvgBytesPerSec, static_cast<std::uint32_t>(channels * e.rate * 2));
      EXPECT_EQ(KSoundInspector::wavData(sound), KSoundInspector::wavDataStart(sound));
    }
    EXPECT_EQ(bufferPan(KSoundInspector::buffer(sound, 0)), 0);

    sound.playSample();
    // A hundred frames more than the effect lasts, to see it end.
    const auto out = pull(44100 * seconds + 100);
    const std::size_t all = static_cast<std::size_t>(44100 * seconds);
    for (int side = 0; side < 2; ++side) {
      // A mono effect must sound the same on both sides, so both are checked against its single
      // tone.
      const int hertz = e.tones[channels == 1 ? 0 : side];
      EXPECT_NEAR(crossings(out, side, 0, all), hertz * seconds, 2) << "side " << side;
      EXPECT_NEAR(peak(out, side, 0, all), 16384 * fullLevel, 16384 * 0.03) << "side " << side;
    }
    // Starts ten frames late, to leave room for the last samples of a rate conversion.
    EXPECT_EQ(peak(out, 0, all + 10, all + 100), 0) << "it played once";
    EXPECT_FALSE(playing(KSoundInspector::buffer(sound, 0)));
  }
}

TEST_F(EffectTest, PanAndVolumeReachTheOutput) {
  const std::string path = makeWave(dir, "tone.wav", 44100, 16, {440}, 0.1);
  KSound sound;
  ASSERT_TRUE(sound.loadSample(path.c_str(), 50, false, 1));
  struct Case {
    long pan;
    double left, right;  // of the centred level
  };
  // Pan only lowers the side it moves away from; the other keeps its level. At -50 the right side
  // loses 15.05 dB, a factor of about 0.177.
  const Case cases[] = {
      {0, 1, 1},
      {-100, 1, 0},
      {100, 0, 1},
      {-50, 1, std::pow(10.0, -1505 / 2000.0)},
      {90, std::pow(10.0, -5000 / 2000.0), 1},
  };
  // A factor of about 0.384, so a peak near 6294.
  const double level = 16384 * std::pow(10.0, -831 / 2000.0);  // volume 50: row 50
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pan);
    sound.setPan(c.pan);
    sound.playSample();
    // Exactly the length of the effect, 0.1 s, so each case begins after the one before has played
    // out.
    const auto out = pull(4410);
    EXPECT_NEAR(peak(out, 0, 0, 4410), level * c.left, 16384 * 0.01);
    EXPECT_NEAR(peak(out, 1, 0, 4410), level * c.right, 16384 * 0.01);
  }
}

TEST_F(EffectTest, CopiesTakeTurnsAndEachStartCutsOffTheOneBefore) {
  const std::string path = makeWave(dir, "tone.wav", 44100, 16, {440}, 0.1);
  struct Case {
    short asked;
    short copies;
    std::vector<int> order;
  };
  // A start moves on to the next copy before playing, so with three copies the order is 1, 2, 0
  // and slot 0 comes last. The number asked for is held between 1 and 9: -3 gives one copy, 12
  // gives nine.
  const Case cases[] = {
      {3, 3, {1, 2, 0, 1, 2, 0}},
      {1, 1, {0, 0, 0}},
      {0, 1, {0, 0}},
      {-3, 1, {0, 0}},
      {12, 9, {1, 2, 3, 4, 5, 6, 7, 8, 0, 1}},
      {2, 2, {1, 0, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.asked);
    KSound sound;
    ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, c.asked));
    EXPECT_EQ(KSoundInspector::copies(sound), c.copies);
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(KSoundInspector::buffer(sound, i) != nullptr, i < c.copies) << "slot " << i;
    EXPECT_EQ(KSoundInspector::current(sound), 0);
    for (int expected : c.order) {
      sound.playSample();
      EXPECT_EQ(KSoundInspector::current(sound), expected);
      IDirectSoundBuffer *started = KSoundInspector::buffer(sound, expected);
      EXPECT_TRUE(playing(started));
      // Matters once the order comes round: the copy was left 200 bytes in by its last turn and
      // has to go back to 0.
      EXPECT_EQ(position(started), 0u) << "starts from its beginning";
      pull(100);
      // 100 frames of 16-bit mono at the output's own rate, two bytes each.
      EXPECT_EQ(position(started), 200u);
    }
  }
}

TEST_F(EffectTest, OverlappingCopiesSumAndTheFourthStartCutsOffTheFirst) {
  // 0.1 s of a constant level: three starts 10 ms apart sound together.
  std::vector<std::uint8_t> wave = riffHeader();
  // With a constant level the sum does not depend on the phase of the copies, so a single frame
  // tells how many are sounding. Three reach about 8876, well below the 16-bit limit.
  fmtChunk(wave, 1, 16, 44100);
  dataChunk(wave, 4410 * 2, std::vector<std::int16_t>(4410, 3000));
  const std::string path = writeFile(dir, "level.wav", wave);
  KSound sound;
  ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 3));
  // Starts copies 1, 2 and 0 at frames 0, 441 and 882, and leaves the output at frame 1323.
  for (int i = 0; i < 3; ++i) {
    sound.playSample();
    pull(441);
  }
  EXPECT_NEAR(pull(1)[0], 3 * 3000 * fullLevel, 2);
  sound.playSample();  // copy 1 again: still three sounding
  EXPECT_NEAR(pull(1)[0], 3 * 3000 * fullLevel, 2);
  // Copy 1 restarted at frame 1324 and lasts until 5734. This pull leads to frame 5294, just past
  // the end of copy 0 at 5292 and well past that of copy 2 at 4851.
  pull(4410 - 441);  // copies 2 and 0 have ended, the restarted copy 1 has not
  EXPECT_NEAR(pull(1)[0], 3000 * fullLevel, 2);
}

TEST_F(EffectTest, ALoopingEffectSoundsUntilLoadedAgainOrDeleted) {
  const std::string path = makeWave(dir, "loop.wav", 44100, 16, {440}, 0.05);
  const std::string other = makeWave(dir, "other.wav", 44100, 16, {660}, 0.05);
  auto *sound = new KSound;
  // The last KSound to go closes the device, and the pull after the delete below still needs it.
  KSound keepsTheDeviceOpen;
  ASSERT_TRUE(sound->loadSample(path.c_str(), 100, true, 2));
  EXPECT_EQ(KSoundInspector::loopState(*sound), 1);
  sound->playSample();
  // Twenty rounds of the loop. Each holds 22 whole cycles of 440 Hz, so the joins do not upset the
  // count.
  auto out = pull(44100);
  EXPECT_NEAR(crossings(out, 0, 0, 44100), 440, 3) << "a second of a 50 ms loop";
  // Slot 1, because the first start has already moved on from slot 0.
  IDirectSoundBuffer *first = KSoundInspector::buffer(*sound, 1);
  sound->playSample();  // the next copy starts; the first goes on
  EXPECT_TRUE(playing(first));
  EXPECT_TRUE(playing(KSoundInspector::buffer(*sound, 0)));
  // Both copies are looping at this point, so the silence below needs both to be stopped.
  ASSERT_TRUE(sound->loadSample(other.c_str(), 100, false, 1));
  EXPECT_EQ(peak(pull(441), 0, 0, 441), 0) << "loading again stopped the loop";
  sound->loadSample(path.c_str(), 100, true, 1);
  sound->playSample();
  delete sound;
  EXPECT_EQ(peak(pull(441), 0, 0, 441), 0) << "deleting stopped the loop";
}

TEST_F(EffectTest, VolumeIsStoredAsGivenAndClampedAtTheStart) {
  const std::string path = makeWave(dir, "tone.wav", 44100, 16, {440}, 0.05);
  KSound sound;
  ASSERT_TRUE(sound.loadSample(path.c_str(), 150, false, 1));
  EXPECT_EQ(KSoundInspector::volume(sound), 150);
  sound.playSample();
  // Loading kept the 150; it is the start that writes the limited value back and sets the buffer
  // from it.
  EXPECT_EQ(KSoundInspector::volume(sound), 100);
  EXPECT_EQ(bufferVolume(KSoundInspector::buffer(sound, 0)), -12);
  // The effects master reaches an effect at its next start, not before.
  KSound::setGlobalVolumes(-1, 50);
  EXPECT_EQ(bufferVolume(KSoundInspector::buffer(sound, 0)), -12);
  sound.playSample();
  // Volume 100 under a master of 50 gives the same attenuation as volume 50 under a full master.
  EXPECT_EQ(bufferVolume(KSoundInspector::buffer(sound, 0)), -831);
}

TEST_F(EffectTest, ALostBufferMetAtAStartIsRestoredAndTheNextStartPlays) {
  const std::string path = makeWave(dir, "tone.wav", 44100, 16, {440}, 0.1);
  KSound sound;
  ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 2));
  // Both copies are lost, although the next start meets only copy 1. This shows whether the
  // restore covers the copy that was not asked to play.
  platform::testseam::loseSoundBuffer(KSoundInspector::buffer(sound, 0));
  platform::testseam::loseSoundBuffer(KSoundInspector::buffer(sound, 1));
  sound.playSample();  // copy 1: lost, restored, silent this time
  EXPECT_EQ(peak(pull(4410), 0, 0, 4410), 0);
  DWORD status = 0;
  KSoundInspector::buffer(sound, 1)->getStatus(&status);
  EXPECT_EQ(status & platform::DSBSTATUS_BUFFERLOST, 0u);
  KSoundInspector::buffer(sound, 0)->getStatus(&status);
  EXPECT_EQ(status & platform::DSBSTATUS_BUFFERLOST, 0u) << "every copy is restored";

  // The silent start still used up its turn on copy 1, so copy 0 comes next.
  for (int copy : {0, 1}) {
    sound.playSample();
    EXPECT_EQ(KSoundInspector::current(sound), copy);
    const auto out = pull(4410);
    // Restoring a buffer brings back its memory but not its content, so hearing the tone shows
    // that the samples were written again. 440 Hz over 0.1 s is 44 cycles.
    EXPECT_NEAR(crossings(out, 0, 0, 4410), 44, 2) << "copy " << copy << " was rewritten";
    EXPECT_NEAR(peak(out, 0, 0, 4410), 16384 * fullLevel, 16384 * 0.03);
  }
}

// The file on which libvorbis divides by zero while a stream decodes it, loaded as an
// effect: effects decode through the same guarded call, so the load fails cleanly
// (nothing of it decodes), holds nothing, and the sound loads and plays the next file.
TEST_F(EffectTest, TheFileThatFaultsTheStreamDecoderFailsCleanlyAsAnEffect) {
  const std::string path =
      std::string(PROJECT_SOURCE_DIR) + "/tests/fuzz/corpus/stream/decoder-divides-by-zero.ogg";
  KSound sound;
  // Two copies are asked for, and neither may remain after the failure; empty() looks through
  // every slot.
  EXPECT_FALSE(sound.loadSample(path.c_str(), 100, false, 2));
  EXPECT_TRUE(KSoundInspector::empty(sound));
  // Starting a sound that holds no buffer must do nothing, and the output stays silent.
  sound.playSample();
  EXPECT_EQ(peak(pull(441), 0, 0, 441), 0);

  const std::string tone = makeOgg(dir, "after-the-fault.ogg", 44100, {441}, 1);
  // The same object is used again on purpose, to show that the failed load left nothing that
  // hinders the next one.
  ASSERT_TRUE(sound.loadSample(tone.c_str(), 100, false, 2));
  sound.playSample();
  EXPECT_NEAR(peak(pull(4410), 0, 0, 4410), 16384 * fullLevel, 16384 * 0.03);
}

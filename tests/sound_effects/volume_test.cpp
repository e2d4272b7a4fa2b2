// The volume and pan tables, what setVolume, setPan and the masters apply, and the one
// sound device shared by every live sound.
#include <cstdlib>

#include "effect_files.h"

using namespace effects;

TEST_F(EffectTest, TablesHoldTheirRows) {
  KSound opensTheDevice;  // the tables are filled when the device opens
  // Each halving of the row costs about 831: row 100 gives 0, row 50 gives -831 and row 25 gives
  // -1662. Row 0 lies off that curve and holds the floor of -10000.
  const std::pair<int, int> fechner[] = {
      {0, -10000}, {1, -5523}, {2, -4691}, {5, -3592}, {10, -2761}, {20, -1930},
      {25, -1662}, {50, -831}, {64, -535},  {72, -393},  {80, -267},  {81, -252},
      {90, -126},  {92, -100}, {99, -12},   {100, 0}};
  for (const auto &[row, value] : fechner) EXPECT_EQ(fechnerTable[row], value) << "row " << row;
  // Row 100 is the centre, so a pan p reads row p + 100. Below the centre each halving of the row
  // costs about 1505 (row 50 gives -1505, row 25 gives -3010); the rows above mirror these with
  // the sign turned.
  const std::pair<int, int> panning[] = {
      {0, -10000}, {1, -10000}, {2, -8496},  {10, -5000},  {25, -3010},  {50, -1505},
      {75, -624},  {90, -228},  {99, -21},   {100, 0},     {101, 21},    {110, 228},
      {150, 1505}, {190, 5000}, {198, 8496}, {199, 10000}, {200, 10000}};
  for (const auto &[row, value] : panning) EXPECT_EQ(panningtable[row], value) << "row " << row;
  for (int i = 1; i <= 100; ++i) EXPECT_GE(fechnerTable[i], fechnerTable[i - 1]) << i;
  // Row 100 is paired with itself, so this also holds the centre to exactly 0.
  for (int i = 0; i <= 200; ++i) EXPECT_EQ(panningtable[i], -panningtable[200 - i]) << i;
}

TEST_F(EffectTest, VolumesAndPansApplyThroughTheTables) {
  const std::string path = makeWave(dir, "tone.wav", 44100, 16, {440}, 0.05);
  KSound sound;
  ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 3));
  struct Case {
    int musicMaster, sfxMaster;
    std::int8_t type;  // 0 an effect, 1 a stream
    int volume;
    int stored;
    LONG applied;
  };
  // The master for the type scales the volume as a percentage, the fraction is dropped and the
  // result picks the table row: 50 under an effects master of 81 is 40.5, so row 40 and -1098; a
  // stream's 80 under a music master of 72 is 57.6, so row 57 and -674. Full volume gives -12, the
  // value of row 99, not the 0 of row 100. The master of 2147483647 would overflow a 32-bit
  // product. The stored volume is cut to 0 to 100 and leaves the masters out.
  const Case cases[] = {
      {100, 100, 0, 100, 100, -12},   {100, 100, 0, 80, 80, -267},
      {100, 100, 0, 50, 50, -831},    {100, 100, 0, 0, 0, -10000},
      {100, 100, 0, 150, 100, -12},   {100, 100, 0, -5, 0, -10000},
      {100, 81, 0, 100, 100, -252},   {100, 81, 0, 50, 50, -1098},
      {100, 81, 0, 20, 20, -2197},    {72, 100, 1, 80, 80, -674},
      {72, 100, 0, 80, 80, -267},     {100, 200, 0, 50, 50, -12},
      {100, 2147483647, 0, 100, 100, -12}, {100, 0, 1, 100, 100, -12},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "masters " << c.musicMaster << "/" << c.sfxMaster
                                    << " type " << int(c.type) << " volume " << c.volume);
    KSound::setGlobalVolumes(c.musicMaster, c.sfxMaster);
    // The type picks the master, so both are in place before setVolume works out the level.
    KSoundInspector::type(sound) = c.type;
    sound.setVolume(c.volume);
    EXPECT_EQ(KSoundInspector::volume(sound), c.stored);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bufferVolume(KSoundInspector::buffer(sound, i)), c.applied);
  }
  KSoundInspector::type(sound) = 0;

  // Pans beyond 100 either way are cut to the edge, and -99 already reads row 1, which holds the
  // same -10000 as row 0.
  const std::pair<long, LONG> pans[] = {{-150, -10000}, {150, 10000}, {-99, -10000},
                                        {99, 10000},    {0, 0},       {-50, -1505},
                                        {1, 21},        {-100, -10000}};
  for (const auto &[pan, applied] : pans) {
    sound.setPan(pan);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bufferPan(KSoundInspector::buffer(sound, i)), applied) << pan;
  }
}

TEST_F(EffectTest, NegativeMastersAreIgnoredAndASoundWithoutBuffersOnlyStores) {
  KSound::setGlobalVolumes(40, 30);
  // Each argument is judged by itself: -1 leaves the music master at 40 while the 20 beside it
  // still takes effect.
  KSound::setGlobalVolumes(-1, 20);
  EXPECT_EQ(KSound::_masterMUSICvolume, 40);
  EXPECT_EQ(KSound::_masterSFXvolume, 20);
  KSound::setGlobalVolumes(10, -7);
  EXPECT_EQ(KSound::_masterMUSICvolume, 10);
  EXPECT_EQ(KSound::_masterSFXvolume, 20);

  KSound fresh;
  EXPECT_EQ(KSoundInspector::volume(fresh), 80);
  EXPECT_EQ(KSoundInspector::copies(fresh), 1);
  EXPECT_TRUE(KSoundInspector::empty(fresh));
  fresh.setVolume(50);
  fresh.setPan(30);
  fresh.playSample();
  EXPECT_EQ(KSoundInspector::volume(fresh), 50);
  EXPECT_TRUE(KSoundInspector::empty(fresh));
}

TEST_F(EffectTest, TheFirstLiveSoundOpensTheDeviceAndTheLastReleasesIt) {
  // The counts below hold only if no sound from elsewhere is still alive.
  ASSERT_EQ(KSound::_instanceCount, 0);
  ASSERT_EQ(KSound::directSoundPtr, nullptr);
  auto *a = new KSound;
  IDirectSound *device = KSound::directSoundPtr;
  ASSERT_NE(device, nullptr);
  auto *b = new KSound;
  auto *c = new KSound;
  EXPECT_EQ(KSound::directSoundPtr, device) << "opened once for all";
  EXPECT_EQ(KSound::_instanceCount, 3);
  // The sound that opened the device goes first, to show that the device hangs on the count of
  // live sounds and not on its opener.
  delete a;
  delete c;
  EXPECT_EQ(KSound::directSoundPtr, device) << "two of three gone: still open";
  EXPECT_EQ(KSound::_instanceCount, 1);
  delete b;
  EXPECT_EQ(KSound::directSoundPtr, nullptr);
  EXPECT_EQ(KSound::_instanceCount, 0);

  KSound again;
  EXPECT_NE(KSound::directSoundPtr, nullptr) << "a later sound opens a new device";
  EXPECT_EQ(gFREQUENCY, 44100.0f);
  EXPECT_TRUE(_acceleratedDSound);
}

// With no audio output the first sound lives on silently; a later one opens the device,
// which stays until both are gone.
TEST_F(EffectTest, ASoundWithoutADeviceStaysSilentAndALaterOneOpensIt) {
  const std::string path = makeWave(dir, "tone.wav", 44100, 16, {440}, 0.05);
  platform::testseam::pullSoundByHand(false);
  // SDL reads this variable when it starts its audio, and an unknown driver name makes that fail.
  // It has to stand only while the constructor runs, and is cleared at once so that the later
  // opening does not meet it.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto *silent = new KSound;
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(KSound::directSoundPtr, nullptr);
  EXPECT_FALSE(silent->loadSample(path.c_str(), 100, false, 1));
  EXPECT_TRUE(KSoundInspector::empty(*silent));
  silent->playSample();
  silent->setVolume(60);
  EXPECT_EQ(KSoundInspector::volume(*silent), 60);

  platform::testseam::pullSoundByHand(true);
  auto *second = new KSound;
  ASSERT_NE(KSound::directSoundPtr, nullptr);
  EXPECT_TRUE(second->loadSample(path.c_str(), 100, false, 1));
  EXPECT_TRUE(silent->loadSample(path.c_str(), 100, false, 1)) << "the device is open now";
  delete second;
  EXPECT_NE(KSound::directSoundPtr, nullptr);
  // The silent sound was counted although it opened nothing, so the device outlived the second
  // sound, which had opened it.
  delete silent;
  EXPECT_EQ(KSound::directSoundPtr, nullptr);
}

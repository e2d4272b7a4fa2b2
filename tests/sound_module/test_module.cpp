// Tracker modules rendered by the refill thread, pulled through the mixer by hand.
#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../sound_stream/ksound_internals.h"
#include "../sound_stream/ogg_fixture.h"
#include "KSoundModuleDecode.h"
#include "child_process.h"
#include "module_fixture.h"
#include "process_memory.h"

namespace {

using namespace streamtest;
using Bytes = std::vector<std::uint8_t>;

// Tests work on real files in a temporary folder. Playback advances only when a test pulls frames,
// so a test can step the stream half a buffer at a time and look at what the refill thread wrote
// in between.
class Module : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    ASSERT_TRUE(dir.ok());
  }
  // A module of 8 orders whose listed patterns sound, written to a file.
  std::string moduleFile(const std::string &name, const std::set<int> &sounding) {
    // Order i plays pattern i, so {5} gives a tune that is silent until order 5.
    const std::string path = dir / name;
    oggfixture::writeFile(path, modfixture::makeModule(8, sounding));
    return path;
  }
  static bool silent(const Bytes &bytes) { return allZero(bytes); }

  TempFolder dir{"ksound-module"};
};

// Loading prepares the format, the buffer and the renderer but starts no thread; that waits for
// playStream.
TEST_F(Module, LoadsStoppedAndSilentAtOrderZero) {
  KSound sound;
  ASSERT_TRUE(sound.loadModule(moduleFile("tune.mod", {0}).c_str()));
  EXPECT_NE(KSoundInspector::module(sound), nullptr);
  EXPECT_EQ(KSoundInspector::currentOrder(sound), 0);
  EXPECT_EQ(KSoundInspector::type(sound), 1);
  const KORBANEWAVEFORMATEX *format = KSoundInspector::format(sound);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->wFormatTag, 1);
  EXPECT_EQ(format->nChannels, 2);
  EXPECT_EQ(format->nSamplesPerSec, 44100u);
  EXPECT_EQ(format->nAvgBytesPerSec, 4u * 44100u);
  EXPECT_EQ(format->nBlockAlign, 4);
  EXPECT_EQ(format->wBitsPerSample, 16);
  EXPECT_FALSE(playing(sound));
  EXPECT_TRUE(silent(bufferBytes(sound)));
  EXPECT_FALSE(KSoundInspector::completed(sound));
  EXPECT_EQ(KSoundInspector::thread(sound), nullptr);
  EXPECT_EQ(KSoundInspector::image(sound), nullptr);  // DUMB keeps its own copy
}

TEST_F(Module, DamagedOrForeignFilesFailAndLeaveTheSoundEmpty) {
  // The whole module is 1084 header bytes, 8 patterns of 1024 and 64 sample bytes, 9340 in all.
  // The cut at 600 falls among the sample headers, and dropping 10 bytes shortens only the sample
  // data.
  const Bytes good = modfixture::makeModule(8, {0});
  // Fills the file with one byte value and lays the tag over it at the given offset, without its
  // terminating zero, so that a loader choosing by signature gets past its first check and then
  // meets nonsense.
  auto signed_ = [](const char *tag, std::size_t at, std::size_t size) {
    Bytes bytes(size, 0x41);
    std::copy(tag, tag + std::strlen(tag), bytes.begin() + static_cast<long>(at));
    return bytes;
  };
  struct Case {
    const char *name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"header cut", Bytes(good.begin(), good.begin() + 600)},
      {"samples cut", Bytes(good.begin(), good.end() - 10)},
      {"text", Bytes(3000, 'x')},
      {"IT signature, garbage after", signed_("IMPM", 0, 2000)},
      {"XM signature, garbage after", signed_("Extended Module: ", 0, 2000)},
      {"S3M signature, garbage after", signed_("SCRM", 44, 2000)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "bad";
    oggfixture::writeFile(path, c.bytes);
    // A new sound for each case, so nothing left by one failure can hide or cause another.
    KSound sound;
    EXPECT_FALSE(sound.loadModule(path.c_str()));
    EXPECT_EQ(KSoundInspector::module(sound), nullptr);
    EXPECT_EQ(KSoundInspector::renderer(sound), nullptr);
    EXPECT_EQ(KSoundInspector::buffer(sound), nullptr);
    // With no buffer to play, starting must be harmless and must not create a refill thread.
    sound.playStream(true);
    EXPECT_EQ(KSoundInspector::thread(sound), nullptr);
  }
  KSound sound;
  EXPECT_FALSE(sound.loadModule((dir / "missing.mod").c_str()));
}

// What a child reports by its exit status; a fault that ends it shows as its signal.
std::string childOutcome(int status) {
  if (WIFSIGNALED(status)) return std::string("ended by ") + strsignal(WTERMSIG(status));
  if (!WIFEXITED(status)) return "did not end";
  switch (WEXITSTATUS(status)) {
    case 0: return "ok";
    case 1: return "the faulting module loaded";
    case 2: return "the failed load left something in the sound";
    case 3: return "the good module did not load";
    case 4: return "the good module played silence";
    case 5: return "the faulting renderer reported success";
    case 6: return "a good renderer after the fault rendered silence";
    case 7: return "the child's memory could not be limited or measured";
    case 8: return "the failed load and the good one had more than 64 MiB resident";
    default: return "exit " + std::to_string(WEXITSTATUS(status));
  }
}

// Modules whose song tempo is 0: DUMB divides by it as soon as the song plays. They run in
// a child process, so that a fault fails the test instead of ending the test program.
class FaultingModule : public Module {
 protected:
  void SetUp() override {
    Module::SetUp();
    const std::string command = "python3 '" TEST_SOURCE_DIR "/sound_module/make_modules.py' '" +
                                dir.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // For a child: the hostile module fails to load and leaves the sound empty, then the good
  // one loads and plays; the result says which step failed, as childOutcome reads it.
  static int failsAndTheGoodOnePlays(const std::string &hostile, const std::string &good) {
    KSound sound;
    if (sound.loadModule(hostile.c_str())) return 1;
    if (KSoundInspector::module(sound) || KSoundInspector::renderer(sound) ||
        KSoundInspector::buffer(sound))
      return 2;
    if (!sound.loadModule(good.c_str())) return 3;
    sound.playStream(true);
    if (!pullHalfAndWaitForRefill(sound) || silent(half(sound, 0))) return 4;
    return 0;
  }

  void expectLoadsAndPlays(const char *name) {
    SCOPED_TRACE(name);
    KSound sound;
    ASSERT_TRUE(sound.loadModule((dir / name).c_str()));
    sound.playStream(true);
    ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
    EXPECT_FALSE(silent(half(sound, 0)));
  }
};

TEST_F(FaultingModule, FailsToLoadAndAGoodModuleThenLoadsAndPlays) {
  for (const char *name : {"tempo0.it", "tempo0.s3m"}) {
    SCOPED_TRACE(name);
    const std::string faulting = dir / name;
    const std::string good = moduleFile("good.mod", {0});
    const int status = waitStatusOfChild([&] { return failsAndTheGoodOnePlays(faulting, good); });
    EXPECT_EQ(childOutcome(status), "ok");
  }
  // The same modules with a real tempo load and play: only the tempo is at fault.
  for (const char *name : {"square.it", "square.s3m"}) expectLoadsAndPlays(name);
}

// Modules whose sample headers claim far more data than the file holds, and one that DUMB
// cannot read without writing through an unset pointer, each beside a good module of its
// format. DUMB would allocate and write what the header claims; the load must fail without
// that, and the good module then load and play. Each runs in a child that may map at most
// 1 GiB more than it has, so that a reader that trusts the header fails there (by a failed
// allocation or by the peak it leaves) instead of taking the machine.
TEST_F(FaultingModule, HostileModulesFailToLoadWithoutTakingTheirMemory) {
  struct Case {
    const char *hostile;
    const char *good;
  };
  const Case cases[] = {
      {"huge.s3m", "square.s3m"},        {"large.s3m", "square.s3m"},
      {"huge.it", "square.it"},          {"large.it", "square.it"},
      {"large-packed.it", "square.it"},  {"packed-stereo.it", "square.it"},
      {"packed-cap.it", "square.it"},    {"huge.xm", "square.xm"},
      {"large.xm", "square.xm"},         {"flt8.mod", "good.mod"},
  };
  // An 8-channel Startrekker tag, on which DUMB writes through an unset pointer.
  Bytes startrekker = modfixture::makeModule(8, {0});
  std::memcpy(startrekker.data() + 1080, "FLT8", 4);
  oggfixture::writeFile(dir / "flt8.mod", startrekker);
  moduleFile("good.mod", {0});
  constexpr long long kMiB = 1 << 20;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hostile);
    const std::string hostile = dir / c.hostile, good = dir / c.good;
    const int status = waitStatusOfChild([&] {
      if (!processmemory::limitAddressSpaceToMore(1024 * kMiB)) return 7;
      const long long resident = processmemory::statusBytes("VmRSS");
      if (resident < 0 || !processmemory::resetPeakResident()) return 7;
      const int outcome = failsAndTheGoodOnePlays(hostile, good);
      const long long peak = processmemory::statusBytes("VmHWM");
      if (outcome != 0) return outcome;
      if (peak < 0) return 7;
      return peak - resident > 64 * kMiB ? 8 : 0;
    });
    EXPECT_EQ(childOutcome(status), "ok");
  }
  // A looped sample is kept only to its loop's end: what its header claims past the loop
  // need not be in the file.
  for (const char *name : {"loop-cut.it", "loop-cut.s3m"}) expectLoadsAndPlays(name);
}

// Rendering is guarded too: a renderer made straight from the quick reader, which does not
// play the song through, faults at its first render; the next renderer still renders.
TEST_F(FaultingModule, ARendererThatFaultsFailsItsRender) {
  const Bytes faulting = oggfixture::readFile(dir / "tempo0.it");
  const Bytes good = oggfixture::readFile(dir / "square.it");
  auto quickRead = [](const Bytes &bytes) {
    DUMBFILE *file =
        dumbfile_open_memory(reinterpret_cast<const char *>(bytes.data()), static_cast<long>(bytes.size()));
    DUH *module = dumb_read_it_quick(file);
    dumbfile_close(file);
    return module;
  };
  const int status = waitStatusOfChild([&] {
    std::vector<std::int16_t> pcm(2 * kFramesPerHalf);
    DUH *module = quickRead(faulting);
    DUH_SIGRENDERER *renderer = module ? KSoundModuleDecode::startAt(module, 0) : nullptr;
    if (!renderer) return 3;
    if (KSoundModuleDecode::render(renderer, 44100.0f, kFramesPerHalf, pcm.data())) return 5;
    unload_duh(module);
    module = quickRead(good);
    renderer = module ? KSoundModuleDecode::startAt(module, 0) : nullptr;
    if (!renderer || !KSoundModuleDecode::render(renderer, 44100.0f, kFramesPerHalf, pcm.data()))
      return 3;
    if (std::all_of(pcm.begin(), pcm.end(), [](std::int16_t s) { return s == 0; })) return 6;
    duh_end_sigrenderer(renderer);
    unload_duh(module);
    return 0;
  });
  EXPECT_EQ(childOutcome(status), "ok");
}

TEST_F(Module, PlaysThroughTheRefillThread) {
  KSound sound;
  ASSERT_TRUE(sound.loadModule(moduleFile("tune.mod", {0}).c_str()));
  sound.playStream(true);
  // One pull is 4096 frames of 4 bytes, 16,384 bytes or one half. Reaching the middle has the
  // thread refill half 0, which was just played; the next pull wraps to the start and has it
  // refill half 1.
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_FALSE(silent(half(sound, 0)));
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_FALSE(silent(half(sound, 1)));
  // The play position is back at the start, so this pull is the first to hear rendered music; the
  // two before it played the silence left by loading.
  const std::vector<std::int16_t> heard = pull(kFramesPerHalf);
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; }));
  EXPECT_EQ(volume(sound), fechnerTable[80]);  // the music master applies
}

TEST_F(Module, StopModuleRewindsAndSilences) {
  KSound sound;
  ASSERT_TRUE(sound.loadModule(moduleFile("tune.mod", {0}).c_str()));
  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  // The id is taken now because the sound drops its thread object in stopModule.
  const DWORD thread = KSoundInspector::thread(sound)->id();

  sound.stopModule();
  EXPECT_TRUE(threadGone(thread));
  EXPECT_EQ(KSoundInspector::thread(sound), nullptr);
  EXPECT_FALSE(playing(sound));
  EXPECT_EQ(playPosition(sound), 1u);
  EXPECT_TRUE(silent(bufferBytes(sound)));
  EXPECT_EQ(KSoundInspector::currentOrder(sound), 0);
  EXPECT_TRUE(KSoundInspector::completed(sound));

  // Played again, it renders once more: the flag is cleared by the start.
  sound.playStream(true);
  EXPECT_FALSE(KSoundInspector::completed(sound));
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_FALSE(silent(half(sound, 0)));
}

// Not reached by the engine's own flows: a refill that finds the completion flag set
// stops the module from the refill thread itself, which must not wait for itself.
TEST_F(Module, AStopReachedOnTheRefillThreadEndsThatThreadAtItsPass) {
  KSound sound;
  ASSERT_TRUE(sound.loadModule(moduleFile("tune.mod", {0}).c_str()));
  sound.playStream(true);
  // Kept so the thread can be watched after it stops itself; the object lasts until the next
  // playStream collects it.
  platform::Thread *thread = KSoundInspector::thread(sound);
  // Set before the pull, so the first refill already finds it.
  KSoundInspector::setCompleted(sound, true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  // The refill count can rise before the thread has ended, so its end is waited for separately.
  // The buffer is read only after that, with no thread left to write to it.
  EXPECT_TRUE(eventually([&] { return thread->finished(); }));
  EXPECT_FALSE(playing(sound));
  EXPECT_TRUE(silent(bufferBytes(sound)));
  EXPECT_EQ(KSoundInspector::currentOrder(sound), 0);

  sound.playStream(true);  // collects the old thread and starts a new one
  EXPECT_NE(KSoundInspector::thread(sound), nullptr);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_FALSE(silent(half(sound, 0)));
}

TEST_F(Module, PlaybackStartsAtTheOrderSet) {
  KSound sound;
  ASSERT_TRUE(sound.loadModule(moduleFile("order5.mod", {5}).c_str()));
  // From order 0 the first half is silent: only pattern 5 sounds.
  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_TRUE(silent(half(sound, 0)));

  sound.stopModule();
  sound.setModulePosition(5);
  EXPECT_EQ(KSoundInspector::currentOrder(sound), 5);
  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_FALSE(silent(half(sound, 0)));
  // A half lasts 4096 / 44100, about 0.09 seconds, far less than the 64 rows of a pattern, so the
  // renderer is still inside order 5.
  EXPECT_EQ(KSoundInspector::currentOrder(sound), 5);
}

TEST_F(Module, PlayingAgainDoesNotRewind) {
  KSound sound;
  ASSERT_TRUE(sound.loadModule(moduleFile("order5.mod", {5}).c_str()));
  sound.stopModule();
  sound.setModulePosition(5);
  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  // Called while the thread is running. A rewind would show at once as order 0, whose pattern is
  // empty.
  sound.playStream(true);
  EXPECT_EQ(KSoundInspector::currentOrder(sound), 5);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_FALSE(silent(half(sound, 0)));
}

TEST_F(Module, SetModulePositionNeedsAModuleAndARenderer) {
  KSound empty;
  empty.setModulePosition(3);  // nothing held: nothing happens
  EXPECT_EQ(KSoundInspector::renderer(empty), nullptr);

  KSound sound;
  ASSERT_TRUE(sound.loadModule(moduleFile("tune.mod", {0}).c_str()));
  // The module has 8 orders, so 100 lies past its end. The old renderer is gone even though no new
  // one could be made.
  sound.setModulePosition(100);  // DUMB cannot start there: no renderer, silence
  EXPECT_EQ(KSoundInspector::renderer(sound), nullptr);
  sound.setModulePosition(2);  // and with no renderer nothing is made
  EXPECT_EQ(KSoundInspector::renderer(sound), nullptr);
  // Without a renderer the thread still runs and still counts its refills, but what it writes is
  // silence.
  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  EXPECT_TRUE(silent(half(sound, 0)));
}

// stopModule does not depend on a module being loaded: the thread, the buffer and the flag end up
// as they do for one.
TEST_F(Module, StopModuleOnAVorbisStreamStopsItAndSetsTheFlag) {
  const std::string tune = oggfixture::makeTune(dir, "tune", 44100);
  ASSERT_FALSE(tune.empty());
  KSound sound;
  ASSERT_TRUE(sound.loadStream(tune.c_str()));
  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  sound.stopModule();
  EXPECT_EQ(KSoundInspector::thread(sound), nullptr);
  EXPECT_FALSE(playing(sound));
  EXPECT_TRUE(silent(bufferBytes(sound)));
  EXPECT_TRUE(KSoundInspector::completed(sound));
}

TEST_F(Module, LoadingAnotherSoundFreesTheModule) {
  const std::string tune = oggfixture::makeTune(dir, "tune", 44100);
  ASSERT_FALSE(tune.empty());
  KSound sound;
  ASSERT_TRUE(sound.loadModule(moduleFile("tune.mod", {0}).c_str()));
  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  // Loaded over a playing module without a stop in between, so loadStream itself has to end the
  // old playback before it frees what the refill thread was rendering from.
  ASSERT_TRUE(sound.loadStream(tune.c_str()));
  EXPECT_EQ(KSoundInspector::module(sound), nullptr);
  EXPECT_EQ(KSoundInspector::renderer(sound), nullptr);
  // The stream now decodes Vorbis in place of the module.
  sound.playStream(true);
  ASSERT_TRUE(pullHalfAndWaitForRefill(sound));
  // Equality with the first 16,384 decoded bytes shows that the stream starts at its beginning and
  // that no module audio is left in the half.
  EXPECT_EQ(half(sound, 0), slice(oggfixture::decode(tune), 0, kHalf));
}

}  // namespace

// vorbisfile's memory callbacks over a sound's file image, as fread/fseek/ftell would
// behave on the same bytes.
#include <cstdio>
#include <vector>

#include "ksound_internals.h"

namespace {

using streamtest::SoundTest;

// Calls vorbisfile's memory callbacks directly on a sound whose file image is ten known bytes, 'a'
// to 'j'. A test sets the read position through the reference that position() returns, makes a
// call with the sound as data source, and checks both the result and the position it leaves. SetUp
// lends the array to the sound and TearDown takes it back, because the sound is destroyed later,
// together with the fixture.
class MemoryCallbacks : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (int i = 0; i < 10; ++i) file[i] = static_cast<unsigned char>('a' + i);
    KSoundInspector::image(sound) = file;
    KSoundInspector::fileLength(sound) = 10;
    KSoundInspector::position(sound) = 0;
  }
  void TearDown() override {
    // The image is this fixture's, not the sound's.
    KSoundInspector::image(sound) = nullptr;
    KSoundInspector::fileLength(sound) = 0;
    SoundTest::TearDown();
  }
  std::uint32_t &position() { return KSoundInspector::position(sound); }
  size_t read(size_t bytes) { return oggReadCallback(out, 1, bytes, &sound); }

  KSound sound;
  unsigned char file[10];
  char out[32] = {};
};

TEST_F(MemoryCallbacks, ReadsToTheEndThenGivesZeroAndStartsOver) {
  position() = 1;
  EXPECT_EQ(read(8), 8u);  // 9 left: 8 copied
  EXPECT_EQ(std::string(out, 8), "bcdefghi");
  EXPECT_EQ(position(), 9u);
  EXPECT_EQ(read(8), 1u);  // the last byte
  EXPECT_EQ(out[0], 'j');
  EXPECT_EQ(read(8), 0u);  // end of data
  EXPECT_EQ(position(), 0u);
  EXPECT_EQ(read(3), 3u);  // and the next read starts again at the beginning
  EXPECT_EQ(std::string(out, 3), "abc");
}

TEST_F(MemoryCallbacks, ReadAtTheEndGivesZeroAndRewinds) {
  position() = 10;
  EXPECT_EQ(read(4), 0u);
  EXPECT_EQ(position(), 0u);
}

// The result counts bytes, 2 * 3 = 6, where fread would count 3 items; with an item size of 1 the
// two agree.
TEST_F(MemoryCallbacks, ItemSizeTimesCountIsTheByteCount) {
  EXPECT_EQ(oggReadCallback(out, 2, 3, &sound), 6u);
  EXPECT_EQ(position(), 6u);
}

// 0x80000000 is -2147483648 as a signed 32-bit number. It is refused outright, not cut down to the
// 8 bytes left.
TEST_F(MemoryCallbacks, ACountNegativeAs32BitsIsRefused) {
  position() = 2;
  EXPECT_EQ(oggReadCallback(out, 1, 0x80000000u, &sound), static_cast<size_t>(-1));
  EXPECT_EQ(position(), 2u);
}

TEST_F(MemoryCallbacks, SeekAndTell) {
  struct Case {
    const char *what;
    std::uint32_t from;
    ogg_int64_t offset;
    int origin;
    long expected;
  };
  // Targets are clamped to the length of 10. 4 - 5 gives 4294967295 in unsigned 32 bits, which is
  // past the end and so becomes 10.
  const Case cases[] = {
      {"from the start", 7, 3, SEEK_SET, 3},
      {"from the start beyond the length", 0, 11, SEEK_SET, 10},
      {"from here", 4, 3, SEEK_CUR, 7},
      {"back from here", 4, -3, SEEK_CUR, 1},
      {"back before the start wraps to the end", 4, -5, SEEK_CUR, 10},
      {"0 from the end is the length", 2, 0, SEEK_END, 10},
      {"back from the end", 2, -4, SEEK_END, 6},
      {"an unknown origin goes to the end", 2, 1, 7, 10},
      {"only the low 32 bits count", 0, (ogg_int64_t(1) << 32) + 5, SEEK_SET, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    position() = c.from;
    // A clamped seek reports success too, so only the tell shows where it landed.
    EXPECT_EQ(oggSeekCallback(&sound, c.offset, c.origin), 0);
    EXPECT_EQ(oggTellCallback(&sound), c.expected);
  }
}

TEST_F(MemoryCallbacks, NoSourceFailsAndCloseLeavesTheImage) {
  EXPECT_EQ(oggReadCallback(out, 1, 4, nullptr), static_cast<size_t>(-1));
  EXPECT_EQ(oggSeekCallback(nullptr, 0, SEEK_SET), -1);
  EXPECT_EQ(oggTellCallback(nullptr), -1);
  EXPECT_EQ(oggCloseCallback(&sound), -1);
  EXPECT_EQ(KSoundInspector::image(sound), file);
  EXPECT_EQ(read(2), 2u);
}

}  // namespace

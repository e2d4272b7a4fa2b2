// The WAVE scan, the reading of a file into memory, and loads that fail: every failure
// gives false and an empty sound, and nothing reads past the file image.
#include <fstream>
#include <iterator>

#include "effect_files.h"

using namespace effects;

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so a caller that needs
// a minimum length has to make sure of the file first.
std::vector<std::uint8_t> fileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The declared length is passed apart from the samples so that the two can disagree. The image is
// 12 bytes of RIFF header, 24 of fmt chunk and 8 of data tag and length, then the samples: four of
// them make 52 bytes.
std::vector<std::uint8_t> wave(std::uint32_t declared, const std::vector<std::int16_t> &samples,
                               int channels = 1, int bits = 16) {
  std::vector<std::uint8_t> v = riffHeader();
  fmtChunk(v, channels, bits, 22050);
  dataChunk(v, declared, samples);
  return v;
}

}  // namespace

TEST_F(EffectTest, LoadsThatFailLeaveTheSoundEmpty) {
  std::vector<std::uint8_t> dataFirst = riffHeader();
  // The scan ends at the data tag, so a fmt chunk behind it is not seen and the load has no format
  // to work with.
  dataChunk(dataFirst, 8, {1, 2, 3, 4});
  fmtChunk(dataFirst, 1, 16, 22050);
  std::vector<std::uint8_t> noData = riffHeader();
  fmtChunk(noData, 1, 16, 22050);
  std::vector<std::uint8_t> tagAtTheEnd = riffHeader();
  fmtChunk(tagAtTheEnd, 1, 16, 22050);
  putText(tagAtTheEnd, "data");
  put16(tagAtTheEnd, 7);  // the length field runs off the end of the file
  const std::string ogg = makeOgg(dir, "good.ogg", 22050, {440}, 0.2);
  ASSERT_FALSE(ogg.empty());
  std::vector<std::uint8_t> oggBytes = fileBytes(ogg);
  std::vector<std::uint8_t> corruptOgg = oggBytes;
  // The step starts at byte 0, so the "OggS" mark that opens the file is spoilt along with bytes
  // all through the pages.
  for (std::size_t i = 0; i < corruptOgg.size(); i += 7) corruptOgg[i] ^= 0xA5;
  // The first page of a Vorbis stream takes 58 bytes: a 27-byte page header, one segment length
  // and the 30-byte identification packet. Sixty bytes therefore end just inside the second page,
  // before the remaining Vorbis headers.
  const std::vector<std::uint8_t> headerOnlyOgg(oggBytes.begin(), oggBytes.begin() + 60);

  struct Case {
    const char *what;
    std::string path;
  };
  // The lengths 2^31 and 2^32-1 are negative when read as signed 32-bit numbers and are refused
  // outright, unlike the length of 1,000,000 in a later test, which is cut to what is there. The
  // file fake.ogg.wav holds a WAVE image that would load under another name; it fails because
  // ".ogg" counts even when it is not at the end of the name.
  const Case cases[] = {
      {"a missing file", dir.file("missing.wav")},
      {"a folder", dir.file("")},
      {"an empty file", writeFile(dir, "empty.wav", {})},
      {"five bytes", writeFile(dir, "five.wav", {'R', 'I', 'F', 'F', 0})},
      {"data before fmt", writeFile(dir, "datafirst.wav", dataFirst)},
      {"no data tag", writeFile(dir, "nodata.wav", noData)},
      {"data tag at the very end", writeFile(dir, "tagend.wav", tagAtTheEnd)},
      {"data length 0", writeFile(dir, "zero.wav", wave(0, {1, 2, 3, 4}))},
      {"data length 2^31", writeFile(dir, "huge.wav", wave(0x80000000u, {1, 2, 3, 4}))},
      {"data length 2^32-1", writeFile(dir, "allbits.wav", wave(0xFFFFFFFFu, {1, 2, 3, 4}))},
      {"three channels", makeWave(dir, "three.wav", 22050, 16, {440, 550, 660}, 0.05)},
      {"24 bits", makeWave(dir, "deep.wav", 22050, 24, {440}, 0.05)},
      {"32-bit PCM by hand", writeFile(dir, "wide.wav", wave(16, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 32))},
      {"a corrupt Ogg file", writeFile(dir, "corrupt.ogg", corruptOgg)},
      {"an Ogg file cut after its first page", writeFile(dir, "cut.ogg", headerOnlyOgg)},
      {"WAVE bytes named .ogg", writeFile(dir, "fake.ogg.wav", wave(8, {1, 2, 3, 4}))},
      {"a three-channel Ogg file", makeOgg(dir, "three.ogg", 22050, {440, 550, 660}, 0.05)},
      {"an empty .ogg", writeFile(dir, "empty.ogg", {})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The helpers that encode a file give an empty path when they fail. Such a path would not load
    // either, and the case would pass for the wrong reason.
    ASSERT_FALSE(c.path.empty());
    KSound sound;
    EXPECT_FALSE(sound.loadSample(c.path.c_str(), 100, false, 3));
    EXPECT_TRUE(KSoundInspector::empty(sound));
    sound.playSample();
    EXPECT_EQ(KSoundInspector::current(sound), 0) << "nothing to play";
    // A failed load after a good one empties the sound too.
    const std::string good = writeFile(dir, "good.wav", wave(8, {1, 2, 3, 4}));
    // One good load puts buffers in the sound, so the next check sees them removed and not merely
    // never made.
    ASSERT_TRUE(sound.loadSample(good.c_str(), 100, false, 1));
    EXPECT_FALSE(sound.loadSample(c.path.c_str(), 100, false, 1));
    EXPECT_TRUE(KSoundInspector::empty(sound));
  }
}

TEST_F(EffectTest, WaveFilesAreFoundByTheirTagsAlone) {
  // The name decides Vorbis by ".ogg" in exact case; anything else is scanned as WAVE.
  std::vector<std::uint8_t> noRiff;  // no RIFF header at all
  // The chunks start at byte 0, which works because the scan looks for the tags themselves and
  // does not step from chunk to chunk.
  fmtChunk(noRiff, 1, 16, 22050);
  dataChunk(noRiff, 8, {10, 20, 30, 40});
  std::vector<std::uint8_t> textFirst = riffHeader();
  fmtChunk(textFirst, 1, 16, 22050);
  putText(textFirst, "LIST");
  // The 16 bytes are the eight letters, a 4-byte length and two 16-bit samples, so the LIST chunk
  // is well formed. A reader that walked the chunks would skip it and reach the real data chunk
  // with its 8 bytes; the scan stops at the letters inside it.
  put32(textFirst, 16);
  putText(textFirst, "INFOdata");  // "data" inside another chunk's text, then 4 bytes
  put32(textFirst, 4);
  put16(textFirst, 7);
  put16(textFirst, 7);
  dataChunk(textFirst, 8, {10, 20, 30, 40});
  std::vector<std::uint8_t> twoFormats = riffHeader();
  fmtChunk(twoFormats, 2, 16, 11025);
  fmtChunk(twoFormats, 1, 16, 22050);
  dataChunk(twoFormats, 8, {10, 20, 30, 40});

  KSound sound;
  // The capitals do not match ".ogg", so the file goes to the WAVE scan, and its WAVE content
  // loads.
  const std::string capitals = writeFile(dir, "CAPITALS.OGG", wave(8, {10, 20, 30, 40}));
  ASSERT_TRUE(sound.loadSample(capitals.c_str(), 100, false, 1));
  EXPECT_EQ(KSoundInspector::wavLength(sound), 8u);

  // The path is a temporary string that lasts to the end of this statement, so the pointer passed
  // is good only during the call.
  ASSERT_TRUE(sound.loadSample(writeFile(dir, "noriff.wav", noRiff).c_str(), 100, false, 1));
  EXPECT_EQ(KSoundInspector::wavLength(sound), 8u);
  EXPECT_EQ(KSoundInspector::format(sound)->nSamplesPerSec, 22050u);

  ASSERT_TRUE(sound.loadSample(writeFile(dir, "text.wav", textFirst).c_str(), 100, false, 1));
  // The samples are taken from just after the first four letters "data", in the text.
  EXPECT_EQ(KSoundInspector::wavDataStart(sound), KSoundInspector::wavData(sound) + 12 + 24 + 8 + 4 + 8);
  // This is the length written inside the text, not the 8 of the real data chunk. The start
  // checked above is byte 56: 12 of RIFF header, 24 of fmt, 8 of LIST tag and size, 4 of "INFO"
  // and 8 of data tag and length.
  EXPECT_EQ(KSoundInspector::wavLength(sound), 4u);

  ASSERT_TRUE(sound.loadSample(writeFile(dir, "twofmt.wav", twoFormats).c_str(), 100, false, 1));
  EXPECT_EQ(KSoundInspector::format(sound)->nChannels, 2) << "the first fmt counts";
  EXPECT_EQ(KSoundInspector::format(sound)->nSamplesPerSec, 11025u);
}

TEST_F(EffectTest, ADataLengthPastTheEndTakesOnlyTheSamplesPresent) {
  KSound sound;
  const std::string path = writeFile(dir, "long.wav", wave(1000000, {100, 200, 300, 400}));
  ASSERT_TRUE(sound.loadSample(path.c_str(), 100, true, 2));
  EXPECT_EQ(KSoundInspector::wavLength(sound), 8u);
  sound.playSample();
  const auto out = pull(200);
  // The four samples present go round and round: 100, 200, 300, 400 is 250 plus a tone
  // at a quarter of the rate, -141.4 cos(pi n / 2 - pi / 4) at sample n, plus one at the
  // Nyquist rate. At 44,100 Hz the first two come out as they are, output frame m at
  // sample m / 2; the last is stopped. Once the filter has filled, from frame 100:
  const double level = std::pow(10.0, -12 / 2000.0);
  for (int m = 100; m < 200; ++m) {
    const double expected = 250 - 141.42 * std::cos(M_PI * m / 4 - M_PI / 4);
    EXPECT_NEAR(out[2 * m], expected * level, 2) << m;
  }
}

TEST_F(EffectTest, TheScanAndTheFileImage) {
  KSound sound;
  // The scan itself, over images of its own.
  struct Case {
    const char *what;
    std::vector<std::uint8_t> image;
    long result;
    long dataOffset;  // -1: none
    long formatOffset;
  };
  std::vector<std::uint8_t> plain;
  fmtChunk(plain, 1, 16, 22050);
  dataChunk(plain, 4, {1, 2});
  std::vector<std::uint8_t> formatAfter;
  dataChunk(formatAfter, 4, {1, 2});
  fmtChunk(formatAfter, 1, 16, 22050);
  std::vector<std::uint8_t> shortTag = {'d', 'a', 't', 'a', 4};
  std::vector<std::uint8_t> sixBytes = {'d', 'a', 't', 'a', 4, 0};
  // The result is the declared data length, or -1 when no data tag is found or the image is too
  // short to be scanned. The cases run on one sound, so "data then fmt" also shows that the format
  // found by the case before it is forgotten. With six bytes the data start is 8, past the end of
  // the image but still within the slack.
  const Case cases[] = {
      {"fmt then data", plain, 4, 24 + 8, 8},
      {"data then fmt", formatAfter, 4, 8, -1},
      {"five bytes", shortTag, -1, -1, -1},
      {"six bytes: a length off the end", sixBytes, 0, 8, -1},
      {"nothing", {}, -1, -1, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> image = c.image;
    image.resize(image.size() + 1024, 0);  // the slack an image carries
    // The length passed leaves out the slack, so the scan must keep to the real bytes. The slack
    // also gives the "nothing" case a pointer that is not null; null has its own check below.
    EXPECT_EQ(KSoundInspector::parse(sound, image.data(), c.image.size()), c.result);
    // Both pointers lead into the local image, so they are compared before this turn of the loop
    // ends.
    const unsigned char *data = KSoundInspector::wavDataStart(sound);
    EXPECT_EQ(data ? data - image.data() : -1, c.dataOffset);
    const auto *format = reinterpret_cast<const unsigned char *>(KSoundInspector::format(sound));
    EXPECT_EQ(format ? format - image.data() : -1, c.formatOffset);
  }
  EXPECT_EQ(KSoundInspector::parse(sound, nullptr, 100), -1);
  EXPECT_EQ(KSoundInspector::flipLong(sound, 0x12345678), 0x12345678) << "a little-endian host";

  // The file image: the whole file, its length, and slack after it.
  EXPECT_EQ(KSoundInspector::loadFileToRam(sound, dir.file("missing").c_str()), 0u);
  // An empty file gives all 32 bits set, which tells it apart from a missing file, which gives 0.
  // Neither is a usable length.
  EXPECT_EQ(KSoundInspector::loadFileToRam(sound, writeFile(dir, "empty", {}).c_str()), 4294967295ul);
  EXPECT_EQ(KSoundInspector::wavData(sound), nullptr);
  const std::string three = writeFile(dir, "three", {7, 8, 9});
  EXPECT_EQ(KSoundInspector::loadFileToRam(sound, three.c_str()), 3u);
  EXPECT_EQ(KSoundInspector::fileLength(sound), 3u);
  ASSERT_NE(KSoundInspector::wavData(sound), nullptr);
  EXPECT_EQ(KSoundInspector::wavData(sound)[2], 9);
  // Index 1026 is the last byte of the 3 + 1,024 allocated.
  EXPECT_EQ(KSoundInspector::wavData(sound)[3 + 1023], 0) << "1,024 bytes of slack";
}

// Fuzzes a music stream: the input is written as the music file, loaded with loadStream,
// and decoded half after half as the refill thread would, looping and then not; then
// again with its Ogg page checksums made right.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KSound.h"
#include "kept_device.h"
#include "audio/sounddevice.h"
#include "testseam/testseam.h"
#include "../support/temp_folder.h"

struct KSoundInspector {
  // As the refill thread finds them once it is set up: not asked to end, looping or not.
  static void refillAs(KSound &sound, bool looping) {
    sound._terminate = false;
    sound._loopState = looping ? 1 : 0;
  }
};

namespace {

// Ogg's page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, starting at 0.
std::uint32_t pageChecksum(const std::uint8_t *page, std::size_t size) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<std::uint32_t>(page[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// A mutated page almost always fails its checksum, and the decoder drops it unread:
// giving every whole page a right checksum lets the mutations reach the decoder.
std::vector<std::uint8_t> withPageChecksums(const std::uint8_t *data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  std::size_t at = 0;
  while (at + 27 <= bytes.size()) {
    if (std::memcmp(&bytes[at], "OggS", 4) != 0) {
      ++at;
      continue;
    }
    const std::size_t segments = bytes[at + 26];
    if (at + 27 + segments > bytes.size()) break;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    const std::size_t length = 27 + segments + body;
    if (at + length > bytes.size()) break;
    std::memset(&bytes[at + 22], 0, 4);
    const std::uint32_t crc = pageChecksum(&bytes[at], length);
    for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    at += length;
  }
  return bytes;
}

const std::string &musicFile() {
  static const TempFolder folder("fuzz-stream");
  static const std::string path = folder / "tune.ogg";
  return path;
}

// Writes the bytes as the music file, loads it and refills as the thread would.
void playFile(const std::uint8_t *data, std::size_t size) {
  FILE *file = std::fopen(musicFile().c_str(), "wb");
  if (!file) return;
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);

  KSound sound;
  if (!sound.loadStream(musicFile().c_str())) return;
  KSoundInspector::refillAs(sound, true);
  for (unsigned long part = 0; part < 6; ++part) sound.fillOggBuffer(part % 2);
  sound.stopStream();
  KSoundInspector::refillAs(sound, false);
  for (unsigned long part = 0; part < 6; ++part) sound.fillOggBuffer(part % 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  platform::testseam::captureMessageBoxes(true);
  keepSoundDeviceOpen();

  playFile(data, size);
  const std::vector<std::uint8_t> mended = withPageChecksums(data, size);
  if (!std::equal(mended.begin(), mended.end(), data)) playFile(mended.data(), mended.size());
  platform::testseam::clearMessageBoxes();
  return 0;
}

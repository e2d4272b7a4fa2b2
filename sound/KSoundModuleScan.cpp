#include "KSoundModuleScan.h"

#include <cstring>

namespace {

using std::uint64_t;

// The file's bytes, every read checked: a field past the end reads as absent.
class Header {
 public:
  Header(const unsigned char *data, unsigned long size) : data_(data), size_(size) {}
  uint64_t size() const { return size_; }
  bool has(uint64_t at, uint64_t count) const { return at <= size_ && count <= size_ - at; }
  unsigned u8(uint64_t at) const { return data_[at]; }
  unsigned le16(uint64_t at) const { return data_[at] | data_[at + 1] << 8; }
  unsigned be16(uint64_t at) const { return data_[at] << 8 | data_[at + 1]; }
  uint64_t le32(uint64_t at) const { return le16(at) | uint64_t{le16(at + 2)} << 16; }
  bool tagged(uint64_t at, const char *tag) const {
    const uint64_t count = std::strlen(tag);
    return has(at, count) && std::memcmp(data_ + at, tag, count) == 0;
  }

 private:
  const unsigned char *data_;
  unsigned long size_;
};

// What the samples of one file would take once DUMB had read them.
class SampleBudget {
 public:
  explicit SampleBudget(uint64_t fileSize) : fileSize_(fileSize) {}

  // `bytes` stored as they are from offset `at`.
  bool stored(uint64_t at, uint64_t bytes) {
    return at <= fileSize_ && bytes <= fileSize_ - at && take(bytes);
  }
  // `bytes` once unpacked, from compressed blocks that begin at `at` (each with its
  // 2-byte length).
  bool compressed(uint64_t at, uint64_t bytes) {
    unpacked_ += bytes;
    return at <= fileSize_ && 2 <= fileSize_ - at &&
           unpacked_ <= KSoundModuleScan::kCompressedExpansion * fileSize_ && take(bytes);
  }

 private:
  bool take(uint64_t bytes) {
    total_ += bytes;
    return total_ <= KSoundModuleScan::kSampleBytesInAll;
  }

  uint64_t fileSize_;
  uint64_t unpacked_ = 0;
  uint64_t total_ = 0;
};

// A looped IT or S3M sample is kept only to its loop's end, as DUMB keeps it, when the loop
// is one DUMB takes: it ends within the sample, after its start.
bool loopWithin(uint64_t length, uint64_t start, uint64_t end) {
  return end <= length && start < end;
}

// Impulse Tracker: the sample headers ("IMPS", 0x50 bytes) found through the offset table
// after the orders and the instruments' offsets.
bool impulseTrackerFits(const Header &file) {
  if (!file.has(0, 0xC0)) return false;
  const unsigned orders = file.le16(0x20), instruments = file.le16(0x22),
                 samples = file.le16(0x24), patterns = file.le16(0x26);
  if (instruments > 256 || samples > 256 || patterns > 256) return false;  // as DUMB
  const uint64_t table = 0xC0 + orders + 4ull * instruments;
  if (!file.has(table, 4ull * samples)) return false;
  SampleBudget budget(file.size());
  for (unsigned s = 0; s < samples; ++s) {
    const uint64_t at = file.le32(table + 4ull * s);
    if (!file.has(at, 0x50)) return false;
    const unsigned flags = file.u8(at + 0x12);
    const bool present = flags & 0x01, wide = flags & 0x02, stereo = flags & 0x04,
               packed = flags & 0x08, looped = flags & 0x10, sustained = flags & 0x20;
    // DUMB halves a stereo sample's length and loop points: it takes them for counts of
    // the values of both channels.
    const unsigned shift = stereo ? 1 : 0;
    uint64_t length = file.le32(at + 0x30) >> shift;
    if (!present || length == 0) continue;
    const uint64_t loopEnd = file.le32(at + 0x38) >> shift,
                   sustainEnd = file.le32(at + 0x44) >> shift;
    const bool loop = looped && loopWithin(length, file.le32(at + 0x34) >> shift, loopEnd);
    const bool sustain =
        sustained && loopWithin(length, file.le32(at + 0x40) >> shift, sustainEnd);
    if (loop) length = sustain && sustainEnd >= loopEnd ? sustainEnd : loopEnd;
    const uint64_t bytes = (length << shift) * (wide ? 2 : 1);
    const uint64_t data = file.le32(at + 0x48);
    if (packed ? stereo || !budget.compressed(data, bytes) : !budget.stored(data, bytes))
      return false;
  }
  return true;
}

// Scream Tracker 3: the sample headers (0x50 bytes, at paragraph offsets) found through the
// table after the orders; a header of type 0 holds no sample, and DUMB reads it only to its
// name.
bool screamTrackerFits(const Header &file) {
  if (!file.has(0, 0x60)) return false;
  const unsigned orders = file.le16(0x20), samples = file.le16(0x22),
                 patterns = file.le16(0x24);
  if (samples > 256 || patterns > 256) return false;  // as DUMB
  const uint64_t table = 0x60 + orders;
  if (!file.has(table, 2ull * samples)) return false;
  SampleBudget budget(file.size());
  for (unsigned s = 0; s < samples; ++s) {
    const uint64_t at = 16ull * file.le16(table + 2ull * s);
    if (!file.has(at, 0x4C)) return false;
    uint64_t length = file.le32(at + 0x10);
    if (file.u8(at) == 0 || length == 0) continue;  // DUMB reads no further
    if (!file.has(at, 0x50)) return false;
    const unsigned flags = file.u8(at + 0x1F);
    const bool looped = flags & 0x01, stereo = flags & 0x02, wide = flags & 0x04;
    const uint64_t loopEnd = file.le32(at + 0x18);
    if (looped && loopWithin(length, file.le32(at + 0x14), loopEnd)) length = loopEnd;
    const uint64_t data = 16 * (uint64_t{file.u8(at + 0x0D)} << 16 | file.le16(at + 0x0E));
    if (!budget.stored(data, length * (wide ? 2 : 1) * (stereo ? 2 : 1))) return false;
  }
  return true;
}

// FastTracker 2: the header (0x150 bytes with the order table), the patterns (a 9-byte
// header and their packed size), then each instrument, its header's own size, then its
// sample headers (40 bytes each) and all of their data, each sample's length in bytes.
bool extendedModuleFits(const Header &file) {
  if (!file.has(0, 0x150)) return false;
  const unsigned patterns = file.le16(0x46), instruments = file.le16(0x48);
  if (patterns > 256 || instruments > 128) return false;  // as DUMB
  uint64_t at = 0x150;
  for (unsigned p = 0; p < patterns; ++p) {
    if (!file.has(at, 9)) return false;
    at += 9 + file.le16(at + 7);
  }
  SampleBudget budget(file.size());
  for (unsigned i = 0; i < instruments; ++i) {
    if (!file.has(at, 29)) return false;
    const unsigned samples = file.le16(at + 27);
    if (samples > 16) return false;  // as DUMB
    uint64_t data = at + file.le32(at);
    if (samples && !file.has(at, 243)) return false;
    if (!file.has(data, 40ull * samples)) return false;
    const uint64_t headers = data;
    data += 40ull * samples;
    for (unsigned s = 0; s < samples; ++s) {
      const uint64_t bytes = file.le32(headers + 40ull * s);
      if (!budget.stored(data, bytes)) return false;
      data += bytes;
    }
    at = data;
  }
  return true;
}

// ProTracker: DUMB reads 31 sample headers, or 15 for a file without a known tag; their
// lengths are 16-bit counts of words, so the samples take 4 MiB at most, and all of them
// follow the headers. The first 15 are samples in either layout: those must fit the file.
// DUMB 0.9.3 halves the order list of an 8-channel Startrekker module ("FLT8") before it
// has allocated the list, writing through an unset pointer: such a module is refused.
bool protrackerFits(const Header &file) {
  if (!file.has(0, 20 + 15 * 30) || file.tagged(1080, "FLT8")) return false;
  uint64_t bytes = 0;
  for (unsigned s = 0; s < 15; ++s) bytes += 2ull * file.be16(20 + 30 * s + 22);
  return bytes <= file.size();
}

}  // namespace

KSoundModuleScan::Format KSoundModuleScan::formatOf(const unsigned char *image,
                                                    unsigned long length) {
  const Header file(image, length);
  if (file.tagged(0, "IMPM")) return Format::it;
  if (file.tagged(0, "Extended Module: ")) return Format::xm;
  if (file.tagged(44, "SCRM")) return Format::s3m;
  return Format::mod;
}

bool KSoundModuleScan::samplesFit(const unsigned char *image, unsigned long length) {
  const Header file(image, length);
  switch (formatOf(image, length)) {
    case Format::it: return impulseTrackerFits(file);
    case Format::xm: return extendedModuleFits(file);
    case Format::s3m: return screamTrackerFits(file);
    case Format::mod: return protrackerFits(file);
  }
  return false;
}

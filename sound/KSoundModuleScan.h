// What a tracker module's headers make DUMB allocate, read before DUMB reads the module.
// DUMB 0.9.3 allocates each sample at the size its header declares and fills it value by
// value, on past the end of the file (it finds the short read only afterwards): a few
// hundred bytes declaring a 4 GiB sample make it allocate and write 4 GiB. The scan reads
// only the header fields that DUMB sizes its allocations from, each read checked against
// the file, and refuses a module whose samples cannot be in it.
#pragma once

#include <cstdint>

namespace KSoundModuleScan {

enum class Format { it, xm, s3m, mod };

// The format by the file's own signature ("IMPM", "Extended Module: ", "SCRM" at 44); a
// file with none of them is taken for a ProTracker module, whose tag is optional.
Format formatOf(const unsigned char *image, unsigned long length);

// DUMB's reading of every sample in a file's headers, after the cuts it makes itself (an IT
// or S3M sample is kept only to its loop's end):
// - stored samples: length × bytes a value × channels, from the data's offset, must end
//   within the file (DUMB fails such a file anyway, once it has written all of it);
// - IT-compressed samples (IT 2.14/2.15): at least one bit a value, so real data expand at
//   most 8 times (8-bit) or 16 times (16-bit); all of a file's compressed samples together
//   may unpack to kCompressedExpansion times the file's size. A compressed stereo sample is
//   refused: DUMB 0.9.3 ends the program on one;
// - all samples together at most kSampleBytesInAll;
// - a ProTracker module tagged "FLT8" is refused: DUMB 0.9.3 writes through an unset
//   pointer on one.
// The counts DUMB allocates other tables from (orders, instruments, patterns, a message)
// are 8- or 16-bit fields, checked by DUMB's readers themselves (256 samples, instruments
// and patterns at most), and pattern data are read from the file before DUMB sizes their
// entries, so those cost at most a few times the file's size.
constexpr std::uint64_t kCompressedExpansion = 32;
constexpr std::uint64_t kSampleBytesInAll = 256ull << 20;
bool samplesFit(const unsigned char *image, unsigned long length);

}  // namespace KSoundModuleScan

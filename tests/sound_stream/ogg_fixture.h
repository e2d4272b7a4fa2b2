// Ogg Vorbis tunes made by sox and oggenc in a temporary folder, and their
// PCM as vorbisfile decodes it, to compare with what a stream writes.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/temp_folder.h"

namespace oggfixture {

// A sound of exactly `frames` sample frames made by sox's synth (a sine tone unless
// told otherwise), encoded to `name`.ogg in dir. Returns the path of the .ogg, or ""
// when a tool failed.
inline std::string makeTune(const TempFolder &dir, const std::string &name, long frames,
                            int channels = 2, int rate = 44100,
                            const std::string &synthesis = "sine 440") {
  const std::string wav = dir / (name + ".wav");
  const std::string ogg = dir / (name + ".ogg");
  const std::string synth = "sox -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                            " -n -b 16 '" + wav + "' synth " + std::to_string(frames) + "s " +
                            synthesis + " vol 0.5";
  const std::string encode = "oggenc -Q -q 2 -o '" + ogg + "' '" + wav + "'";
  if (std::system(synth.c_str()) != 0 || std::system(encode.c_str()) != 0) return "";
  return ogg;
}

inline void writeFile(const std::string &path, const std::vector<std::uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The whole tune as 16-bit signed little-endian PCM.
inline std::vector<std::uint8_t> decode(const std::string &path) {
  std::vector<std::uint8_t> pcm;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
  char block[4096];
  int section = 0;
  long got;
  while ((got = ov_read(&vf, block, sizeof block, 0, 2, 1, &section)) > 0)
    pcm.insert(pcm.end(), block, block + got);
  ov_clear(&vf);
  return pcm;
}

}  // namespace oggfixture

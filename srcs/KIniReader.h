// KIniReader: one INI file read whole into memory. A lookup is two plain text
// searches in the file image: "[section]" at its first occurrence anywhere, then
// "key=" at its first occurrence from there to the end of the file. The value runs to
// the end of its line. Matching is exact, case included; blanks are not trimmed.
#pragma once

#include <cstdint>

class KIniReader {
public:
  KIniReader();
  ~KIniReader();
  KIniReader(const KIniReader &) = delete;
  KIniReader &operator=(const KIniReader &) = delete;

  // Replaces the image by the named file's content. False (and no image) when the
  // file cannot be read, is empty, is not a regular file, is too large for the image,
  // or the path is 260 characters or longer.
  bool setIni(const char *filename);

  // Copies the value of key in section into buffer (size bytes, value cut to size - 1
  // characters). False when size is below 2 (buffer untouched), or when there is no
  // image, section or key (buffer emptied).
  bool getString(const char *section, const char *key, char *buffer, std::int32_t size) const;

  // The value read as a decimal integer, as atoi reads it; 0 when there is no image,
  // section or key.
  std::int32_t getValue(const char *section, const char *key) const;

private:
  char iniFilename[260];
  char *memIni;
  std::int32_t memIniLen;
};

#include "KIniReader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "system/regularfile.h"

namespace {

// The longest section and key names used: the header "[name]" and the entry text
// "name=" are built in 256-byte buffers with their terminating zero.
constexpr std::size_t kMaxSectionName = 253;
constexpr std::size_t kMaxKeyName = 254;
constexpr std::int32_t kValueBuffer = 256;

// First occurrence of needle in [from, end), or end.
const char *findText(const char *from, const char *end, const std::string &needle) {
  return std::search(from, end, needle.begin(), needle.end());
}

// The size of an open file; -1 when it has none the image can hold.
long fileSize(std::FILE *file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file);
  if (size > INT32_MAX - 1) return -1;
  return size;
}

}  // namespace

KIniReader::KIniReader() : iniFilename{}, memIni(nullptr), memIniLen(0) {}

KIniReader::~KIniReader() { delete[] memIni; }

bool KIniReader::setIni(const char *filename) {
  std::size_t length = filename ? std::strlen(filename) : 0;
  // A path that does not fit the 260-character field is refused rather than cut, so
  // that another file is never read in its place.
  bool fits = filename && length < sizeof(iniFilename);
  std::memcpy(iniFilename, fits ? filename : "", fits ? length + 1 : 1);

  delete[] memIni;
  memIni = nullptr;
  memIniLen = 0;
  if (!fits) return false;

  std::FILE *file = platform::openRegularFile(iniFilename);
  if (!file) return false;
  long size = fileSize(file);
  if (size <= 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  char *image = new (std::nothrow) char[static_cast<std::size_t>(size) + 1];
  if (!image) {
    std::fclose(file);
    return false;
  }
  // A file that shrank while being read keeps only the bytes that arrived.
  std::size_t got = std::fread(image, 1, static_cast<std::size_t>(size), file);
  std::fclose(file);
  if (got == 0) {
    delete[] image;
    return false;
  }
  image[got] = '\0';
  memIni = image;
  memIniLen = static_cast<std::int32_t>(got);
  return true;
}

bool KIniReader::getString(const char *section, const char *key, char *buffer,
                           std::int32_t size) const {
  if (size <= 1 || !buffer) return false;
  std::memset(buffer, 0, static_cast<std::size_t>(size));
  if (!memIni || !section || !key) return false;

  const char *end = memIni + memIniLen;
  std::string header = "[" + std::string(section, strnlen(section, kMaxSectionName)) + "]";
  const char *sectionAt = findText(memIni, end, header);
  if (sectionAt == end) return false;

  std::string entry = std::string(key, strnlen(key, kMaxKeyName)) + "=";
  const char *entryAt = findText(sectionAt, end, entry);
  if (entryAt == end) return false;

  const char *value = entryAt + entry.size();
  const char *valueEnd = std::find_if(value, end, [](char c) { return c == '\r' || c == '\n'; });
  std::size_t n = std::min(static_cast<std::size_t>(valueEnd - value),
                           static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, value, n);
  buffer[n] = '\0';
  return true;
}

std::int32_t KIniReader::getValue(const char *section, const char *key) const {
  if (!memIni) return 0;
  char value[kValueBuffer];
  if (!getString(section, key, value, kValueBuffer)) return 0;
  // As atoi reads it, without its undefined result on overflow: out-of-range numbers
  // stop at the nearest 32-bit limit.
  long number = std::strtol(value, nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long>(number, INT32_MIN, INT32_MAX));
}

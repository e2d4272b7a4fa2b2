// Fuzzes the INI reader: the input is an INI file, looked up with the game's own section
// and key names and with every section and key name the file itself holds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KIniReader.h"
#include "fuzz_files.h"

namespace {

struct Lookup {
  std::string section, key;
};

// "[name]" headers and "name=" entries of the file, at most a few dozen of them.
std::vector<Lookup> namesIn(const std::string &text) {
  std::vector<Lookup> lookups = {{"DATA", "MAXMONSTER"}, {"DATA", "e1id"}, {"DATA", "active1"},
                                 {"MONSTER", "x1"},      {"", ""},         {"DATA", ""}};
  std::string section = "DATA";
  std::size_t lineStart = 0;
  while (lineStart < text.size() && lookups.size() < 48) {
    std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    const std::string line = text.substr(lineStart, lineEnd - lineStart);
    const std::size_t close = line.find(']');
    if (!line.empty() && line[0] == '[' && close != std::string::npos) {
      section = line.substr(1, close - 1);
    } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
      lookups.push_back({section, line.substr(0, equals)});
    }
    lineStart = lineEnd + 1;
  }
  return lookups;
}

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string path = fuzz_files::writeFile("kit.ini", data, size);
  KIniReader ini;
  const bool loaded = ini.setIni(path.c_str());
  if (loaded != (size > 0)) std::abort();

  const std::string text(reinterpret_cast<const char *>(data), size);
  for (Lookup lookup : namesIn(text)) {
    // Names are C strings, as the game's own are.
    lookup.section = lookup.section.c_str();
    lookup.key = lookup.key.c_str();
    if (lookup.section.size() > 200 || lookup.key.size() > 200) continue;
    for (std::int32_t room : {2, 5, 256}) {
      std::vector<char> buffer(static_cast<std::size_t>(room) + 8, '#');
      const bool found = ini.getString(lookup.section.c_str(), lookup.key.c_str(), buffer.data(), room);
      // The value fits its buffer with its zero and the bytes past the buffer stay.
      const std::size_t length = strnlen(buffer.data(), static_cast<std::size_t>(room));
      if (length >= static_cast<std::size_t>(room)) std::abort();
      if (std::any_of(buffer.begin() + room, buffer.end(), [](char c) { return c != '#'; }))
        std::abort();
      const std::string value(buffer.data(), length);
      if (found && (contains(value, "\n") || contains(value, "\r") ||
                    !contains(text, "[" + lookup.section + "]") ||
                    !contains(text, lookup.key + "=" + value)))
        std::abort();
      if (!found && length != 0) std::abort();
    }
    (void)ini.getValue(lookup.section.c_str(), lookup.key.c_str());
  }
  return 0;
}

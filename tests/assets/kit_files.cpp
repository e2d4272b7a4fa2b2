/*
 * Parses an INI file strictly and turns a monster kit into numbers, collecting every fault as text
 * instead of stopping at the first. readKit calls checkIniForm, which splits the file into a
 * section map and compares its integers with what KIniReader returns. readKit then removes each
 * key it expects from that map, so whatever is left over is a stray. Both passes add to one
 * problem list, in which an empty result means a well-formed kit.
 */
#include "kit_files.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "KIniReader.h"

namespace assets_test {

namespace {

bool isInteger(const std::string &s) {
  // On an empty const string s[0] is the terminating null, so "" and a lone "-" both fail the
  // length test below.
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

std::vector<std::string> checkIniForm(const std::string &path,
                                      std::map<std::string, std::map<std::string, std::string>> &values) {
  std::vector<std::string> problems;
  std::ifstream in(path, std::ios::binary);
  if (!in) return {"cannot open " + path};
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  // The size test comes first because compare throws when its start lies past the end; an empty
  // file is reported here too.
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) problems.push_back("the last line has no CRLF");

  std::set<std::string> keys;
  std::string section;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // An unterminated last line is still parsed; start then passes the end and the loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    // A file with bare line feeds arrives here as one long line: it is reported once, by its first
    // part, and none of its entries are stored.
    if (line.find_first_of("\r\n") != std::string::npos) {
      problems.push_back("a line ends without CRLF: " + line.substr(0, line.find_first_of("\r\n")));
      continue;
    }
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      if (values.count(section)) problems.push_back("section " + section + " appears twice");
      // Registers the section even if it stays empty, so a repeated header or a stray empty
      // section is still noticed.
      values[section];
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) {
      problems.push_back("not an entry: " + line);
      continue;
    }
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (section.empty()) problems.push_back("entry before any section: " + line);
    if (key.find(' ') != std::string::npos || !isInteger(value)) problems.push_back("malformed entry: " + line);
    // The set spans the whole file, not one section, so x1 in both DATA and MONSTER counts as a
    // repeat.
    if (!keys.insert(key).second) problems.push_back("key " + key + " appears twice");
    values[section][key] = value;
  }

  // The game finds a key by its first occurrence after the section header, also inside
  // longer keys: every entry must read back as written.
  KIniReader reader;
  if (!reader.setIni(path.c_str())) problems.push_back("the game's reader cannot read " + path);
  for (const auto &[sec, entries] : values)
    for (const auto &[key, value] : entries)
      if (isInteger(value) && reader.getValue(sec.c_str(), key.c_str()) != std::stoi(value))
        problems.push_back("the game reads " + sec + "/" + key + " as " +
                           std::to_string(reader.getValue(sec.c_str(), key.c_str())) + ", not " + value);
  return problems;
}

Kit readKit(const std::string &path) {
  Kit kit;
  std::map<std::string, std::map<std::string, std::string>> values;
  kit.problems = checkIniForm(path, values);
  auto &data = values["DATA"];
  auto &monster = values["MONSTER"];
  // Erasing the key marks it as used. A missing key is reported and yields 0, so reading goes on
  // and one pass lists all gaps.
  auto take = [&kit](std::map<std::string, std::string> &entries, const std::string &key) {
    auto it = entries.find(key);
    if (it == entries.end()) {
      kit.problems.push_back("missing key " + key);
      return 0;
    }
    const int v = std::stoi(it->second);
    entries.erase(it);
    return v;
  };
  // Numbering must run from 1 without gaps: with e1id and e3id but no e2id, the loop ends after
  // part 1 and part 3's keys are reported as strays.
  for (int i = 1; data.count("e" + std::to_string(i) + "id"); ++i) {
    const std::string e = "e" + std::to_string(i);
    KitPart part{};
    part.number = i;
    part.id = take(data, e + "id");
    part.sheet.x1 = take(data, e + "x1");
    part.sheet.y1 = take(data, e + "y1");
    part.sheet.x2 = take(data, e + "x2");
    part.sheet.y2 = take(data, e + "y2");
    part.dx = take(data, e + "dx");
    part.dy = take(data, e + "dy");
    part.active = take(data, "active" + std::to_string(i));
    if (part.id <= 0) kit.problems.push_back(e + "id is not a part in use");
    // 1 offers the part in the tray; 0 switches it off on purpose (a part kept only for the
    // monsters saved with it).
    if (part.active != 0 && part.active != 1)
      kit.problems.push_back("active" + std::to_string(i) + " is neither 0 nor 1");
    kit.parts.push_back(part);
  }
  for (const auto &[key, value] : data) kit.problems.push_back("stray key in DATA: " + key);
  kit.body.x1 = take(monster, "x1");
  kit.body.x2 = take(monster, "x2");
  kit.body.y1 = take(monster, "y1");
  kit.body.y2 = take(monster, "y2");
  for (const auto &[key, value] : monster) kit.problems.push_back("stray key in MONSTER: " + key);
  // The references data and monster dangle from here on, so their strays must be collected before
  // this.
  values.erase("DATA");
  values.erase("MONSTER");
  for (const auto &[sec, entries] : values) kit.problems.push_back("stray section " + sec);
  return kit;
}

}  // namespace assets_test

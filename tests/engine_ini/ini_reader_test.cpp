// KIniReader over real files in a fresh temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "KIniReader.h"
#include "temp_folder.h"

namespace {

class IniFiles : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  std::string write(const std::string &name, const std::string &bytes) {
    std::string path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  TempFolder folder_{"ini-reader"};
  const std::string &dir_ = folder_.path();
};

// The monster kits' files are written with CRLF line ends.
const std::string kKit =
    "[DATA]\r\n"
    "MAXMONSTER=7\r\n"
    "e5x1=12\r\n"
    "x1=99\r\n"
    "empty=\r\n"
    "blank= 12\r\n"
    "letters=12abc\r\n"
    "negative=-3\r\n"
    "word=abc\r\n"
    "spaced =5\r\n"
    "big=12345\r\n"
    "lf=4\n"
    "huge=99999999999\r\n"
    "[MONSTER]\r\n"
    "x1=250\r\n"
    "onlylater=8\r\n"
    "[DATA]\r\n"
    "second=1\r\n"
    "[LAST]\r\n"
    "tail=17";

struct Lookup {
  const char *section;
  const char *key;
  bool found;
  const char *text;  // getString's result
  int value;         // getValue's result
};

TEST_F(IniFiles, LookupsFollowTheTextSearch) {
  const Lookup cases[] = {
      {"DATA", "MAXMONSTER", true, "7", 7},
      {"DATA", "maxmonster", false, "", 0},       // case counts
      {"data", "MAXMONSTER", false, "", 0},
      {"DATA", "x1", true, "12", 12},            // found inside e5x1 first
      {"MONSTER", "x1", true, "250", 250},
      {"DATA", "onlylater", true, "8", 8},       // the search runs past the next header
      {"MONSTER", "MAXMONSTER", false, "", 0},   // but never back before its own
      {"DATA", "second", true, "1", 1},          // a header's later copy is read through
      {"DATA", "empty", true, "", 0},
      {"DATA", "blank", true, " 12", 12},
      {"DATA", "letters", true, "12abc", 12},
      {"DATA", "negative", true, "-3", -3},
      {"DATA", "word", true, "abc", 0},
      {"DATA", "spaced", false, "", 0},          // a blank before '=' prevents the match
      {"DATA", "lf", true, "4", 4},              // a lone line feed ends a value
      {"DATA", "huge", true, "99999999999", 2147483647},
      {"LAST", "tail", true, "17", 17},          // the last value runs to the end of file
      {"NONE", "x1", false, "", 0},
      {"", "x1", false, "", 0},
  };
  KIniReader reader;
  ASSERT_TRUE(reader.setIni(write("kit.ini", kKit).c_str()));
  for (const Lookup &c : cases) {
    SCOPED_TRACE(std::string(c.section) + " / " + c.key);
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(reader.getString(c.section, c.key, buffer, sizeof buffer), c.found);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(reader.getValue(c.section, c.key), c.value);
  }
}

TEST_F(IniFiles, SmallBuffersCutTheValueOrAreLeftAlone) {
  KIniReader reader;
  ASSERT_TRUE(reader.setIni(write("kit.ini", kKit).c_str()));

  char four[5] = "zzzz";
  EXPECT_TRUE(reader.getString("DATA", "big", four, 4));
  EXPECT_STREQ(four, "123");
  EXPECT_EQ(four[4], '\0');

  char one[2] = {'q', 'r'};
  EXPECT_FALSE(reader.getString("DATA", "big", one, 1));
  EXPECT_EQ(one[0], 'q');
  EXPECT_FALSE(reader.getString("DATA", "big", one, 0));
  EXPECT_FALSE(reader.getString("DATA", "big", one, -5));
  EXPECT_EQ(one[0], 'q');

  char two[2] = {'q', 'r'};
  EXPECT_TRUE(reader.getString("DATA", "big", two, 2));
  EXPECT_STREQ(two, "1");
}

TEST_F(IniFiles, NamesAreCutToTheirBuffers) {
  std::string longSection(300, 's');
  std::string longKey(300, 'k');
  // The header is built from the first 253 characters of the name, the key text from
  // the first 254, so a longer name finds the entry written with the cut name.
  std::string file = "[" + longSection.substr(0, 253) + "]\r\n" + longKey.substr(0, 254) +
                     "=5\r\n";
  KIniReader reader;
  ASSERT_TRUE(reader.setIni(write("long.ini", file).c_str()));
  EXPECT_EQ(reader.getValue(longSection.c_str(), longKey.c_str()), 5);

  // A value is read through a 256-byte buffer: its first 255 characters count.
  std::string digits = std::string(255, '0') + "9";
  ASSERT_TRUE(reader.setIni(write("value.ini", "[A]\r\nv=" + digits + "\r\n").c_str()));
  EXPECT_EQ(reader.getValue("A", "v"), 0);
}

TEST_F(IniFiles, UnreadableFilesLeaveNoImage) {
  std::string good = write("good.ini", kKit);
  std::string empty = write("empty.ini", "");
  std::string missing = dir_ + "/missing.ini";
  std::string longPath = dir_ + "/" + std::string(260, 'p');
  std::string exactly259 = dir_ + "/" + std::string(259 - dir_.size() - 1, 'q');
  std::string exactly260 = exactly259 + "q";
  write(exactly259.substr(dir_.size() + 1), kKit);
  write(exactly260.substr(dir_.size() + 1), kKit);

  const std::string refused[] = {empty, missing, longPath, exactly260, dir_};
  for (const std::string &path : refused) {
    SCOPED_TRACE(path.size() < 80 ? path : path.substr(0, 40) + "...");
    KIniReader reader;
    ASSERT_TRUE(reader.setIni(good.c_str()));
    EXPECT_FALSE(reader.setIni(path.c_str()));
    char buffer[8] = "junk";
    EXPECT_FALSE(reader.getString("DATA", "MAXMONSTER", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(reader.getValue("DATA", "MAXMONSTER"), 0);
  }

  KIniReader reader;
  EXPECT_FALSE(reader.setIni(nullptr));
  EXPECT_TRUE(reader.setIni(exactly259.c_str()));  // the longest path that fits
  EXPECT_EQ(reader.getValue("DATA", "MAXMONSTER"), 7);
}

TEST_F(IniFiles, LookupsBeforeAnyFileFindNothing) {
  KIniReader reader;
  char buffer[4] = "abc";
  EXPECT_FALSE(reader.getString("DATA", "MAXMONSTER", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(reader.getValue("DATA", "MAXMONSTER"), 0);
}

TEST_F(IniFiles, BinaryContentIsSearchedToItsEnd) {
  // Zero bytes do not end the search, and text cut at the end of the file is not read
  // beyond it.
  const char head[] = "\x00\xff\x01[DATA]\x00\x00" "a=1\x00" "b=";
  std::string bytes(head, sizeof head - 1);
  bytes += std::string("\x00\x7f", 2) + "c=3";
  KIniReader reader;
  ASSERT_TRUE(reader.setIni(write("binary.ini", bytes).c_str()));
  EXPECT_EQ(reader.getValue("DATA", "a"), 1);
  EXPECT_EQ(reader.getValue("DATA", "c"), 3);
  char buffer[8];
  EXPECT_TRUE(reader.getString("DATA", "b", buffer, sizeof buffer));
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '\x7f');

  // Files that end inside a header or right after an equals sign.
  ASSERT_TRUE(reader.setIni(write("cut.ini", "[DATA]\r\nkey=").c_str()));
  EXPECT_TRUE(reader.getString("DATA", "key", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  ASSERT_TRUE(reader.setIni(write("cut2.ini", "[DAT").c_str()));
  EXPECT_EQ(reader.getValue("DAT", "key"), 0);
  EXPECT_EQ(reader.getValue("DATA", "key"), 0);
}

TEST_F(IniFiles, AFileTooLargeForTheImageIsRefused) {
  // A sparse file of 3 GB: its size does not fit the image's 32-bit length.
  std::string path = write("huge.ini", "[DATA]\r\nMAXMONSTER=7\r\n");
  ASSERT_EQ(truncate(path.c_str(), 3LL << 30), 0);
  KIniReader reader;
  EXPECT_FALSE(reader.setIni(path.c_str()));
  EXPECT_EQ(reader.getValue("DATA", "MAXMONSTER"), 0);
}

}  // namespace

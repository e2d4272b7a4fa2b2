// Every file read by name opens without waiting on what stands at the name: a FIFO, a
// link to one, a folder or a device reads as no file at all, and the open never blocks.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../sound_module/module_fixture.h"
#include "../sound_stream/ogg_fixture.h"
#include "KIniReader.h"
#include "KSound.h"
#include "audio/sounddevice.h"
#include "child_process.h"
#include "picture/picture.h"
#include "system/regularfile.h"
#include "system/system.h"
#include "temp_folder.h"
#include "testseam/testseam.h"

namespace {

// Long enough for any open that returns at all on a loaded machine; one that waits for a
// writer never returns.
constexpr int kSecondsToReturn = 20;

// What can stand at a file's name, each in a folder of its own under the test's folder:
// kind/name.
enum Kind { kRegular, kMissing, kFifo, kFolder, kLinkToFifo };
const char *const kKindNames[] = {"regular", "missing", "fifo", "folder", "link-to-fifo"};

class FileKinds : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    for (const char *kind : kKindNames) std::filesystem::create_directory(dir_ / kind);
  }
  // Puts each kind of thing at kind/name; the regular one is made by makeRegular.
  void lay(const std::string &name, const std::function<void(const std::string &)> &makeRegular) {
    makeRegular(at(kRegular, name));
    ASSERT_TRUE(std::filesystem::exists(at(kRegular, name))) << name;
    ASSERT_EQ(mkfifo(at(kFifo, name).c_str(), 0666), 0);
    std::filesystem::create_directory(at(kFolder, name));
    ASSERT_EQ(symlink(("../fifo/" + name).c_str(), at(kLinkToFifo, name).c_str()), 0);
  }
  std::string at(Kind kind, const std::string &name) const {
    return dir_ / (std::string(kKindNames[kind]) + "/" + name);
  }
  TempFolder dir_{"zarnik-file-kinds"};
};

TEST_F(FileKinds, OnlyARegularFileOpensAndNothingElseIsWaitedOn) {
  lay("file", [](const std::string &path) { std::ofstream(path) << "text"; });
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {at(kRegular, "file"), 0},       {at(kMissing, "file"), ENOENT},
      {at(kFifo, "file"), EINVAL},     {at(kLinkToFifo, "file"), EINVAL},
      {at(kFolder, "file"), EISDIR},   {"/dev/null", EINVAL},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    const int result = resultOfChildWithin(
        [&] {
          errno = 0;
          std::FILE *file = platform::openRegularFile(c.path.c_str());
          if (!file) return errno == c.error ? 0 : 1;
          // Read as usual once open: blocking, from the start.
          char text[8] = {};
          const bool blocking = (fcntl(fileno(file), F_GETFL) & O_NONBLOCK) == 0;
          const bool read = std::fread(text, 1, sizeof text, file) == 4 &&
                            std::string(text) == "text";
          std::fclose(file);
          return c.error == 0 && blocking && read ? 0 : 2;
        },
        kSecondsToReturn);
    EXPECT_EQ(result, 0) << (result < 0 ? "the open did not return" : "wrong result");
  }
}

// The outcome of one read, as a child's exit code: 1 when the reader got the file's
// content, plus twice the number of message boxes it showed.
using Reader = std::function<int(const std::string &path)>;

struct ReaderCase {
  const char *what;
  std::string name;                                        // the file's name
  std::function<void(const std::string &)> makeRegular;    // makes a good one there
  Reader read;
};

int boxes() { return 2 * static_cast<int>(platform::testseam::messageBoxes().size()); }

TEST_F(FileKinds, EveryReaderTakesWhatIsNoRegularFileForAMissingFile) {
  TempFolder sources{"zarnik-file-sources"};
  ASSERT_TRUE(sources.ok());
  const std::string tune = oggfixture::makeTune(sources, "tone", 4410);
  ASSERT_FALSE(tune.empty());
  const std::string wave = sources / "tone.wav";  // the tune's source, made by sox
  auto copyOf = [](const std::string &source) {
    return [source](const std::string &path) { std::filesystem::copy_file(source, path); };
  };
  const std::string home = dir_ / "home";  // the documents folder is made only inside it
  std::filesystem::create_directories(home);

  const ReaderCase readers[] = {
      {"an INI file", "monstre1.ini",
       [](const std::string &path) { std::ofstream(path) << "[DATA]\r\nMAXMONSTER=5\r\n"; },
       [](const std::string &path) {
         KIniReader ini;
         const bool read = ini.setIni(path.c_str());
         return (read && ini.getValue("DATA", "MAXMONSTER") == 5 ? 1 : 0) + boxes();
       }},
      {"a WAVE sound effect", "click.wav", copyOf(wave),
       [](const std::string &path) {
         KSound sound;
         return (sound.loadSample(path.c_str(), 100, false, 1) ? 1 : 0) + boxes();
       }},
      {"an Ogg Vorbis sound effect", "click.ogg", copyOf(tune),
       [](const std::string &path) {
         KSound sound;
         return (sound.loadSample(path.c_str(), 100, false, 1) ? 1 : 0) + boxes();
       }},
      {"a music stream", "game2.ogg", copyOf(tune),
       [](const std::string &path) {
         KSound sound;
         return (sound.loadStream(path.c_str()) ? 1 : 0) + boxes();
       }},
      {"a tracker module", "tune.mod",
       [](const std::string &path) { oggfixture::writeFile(path, modfixture::makeModule(2, {0})); },
       [](const std::string &path) {
         KSound sound;
         return (sound.loadModule(path.c_str()) ? 1 : 0) + boxes();
       }},
      {"a picture", "mouse.tga",
       [](const std::string &path) {
         ASSERT_EQ(std::system(("convert -size 4x3 xc:red '" + path + "'").c_str()), 0);
       },
       [](const std::string &path) {
         platform::CxImage picture(path.c_str(), platform::PICTURE_FORMAT_TGA);
         return (picture.IsValid() && picture.GetWidth() == 4 ? 1 : 0) + boxes();
       }},
      {"the desktop's folder settings", "user-dirs.dirs",
       [](const std::string &path) {
         std::ofstream(path) << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
       },
       [home](const std::string &path) {
         setenv("HOME", home.c_str(), 1);
         setenv("XDG_CONFIG_HOME", std::filesystem::path(path).parent_path().c_str(), 1);
         unsetenv("XDG_DOCUMENTS_DIR");
         char folder[512];
         if (!platform::getDocumentsFolder(folder, sizeof folder)) return 100;
         return (std::string(folder) == home + "/Papers" ? 1 : 0) + boxes();
       }},
  };

  for (const ReaderCase &reader : readers) {
    SCOPED_TRACE(reader.what);
    lay(reader.name, reader.makeRegular);
    int outcomes[5];
    for (Kind kind : {kRegular, kMissing, kFifo, kFolder, kLinkToFifo}) {
      const std::string path = at(kind, reader.name);
      outcomes[kind] = resultOfChildWithin(
          [&] {
            platform::testseam::pullSoundByHand(true);
            platform::testseam::captureMessageBoxes(true);
            return reader.read(path);
          },
          kSecondsToReturn);
      EXPECT_GE(outcomes[kind], 0) << kKindNames[kind] << ": the read did not return";
    }
    EXPECT_EQ(outcomes[kRegular] % 2, 1) << "a regular file is read";
    EXPECT_EQ(outcomes[kMissing] % 2, 0);
    for (Kind kind : {kFifo, kFolder, kLinkToFifo})
      EXPECT_EQ(outcomes[kind], outcomes[kMissing])
          << kKindNames[kind] << ": not the result of a missing file";
  }
}

}  // namespace

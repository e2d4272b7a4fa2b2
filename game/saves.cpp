#include "saves.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KMiscTools.h"
#include "savefile.h"
#include "system/regularfile.h"

namespace {

// The longest of the save files' names: "zibbermon.dat".
constexpr std::size_t kLongestSaveName = 13;
// The longest path that makeFilePath returns uncut.
constexpr std::size_t kLongestPath = 259;

bool saveFailureShown = false;

// Why the last write of a save file failed, in the words of the messages.
struct SaveFailure {
  std::string what;    // what was lost: "the drawings"
  std::string folder;  // where it was to go
  int error = 0;
};

// The save files whose last write of this session failed, by name.
std::map<std::string, SaveFailure> unsavedFiles;

// The save files that are there but could not be read, with the reason: none of them is
// written over in this session.
std::map<std::string, int> filesLeftAlone;

bool holdsEverySaveName(const std::string &folder) {
  return folder.size() + 1 + kLongestSaveName <= kLongestPath;
}

// The folder that holds the save files: the documents folder when a path of the longest
// save name fits on it, else the executable's folder (with its trailing separator) when
// that one does; empty when neither does.
std::string saveFolder() {
  std::string folder = KMiscTools::getUserFolder();
  if (holdsEverySaveName(folder)) return folder;
  folder = KMiscTools::makeFilePath("");
  return holdsEverySaveName(folder) ? folder : std::string();
}

// The folder part of a save file's path, without trailing separators, for messages.
std::string folderForMessage(const std::string &path) {
  std::string folder = path.substr(0, path.rfind('/') + 1);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void tellSaveFailed(const SaveFailure &failure) {
  if (saveFailureShown) return;
  saveFailureShown = true;
  char text[1024];
  std::snprintf(text, sizeof text, "Zarnik could not save %s in %s: %s", failure.what.c_str(),
                failure.folder.c_str(), std::strerror(failure.error));
  KMiscTools::messageBox("Zarnik", text);
}

void tellLeftAlone(const char *what, const char *path, int error) {
  // The open refuses what is no regular file with EINVAL, whose own text says nothing.
  const char *reason = error == EINVAL ? "it is not a regular file" : std::strerror(error);
  char text[1024];
  std::snprintf(text, sizeof text,
                "Zarnik could not read %s in %s: %s. That file will be left alone: nothing "
                "is saved over it while the game runs.",
                what, path, reason);
  KMiscTools::messageBox("Zarnik", text);
}

// Reads up to size bytes from the file's start into bytes; false with errno.
bool readStart(std::FILE *file, std::vector<unsigned char> &bytes, std::size_t size) {
  bytes.resize(size);
  std::size_t got = 0;
  while (got < size) {
    const std::size_t n = std::fread(bytes.data() + got, 1, size - got, file);
    got += n;
    if (n > 0) continue;
    if (!std::ferror(file)) break;
    if (errno != EINTR) return false;
    std::clearerr(file);
  }
  bytes.resize(got);
  return true;
}

// Whether the message at quit names the work of this failed save file: a file left alone
// was told when it could not be read.
bool toldAsNotKept(const std::string &name) { return !saveFileLeftAlone(name.c_str()); }

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string> &items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// One sentence for each folder and reason: "Zarnik could not keep A and B in F: R".
std::string workNotKept() {
  std::map<std::pair<std::string, int>, std::vector<std::string>> lost;  // by folder, error
  for (const auto &[name, failure] : unsavedFiles)
    if (toldAsNotKept(name)) lost[{failure.folder, failure.error}].push_back(failure.what);
  std::string text;
  for (const auto &[where, whats] : lost) {
    if (!text.empty()) text += "\n";
    text += "Zarnik could not keep " + listed(whats) + " in " + where.first + ": " +
            std::strerror(where.second);
  }
  return text;
}

}  // namespace

bool readSaveFile(const char *what, const char *name, void *data, std::size_t size) {
  if (saveFileLeftAlone(name)) return false;
  char path[kLongestPath + 1];
  if (!buildSavePath(name, path, sizeof path)) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(platform::openRegularFile(path),
                                                        &std::fclose);
  std::vector<unsigned char> bytes;
  if (file && readStart(file.get(), bytes, size)) {
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    return true;
  }
  const int error = errno;
  if (error == ENOENT) return false;
  filesLeftAlone[name] = error;
  tellLeftAlone(what, path, error);
  return false;
}

bool saveFileLeftAlone(const char *name) { return filesLeftAlone.count(name) != 0; }

bool buildSavePath(const char *name, char *destFile, std::size_t size) {
  const std::string folder = saveFolder();
  std::string path;
  if (!folder.empty()) path = KMiscTools::makeFilePath((folder + "\\" + name).c_str());
  const std::string ending = std::string("/") + name;
  const bool whole = path.size() > ending.size() && path.size() < size &&
                     path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
  if (!whole) {
    if (size > 0) destFile[0] = '\0';
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(destFile, path.c_str(), path.size() + 1);
  return true;
}

bool writeSaveFile(const char *what, const char *name, const void *data, std::size_t size,
                   SaveNotice notice) {
  if (const auto leftAlone = filesLeftAlone.find(name); leftAlone != filesLeftAlone.end()) {
    SaveFailure failure;
    failure.what = what;
    failure.error = leftAlone->second;
    unsavedFiles[name] = failure;
    errno = leftAlone->second;
    return false;
  }
  char destFile[kLongestPath + 1];
  if (buildSavePath(name, destFile, sizeof destFile) &&
      saveFileAtomically(destFile, data, size)) {
    unsavedFiles.erase(name);
    return true;
  }
  SaveFailure failure;
  failure.what = what;
  failure.error = errno;
  // A path that could not be built names the documents folder it was meant for.
  failure.folder = folderForMessage(
      destFile[0] ? std::string(destFile) : std::string(KMiscTools::getUserFolder()) + "/");
  unsavedFiles[name] = failure;
  if (notice == SaveNotice::FirstFailureBox) tellSaveFailed(failure);
  return false;
}

bool everySaveWritten() { return unsavedFiles.empty(); }

void tellWorkNotKept(bool onDisplay) {
  const std::string text = workNotKept();
  if (text.empty()) return;
  if (onDisplay)
    KMiscTools::messageBox("Zarnik", text.c_str());
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

void forgetSaveFailures() {
  saveFailureShown = false;
  unsavedFiles.clear();
  filesLeftAlone.clear();
}

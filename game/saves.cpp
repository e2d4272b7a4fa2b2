#include "saves.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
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

// The save files whose last write of this session failed.
std::set<std::string> unsavedFiles;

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

void tellSaveFailed(const char *what, const std::string &folder, int error) {
  if (saveFailureShown) return;
  saveFailureShown = true;
  char text[1024];
  std::snprintf(text, sizeof text, "Zarnik could not save %s in %s: %s", what, folder.c_str(),
                std::strerror(error));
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

bool writeSaveFile(const char *what, const char *name, const void *data, std::size_t size) {
  if (const auto leftAlone = filesLeftAlone.find(name); leftAlone != filesLeftAlone.end()) {
    unsavedFiles.insert(name);
    errno = leftAlone->second;
    return false;
  }
  char destFile[kLongestPath + 1];
  if (buildSavePath(name, destFile, sizeof destFile) &&
      saveFileAtomically(destFile, data, size)) {
    unsavedFiles.erase(name);
    return true;
  }
  const int error = errno;
  unsavedFiles.insert(name);
  // A path that could not be built names the documents folder it was meant for.
  const std::string path =
      destFile[0] ? std::string(destFile) : std::string(KMiscTools::getUserFolder()) + "/";
  tellSaveFailed(what, folderForMessage(path), error);
  return false;
}

bool everySaveWritten() { return unsavedFiles.empty(); }

void forgetSaveFailures() {
  saveFailureShown = false;
  unsavedFiles.clear();
  filesLeftAlone.clear();
}

/*
 * Builds a throwaway home directory and points the process at it through environment variables, so
 * it has to run before the program reads HOME, XDG_DOCUMENTS_DIR or SDL_AUDIODRIVER. The static
 * path makes later calls return at once; when mkdtemp fails, it stays empty and HOME is left
 * alone.
 */
#include "game_world.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::string prepareGameWorld() {
  static std::string documents;
  if (!documents.empty()) return documents;
  // readlink writes no terminator; the zero fill and the byte held back supply it.
  char self[4096] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    fs::path data = fs::path(self).parent_path() / "data";
    std::error_code ignored;
    if (!fs::exists(data)) fs::create_directory_symlink(fs::path(PROJECT_SOURCE_DIR) / "data", data, ignored);
  }
  static std::string home = (fs::temp_directory_path() / "zarnik-bench-XXXXXX").string();
  if (mkdtemp(home.data())) {
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(home, ignored);
    });
    setenv("HOME", home.c_str(), 1);
    documents = home + "/Documents";
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    fs::create_directories(documents);
    // Windowed, default volumes.
    const unsigned char prefs[16] = {0x2c, 1, 0, 0, 0x18, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::ofstream(documents + "/zarnik.prf", std::ios::binary)
        .write(reinterpret_cast<const char *>(prefs), sizeof prefs);
  }
  // The final 0 keeps a driver the caller has already chosen.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return documents;
}

// Opening a document with the shell: the name reaches the opener as one argument, as
// written, without a shell reading it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "KMiscTools.h"

namespace fs = std::filesystem;

namespace {

std::string readWhenWritten(const fs::path &file) {
  // The opener runs on its own; give it time to write its report, on a loaded machine too.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (fs::exists(file) && fs::file_size(file) > 0) {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find("END") != std::string::npos) return text.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

TEST(LaunchURL, TheTargetIsPassedToXdgOpenAsOneUnreadArgument) {
  std::string pattern = (fs::temp_directory_path() / "zarnik-shell-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  fs::path report = dir / "report";
  fs::path opener = dir / "xdg-open";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\n"
           << "{ echo \"$#\"; printf '%s\\n' \"$1\"; echo END; } > '" << report.string() << "'\n";
  }
  fs::permissions(opener, fs::perms::owner_all);
  std::string path = dir.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);

  char target[] = "https://example.org/a b?x=1&y=$(touch pwned);`id`";
  KMiscTools::launchURL(target, true);
  EXPECT_EQ(readWhenWritten(report), std::string("1\n") + target + "\nEND\n");
  EXPECT_FALSE(fs::exists("pwned"));
  fs::remove_all(dir);
}

}  // namespace

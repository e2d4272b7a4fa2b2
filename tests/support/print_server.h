// A private CUPS server with one PDF printer (cups-pdf) for tests, and the PDF files
// it writes: cups-pdf puts each job into the PDF folder of the job's user, named after
// the job ("...job_<number>.pdf").
#pragma once

#include <cups/cups.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

class PrintServer {
public:
  // Starts the server in a fresh folder; ok() tells whether it runs.
  PrintServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "print-server-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    running_ = script("start") == 0;
  }
  ~PrintServer() {
    stop();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  PrintServer(const PrintServer &) = delete;
  PrintServer &operator=(const PrintServer &) = delete;

  bool ok() const { return running_; }
  std::string socket() const { return dir_ + "/cups.sock"; }
  const std::string &folder() const { return dir_; }

  void stop() {
    if (running_) script("stop");
    running_ = false;
  }
  bool restart() {
    stop();
    running_ = script("start") == 0;
    return running_;
  }
  // Runs a CUPS command line tool against this server.
  int command(const std::string &line) const {
    return std::system(("CUPS_SERVER='" + socket() + "' " + line).c_str());
  }

  static std::filesystem::path outputFolder() {
    const passwd *pw = getpwuid(getuid());
    return std::filesystem::path(pw ? pw->pw_dir : "/root") / "PDF";
  }

  // The PDF of the given job, once the job has ended on the current server (the printer
  // has then finished writing it); empty when that takes more than a minute.
  static std::filesystem::path waitForJobFile(int job) {
    const std::string tag = "job_" + std::to_string(job) + ".pdf";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (jobEnded(job)) {
        std::error_code ec;
        for (const auto &entry : std::filesystem::directory_iterator(outputFolder(), ec)) {
          const std::string name = entry.path().filename().string();
          if (name.size() >= tag.size() && name.compare(name.size() - tag.size(), tag.size(), tag) == 0)
            return entry.path();
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  // Whether the job has reached an end state (completed, cancelled or aborted).
  static bool jobEnded(int job) {
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_COMPLETED);
    bool ended = false;
    for (int i = 0; i < count; ++i)
      if (jobs[i].id == job && jobs[i].state >= IPP_JSTATE_CANCELED) ended = true;
    cupsFreeJobs(count, jobs);
    return ended;
  }

  // Removes what earlier runs left, since every new server numbers its jobs from 1.
  static void removeJobFiles() {
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(outputFolder(), ec))
      if (entry.path().filename().string().find("job_") != std::string::npos)
        std::filesystem::remove(entry.path(), ec);
  }

  static int countJobFiles() {
    int count = 0;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(outputFolder(), ec))
      if (entry.path().filename().string().find("job_") != std::string::npos) ++count;
    return count;
  }

private:
  int script(const char *verb) const {
    const std::string line = "bash '" + std::string(PROJECT_SOURCE_DIR) + "/tests/support/cups-server.sh' " + verb +
                             " '" + dir_ + "' >/dev/null";
    return std::system(line.c_str());
  }

  std::string dir_;
  bool running_ = false;
};

// Start-up time: from the start of a process to its first presented frame, full screen
// beside windowed, measured in the same run.
//
// Each round starts this program twice more as a child, once each way, in shuffled order.
// A child does what the game does before its first frame (the engine's set-up and the
// game window, 640 by 480 by 16) and reports the clock at its first buffer swap; the
// parent reads the clock just before it starts the child. The monotonic clock is the same
// for both processes.
//
// Run it on an X server with a window manager, e.g. bench/startup.sh; it prints the min
// and median of each way, and the median of the per-round differences.
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "KMiscTools.h"
#include "KWindow.h"
#include "testseam/testseam.h"

extern char **environ;

namespace {

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The child: the game's start-up up to its first frame; prints the clock at that frame.
int child(bool windowed) {
  double firstFrame = 0;
  platform::testseam::setFrameHook([&firstFrame](unsigned long frame) {
    if (frame == 1) firstFrame = nowMs();
  });
  KMiscTools::initMiscTools();
  KWindow *window = new KWindow;
  window->createGameWindow(640, 480, 16, windowed, "Zarnik");
  platform::testseam::setFrameHook(nullptr);
  std::printf("%.3f\n", firstFrame);
  delete window;
  return firstFrame > 0 ? 0 : 1;
}

// Starts a child and gives the time from just before its start to its first frame.
double startUp(const char *self, bool windowed) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const char *mode = windowed ? "window" : "full";
  char *argv[] = {const_cast<char *>(self), const_cast<char *>("--child"),
                  const_cast<char *>(mode), nullptr};
  const double start = nowMs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[64];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atof(text.c_str()) - start;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
    return child(std::strcmp(argv[2], "window") == 0);

  const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 9;
  std::vector<double> windowed, full, difference;
  std::mt19937 shuffle(12345);
  for (int round = 0; round < rounds; ++round) {
    bool order[2] = {true, false};
    if (shuffle() & 1) std::swap(order[0], order[1]);
    double took[2] = {0, 0};  // windowed, full screen
    for (bool way : order) {
      const double ms = startUp("/proc/self/exe", way);
      if (ms < 0) {
        std::fprintf(stderr, "a %s start-up failed\n", way ? "windowed" : "full-screen");
        return 1;
      }
      took[way ? 0 : 1] = ms;
    }
    windowed.push_back(took[0]);
    full.push_back(took[1]);
    difference.push_back(took[1] - took[0]);
    std::printf("round %d: windowed %.1f ms, full screen %.1f ms\n", round + 1, took[0], took[1]);
  }
  std::printf("start-up to the first frame (ms, min / median of %d rounds)\n", rounds);
  std::printf("  windowed     %7.1f / %7.1f\n", *std::min_element(windowed.begin(), windowed.end()),
              median(windowed));
  std::printf("  full screen  %7.1f / %7.1f\n", *std::min_element(full.begin(), full.end()),
              median(full));
  std::printf("  full screen - windowed, median of the rounds: %.1f ms\n", median(difference));
  return 0;
}

/*
 * Times the registered benchmarks in rounds, prints a summary, and supplies the pixel helpers that
 * compare drawn frames. Each round gets its own reporter, but the reporters append to one shared
 * map of times, so the entries of a name stay in round order and can be paired with those of
 * another name. The pixel helpers work on whichever OpenGL context is current and exchange frames
 * as 0xRRGGBB values.
 */
#include "rounds.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>

namespace peer {
namespace {

// Wall milliseconds per iteration of each benchmark, one entry per round.
using Times = std::map<std::string, std::vector<double>>;

class RoundReporter : public benchmark::BenchmarkReporter {
 public:
  RoundReporter(Times &times, int round) : times_(times), round_(round) {}
  bool ReportContext(const Context &) override { return true; }
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      // Aggregate rows such as means are not timings of their own, and a run without iterations
      // would divide by zero.
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      // The accumulated time is in seconds over all iterations: 0.5 s over 100 iterations gives 5
      // ms.
      const double ms = run.real_accumulated_time * 1000.0 / double(run.iterations);
      const std::string name = run.run_name.function_name;
      times_[name].push_back(ms);
      std::printf("round %d  %-28s %8.3f ms  (%lld frames)\n", round_, name.c_str(),
                  ms, static_cast<long long>(run.iterations));
    }
    std::fflush(stdout);
  }

 private:
  Times &times_;
  int round_;
};

// Takes a copy because sorting would destroy the round order that the ratios rely on. An even
// count averages the middle two: 3, 1, 2, 10 gives 2.5.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The list must not be empty. Names enter the map only together with a first time, which ensures
// that here.
double minimum(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

bool endsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int runRounds(int argc, char **argv) {
  int rounds = 5;
  std::vector<char *> args;
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  for (int i = 0; i < argc; i++) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
      // Zero, a negative number or text that is no number still gives one round.
      rounds = std::max(1, std::atoi(argv[i] + 9));
      continue;
    }
    args.push_back(argv[i]);
    // Placed right after the program name, so that a later flag from the command line can override
    // it.
    if (i == 0) args.push_back(interleave);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  Times times;
  for (int round = 1; round <= rounds; round++) {
    RoundReporter reporter(times, round);
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }

  std::printf("\n%-28s %10s %10s\n", "frame (wall ms)", "min", "median");
  for (const auto &[name, ms] : times)
    std::printf("%-28s %10.3f %10.3f\n", name.c_str(), minimum(ms), median(ms));
  for (const auto &[name, ms] : times) {
    if (!endsWith(name, "/project")) continue;
    // Cuts the 8 characters of "/project": "Board/project" becomes "Board".
    const std::string frame = name.substr(0, name.size() - 8);
    for (const char *peerName : {"/batched", "/sdl_renderer"}) {
      auto other = times.find(frame + peerName);
      if (other == times.end()) continue;
      std::vector<double> ratios;
      // Pairs times of the same round, so a slow spell of the machine weighs on both sides. 2 ms
      // against 4 ms gives 0.50, below 1 when the project is faster.
      for (std::size_t i = 0; i < std::min(ms.size(), other->second.size()); i++)
        ratios.push_back(ms[i] / other->second[i]);
      std::printf("%s: project / %s, within each round: min %.2f, median %.2f\n", frame.c_str(),
                  peerName + 1, minimum(ratios), median(ratios));
    }
  }
  benchmark::Shutdown();
  return 0;
}

std::vector<std::uint32_t> readBackBuffer(int width, int height) {
  std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<std::uint32_t> frame(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      // OpenGL's first row is the bottom one: at height 480, y = 0 reads row 479.
      const std::uint8_t *p = &rgba[(std::size_t(height - 1 - y) * width + x) * 4];
      frame[std::size_t(y) * width + x] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
  return frame;
}

void clearBackBuffer(std::uint32_t colour) {
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);  // the clear colour among them
  // A scissor box or a masked channel would leave old pixels behind, and dithering could store
  // differing colours, while clearToAbsentColour samples a single pixel.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DITHER);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(float((colour >> 16) & 0xFF) / 255, float((colour >> 8) & 0xFF) / 255,
               float(colour & 0xFF) / 255, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glPopAttrib();
}

// The odd multiplier makes the first 2^24 tries all different colours. The search ends only if the
// frame lacks some colour that the buffer can store.
std::uint32_t clearToAbsentColour(const std::vector<std::uint32_t> &frame) {
  const std::unordered_set<std::uint32_t> held(frame.begin(), frame.end());
  // Magenta first, then colours spread over the cube; each as the back buffer stores it,
  // which at 16-bit colour is not the colour asked for.
  for (std::uint32_t i = 0;; i++) {
    clearBackBuffer((0xFF00FFu ^ (i * 2654435761u)) & 0xFFFFFFu);
    const std::uint32_t stored = readBackBuffer(1, 1)[0];
    if (!held.count(stored)) return stored;
  }
}

std::size_t reportDifference(const char *label, const std::vector<std::uint32_t> &a,
                             const std::vector<std::uint32_t> &b) {
  std::size_t different = 0, first = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); i++)
    if (a[i] != b[i] && different++ == 0) first = i;
  // Pixels that only the longer frame has count as different: sizes 10 and 8 add 2.
  different += std::max(a.size(), b.size()) - std::min(a.size(), b.size());
  std::printf("%s: %zu pixels differ from the project's frame", label, different);
  if (different > 0 && first < std::min(a.size(), b.size()))
    std::printf(" (the first at pixel %zu: #%06X, not #%06X)", first, b[first], a[first]);
  std::printf("\n");
  return different;
}

}  // namespace peer

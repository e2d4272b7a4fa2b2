#include "frame_peers.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "batched_peer.h"
#include "blit_recorder.h"
#include "rounds.h"
#include "sdl_peer.h"

namespace peer {
namespace {

struct Peers {
  FrameUnderTest frame;
  std::unique_ptr<BatchedPeer> batched;
  std::unique_ptr<SdlRendererPeer> sdl;
};
// Owns the peers for as long as the registered benchmarks may run. Holding pointers keeps each
// Peers at a fixed address while the vector grows, which the lambdas' captured p relies on.
std::vector<std::unique_ptr<Peers>> all;

}  // namespace

void registerFramePeers(const FrameUnderTest &frame) {
  auto peers = std::make_unique<Peers>();
  peers->frame = frame;
  Peers *p = peers.get();

  // Each frame compared is drawn over a colour that the project's frame does not hold, so
  // that a blit one of them leaves out shows even where an opaque one covers its place. The
  // project's frame compared is the one recorded (a frame that moves, as the menu's
  // buttons do, moves at each drawing).
  frame.draw();
  glFinish();
  const std::uint32_t blank = clearToAbsentColour(readBackBuffer(frame.width, frame.height));
  const BlitList blits = recordBlits(frame.draw);
  glFinish();
  const std::vector<std::uint32_t> project = readBackBuffer(frame.width, frame.height);
  const auto unpainted = std::count(project.begin(), project.end(), blank);
  if (unpainted > 0)
    std::printf("%s: the frame leaves %td pixels unpainted\n", frame.name, unpainted);
  p->batched = std::make_unique<BatchedPeer>(blits);
  std::printf("%s: %zu blits; the batched peer draws them in %zu arrays\n", frame.name,
              blits.size(), p->batched->batchCount());
  clearBackBuffer(blank);
  p->batched->draw();
  glFinish();
  reportDifference((std::string(frame.name) + "/batched").c_str(), project,
                   readBackBuffer(frame.width, frame.height));
  p->sdl = std::make_unique<SdlRendererPeer>(blits, frame.width, frame.height);
  if (p->sdl->ok()) {
    p->sdl->clear(blank);
    p->sdl->drawAndFinish(false);
    reportDifference((std::string(frame.name) + "/sdl_renderer").c_str(), project,
                     p->sdl->readFrame());
  }

  const std::string name = frame.name;
  // Each benchmark first brings the window it presents to on top.
  SDL_Window *engineWindow = SDL_GL_GetCurrentWindow();
  benchmark::RegisterBenchmark((name + "/project").c_str(), [p, engineWindow](benchmark::State &state) {
    SDL_RaiseWindow(engineWindow);
    for (auto _ : state) {
      p->frame.draw();
      (p->frame.projectFinish ? p->frame.projectFinish : p->frame.finish)();
    }
  })->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((name + "/batched").c_str(), [p, engineWindow](benchmark::State &state) {
    SDL_RaiseWindow(engineWindow);
    for (auto _ : state) {
      p->batched->draw();
      p->frame.finish();
    }
  })->UseRealTime()->Unit(benchmark::kMillisecond);
  if (p->sdl->ok())
    benchmark::RegisterBenchmark((name + "/sdl_renderer").c_str(), [p](benchmark::State &state) {
      p->sdl->raise();
      for (auto _ : state) p->sdl->drawAndFinish(p->frame.presented);
    })->UseRealTime()->Unit(benchmark::kMillisecond);
  all.push_back(std::move(peers));
}

// The registered lambdas still hold pointers to these peers, so no benchmark may run after this.
void releaseFramePeers() { all.clear(); }

}  // namespace peer

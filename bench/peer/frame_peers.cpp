/*
 * Takes a frame, records its quads, builds both peers from that list, compares their pictures with
 * the project's and registers the timing loops. The frame is drawn twice here, once for the
 * reference pixels and once for the recording, so draw has to give the same picture on both calls.
 */
#include "frame_peers.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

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

  frame.draw();
  glFinish();
  const std::vector<std::uint32_t> project = readBackBuffer(frame.width, frame.height);
  const BlitList blits = recordBlits(frame.draw);
  p->batched = std::make_unique<BatchedPeer>(blits);
  std::printf("%s: %zu blits; the batched peer draws them in %zu arrays\n", frame.name,
              blits.size(), p->batched->batchCount());
  p->batched->draw();
  glFinish();
  reportDifference((std::string(frame.name) + "/batched").c_str(), project,
                   readBackBuffer(frame.width, frame.height));
  p->sdl = std::make_unique<SdlRendererPeer>(blits, frame.width, frame.height);
  if (p->sdl->ok()) {
    p->sdl->drawAndFinish(false);
    reportDifference((std::string(frame.name) + "/sdl_renderer").c_str(), project,
                     p->sdl->readFrame());
  }

  const std::string name = frame.name;
  // Real time makes the library choose its iteration count by wall clock, so time spent waiting in
  // finish counts too.
  benchmark::RegisterBenchmark((name + "/project").c_str(), [p](benchmark::State &state) {
    for (auto _ : state) {
      p->frame.draw();
      (p->frame.projectFinish ? p->frame.projectFinish : p->frame.finish)();
    }
  })->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((name + "/batched").c_str(), [p](benchmark::State &state) {
    for (auto _ : state) {
      p->batched->draw();
      p->frame.finish();
    }
  })->UseRealTime()->Unit(benchmark::kMillisecond);
  // Without a renderer this benchmark is left out, and the summary then skips its ratio.
  if (p->sdl->ok())
    benchmark::RegisterBenchmark((name + "/sdl_renderer").c_str(), [p](benchmark::State &state) {
      for (auto _ : state) p->sdl->drawAndFinish(p->frame.presented);
    })->UseRealTime()->Unit(benchmark::kMillisecond);
  all.push_back(std::move(peers));
}

// The registered lambdas still hold pointers to these peers, so no benchmark may run after this.
void releaseFramePeers() { all.clear(); }

}  // namespace peer

// The renderer's limit: a recorded blit list drawn with one client-side vertex array per
// run of quads that share a texture and its state. Quads move into an earlier run of the
// same state only past quads they do not overlap, so the picture stays the same.
#pragma once

#include <array>
#include <vector>

#include "blit_recorder.h"

namespace peer {

class BatchedPeer {
 public:
  explicit BatchedPeer(const BlitList &blits);
  // Draws the whole list into the current context's back buffer; leaves texturing,
  // blending, colour and matrices in a state the engine's next frame sets up again.
  void draw() const;
  std::size_t batchCount() const { return batches_.size(); }

 private:
  struct Vertex {
    float u, v, x, y;
  };
  struct Batch {
    RecordedQuad state;  // its vertices unused
    std::vector<Vertex> vertices;
    std::vector<std::array<float, 4>> bounds;  // each quad's window box
  };
  std::vector<Batch> batches_;
};

}  // namespace peer

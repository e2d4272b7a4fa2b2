/*
 * Sorts a recorded blit list into batches once, in the constructor, and replays them with vertex
 * arrays as often as draw is called. Each quad goes into a batch whose state it shares, or opens a
 * new one at the end. The constructor needs the frame's context current, because the window boxes
 * used for the overlap test depend on its viewport.
 */
#include "batched_peer.h"

#include <algorithm>
#include <cstring>

namespace peer {
namespace {


// Blend factors count only while blending is on, since they have no effect otherwise. The memcmp
// calls compare bits, so 0.0 and -0.0 differ, which costs an extra batch but not a wrong picture.
bool sameState(const RecordedQuad &a, const RecordedQuad &b) {
  return a.target == b.target && a.texture == b.texture && a.blend == b.blend &&
         (!a.blend || (a.sourceFactor == b.sourceFactor && a.destFactor == b.destFactor)) &&
         std::memcmp(a.colour, b.colour, sizeof a.colour) == 0 &&
         std::memcmp(a.modelview, b.modelview, sizeof a.modelview) == 0 &&
         std::memcmp(a.projection, b.projection, sizeof a.projection) == 0;
}

// The box is aligned to the axes, so for a rotated quad it is larger than the quad itself. That
// can report an overlap that is not there, which only prevents a merge.
std::array<float, 4> boundsOf(const RecordedQuad &quad) {
  float corners[4][2];
  windowCorners(quad, corners);
  std::array<float, 4> box = {corners[0][0], corners[0][1], corners[0][0], corners[0][1]};
  for (const auto &c : corners) {
    box[0] = std::min(box[0], c[0]);
    box[1] = std::min(box[1], c[1]);
    box[2] = std::max(box[2], c[0]);
    box[3] = std::max(box[3], c[1]);
  }
  return box;
}

// Strict comparisons let boxes that merely share an edge count as apart: x ranges 0 to 16 and 16
// to 32 fail on 16 < 16, so neighbouring tiles can still be reordered.
bool overlap(const std::array<float, 4> &a, const std::array<float, 4> &b) {
  return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

}  // namespace

BatchedPeer::BatchedPeer(const BlitList &blits) {
  for (const RecordedQuad &quad : blits) {
    const std::array<float, 4> box = boundsOf(quad);
    Batch *into = nullptr;
    // Searches from the newest batch back. The state is compared before the overlap, because a
    // quad appended to a matching batch is still drawn after that batch's own quads. With batches
    // A then B, a new quad in A's state joins A if it is clear of B's quads; if it touches one,
    // the search ends and a third batch opens.
    for (auto b = batches_.rbegin(); b != batches_.rend(); ++b) {
      if (sameState(b->state, quad)) {
        into = &*b;
        break;
      }
      if (std::any_of(b->bounds.begin(), b->bounds.end(),
                      [&](const std::array<float, 4> &other) { return overlap(box, other); }))
        break;
    }
    if (!into) {
      batches_.push_back(Batch{quad, {}, {}});
      into = &batches_.back();
    }
    for (int i = 0; i < 4; i++)
      into->vertices.push_back({quad.texcoords[i][0], quad.texcoords[i][1], quad.vertices[i][0],
                                quad.vertices[i][1]});
    into->bounds.push_back(box);
  }
}

void BatchedPeer::draw() const {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  const RecordedQuad *last = nullptr;
  for (const Batch &batch : batches_) {
    const RecordedQuad &s = batch.state;
    // The first batch always loads the projection, which also leaves the matrix mode at
    // GL_MODELVIEW for the load below.
    if (!last || std::memcmp(last->projection, s.projection, sizeof s.projection) != 0) {
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixf(s.projection);
      glMatrixMode(GL_MODELVIEW);
    }
    if (!last || std::memcmp(last->modelview, s.modelview, sizeof s.modelview) != 0)
      glLoadMatrixf(s.modelview);
    if (!last || last->target != s.target || last->texture != s.texture) {
      if (s.target == GL_TEXTURE_RECTANGLE_NV) {
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_TEXTURE_RECTANGLE_NV);
      } else if (s.target == GL_TEXTURE_2D) {
        glDisable(GL_TEXTURE_RECTANGLE_NV);
        glEnable(GL_TEXTURE_2D);
      } else {
        glDisable(GL_TEXTURE_RECTANGLE_NV);
        glDisable(GL_TEXTURE_2D);
      }
      if (s.target) glBindTexture(s.target, s.texture);
    }
    if (!last || last->blend != s.blend) (s.blend ? glEnable : glDisable)(GL_BLEND);
    if (s.blend && (!last || last->sourceFactor != s.sourceFactor || last->destFactor != s.destFactor))
      glBlendFunc(s.sourceFactor, s.destFactor);
    if (!last || std::memcmp(last->colour, s.colour, sizeof s.colour) != 0) glColor4fv(s.colour);
    // These pointers are addresses in client memory only while no GL_ARRAY_BUFFER is bound. Index
    // 0 exists because every batch is created together with its first quad.
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &batch.vertices[0].u);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &batch.vertices[0].x);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(batch.vertices.size()));
    last = &s;
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glColor4f(1, 1, 1, 1);
}

}  // namespace peer

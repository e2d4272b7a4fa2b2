// The recorder stands in for four immediate-mode entry points of the OpenGL library: a
// program that links it gets these definitions, which pass every call on to the library's
// own (one extra indirect call) and, only while recording, note the quad and read the
// state it is drawn under.
#include "blit_recorder.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace peer {
namespace {


// RTLD_NEXT skips this object in the lookup order. A plain lookup could return the wrapper defined
// below, which would then call itself without end.
template <typename F>
F nextDefinition(const char *name) {
  void *f = dlsym(RTLD_NEXT, name);
  if (!f) {
    std::fprintf(stderr, "the OpenGL library has no %s\n", name);
    std::abort();
  }
  return reinterpret_cast<F>(f);
}

using BeginFn = void (*)(GLenum);
using EndFn = void (*)();
using TexCoord2fFn = void (*)(GLfloat, GLfloat);
using Vertex3iFn = void (*)(GLint, GLint, GLint);

// Filled in during static initialisation; a wrapper called before that would jump through a null
// pointer.
const BeginFn realBegin = nextDefinition<BeginFn>("glBegin");
const EndFn realEnd = nextDefinition<EndFn>("glEnd");
const TexCoord2fFn realTexCoord2f = nextDefinition<TexCoord2fFn>("glTexCoord2f");
const Vertex3iFn realVertex3i = nextDefinition<Vertex3iFn>("glVertex3i");

// Shared by the wrappers without a lock, so recording suits drawing on one thread. list points at
// a caller's local and is meaningful only while recording is true.
bool recording = false;
BlitList *list = nullptr;
RecordedQuad pending;
GLenum pendingMode = 0;
int pendingVertices = 0;
// Like OpenGL's current texture coordinate, this carries over from vertex to vertex, so a vertex
// sent without a new one takes the last one recorded.
float texcoord[2] = {0, 0};

// The rectangle target is tested first because it takes precedence in OpenGL when both are
// enabled. The queries are errors between glBegin and glEnd, so this has to run before the real
// glBegin.
void readState(RecordedQuad &quad) {
  if (glIsEnabled(GL_TEXTURE_RECTANGLE_NV)) {
    quad.target = GL_TEXTURE_RECTANGLE_NV;
  } else if (glIsEnabled(GL_TEXTURE_2D)) {
    quad.target = GL_TEXTURE_2D;
  } else {
    quad.target = 0;
  }
  GLint bound = 0;
  if (quad.target == GL_TEXTURE_RECTANGLE_NV) glGetIntegerv(0x84F6 /* rectangle binding */, &bound);
  if (quad.target == GL_TEXTURE_2D) glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  quad.texture = static_cast<GLuint>(bound);
  quad.blend = glIsEnabled(GL_BLEND);
  GLint source = 0, dest = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &dest);
  quad.sourceFactor = static_cast<GLenum>(source);
  quad.destFactor = static_cast<GLenum>(dest);
  glGetFloatv(GL_CURRENT_COLOR, quad.colour);
  glGetFloatv(GL_MODELVIEW_MATRIX, quad.modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, quad.projection);
}

}  // namespace

// Calls must not nest: the inner one would clear the recording state and end the outer recording
// early.
BlitList recordBlits(const std::function<void()> &drawFrame) {
  BlitList blits;
  list = &blits;
  recording = true;
  drawFrame();
  recording = false;
  list = nullptr;
  return blits;
}

// Matrices are column-major, hence the index c * 4 + r. The viewport is not part of the recorded
// quad but is read from whichever context is current at the call.
void windowCorners(const RecordedQuad &quad, float (&corners)[4][2]) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (int i = 0; i < 4; i++) {
    // The z given to glVertex3i is not recorded, so the corners are computed at z = 0.
    const float in[4] = {quad.vertices[i][0], quad.vertices[i][1], 0, 1};
    float eye[4], clip[4];
    for (int r = 0; r < 4; r++) {
      eye[r] = 0;
      for (int c = 0; c < 4; c++) eye[r] += quad.modelview[c * 4 + r] * in[c];
    }
    for (int r = 0; r < 4; r++) {
      clip[r] = 0;
      for (int c = 0; c < 4; c++) clip[r] += quad.projection[c * 4 + r] * eye[c];
    }
    // Maps -1..1 onto the viewport: with x origin 0 and width 640, -0.5 becomes (-0.5 + 1) / 2 *
    // 640 = 160.
    corners[i][0] = viewport[0] + (clip[0] / clip[3] + 1) / 2 * viewport[2];
    corners[i][1] = viewport[1] + (clip[1] / clip[3] + 1) / 2 * viewport[3];
  }
}

}  // namespace peer

using namespace peer;

extern "C" {

// The state is captured once here, so a colour set between glBegin and glEnd does not reach the
// recorded quad.
void glBegin(GLenum mode) {
  if (recording) {
    pending = RecordedQuad{};
    readState(pending);
    pendingMode = mode;
    pendingVertices = 0;
  }
  realBegin(mode);
}

void glTexCoord2f(GLfloat s, GLfloat t) {
  if (recording) {
    texcoord[0] = s;
    texcoord[1] = t;
  }
  realTexCoord2f(s, t);
}

void glVertex3i(GLint x, GLint y, GLint z) {
  if (recording && pendingVertices < 4) {
    pending.vertices[pendingVertices][0] = static_cast<float>(x);
    pending.vertices[pendingVertices][1] = static_cast<float>(y);
    pending.texcoords[pendingVertices][0] = texcoord[0];
    pending.texcoords[pendingVertices][1] = texcoord[1];
  }
  // Counts past four although nothing more is stored, so that glEnd can tell one quad from
  // several: two quads in one glBegin reach 8 and are not recorded.
  if (recording) pendingVertices++;
  realVertex3i(x, y, z);
}

void glEnd() {
  realEnd();
  if (recording && pendingMode == GL_QUADS && pendingVertices == 4) list->push_back(pending);
}

}  // extern "C"

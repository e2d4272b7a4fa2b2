/*
 * Keeps everything a test can script or record in one static object that the platform consults.
 * Tests set switches, and the platform asks the matching query before it takes its real path, so
 * most functions only store or return a field. The logic lies in the two hooks, the test clock and
 * the frame copy. For each captured frame the platform calls storeFrame and then frameSwapped, so
 * a frame hook can read the pixels. No lock guards the state.
 */
#include "testseam.h"

#include "input/inputseam.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::testseam {
namespace {

// reset() assigns a fresh Seam, so the default of a new field must mean "off".
struct Seam {
  bool foregroundScripted = false;
  HWND foreground = nullptr;
  std::function<void()> idleHook;

  bool clockScripted = false;
  std::uint32_t clockMs = 0;
  std::uint32_t clockStep = 0;
  std::uint32_t unchangedReadings = 0;

  bool noCounter = false;
  bool noRectangles = false;
  GLStage failing = GLStage::NoFailure;

  bool captureBoxes = false;
  std::vector<MessageBoxShown> boxes;

  std::function<void(unsigned long)> frameHook;
  unsigned long frames = 0;
  bool captureFrames = false;
  int frameWidth = 0, frameHeight = 0;
  std::vector<std::uint8_t> frame;
};

Seam &seam() {
  static Seam s;
  return s;
}

}  // namespace

void reset() {
  Seam &s = seam();
  unsigned long frames = s.frames;
  s = Seam{};
  s.frames = frames;  // the count of swaps is a fact, not a switch
  useRealInput();
}

void setForeground(HWND window) {
  seam().foregroundScripted = true;
  seam().foreground = window;
}
// The handle stays stored, so scriptedForeground() means something only while foregroundScripted()
// is true.
void followForeground() { seam().foregroundScripted = false; }
bool foregroundScripted() { return seam().foregroundScripted; }
HWND scriptedForeground() { return seam().foreground; }
void setIdleHook(std::function<void()> hook) { seam().idleHook = std::move(hook); }

// Called by the message queue when a blocking wait finds nothing to hand out while the
// foreground is scripted. True when the hook ran.
bool runIdleHook() {
  if (!seam().idleHook) {
    std::fprintf(stderr, "test seam: blocking wait for a message with nothing scripted\n");
    std::abort();
  }
  auto hook = seam().idleHook;  // the hook may replace itself
  hook();
  return true;
}

void useClock(std::uint32_t startMs, std::uint32_t stepMs) {
  Seam &s = seam();
  s.clockScripted = true;
  s.clockMs = startMs;
  s.clockStep = stepMs;
  s.unchangedReadings = 0;
}
void setClock(std::uint32_t ms) {
  // This does not switch the test clock on; useClock does.
  seam().clockMs = ms;
  seam().unchangedReadings = 0;
}
// The sum wraps at 32 bits: 0xFFFFFFF0 advanced by 0x20 gives 0x10.
void advanceClock(std::uint32_t ms) { setClock(seam().clockMs + ms); }
void setClockStep(std::uint32_t stepMs) { seam().clockStep = stepMs; }
std::uint32_t clockNow() { return seam().clockMs; }
void useRealClock() { seam().clockScripted = false; }
bool clockScripted() { return seam().clockScripted; }

// One reading of the test clock: the time, then a step forward.
std::uint32_t readClock() {
  Seam &s = seam();
  std::uint32_t now = s.clockMs;
  // After useClock(100, 5) the readings are 100, 105, 110, and clockNow() then gives 115. With
  // step 0 nothing moves, so the readings are counted instead.
  if (s.clockStep == 0) {
    if (++s.unchangedReadings >= 10000000u) {
      std::fprintf(stderr, "test seam: the clock was read 10 million times without moving\n");
      std::abort();
    }
  } else {
    s.clockMs += s.clockStep;
  }
  return now;
}

void pretendNoCounter(bool missing) { seam().noCounter = missing; }
bool counterMissing() { return seam().noCounter; }

void pretendNoRectangleTextures(bool missing) { seam().noRectangles = missing; }
bool rectangleTexturesMissing() { return seam().noRectangles; }

void failOpenGL(GLStage stage) { seam().failing = stage; }
GLStage failingGLStage() { return seam().failing; }

void captureMessageBoxes(bool capture) { seam().captureBoxes = capture; }
bool messageBoxesCaptured() { return seam().captureBoxes; }
void recordMessageBox(const char *caption, const char *text) {
  // A std::string cannot be built from a null pointer, so null is recorded as empty text.
  seam().boxes.push_back({caption ? caption : "", text ? text : ""});
}
const std::vector<MessageBoxShown> &messageBoxes() { return seam().boxes; }
void clearMessageBoxes() { seam().boxes.clear(); }

void setFrameHook(std::function<void(unsigned long)> hook) { seam().frameHook = std::move(hook); }
unsigned long frameCount() { return seam().frames; }
void frameSwapped() {
  // Counted before the hook runs, so frameCount() inside the hook equals its argument.
  unsigned long frame = ++seam().frames;
  if (seam().frameHook) {
    // Called through a copy, so that the hook may replace itself or call reset().
    auto hook = seam().frameHook;
    hook(frame);
  }
}

void captureFrames(bool capture) { seam().captureFrames = capture; }
bool framesCaptured() { return seam().captureFrames || bool(seam().frameHook); }

void storeFrame(int width, int height, std::vector<std::uint8_t> rgbaBottomUp) {
  seam().frameWidth = width;
  seam().frameHeight = height;
  seam().frame = std::move(rgbaBottomUp);
}

std::uint32_t framePixel(int x, int y) {
  const Seam &s = seam();
  if (x < 0 || y < 0 || x >= s.frameWidth || y >= s.frameHeight) return 0;
  // Rows are stored from the bottom, four bytes a pixel. In a 4 by 3 frame, pixel (1, 0) is in
  // stored row 2, at byte (2 * 4 + 1) * 4 = 36.
  std::size_t at = (std::size_t(s.frameHeight - 1 - y) * std::size_t(s.frameWidth) + std::size_t(x)) * 4;
  // The buffer may be shorter than the stored size promises.
  if (at + 3 >= s.frame.size()) return 0;
  return (std::uint32_t(s.frame[at]) << 16) | (std::uint32_t(s.frame[at + 1]) << 8) | s.frame[at + 2];
}

int frameWidth() { return seam().frameWidth; }
int frameHeight() { return seam().frameHeight; }

}  // namespace platform::testseam

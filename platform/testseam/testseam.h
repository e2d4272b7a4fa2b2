// The test seam: lets tests of the engine and of the game run frame by frame without a
// person. Every switch is off at start; reset() turns them all off again.
//
//   Foreground    setForeground(w) pretends that w is the window in front (null: another
//                 program's window); followForeground() gives the question back to the
//                 display. While the foreground is scripted, a blocking wait for a message
//                 with an empty queue runs the idle hook, which must post a message (the
//                 wait looks at the foreground only after a message); with no idle hook
//                 it aborts the program instead of hanging.
//   Messages      postAction(f) queues an item that runs f when the queue hands it out
//                 (it is then reported as WM_NULL to nobody); ordinary messages are posted
//                 with platform::postMessage. reset() leaves queued items in the queue.
//   Clock         useClock(start, step) replaces the high-resolution counter and the
//                 millisecond timer by a test clock in milliseconds (counter frequency
//                 1000). Each reading returns the time and then advances it by step, so a
//                 busy wait on the clock always ends. With step 0 the clock only moves by
//                 setClock/advanceClock; a busy wait that reads it 10 million times
//                 without a change aborts the program instead of spinning for ever.
//   Counter       pretendNoCounter(true): the high-resolution counter is missing.
//   Rectangles    pretendNoRectangleTextures(true): the OpenGL extension string lacks the
//                 rectangle-texture names.
//   OpenGL        failOpenGL(stage): the given stage of the context set-up fails.
//   Message boxes captureMessageBoxes(true): boxes are recorded, none is shown.
//   Frames        setFrameHook(f): f(frameNumber) runs after every buffer swap, the first
//                 swap being frame 1; the hook may inject input for the next frame.
//                 While a hook is set, or captureFrames(true), each frame is copied just
//                 before its swap, and framePixel reads the frame last presented.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "system/wintypes.h"

namespace platform::testseam {

void reset();  // also gives input back to the real devices (inputseam.h)

// ---- Foreground and messages ----
void setForeground(HWND window);
void followForeground();
bool foregroundScripted();
void setIdleHook(std::function<void()> hook);  // empty function: none
void postAction(std::function<void()> action);

// ---- Clock ----
void useClock(std::uint32_t startMs, std::uint32_t stepMs);
void setClock(std::uint32_t ms);
void advanceClock(std::uint32_t ms);
void setClockStep(std::uint32_t stepMs);
std::uint32_t clockNow();  // the test clock's time, without advancing it
void useRealClock();
bool clockScripted();

void pretendNoCounter(bool missing);
bool counterMissing();

// ---- OpenGL ----
void pretendNoRectangleTextures(bool missing);
bool rectangleTexturesMissing();

enum class GLStage { NoFailure, PixelFormat, Context, MakeCurrent };
void failOpenGL(GLStage stage);
GLStage failingGLStage();

// ---- Message boxes ----
struct MessageBoxShown {
  std::string caption;
  std::string text;
};
void captureMessageBoxes(bool capture);
bool messageBoxesCaptured();
void recordMessageBox(const char *caption, const char *text);
const std::vector<MessageBoxShown> &messageBoxes();
void clearMessageBoxes();

// ---- Frames ----
void setFrameHook(std::function<void(unsigned long frame)> hook);
unsigned long frameCount();  // swaps so far
void frameSwapped();         // called by the platform after each swap

void captureFrames(bool capture);
bool framesCaptured();  // a hook is set or capturing is on
void storeFrame(int width, int height, std::vector<std::uint8_t> rgbaBottomUp);
// The pixel (x, y) of the frame last presented, y counted from the top of the window,
// as 0xRRGGBB; 0 outside it or when none was captured.
std::uint32_t framePixel(int x, int y);
int frameWidth();
int frameHeight();

}  // namespace platform::testseam

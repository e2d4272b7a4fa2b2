// The thread's message queue: SDL's events turned into messages, posted messages, the
// quit request and paint messages, handed out one at a time.
#include <SDL.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "input/keycodes.h"
#include "system/endsignals.h"
#include "testseam/testseam.h"
#include "testseam/platformhooks.h"
#include "window.h"
#include "platformwindow.h"

namespace platform {
namespace {

struct QueuedMessage {
  MSG msg;
  std::function<void()> action;  // a test seam item: runs when handed out
};

struct MessageQueue {
  std::deque<QueuedMessage> queue;
  bool quitPosted = false;
  int quitCode = 0;
  bool appActive = false;
  bool endAnnounced = false;
};

MessageQueue &messages() {
  static MessageQueue q;
  return q;
}

LPARAM pointParam(int x, int y) {
  return LPARAM((std::uint32_t(std::uint16_t(x))) | (std::uint32_t(std::uint16_t(y)) << 16));
}

void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  QueuedMessage q;
  q.msg.hwnd = hwnd;
  q.msg.message = message;
  q.msg.wParam = wParam;
  q.msg.lParam = lParam;
  q.msg.time = SDL_GetTicks();
  messages().queue.push_back(std::move(q));
}

void translateWindowEvent(const SDL_WindowEvent &event) {
  HWND hwnd = windowFromSdlId(event.windowID);
  if (!hwnd) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      post(hwnd, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      hwnd->needsPaint = true;
      break;
    case SDL_WINDOWEVENT_MOVED:
      hwnd->x = event.data1;
      hwnd->y = event.data2;
      break;
    default:
      break;
  }
}

UINT buttonMessage(Uint8 button, bool down) {
  switch (button) {
    case SDL_BUTTON_LEFT: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case SDL_BUTTON_RIGHT: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case SDL_BUTTON_MIDDLE: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return WM_NULL;
  }
}

void translateEvent(const SDL_Event &event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      translateWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // wParam carries the virtual-key code, in the form that does not tell left from right.
      if (HWND hwnd = windowFromSdlId(event.key.windowID))
        post(hwnd, event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP,
             WPARAM(keycodes::virtualKeyOf(event.key.keysym.scancode)), event.key.repeat ? 1 : 0);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      HWND hwnd = windowFromSdlId(event.button.windowID);
      UINT message = buttonMessage(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
      if (hwnd && message != WM_NULL)
        post(hwnd, message, 0, pointParam(event.button.x, event.button.y));
      break;
    }
    default:  // motion, SDL_QUIT and the rest do not enter the queue
      break;
  }
}

// The program is active while one of its windows has the keyboard focus. A change is
// announced to every window with WM_ACTIVATEAPP.
void noticeActivation() {
  bool active = windowFromSdl(SDL_GetKeyboardFocus()) != nullptr;
  MessageQueue &w = messages();
  if (active == w.appActive) return;
  w.appActive = active;
  for (PlatformWindow *window : allWindows()) post(window, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

// Moves SDL's pending events into the queue as messages.
void pumpEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    translateEvent(event);
  noticeActivation();
}

// A request to end the program (endsignals.h) asks every window to close, once, as its
// close box does; one that comes before the first window waits for it.
void noticeEndRequest() {
  MessageQueue &w = messages();
  if (w.endAnnounced || !endRequested()) return;
  const std::vector<PlatformWindow *> windows = allWindows();
  if (windows.empty()) return;
  w.endAnnounced = true;
  for (PlatformWindow *window : windows) post(window, WM_CLOSE, 0, 0);
}

PlatformWindow *windowNeedingPaint() {
  for (PlatformWindow *window : allWindows())
    if (window->needsPaint && (window->style & WS_VISIBLE)) return window;
  return nullptr;
}

}  // namespace

void forgetMessagesFor(HWND hwnd) {
  for (auto &queued : messages().queue)
    if (queued.msg.hwnd == hwnd) queued.msg.hwnd = nullptr;
}

bool peekMessage(MSG *msg, UINT removeFlags) {
  if (!msg) return false;
  pumpEvents();
  noticeEndRequest();
  MessageQueue &w = messages();
  if (!w.queue.empty()) {
    if (!(removeFlags & PM_REMOVE)) {
      *msg = w.queue.front().msg;
      return true;
    }
    QueuedMessage item = std::move(w.queue.front());
    w.queue.pop_front();
    *msg = item.msg;
    if (item.action) {
      *msg = MSG{};
      item.action();
    }
    return true;
  }
  if (w.quitPosted) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = WPARAM(w.quitCode);
    if (removeFlags & PM_REMOVE) w.quitPosted = false;
    return true;
  }
  // A window needing paint gets WM_PAINT until it validates itself (beginPaint).
  if (PlatformWindow *window = windowNeedingPaint()) {
    *msg = MSG{};
    msg->hwnd = window;
    msg->message = WM_PAINT;
    return true;
  }
  return false;
}

int getMessage(MSG *msg) {
  if (!msg) return -1;
  for (;;) {
    if (peekMessage(msg, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
    if (testseam::foregroundScripted()) {
      testseam::runIdleHook();
      continue;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return -1;  // nothing could ever arrive
    // SDL on X11 takes a focus change into account some time after the X event, at a
    // later pump, without a new event: so wake up now and then to pump again.
    SDL_WaitEventTimeout(nullptr, 100);
  }
}

bool postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !liveWindow(hwnd)) return false;
  post(hwnd, message, wParam, lParam);
  return true;
}

void postQuitMessage(int exitCode) {
  messages().quitPosted = true;
  messages().quitCode = exitCode;
}

bool translateMessage(const MSG *) { return false; }

LRESULT dispatchMessage(const MSG *msg) {
  if (!msg) return 0;
  return sendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window || !window->windowProc) return 0;
  return window->windowProc(hwnd, message, wParam, lParam);
}

LRESULT defWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_PAINT:
      beginPaint(hwnd);
      endPaint(hwnd);
      return 0;
    case WM_CLOSE:
      destroyWindow(hwnd);
      return 0;
    default:
      return 0;
  }
}

}  // namespace platform

namespace platform::testseam {
void postAction(std::function<void()> action) {
  QueuedMessage q;
  q.action = std::move(action);
  messages().queue.push_back(std::move(q));
}
}  // namespace platform::testseam

// Threads and their signals in the shape the sound engine expects of Win32: auto-reset
// events with timed waits (usable as the targets of sound-buffer position notifications),
// a thread that can be raised above normal priority and waited for, and a yield.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "wintypes.h"

namespace platform {

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// An auto-reset event: set() leaves it signalled until one wait takes the signal, which
// resets it; several sets before a wait count as one, and a set after a wait has taken
// the signal stays for the next wait. Starts unsignalled.
// The flag lives under a mutex that is only ever held for a few instructions (never
// across a wait or any work), so the audio mixer may call set().
class Event {
 public:
  Event() = default;
  Event(const Event &) = delete;
  Event &operator=(const Event &) = delete;

  void set();
  // Waits up to the given milliseconds (INFINITE: no limit) for the signal and takes it:
  // WAIT_OBJECT_0 when it came, WAIT_TIMEOUT when the time ran out.
  DWORD wait(DWORD milliseconds);
  bool isSignalled() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_ = false;
};

// A thread running body(argument), started at once. The owner must join() it before
// deleting it (a joinable thread at deletion is joined then).
class Thread {
 public:
  using Body = void (*)(void *argument);

  // Null when the system cannot start a thread.
  static Thread *start(Body body, void *argument);
  ~Thread();
  Thread(const Thread &) = delete;
  Thread &operator=(const Thread &) = delete;

  // Best effort: raises the thread above normal priority where the system lets us;
  // false when it did not.
  bool raisePriority();
  // Waits until the body has returned. Must not be called from the thread itself.
  void join();
  bool finished() const { return finished_.load(); }
  // The system's identifier of the thread (its kernel thread id); 0 until it runs.
  DWORD id() const { return id_.load(); }

 private:
  Thread() = default;
  struct Impl;
  Impl *impl_ = nullptr;
  std::atomic<DWORD> id_{0};
  std::atomic<bool> finished_{false};
};

// Gives the rest of the calling thread's time slice to others (Win32's Sleep(0)).
void yieldThread();

}  // namespace platform

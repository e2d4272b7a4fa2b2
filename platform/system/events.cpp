#include "events.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <system_error>
#include <thread>

namespace platform {

// ---- Event ----

void Event::set() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = true;
  }
  changed_.notify_one();
}

bool Event::isSignalled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return signalled_;
}

DWORD Event::wait(DWORD milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (milliseconds == INFINITE) {
    changed_.wait(lock, [this] { return signalled_; });
  } else {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    if (!changed_.wait_until(lock, deadline, [this] { return signalled_; })) return WAIT_TIMEOUT;
  }
  signalled_ = false;  // taken: auto-reset
  return WAIT_OBJECT_0;
}

// ---- Thread ----

struct Thread::Impl {
  std::thread thread;
};

Thread *Thread::start(Body body, void *argument) {
  Thread *created = new Thread();
  try {
    created->impl_ = new Impl{std::thread([created, body, argument] {
      created->id_.store(static_cast<DWORD>(syscall(SYS_gettid)));
      body(argument);
      created->finished_.store(true);
    })};
  } catch (const std::system_error &) {
    delete created;
    return nullptr;
  }
  // The identifier is known once the thread runs; it is the first thing it does.
  while (created->id_.load() == 0 && !created->finished_.load()) std::this_thread::yield();
  return created;
}

Thread::~Thread() {
  join();
  delete impl_;
}

bool Thread::raisePriority() {
  // Linux threads of the normal scheduling class differ only by their nice value; a
  // lower one needs the right to raise priority, which an ordinary user may not have.
  const DWORD tid = id_.load();
  if (tid == 0 || finished_.load()) return false;
  const int current = getpriority(PRIO_PROCESS, tid);
  return setpriority(PRIO_PROCESS, tid, current - 2) == 0;
}

void Thread::join() {
  if (impl_ && impl_->thread.joinable()) impl_->thread.join();
}

void yieldThread() { std::this_thread::yield(); }

}  // namespace platform

#include "events.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>
#include <thread>

namespace platform {

// ---- Event ----
//
// The semaphore is posted only when the event changes from unsignalled to signalled, so
// it never counts more than one. A waiter that gets the semaphore clears the flag; a set
// that falls between the two is taken by that same wait, as a set just before it would be.

Event::Event() { sem_init(&semaphore_, 0, 0); }

Event::~Event() { sem_destroy(&semaphore_); }

void Event::set() {
  if (!signalled_.exchange(true)) sem_post(&semaphore_);
}

static timespec deadlineAfter(DWORD milliseconds) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long nanoseconds = now.tv_nsec + static_cast<long long>(milliseconds % 1000) * 1000000;
  now.tv_sec += milliseconds / 1000 + nanoseconds / 1000000000;
  now.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
  return now;
}

DWORD Event::wait(DWORD milliseconds) {
  int result;
  if (milliseconds == INFINITE) {
    do result = sem_wait(&semaphore_);
    while (result != 0 && errno == EINTR);
  } else {
    const timespec deadline = deadlineAfter(milliseconds);
    do result = sem_clockwait(&semaphore_, CLOCK_MONOTONIC, &deadline);
    while (result != 0 && errno == EINTR);
  }
  if (result != 0) return errno == ETIMEDOUT ? WAIT_TIMEOUT : WAIT_FAILED;
  signalled_.exchange(false);  // takes the signal with whatever its setter did before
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

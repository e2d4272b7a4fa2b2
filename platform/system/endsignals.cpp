#include "endsignals.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace platform {
namespace {

// Set from the signal handler: a lock-free atomic is safe to store there, from any thread.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "stored from a signal handler");

void noteRequest(int) { requested.store(true, std::memory_order_relaxed); }

void watch(int signal) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = noteRequest;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the next signal of this kind has its default effect again.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void watchEndSignals() {
  static const bool installed = [] {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) watch(signal);
    return true;
  }();
  (void)installed;
}

bool endRequested() { return requested.load(std::memory_order_relaxed); }

}  // namespace platform

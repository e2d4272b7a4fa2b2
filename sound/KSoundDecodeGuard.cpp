/*
 * Turns a SIGFPE raised inside a decoder call into a false return. run leaves a jump point in a
 * per-thread pointer and the process-wide handler jumps back to it; a fault on a thread with no
 * jump point goes to the earlier handler or the default action.
 */
#include "KSoundDecodeGuard.h"

#include <csetjmp>
#include <csignal>
#include <mutex>

namespace {

thread_local sigjmp_buf *activeGuard = nullptr;
struct sigaction previousAction;

void onArithmeticFault(int signal, siginfo_t *info, void *context) {
  if (sigjmp_buf *guard = activeGuard) siglongjmp(*guard, 1);
  // Not ours: whoever handled the fault before, or the default action.
  if ((previousAction.sa_flags & SA_SIGINFO) && previousAction.sa_sigaction) {
    previousAction.sa_sigaction(signal, info, context);
    return;
  }
  if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN &&
      !(previousAction.sa_flags & SA_SIGINFO)) {
    previousAction.sa_handler(signal);
    return;
  }
  // Returning re-runs the faulting instruction, which now ends the process.
  std::signal(SIGFPE, SIG_DFL);
}

void installHandler() {
  struct sigaction action {};
  action.sa_sigaction = onArithmeticFault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, &previousAction);
}

}  // namespace

bool KSoundDecodeGuard::run(void (*call)(void *context), void *context) {
  static std::once_flag installed;
  std::call_once(installed, installHandler);

  sigjmp_buf guard;
  // Guarded calls can nest, so both ways out put the outer jump point back.
  sigjmp_buf *const outer = activeGuard;
  // The 1 saves the signal mask as well: SIGFPE is blocked while the handler runs, and if the jump
  // left it blocked, the next fault would end the process.
  if (sigsetjmp(guard, 1) != 0) {
    activeGuard = outer;
    return false;
  }
  activeGuard = &guard;
  call(context);
  activeGuard = outer;
  return true;
}

bool KSoundDecodeGuard::readPcm(OggVorbis_File *decoder, char *pcm, int bytes, long *result) {
  long read = OV_EFAULT;
  const bool finished = run([&] {
    int stream = 0;
    read = ov_read(decoder, pcm, bytes, 0, 2, 1, &stream);
  });
  *result = finished ? read : OV_EFAULT;
  return finished;
}

bool KSoundDecodeGuard::rewind(OggVorbis_File *decoder) {
  return run([&] { ov_time_seek(decoder, 0.0); });
}

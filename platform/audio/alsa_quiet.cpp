#include "alsa_quiet.h"

#include <dlfcn.h>

namespace platform {
namespace {

// The shape of ALSA's error handler (snd_lib_error_handler_t).
void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

}  // namespace

void silenceAlsaErrors() {
  // The library stays loaded, so that SDL's own loading of it shares the handler.
  void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char *, int, const char *, int, const char *, ...);
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&ignoreAlsaError);
}

}  // namespace platform

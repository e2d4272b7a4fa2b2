// Runs a call into a decoder so that an arithmetic fault inside it (libvorbis and DUMB
// divide by zero on some corrupt files) comes back as a failed call on the calling
// thread instead of ending the program, as a structured exception handler does for the
// same fault on Windows. Any other fault, and one outside a guarded call, ends the
// program as before. Every decode of Ogg Vorbis data, streamed or whole, goes through
// readPcm and rewind below; every read and render of a tracker module through
// KSoundModuleDecode.
#pragma once

#include <vorbis/vorbisfile.h>

#include <type_traits>

namespace KSoundDecodeGuard {

// Calls call(context); false when it was cut short by an arithmetic fault.
bool run(void (*call)(void *context), void *context);

// Calls call() the same way. A fault leaves call's frames without unwinding them, so what
// it holds there must need no destructor.
template <class Call>
bool run(Call &&call) {
  return run([](void *context) { (*static_cast<std::remove_reference_t<Call> *>(context))(); },
             &call);
}

// ov_read of at most `bytes` bytes of 16-bit signed little-endian samples into pcm, its
// result in *result (the stream number it gives is not used). False when the decoder
// faulted: then *result is OV_EFAULT and nothing of this call's decoding is to be used.
bool readPcm(OggVorbis_File *decoder, char *pcm, int bytes, long *result);

// Back to time 0 (ov_time_seek decodes); a fault leaves the decoder where it stopped.
bool rewind(OggVorbis_File *decoder);

}  // namespace KSoundDecodeGuard

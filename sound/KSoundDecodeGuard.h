// Runs a call into the Vorbis decoder so that an arithmetic fault inside it (libvorbis
// divides by zero on some corrupt files) comes back as a failed call on the calling
// thread instead of ending the program, as a structured exception handler does for the
// same fault on Windows. Any other fault, and one outside a guarded call, ends the
// program as before.
#pragma once

namespace KSoundDecodeGuard {

// Calls call(context); false when it was cut short by an arithmetic fault.
bool run(void (*call)(void *context), void *context);

}  // namespace KSoundDecodeGuard

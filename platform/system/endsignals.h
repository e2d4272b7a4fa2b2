// The requests to end the program that arrive as signals: SIGTERM (logging out, shutting
// down), SIGHUP (the session or the terminal gone) and SIGINT (Ctrl+C). The handler only
// notes the request; the message queue then asks every window to close, as its close box
// does, so that the program leaves by its own way out.
#pragma once

namespace platform {

// Installs the handlers, once. A signal that was ignored when the program started (nohup,
// a background job) stays ignored. A second signal of the same kind ends the program at
// once, for a program that no longer answers.
void watchEndSignals();

// True once one of the signals has come; stays true.
bool endRequested();

}  // namespace platform

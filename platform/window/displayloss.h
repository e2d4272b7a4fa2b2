// The display going away under the program: the connection to the X server is lost (the
// server ended, the session is gone), or the server reports an error that ends the
// program, such as the game window destroyed by another program. The program ends as it
// always did (Xlib's own handlers report the loss and end it with status 1), but first a
// function of the program's own may keep what it holds in memory.
#pragma once

namespace platform {

// The function runs once, before the program ends that way. It may write files; it must
// make no call to the window, display, input or OpenGL services, since any of them would
// reach the lost display. Null: none.
void setDisplayLostHook(void (*hook)());

// Installs the handlers on the Xlib that SDL has loaded, once SDL's video runs on X11;
// nothing elsewhere. Called by the window services when they start the video.
void watchDisplayLoss();

}  // namespace platform

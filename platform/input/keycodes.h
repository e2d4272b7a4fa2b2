// Virtual-key codes and SDL scancodes: the translation behind mapVirtualKeyEx and the
// asynchronous key state (internal to the input services).
#pragma once

#include <SDL_scancode.h>
#include <SDL_stdinc.h>

namespace platform::keycodes {

// The virtual key of a physical key under the current layout, in the form that does
// not tell left from right; 0 when the key has none.
int virtualKeyOf(SDL_Scancode scancode);

// The first key that gives the virtual key (SDL_SCANCODE_UNKNOWN when none does).
// VK_LSHIFT, VK_RCONTROL and the other side-specific codes name their own key.
SDL_Scancode scancodeOf(int virtualKey);

// Whether a key that gives the virtual key is down in keyState (keyCount entries,
// indexed by scancode, non-zero for down): either key of a pair for VK_SHIFT,
// VK_CONTROL and VK_MENU, only its own key for a side-specific code.
bool isDown(int virtualKey, const Uint8 *keyState, int keyCount);

}  // namespace platform::keycodes

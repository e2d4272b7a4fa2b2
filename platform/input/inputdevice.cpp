/*
 * Answers which keys and mouse buttons are down and where the pointer is, either from the devices
 * or from one process-wide injected record. Each inject call sets the record's active flag, and
 * from then on the three readers use that record alone, until useRealInput resets it.
 */
#include "inputdevice.h"

#include <SDL.h>

#include <array>

#include "inputseam.h"
#include "keyboard.h"
#include "keycodes.h"
#include "pointer_x11.h"
#include "window/window.h"

namespace platform {
namespace {

struct InjectedInput {
  bool active = false;
  std::array<Uint8, SDL_NUM_SCANCODES> keys{};
  Uint32 buttons = 0;
  HWND pointerWindow = nullptr;
  POINT pointer;
};

InjectedInput &injected() {
  static InjectedInput input;
  return input;
}

// Lets SDL read what the X server has sent (key presses and the pointer's moves); no
// event leaves the queue.
void pumpDevices() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
}

// The pointer and buttons now: from the X server when SDL runs on X11, else SDL's
// global state.
Uint32 devicePointer(int *x, int *y) {
  Uint32 buttons = 0;
  if (x11pointer::query(x, y, &buttons)) return buttons;
  pumpDevices();
  return SDL_GetGlobalMouseState(x, y);
}

// Changes only the bits in mask: with the left button held (1), pressing the right (4) gives 5,
// and releasing the left then leaves 4.
void setButton(Uint32 mask, bool down) {
  InjectedInput &input = injected();
  input.active = true;
  input.buttons = down ? (input.buttons | mask) : (input.buttons & ~mask);
}

}  // namespace

namespace inputdevice {

const Uint8 *keyState(int *count) {
  InjectedInput &input = injected();
  if (input.active) {
    *count = int(input.keys.size());
    // Points into the live record, so later injections show through a pointer the caller has kept.
    return input.keys.data();
  }
  pumpDevices();
  return SDL_GetKeyboardState(count);
}

Uint32 buttonState() {
  if (injected().active) return injected().buttons;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  int x = 0, y = 0;
  return devicePointer(&x, &y);
}

bool pointerOnScreen(POINT *point) {
  *point = POINT{};
  InjectedInput &input = injected();
  if (input.active) {
    *point = input.pointer;
    // Converted at each reading, so the point follows a moving window: (10, 20) in a client area
    // at (100, 50) reads as (110, 70). If isWindow refuses the handle, the numbers count as screen
    // coordinates.
    if (isWindow(input.pointerWindow)) {
      POINT origin = clientOrigin(input.pointerWindow);
      point->x += origin.x;
      point->y += origin.y;
    }
    return true;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  int x = 0, y = 0;
  devicePointer(&x, &y);
  point->x = x;
  point->y = y;
  return true;
}

}  // namespace inputdevice

namespace testseam {

void injectPointer(HWND window, int x, int y) {
  InjectedInput &input = injected();
  input.active = true;
  input.pointerWindow = window;
  input.pointer.x = x;
  input.pointer.y = y;
}

void injectLeftButton(bool down) { setButton(SDL_BUTTON_LMASK, down); }

void injectKey(int virtualKey, bool down) {
  // Mouse buttons have virtual-key codes but live in the button mask, not in the scancode array.
  switch (virtualKey) {
    case VK_LBUTTON: return setButton(SDL_BUTTON_LMASK, down);
    case VK_RBUTTON: return setButton(SDL_BUTTON_RMASK, down);
    case VK_MBUTTON: return setButton(SDL_BUTTON_MMASK, down);
  }
  InjectedInput &input = injected();
  input.active = true;
  SDL_Scancode key = keycodes::scancodeOf(virtualKey);
  // A code with no scancode changes no key, though injection has already been switched on above.
  if (key != SDL_SCANCODE_UNKNOWN) input.keys[key] = down ? 1 : 0;
}

// Injection stays active and the pointer keeps its place; only useRealInput gives the devices
// back.
void releaseInjectedKeys() {
  injected().keys.fill(0);
  injected().buttons = 0;
}

void useRealInput() { injected() = InjectedInput{}; }

bool inputInjected() { return injected().active; }

}  // namespace testseam
}  // namespace platform

/*
 * Strips the flag from argv before other parsers see it, and pins the test seam's pointer to the
 * position read at the call.
 */
#include "still_input.h"

#include <cstring>

#include "KInput.h"
#include "KWindow.h"
#include "input/inputseam.h"

bool takeStillInputFlag(int &argc, char **argv) {
  bool found = false;
  int kept = 0;
  for (int i = 0; i < argc; i++) {
    if (std::strcmp(argv[i], "--still-input") == 0) {
      found = true;
      continue;
    }
    // kept never passes i, so no unread argument is overwritten.
    argv[kept++] = argv[i];
  }
  argc = kept;
  return found;
}

void holdInputStill() {
  const int x = KInput::getMouseX(), y = KInput::getMouseY();
  platform::testseam::injectPointer(KWindow::getWindowHandle(), x, y);
}

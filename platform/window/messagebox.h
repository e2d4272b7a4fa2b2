// The modal message box with one OK button. Shown with SDL; when no display can show it,
// the caption and the text go to standard error. The test seam can capture boxes.
#pragma once

#include "system/wintypes.h"

namespace platform {

// Returns when the user has closed the box. owner may be null.
void messageBox(HWND owner, const char *text, const char *caption);

}  // namespace platform

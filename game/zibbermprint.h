// Printing the monster shown in the workshop.
#pragma once

#include "system/wintypes.h"

// Asks for a printer in the print dialog and, unless cancelled, prints the monster shown:
// 640 by 480 printer pixels at the page's top-left corner. Brings the game window back to
// the front and hides the system pointer again afterwards.
void printMonster();

// Draws the print picture into the back buffer, copies it pixel by pixel into the bitmap
// selected in hdcmemory, then redraws the workshop's background and monster.
void generatePicture(HDC hdcmemory);

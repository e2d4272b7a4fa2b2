// The program's icon group, which the game window's class shows.
#pragma once

constexpr int kGameIconGroup = 160;

// Decodes the icon images compiled into the program and registers them as icon group 160.
// Returns the number of images registered.
int registerGameIcons();

// The session's work on the way out: what the files do not hold yet is written at quit,
// and from memory when the display goes away under the game.
#pragma once

// At quit: the pages and the monsters are written again when their last save failed, then
// the settings; one message box says what could still not be kept and where it was to go.
// True when everything is in its files.
bool keepWorkAtQuit();

// When the display is gone: the open activity's work, any work whose save failed, and the
// settings are written from memory; what still fails is told on standard error. Makes no
// call to the display.
void keepWorkNow();

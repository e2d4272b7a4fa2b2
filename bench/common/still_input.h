// "--still-input" on a frame benchmark's command line: the frame reads the keyboard and
// the mouse from the test seam, held where the real pointer is, instead of asking the X
// server at every query. What is left is the frame's drawing and logic alone.
#pragma once

// Takes the flag out of the arguments; true when it was there.
bool takeStillInputFlag(int &argc, char **argv);

// Holds the input where it is now (the window must exist).
void holdInputStill();

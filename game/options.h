// The options screen: the two volume sliders, the full-screen and print-button check
// boxes, and the way back to the title menu in the bottom-right corner.
#pragma once

#include <cstdint>

class KGraphic;

extern KGraphic *surf_options;  // background
extern KGraphic *surf_cross;    // the two check marks, one above the other
extern KGraphic *surf_volume;   // the knob of both sliders

// Runs the screen until the way back is pressed or the program is asked to quit.
// Changes `preferences` in place; returns 0.
std::int32_t doOptions();

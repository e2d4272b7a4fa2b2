// A rectangle of the screen that a press is tested against, all four bounds exclusive.
#pragma once

struct ScreenArea {
  int x1, y1, x2, y2;
  constexpr bool holds(int x, int y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
};

// The bottom-right corner: the title menu's quit area and the options screen's way back.
constexpr ScreenArea kCornerArea = {558, 421, 640, 480};

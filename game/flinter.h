// The drawing board: ten pages of 32 by 21 cells coloured with eleven pens,
// kept in "flinter.dat" in the user's documents folder.
#pragma once

#include <cstdint>

// One page of the board. Cell (column c, row r) is gridflinter[r * 32 + c]:
// 0 to 9 painted with that pen, 10 empty.
struct sGrid {
  std::int32_t gridflinter[672];
};

extern sGrid allGrids[10];
extern std::int32_t currentGrid;
extern std::int32_t currentPen;

// Runs the drawing board until Escape or quit, then saves the pages.
void doFlinter();

// Makes the pen under the pointer current when the pointer is on the palette.
void pickAcolor();

// Handles window messages, one per pass, until the left button is up.
void waitForButtonRelease();

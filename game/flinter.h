// The drawing board: ten pages of 32 by 21 cells coloured with eleven pens,
// kept in "flinter.dat" in the user's documents folder.
#pragma once

#include <cstdint>

#include "saves.h"

class KGraphic;

// One page of the board. Cell (column c, row r) is gridflinter[r * 32 + c]:
// 0 to 9 painted with that pen, 10 empty.
struct sGrid {
  std::int32_t gridflinter[672];
};

extern sGrid allGrids[10];
extern std::int32_t currentGrid;  // the page shown, 0 to 9
extern std::int32_t currentPen;   // 0 to 9 a colour, 10 the eraser

// What one visit to the board holds: its pictures and the two decorations
// that move out of the pointer's way.
struct sFlinterScreen {
  KGraphic *surf_buttons = nullptr;    // the clear button's sheet
  KGraphic *surf_colors[11] = {};      // the pens' pictures
  KGraphic *surf_flinter = nullptr;    // background, logo and cat
  float logoX = 0;                     // the logo's y (openFlinter puts it above the screen)
  float catX = 0;                      // the cat's x (openFlinter puts it at rest)
};

// Runs the drawing board until Escape or quit, then saves the pages.
void doFlinter();

// The three stages of doFlinter. openFlinter loads the pictures and the pages;
// flinterFrame draws and handles one frame without presenting it, and returns
// false when Escape ends the visit; closeFlinter saves the pages and frees
// the pictures.
void openFlinter(sFlinterScreen &screen);
bool flinterFrame(sFlinterScreen &screen);
void closeFlinter(sFlinterScreen &screen);

// The save file "flinter.dat" in the documents folder: loadGrids reads up to the size of
// all pages from the file's start over allGrids (a short file replaces only what it
// holds; one that is there but cannot be read is left alone, see readSaveFile);
// saveGrids writes all pages and tells whether they were written.
void loadGrids();
bool saveGrids(SaveNotice notice = SaveNotice::FirstFailureBox);

// Whether the pages in memory may hold work that the file does not: while the board is
// open, and after a save of them failed (the next opening then keeps them).
bool pagesToKeep();
// Saves the pages and remembers whether they are kept; true when they are.
bool keepPages(SaveNotice notice);

// Makes the pen under the pointer current when the pointer is on the palette.
void pickAcolor();

// Handles window messages, one per pass, until the left button is up.
void waitForButtonRelease();

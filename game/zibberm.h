// The monster workshop screen: its frame loop and its controls (clear, print,
// bin, the arrows that step between monsters).
#pragma once

#include "saves.h"

class KGraphic;

extern KGraphic *surf_back;

// Runs the workshop until Escape or quit, then saves the monsters.
void doZibberMonster();
// Moves, draws and handles the controls for one frame.
void doButtons(KGraphic *surf_btns);
// Step to the previous or next monster, unless a part is held.
void previousMonster();
void nextMonster();

// The three stages of doZibberMonster. openZibberMonster loads the pictures,
// the monsters file and the monster shown; zibberMonsterFrame draws and
// handles one frame without presenting it, and returns false when Escape ends
// the visit; closeZibberMonster saves the monsters and frees the pictures.
void openZibberMonster(KGraphic *&surf_buttons);
bool zibberMonsterFrame(KGraphic *surf_buttons);
void closeZibberMonster(KGraphic *&surf_buttons);

// Whether the monsters in memory may hold work that the file does not: while the workshop
// is open, and after a save of them failed (the next opening then keeps them).
bool monstersToKeep();
// Saves the monsters and remembers whether they are kept; true when they are.
bool keepMonsters(SaveNotice notice);

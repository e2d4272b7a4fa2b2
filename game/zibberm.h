// The monster workshop screen: its frame loop and its controls.
#pragma once

class KGraphic;

// Runs the workshop until Escape or quit, then saves the monsters.
void doZibberMonster();

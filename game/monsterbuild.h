// Building a monster in the workshop: drawing its body, the parts tray and the
// placed parts, taking parts with the mouse, placing or throwing them away,
// and the cloud puff that marks a throw.
#pragma once

#include <cstdint>

class KGraphic;

// The one cloud puff.
struct sCloud {
  bool alive;
  std::int32_t x, y;  // top-left corner on the screen
  std::int32_t timer;  // frames within the current picture, 0 to 4
  std::int32_t frame;  // picture shown, 0 to 3
};

extern std::int32_t inHand;  // part number of the held part, -1 when nothing is held
extern std::int32_t decalX, decalY;  // held part's corner minus the pointer
extern sCloud cloud1;
extern KGraphic *surf_cloud;

// One frame of the monster; with forprinting, the monster alone on white.
void displayMonster(bool forprinting);
// Draws the placed parts of the monster shown; a press takes one off.
void drawPieces();
// Places the held part, or throws it away in the discard zone.
void dropPiece(std::int32_t pieceID);
// Advances and draws the cloud puff.
void animateCloud();

// Where a released part is thrown away: the left strip, the bottom-right corner, and
// anywhere outside the 640 by 480 picture.
bool inDiscardZone(int x, int y);

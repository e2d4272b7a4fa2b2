/*
 * Runs the mouse work of building a monster: a part is taken from the tray or off the body,
 * follows the pointer, and ends in a slot or in a cloud puff. displayMonster leads the frame: it
 * first lets go of the held part if the button is up, then tries the tray, draws, and calls
 * drawPieces, which may take a placed part instead. inHand, decalX and decalY carry the held part
 * from one frame to the next. animateCloud is not called from there, so the puff moves only when
 * the caller runs it too.
 */
#include "monsterbuild.h"

#include <algorithm>

#include "KGraphic.h"
#include "KInput.h"
#include "KSound.h"
#include "hello.h"
#include "monsterkit.h"

std::int32_t inHand = -1;
std::int32_t decalX = 0;
std::int32_t decalY = 0;
sCloud cloud1 = {};
KGraphic *surf_cloud = nullptr;

namespace {

constexpr int kCloudSize = 124;
constexpr int kCloudFrames = 4;
constexpr int kCloudTicks = 4;  // frame counter limit within one picture
constexpr float kTrayZoom = 1.2f;

// The kit and the slots come from files: their sums are taken wide so that
// any values give a well-defined (if useless) box.
bool insideBox(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height, int x,
               int y) {
  // The edges themselves are outside: left 10 with width 20 holds x from 11 to 29. A box of zero
  // width, such as a cleared kit record, holds nothing.
  return left < x && x < left + width && top < y && y < top + height;
}

bool overTrayPart(const sRealPart &p, int x, int y) {
  return insideBox(p.dx, p.dy, std::int64_t{p.x2} - p.x1, std::int64_t{p.y2} - p.y1, x, y);
}

bool overPlacedPart(const sMonsterPart &slot, const sRealPart &p, int x, int y) {
  return insideBox(slot.x, slot.y, std::int64_t{p.x2} - p.x1, std::int64_t{p.y2} - p.y1, x, y);
}

// A screen position made of a pointer and an offset, wrapped to 32 bits.
std::int32_t offsetBy(int pointer, std::int32_t offset) {
  // Unsigned addition wraps where signed overflow would be undefined; negative offsets still work,
  // so 100 with -30 gives 70.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(pointer) +
                                   static_cast<std::uint32_t>(offset));
}

void blitPart(const sRealPart &p, std::int32_t x, std::int32_t y) {
  if (surf_monster)
    surf_monster->blitAlphaRect(p.x1, p.y1, p.x2, p.y2, static_cast<short>(x),
                                static_cast<short>(y), false, false);
}

}  // namespace

// A part let go beyond the 640 by 480 picture (the pointer leaves the window while the
// button is held) could never be seen or taken again: it goes to the bin too.
bool inDiscardZone(int x, int y) {
  const bool outsidePicture = x < 0 || x >= 640 || y < 0 || y >= 480;
  return outsidePicture || x < 250 || (465 <= x && x <= 640 && 425 <= y && y <= 480);
}

void displayMonster(bool forprinting) {
  const int mx = KInput::getMouseX();
  const int my = KInput::getMouseY();
  bool bt = KInput::getLeftButtonState();

  if (!bt) {
    // This runs on every frame with the button up; dropPiece does nothing for an empty hand. The
    // reset after it is needed because a thrown part leaves dropPiece with inHand still set.
    dropPiece(inHand);
    inHand = -1;
  }
  if (forprinting) bt = false;

  for (int i = 1; i < kKitRecords; i++) allParts[i].zoom = 0;

  for (int i = 1; i < kKitRecords; i++) {
    sRealPart &part = allParts[i];
    // The search stops at the first hit, so where tray boxes overlap the lowest part number wins.
    // While a part is held, no tray part is enlarged.
    if (overTrayPart(part, mx, my) && inHand == -1) {
      part.zoom = 1;
      if (bt && part.id > 0) {
        inHand = i;
        // Keeps the grip point: a part at x 50 pressed at x 60 gives -10, so its corner stays 10
        // left of the pointer during the drag.
        decalX = static_cast<std::int32_t>(std::int64_t{part.dx} - mx);
        decalY = static_cast<std::int32_t>(std::int64_t{part.dy} - my);
      }
      break;
    }
  }

  if (forprinting) {
    KGraphic::setClearColor(1, 1, 1, 1);
    KGraphic::setWorldView(0, 0, 0, 0, true);
    KGraphic::setDefaultWorldView();
  }

  if (surf_monster)
    surf_monster->blitAlphaRect(monstreX1, monstreY1, monstreX2, monstreY2,
                                static_cast<short>(monstreX1), static_cast<short>(monstreY1),
                                false, false);

  if (!forprinting && surf_monster) {
    for (int i = 1; i < kKitRecords; i++) {
      const sRealPart &part = allParts[i];
      if (part.id <= 0) continue;
      if (part.zoom == 0)
        blitPart(part, part.dx, part.dy);
      else
        surf_monster->blitAlphaRectFx(part.x1, part.y1, part.x2, part.y2,
                                      static_cast<short>(part.dx), static_cast<short>(part.dy), 0,
                                      kTrayZoom, 1.0f, false, false);
    }
  }

  // Comes after the tray search, so a press that has just taken a tray part cannot also take a
  // placed one.
  drawPieces();

  if (bt && inHand > 0) blitPart(allParts[inHand], offsetBy(mx, decalX), offsetBy(my, decalY));
}

void drawPieces() {
  sMonster &monster = allMonsters[currentAlien];
  for (int s = 1; s < kSlots; s++) {
    const sMonsterPart &slot = monster.allMonsterPart[s];
    if (const sRealPart *part = placedPart(slot)) blitPart(*part, slot.x, slot.y);
  }

  // The button state is read afresh here, and a press counts only with an empty hand.
  if (!KInput::getLeftButtonState() || inHand > 0) return;

  const int x = KInput::getMouseX();
  const int y = KInput::getMouseY();
  for (int s = 1; s < kSlots; s++) {
    sMonsterPart &slot = monster.allMonsterPart[s];
    const sRealPart *part = placedPart(slot);
    if (part && overPlacedPart(slot, *part, x, y)) {
      // The part number must be read before the slot is freed below. From here the part exists
      // only in inHand until it is dropped.
      inHand = slot.partID;
      decalX = static_cast<std::int32_t>(std::int64_t{slot.x} - x);
      decalY = static_cast<std::int32_t>(std::int64_t{slot.y} - y);
      slot.partID = -1;
      return;
    }
  }
}

void dropPiece(std::int32_t pieceID) {
  const int x = KInput::getMouseX();
  const int y = KInput::getMouseY();

  if (inDiscardZone(x, y)) {
    if (inHand == -1) return;
    // Centred on the pointer, or where it left the picture, so that the puff is seen.
    const int cx = std::clamp(x, 0, 640);
    const int cy = std::clamp(y, 0, 480);
    // The corner is half a picture up and left: a release at (100, 200) puts it at (38, 138). No
    // slot is written on this path, which is what throws the part away.
    cloud1 = {true, cx - kCloudSize / 2, cy - kCloudSize / 2, 0, 0};
    if (snd_cloud) {
      snd_cloud->setVolume(20);
      snd_cloud->playSample();
    }
    return;
  }
  if (inHand == -1) return;

  const std::int32_t placeX = offsetBy(KInput::getMouseX(), decalX);
  const std::int32_t placeY = offsetBy(KInput::getMouseY(), decalY);
  sMonster &monster = allMonsters[currentAlien];
  for (int s = 1; s < kSlots; s++) {
    sMonsterPart &slot = monster.allMonsterPart[s];
    // The lowest free slot is used, and drawPieces draws in slot order, so a part taken off and
    // put back may end up behind or in front of others.
    if (!placedPart(slot)) {
      slot = {pieceID, placeX, placeY};
      inHand = -1;
      return;
    }
  }
}

void animateCloud() {
  if (!cloud1.alive) return;
  cloud1.timer++;
  // The first picture is drawn on 4 calls, since the timer is raised before drawing, and the other
  // three on 5 each; the 20th call ends the puff.
  if (cloud1.timer > kCloudTicks) {
    cloud1.timer = 0;
    cloud1.frame++;
    if (cloud1.frame >= kCloudFrames) {
      cloud1.alive = false;
      cloud1.frame = 0;
      return;
    }
  }
  if (!surf_cloud) return;
  // The sheet is two pictures wide and two high: frame 3 is cut from (124, 124).
  const float left = (cloud1.frame % 2) * kCloudSize;
  const float top = (cloud1.frame / 2) * kCloudSize;
  surf_cloud->blitAlphaRect(left, top, left + kCloudSize, top + kCloudSize,
                            static_cast<short>(cloud1.x), static_cast<short>(cloud1.y), false,
                            false);
}

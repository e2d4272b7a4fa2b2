// The drawing board: a grid of 32 by 21 cells on ten pages, eleven pens picked
// from a palette painted into the background, a clear button, and two
// decorations (a logo at the top left and a cat at the bottom right) that move
// out of the pointer's way. The pages live in "flinter.dat" in the documents
// folder, read when the board opens and written when it closes.
#include "flinter.h"

#include <cstdio>

#include "KGraphic.h"
#include "KInput.h"
#include "KWindow.h"
#include "hello.h"
#include "saves.h"
#include "sprites.h"

sGrid allGrids[10];
std::int32_t currentGrid = 0;
std::int32_t currentPen = 0;

namespace {

constexpr int kColumns = 32;
constexpr int kRows = 21;
constexpr int kCellsPerPage = kColumns * kRows;
constexpr std::int32_t kEmpty = 10;
constexpr int kPens = 11;

constexpr int kGridLeft = 70;
constexpr int kGridTop = 37;
constexpr int kCellSize = 16;

// Lower bound of each pen's range on the palette strip, pen 0 first.
constexpr int kPaletteStart[kPens] = {90, 118, 142, 167, 188, 212, 235, 260, 283, 307, 332};
constexpr int kPaletteRight = 370;
constexpr int kPaletteTop = 406;
constexpr int kPaletteBottom = 445;

constexpr SpriteRect kBackground = {0, 0, 640, 480};
constexpr SpriteRect kLogo = {0, 493, 186, 574};
constexpr SpriteRect kCat = {521, 487, 639, 639};
constexpr SpriteRect kPenSquare = {0, 0, 16, 16};

constexpr float kLogoStart = -100, kLogoRest = 5, kLogoDucked = -25;
constexpr float kCatRest = 516, kCatAway = 565;
constexpr short kCatY = 330;

constexpr char kSaveName[] = "flinter.dat";

// Set when the pages could not be written at their last save: the pages in memory are
// then this session's work, and the next opening keeps them instead of reading the file.
bool pagesUnsaved = false;

// Set from the moment the pages are loaded until the closing has saved them.
bool boardOpen = false;

void emptyPage(sGrid &page) {
  for (std::int32_t &cell : page.gridflinter) cell = kEmpty;
}

bool inLogoHover(int mx, int my) { return 0 < mx && mx < 170 && 0 < my && my < 75; }
bool inCatHover(int mx, int my) { return 547 < mx && mx < 640 && 329 < my && my < 395; }
bool inClearHover(int mx, int my) { return 2 <= mx && mx <= 68 && 420 <= my && my <= 480; }

}  // namespace

static_assert(sizeof(sGrid) == kCellsPerPage * 4, "a page is its cells and nothing else");
static_assert(sizeof allGrids == 26880, "the save file is the pages as they lie in memory");

void loadGrids() { readSaveFile("the drawings", kSaveName, allGrids, sizeof allGrids); }

bool saveGrids(SaveNotice notice) {
  return writeSaveFile("the drawings", kSaveName, allGrids, sizeof allGrids, notice);
}

bool pagesToKeep() { return boardOpen || pagesUnsaved; }

bool keepPages(SaveNotice notice) {
  pagesUnsaved = !saveGrids(notice);
  return !pagesUnsaved;
}

void pickAcolor() {
  const int x = KInput::getMouseX();
  if (x < kPaletteStart[0] || x > kPaletteRight) return;
  const int y = KInput::getMouseY();
  if (y < kPaletteTop || y > kPaletteBottom) return;
  int pen = kPens - 1;
  while (x < kPaletteStart[pen]) --pen;
  currentPen = pen;
}

void waitForButtonRelease() {
  do {
    KWindow::processEvents();
  } while (KInput::getLeftButtonState());
}

void openFlinter(sFlinterScreen &screen) {
  screen.logoX = kLogoStart;
  screen.catX = kCatRest;

  // The button sheet is filtered linearly, as in the monster workshop; the
  // filter can only be chosen once the sheet holds a texture.
  screen.surf_buttons = newPicture("data\\gfx\\btns.tga");
  screen.surf_buttons->setTextureQuality(true);

  currentGrid = 0;
  if (!pagesUnsaved)
    for (sGrid &page : allGrids) emptyPage(page);

  char buffer[256];
  for (int i = 0; i < kPens; i++) {
    std::snprintf(buffer, sizeof buffer, "data\\gfx\\pen%d.tga", i);
    screen.surf_colors[i] = newPicture(buffer);
  }
  currentPen = 4;

  if (!pagesUnsaved) loadGrids();
  boardOpen = true;

  screen.surf_flinter = newPicture("data\\gfx\\flinterback.tga");
}

bool flinterFrame(sFlinterScreen &screen) {
  KGraphic::setDefaultWorldView();

  const std::int32_t mx = KInput::getMouseX();
  const std::int32_t my = KInput::getMouseY();
  const bool bt = KInput::getLeftButtonState();

  float &logoX = screen.logoX;
  if (inLogoHover(mx, my)) {
    logoX -= 2;
    if (logoX <= kLogoDucked) logoX = kLogoDucked;
  } else {
    logoX += 2;
    if (logoX > kLogoRest) logoX = kLogoRest;
  }

  float &catX = screen.catX;
  if (inCatHover(mx, my)) {
    catX += 2;
    if (catX >= kCatAway) catX = kCatAway;
  } else {
    catX -= 2;
    if (catX <= kCatRest) catX = kCatRest;
  }

  blitSprite(screen.surf_flinter, kBackground, 0, 0);

  sGrid &page = allGrids[currentGrid];
  if (inClearHover(mx, my)) {
    drawShadowedButton(screen.surf_buttons, kClearButtonSprite, 2, 420);
    if (bt) {
      playEffect(snd_click);
      playEffect(snd_clear);
      emptyPage(page);
      waitForButtonRelease();
    }
  } else {
    blitAlphaSprite(screen.surf_buttons, kClearButtonSprite, 2, 420);
  }

  // Cells never overlap, so their order is free: drawn pen by pen, one pen's picture
  // stays bound for all of its cells instead of changing from cell to cell.
  for (std::int32_t pen = 0; pen <= 9; pen++) {
    for (int c = 0; c < kColumns; c++) {
      for (int r = 0; r < kRows; r++) {
        if (page.gridflinter[r * kColumns + c] == pen)
          blitAlphaSprite(screen.surf_colors[pen], kPenSquare, kGridLeft + kCellSize * c,
                          kGridTop + kCellSize * r);
      }
    }
  }

  // Integer division truncates toward zero: up to 15 pixels left of or above
  // the grid still count as column or row 0.
  const std::int32_t gx = (mx - kGridLeft) / kCellSize;
  const std::int32_t gy = (my - kGridTop) / kCellSize;
  if (gx >= 0 && gx < kColumns && gy >= 0 && gy < kRows) {
    blitSpriteFx(screen.surf_colors[currentPen], kPenSquare, kGridLeft + kCellSize * gx,
           kGridTop + kCellSize * gy, 1.0f, 0.5f);
    if (KInput::getLeftButtonState()) page.gridflinter[gy * kColumns + gx] = currentPen;
  }

  blitAlphaSprite(screen.surf_flinter, kLogo, 0, static_cast<int>(logoX));
  blitAlphaSprite(screen.surf_flinter, kCat, static_cast<int>(catX), kCatY);
  blitAlphaSprite(screen.surf_colors[currentPen], kPenSquare, 502, 416);
  drawMousePointer();

  if (KInput::isPressed(K_ESCAPE)) return false;
  if (KInput::getLeftButtonState()) pickAcolor();
  for (int k = 0; k < 8; k++) {
    if (KInput::isPressed(static_cast<EKeyboardLayout>(K_F1 + k))) currentGrid = k;
  }
  return true;
}

void closeFlinter(sFlinterScreen &screen) {
  playEffect(snd_click);
  keepPages(SaveNotice::FirstFailureBox);
  boardOpen = false;

  for (KGraphic *&pen : screen.surf_colors) deletePicture(pen);
  deletePicture(screen.surf_buttons);
  deletePicture(screen.surf_flinter);
}

void doFlinter() {
  sFlinterScreen screen;
  openFlinter(screen);

  // The press that chose the board on the title menu would otherwise paint
  // or pick a pen in its first frames.
  waitForButtonRelease();

  while (flinterFrame(screen)) {
    flipScreen();
    if (KWindow::isQuit()) break;
  }
  closeFlinter(screen);
}

/*
 * Prints the workshop's current monster by drawing it with OpenGL, reading the pixels back and
 * handing them to the print system as a bitmap. printMonster runs the dialog and owns the device
 * contexts and the bitmap; generatePicture fills that bitmap and must run while it is selected in
 * the memory context. Both run in the middle of a workshop frame, so the back buffer is repainted
 * before the frame goes on.
 */
#include "zibbermprint.h"

#include <GL/gl.h>

#include <string>
#include <vector>

#include "KGraphic.h"
#include "KInput.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "monsterbuild.h"
#include "print/printing.h"
#include "window/windowfront.h"
#include "zibberm.h"

namespace {

constexpr int kPrintWidth = 640;
constexpr int kPrintHeight = 480;

// One box when the print system refused the page, with its reason; the game goes on.
void tellNotPrinted(const std::string &reason) {
  const std::string text =
      "The monster was not printed: " + (reason.empty() ? "the printer refused it." : reason);
  KMiscTools::messageBox("Zarnik", text.c_str());
}

}  // namespace

void generatePicture(HDC hdcmemory) {
  std::vector<unsigned char> backbufPtr(static_cast<std::size_t>(kPrintWidth) * kPrintHeight * 4);

  displayMonster(true);

  glFlush();
  glReadBuffer(GL_BACK);
  // RGBA rows are 640 * 4 = 2560 bytes, a multiple of 4, so this alignment adds no padding and the
  // index below can treat the rows as contiguous.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, kPrintWidth, kPrintHeight, GL_RGBA, GL_UNSIGNED_BYTE, backbufPtr.data());

  // OpenGL counts rows from the bottom, the bitmap from the top.
  for (int x = 0; x < kPrintWidth; ++x) {
    for (int y = 0; y < kPrintHeight; ++y) {
      // For y = 0 this reads row 479, which starts at byte 479 * 640 * 4 = 1226240.
      const unsigned char *pixel =
          &backbufPtr[(static_cast<std::size_t>(kPrintHeight - 1 - y) * kPrintWidth + static_cast<std::size_t>(x)) * 4];
      // A COLORREF holds red in its lowest byte, then green, then blue; the alpha byte is dropped.
      platform::setPixel(hdcmemory, x, y,
                         static_cast<COLORREF>(pixel[0] | pixel[1] << 8 | pixel[2] << 16));
    }
  }

  // Put the screen's content back for the frame in progress.
  KGraphic::setDefaultWorldView();
  if (surf_back) surf_back->blitRect(0, 0, kPrintWidth, kPrintHeight, 0, 0, false, false);
  displayMonster(false);
}

void printMonster() {
  KInput::showPointer();

  PRINTDLGA printDlg{};
  printDlg.lStructSize = 66;
  printDlg.hwndOwner = nullptr;
  printDlg.hDevMode = nullptr;
  printDlg.hDevNames = nullptr;
  printDlg.Flags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
  printDlg.nFromPage = 0;
  printDlg.nToPage = 1;
  printDlg.nMinPage = 1;
  printDlg.nMaxPage = 1;
  printDlg.nCopies = 1;

  // A cancelled dialog skips to the window handling at the end, with no message. PD_RETURNDC makes
  // the returned context this function's to delete.
  if (platform::printDlg(&printDlg) && printDlg.hDC) {
    DOCINFOA docInfo{};
    docInfo.cbSize = 20;
    docInfo.lpszDocName = "Zarnik";

    HDC memoryDC = platform::createCompatibleDC(printDlg.hDC);
    HBITMAP bm = platform::createCompatibleBitmap(printDlg.hDC, kPrintWidth, kPrintHeight);
    HGDIOBJ oldbm = platform::selectObject(memoryDC, bm);

    generatePicture(memoryDC);

    // Stays false when the document cannot be started; otherwise endDoc's result decides.
    bool printed = false;
    if (platform::startDoc(printDlg.hDC, &docInfo) > 0) {
      platform::startPage(printDlg.hDC);
      platform::bitBlt(printDlg.hDC, 0, 0, kPrintWidth, kPrintHeight, memoryDC, 0, 0, SRCCOPY);
      platform::endPage(printDlg.hDC);
      printed = platform::endDoc(printDlg.hDC) > 0;
    }
    // A bitmap must not be deleted while selected in a context, so the old one goes back first.
    platform::selectObject(memoryDC, oldbm);
    platform::deleteDC(memoryDC);
    platform::deleteObject(bm);
    platform::deleteDC(printDlg.hDC);

    // The pointer still shows, so the box can be answered before the game takes over again.
    if (!printed) tellNotPrinted(platform::lastPrintError());
  }

  KInput::hidePointer();
  HWND window = KWindow::getWindowHandle();
  platform::bringWindowToTop(window);
  platform::setForegroundWindow(window);
  platform::setActiveWindow(window);
  platform::enableWindow(window, true);
}

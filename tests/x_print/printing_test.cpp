// Printing through a private CUPS server with a PDF printer: what the page holds is read
// back by rasterising the PDF that the printer wrote.
#include <SDL_image.h>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "print/printdialog.h"
#include "print_server.h"
#include "print/printing.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

int run(const std::string &command) { return std::system(command.c_str()); }

class PrintServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new PrintServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server_->ok());
    cupsSetServer(server_->socket().c_str());
    printdialogseam::answerCancel();
  }
  void TearDown() override { printdialogseam::showForReal(); }

  static PrintServer *server_;
};

PrintServer *PrintServerTest::server_ = nullptr;

// A picture whose every pixel tells where it is: red from x, green from y, blue marks the
// corners, so a turned, shifted or scaled copy shows.
COLORREF patternAt(int x, int y) {
  const int r = (x * 255) / 639, g = (y * 255) / 479;
  const int b = (x < 40 && y < 30) ? 255 : (x >= 600 && y >= 450 ? 128 : 0);
  return static_cast<COLORREF>(r | g << 8 | b << 16);
}

}  // namespace

TEST_F(PrintServerTest, TheDialogListsTheDefaultPrinterFirstThenCancel) {
  printdialogseam::answerCancel();
  PRINTDLGA dlg{};
  dlg.Flags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
  EXPECT_EQ(printDlg(&dlg), 0);
  EXPECT_EQ(dlg.hDC, nullptr);
  ASSERT_TRUE(printdialogseam::lastShown().has_value());
  const auto &shown = *printdialogseam::lastShown();
  ASSERT_EQ(shown.choices.size(), 2u);
  EXPECT_EQ(shown.choices[0], "PDF");
  EXPECT_EQ(shown.choices[1], "Cancel");
}

TEST_F(PrintServerTest, APagePrintsTheBitmapOneToOneAtThePrintersResolution) {
  PrintServer::removeJobFiles();
  printdialogseam::answerWith(0);
  PRINTDLGA dlg{};
  dlg.Flags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
  ASSERT_NE(printDlg(&dlg), 0);
  ASSERT_NE(dlg.hDC, nullptr);
  const int dpi = printerDotsPerInch(dlg.hDC);
  EXPECT_EQ(dpi, 300);  // the PDF printer's default resolution

  HDC memory = createCompatibleDC(dlg.hDC);
  HBITMAP bm = createCompatibleBitmap(dlg.hDC, 640, 480);
  HGDIOBJ old = selectObject(memory, bm);
  ASSERT_NE(old, nullptr);
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 480; ++y) setPixel(memory, x, y, patternAt(x, y));

  DOCINFOA info{};
  info.cbSize = 20;
  info.lpszDocName = "Zarnik";
  ASSERT_GT(startDoc(dlg.hDC, &info), 0);
  startPage(dlg.hDC);
  EXPECT_NE(bitBlt(dlg.hDC, 0, 0, 640, 480, memory, 0, 0, SRCCOPY), 0);
  endPage(dlg.hDC);
  const int job = endDoc(dlg.hDC);
  selectObject(memory, old);
  deleteDC(memory);
  deleteObject(bm);
  deleteDC(dlg.hDC);
  ASSERT_GT(job, 0);
  EXPECT_EQ(printingseam::lastJob(), job);

  const fs::path pdf = PrintServer::waitForJobFile(job);
  ASSERT_FALSE(pdf.empty()) << "the printer wrote no file for job " << job;
  const fs::path png = fs::path(server_->folder()) / "page";
  ASSERT_EQ(run("pdfinfo '" + pdf.string() + "' | grep -q '^Pages: *1$'"), 0) << "one page";
  ASSERT_EQ(run("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf.string() + "' '" +
                png.string() + "'"),
            0);
  SDL_Surface *loaded = IMG_Load((png.string() + ".png").c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface *page = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_GE(page->w, 640);
  ASSERT_GE(page->h, 480);
  // The PDF printer renders the page again at its resolution, which softens sharp edges by a
  // dot; so red and green (smooth ramps across the picture) are held to a few levels at every
  // pixel, and the blue corner marks are looked at away from their edges.
  const Uint32 *px = static_cast<const Uint32 *>(page->pixels);
  const int pitch = page->pitch / 4;
  auto at = [&](int x, int y) { return px[y * pitch + x] & 0xFFFFFF; };
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const COLORREF want = patternAt(x, y);
      const int r = static_cast<int>(at(x, y) >> 16), g = static_cast<int>(at(x, y) >> 8 & 0xFF);
      if ((std::abs(r - static_cast<int>(want & 0xFF)) > 4 || std::abs(g - static_cast<int>(want >> 8 & 0xFF)) > 4) &&
          ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << at(x, y);
    }
  EXPECT_GT(at(3, 3) & 0xFF, 240u) << "top-left mark";
  EXPECT_GT(at(36, 26) & 0xFF, 240u) << "top-left mark";
  EXPECT_LT(at(43, 3) & 0xFF, 16u) << "right of the top-left mark";
  EXPECT_LT(at(3, 33) & 0xFF, 16u) << "below the top-left mark";
  EXPECT_NEAR(static_cast<int>(at(636, 476) & 0xFF), 128, 8) << "bottom-right mark";
  EXPECT_LT(at(596, 476) & 0xFF, 16u) << "left of the bottom-right mark";
  EXPECT_EQ(wrong, 0);
  // Beside and below the picture the page stays white.
  EXPECT_EQ(at(700, 10), 0xFFFFFFu);
  EXPECT_EQ(at(10, 500), 0xFFFFFFu);
  SDL_FreeSurface(page);
}

TEST(PrintWithoutServer, TheDialogSaysThereIsNoPrinterAndPrintsNothing) {
  TempFolder dir("print-none");
  ASSERT_TRUE(dir.ok());
  const std::string missing = dir / "no-server.sock";
  cupsSetServer(missing.c_str());
  printdialogseam::answerWith(0);  // even an eager answer finds nothing to choose
  PRINTDLGA dlg{};
  dlg.Flags = PD_RETURNDC;
  EXPECT_EQ(printDlg(&dlg), 0);
  EXPECT_EQ(dlg.hDC, nullptr);
  ASSERT_TRUE(printdialogseam::lastShown().has_value());
  EXPECT_EQ(printdialogseam::lastShown()->text, "No printer is available.");
  printdialogseam::showForReal();
}

TEST(PrintCalls, OnlyAPrinterContextTakesADocument) {
  HDC memory = createCompatibleDC(nullptr);
  DOCINFOA info{};
  info.lpszDocName = "Zarnik";
  EXPECT_EQ(startDoc(memory, &info), 0);
  EXPECT_EQ(startDoc(nullptr, &info), 0);
  EXPECT_EQ(endDoc(memory), 0);
  EXPECT_EQ(bitBlt(memory, 0, 0, 640, 480, memory, 0, 0, SRCCOPY), 0);
  // Pixels outside the selected bitmap are refused, not written.
  EXPECT_EQ(setPixel(memory, 5, 5, 0x123456), static_cast<COLORREF>(-1));
  EXPECT_EQ(setPixel(memory, 0, 0, 0x123456), 0x123456u);
  EXPECT_EQ(deleteDC(memory), 1);
}

namespace {

// Runs one print of a small bitmap on the given dialog answer; gives endDoc's result.
int printOnce(HDC printer) {
  HDC memory = createCompatibleDC(printer);
  HBITMAP bm = createCompatibleBitmap(printer, 640, 480);
  HGDIOBJ old = selectObject(memory, bm);
  setPixel(memory, 1, 1, 0x0000FF);
  DOCINFOA info{};
  info.cbSize = 20;
  info.lpszDocName = "Zarnik";
  int job = 0;
  if (startDoc(printer, &info) > 0) {
    startPage(printer);
    bitBlt(printer, 0, 0, 640, 480, memory, 0, 0, SRCCOPY);
    endPage(printer);
    job = endDoc(printer);
  }
  selectObject(memory, old);
  deleteDC(memory);
  deleteObject(bm);
  return job;
}

}  // namespace

TEST_F(PrintServerTest, APrinterThatRefusesJobsOrAServerThatGoesAwayPrintsNothing) {
  printdialogseam::answerWith(0);
  PRINTDLGA dlg{};
  dlg.Flags = PD_RETURNDC;

  ASSERT_EQ(server_->command("cupsreject PDF"), 0);
  ASSERT_NE(printDlg(&dlg), 0);
  EXPECT_EQ(printOnce(dlg.hDC), 0);
  // The reason is the server's own.
  EXPECT_NE(lastPrintError().find("not accepting jobs"), std::string::npos) << lastPrintError();
  deleteDC(dlg.hDC);
  ASSERT_EQ(server_->command("cupsaccept PDF"), 0);

  // An accepted job leaves no reason behind.
  ASSERT_NE(printDlg(&dlg), 0);
  EXPECT_GT(printOnce(dlg.hDC), 0);
  EXPECT_EQ(lastPrintError(), "");
  deleteDC(dlg.hDC);

  // The server stops between the dialog and the end of the job.
  ASSERT_NE(printDlg(&dlg), 0);
  server_->stop();
  EXPECT_EQ(printOnce(dlg.hDC), 0);
  EXPECT_EQ(printingseam::lastJob(), 0);
  EXPECT_NE(lastPrintError().find("cannot be reached"), std::string::npos) << lastPrintError();
  deleteDC(dlg.hDC);
  // Later tests of this program get a server again.
  ASSERT_TRUE(server_->restart());
}

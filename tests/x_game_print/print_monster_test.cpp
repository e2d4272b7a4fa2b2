// Printing the monster from the workshop's print button, in a real window, through a
// private CUPS server with a PDF printer; the printed page is rasterised and looked at.
#include <SDL_image.h>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "KInput.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "input/cursor.h"
#include "box_pictures.h"
#include "fixture_files.h"
#include "input/inputseam.h"
#include "monsterkit.h"
#include "preferences.h"
#include "print_server.h"
#include "print/printdialog.h"
#include "print/printing.h"
#include "temp_folder.h"
#include "testseam/testseam.h"
#include "window/window.h"
#include "zibberm.h"

namespace fs = std::filesystem;
namespace seam = platform::testseam;

namespace {

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr std::uint32_t kBody = 0x800000, kPart = 0x00C000, kTray = 0x4040FF;
constexpr std::uint32_t kClearButton = 0xFFFF00, kPrintButton = 0xFF8000;

// The body's rectangle in the sheet, which is also its place on the screen, and the two
// pieces placed on it: one near its top, one near its bottom-right.
constexpr ColourBox kBodyBox = {300, 100, 500, 300, kBody};
constexpr int kPartW = 40, kPartH = 30;
constexpr int kTopPieceX = 320, kTopPieceY = 110;
constexpr int kLowPieceX = 440, kLowPieceY = 260;

class PrintFromWorkshop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new PrintServer;
    window = new KWindow;
    window->createGameWindow(640, 480, 16, true, "print test");
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
    delete server;
    server = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server->ok());
    ASSERT_TRUE(root.ok());
    cupsSetServer(server->socket().c_str());
    PrintServer::removeJobFiles();

    const fs::path data = fs::path(root.path()) / "data";
    const fs::path gfx = data / "gfx";
    fs::create_directories(gfx);
    fs::create_directories(docs());
    // The tray strip is painted on the background so a print that kept it would show.
    ASSERT_TRUE(makeBoxPicture((gfx / "zibberback.bmp").string(), 640, 480, kBlack, {{0, 0, 250, 480, kTray}}));
    ASSERT_TRUE(makeBoxPicture((gfx / "btns.tga").string(), 256, 256, kBlack,
                                     {{11, 110, 71, 167, kClearButton}, {88, 10, 167, 89, kPrintButton},
                                      {177, 12, 244, 89, 0xFF00FF}, {107, 105, 228, 174, 0x808080}}));
    ASSERT_TRUE(makeBoxPicture((gfx / "cloud.tga").string(), 248, 248, 0x808080, {}));
    ASSERT_TRUE(makeBoxPicture((gfx / "monstre1.tga").string(), 512, 512, kBlack, {kBodyBox, {0, 0, kPartW, kPartH, kPart}}));
    writeIni(data / "monstre1.ini", {"[DATA]", "e1id=1", "e1x1=0", "e1y1=0", "e1x2=40", "e1y2=30",
                                              "e1dx=20", "e1dy=100", "active1=1", "[MONSTER]", "x1=300",
                                              "x2=500", "y1=100", "y2=300"});
    writeIni(data / "monstercount.ini", {"[DATA]", "MAXMONSTER=1"});

    static sMonster records[kMonsterRecords];
    std::memset(records, 0, sizeof records);
    records[1].allMonsterPart[1] = {1, kTopPieceX, kTopPieceY};
    records[1].allMonsterPart[2] = {1, kLowPieceX, kLowPieceY};
    writeBytes(fs::path(docs()) / "zibbermon.dat", records, sizeof records);

    setenv("XDG_DOCUMENTS_DIR", docs().c_str(), 1);
    std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s", root.path().c_str());
    currentAlien = 1;
    preferences.printing = 1;

    seam::useClock(1000, 1);
    KMiscTools::initMillisecond();
    seam::setForeground(KWindow::getWindowHandle());
    seam::releaseInjectedKeys();
    seam::captureMessageBoxes(true);
    seam::clearMessageBoxes();
    KInput::hidePointer();  // as the game does at start
  }

  void TearDown() override {
    server->command("cupsaccept PDF");  // a test that stopped half-way leaves no rejecting queue
    KInput::showPointer();
    seam::setFrameHook({});
    platform::printdialogseam::setShownHook({});
    platform::printdialogseam::showForReal();
    seam::reset();
    KMiscTools::initMillisecond();
    seam::releaseInjectedKeys();
    seam::useRealInput();
  }

  std::string docs() const { return root / "docs"; }

  static void pointAt(int x, int y) { seam::injectPointer(KWindow::getWindowHandle(), x, y); }

  // Opens the workshop, presses the print button once and lets it go during the wait
  // that follows the press. onFrame sees every frame presented after the press, with
  // whether it is the first one after the print; the workshop closes after two of them.
  void pressPrint(const std::function<void(bool firstAfterPrint)> &onFrame = {}) {
    const unsigned long start = seam::frameCount();
    unsigned long pressedAt = 0;
    bool leave = false;
    pointAt(320, 440);  // inside the print button, clear of the clear button
    seam::setFrameHook([&](unsigned long frame) {
      const unsigned long n = frame - start;
      if (leave) return;
      if (n == 2) {
        seam::injectLeftButton(true);
        pressedAt = n;
        // The button goes up during the wait after the press, before the print.
        seam::postAction([] {});
        seam::postAction([] { seam::injectLeftButton(false); });
      } else if (pressedAt && n > pressedAt) {
        if (onFrame) onFrame(n == pressedAt + 1);
        if (n >= pressedAt + 2) {
          leave = true;
          seam::injectKey(KeyboardLayout[K_ESCAPE].vkCode, true);
        }
      }
    });
    doZibberMonster();
    seam::setFrameHook({});
    seam::releaseInjectedKeys();
  }

  static PrintServer *server;
  static KWindow *window;
  TempFolder root{"print-monster"};
};

PrintServer *PrintFromWorkshop::server = nullptr;
KWindow *PrintFromWorkshop::window = nullptr;

bool inside(int x, int y, int x1, int y1, int w, int h) { return x >= x1 && x < x1 + w && y >= y1 && y < y1 + h; }
bool nearEdge(int x, int y, int x1, int y1, int w, int h) {
  return inside(x, y, x1 - 1, y1 - 1, w + 2, h + 2) && !inside(x, y, x1 + 1, y1 + 1, w - 2, h - 2);
}

}  // namespace

TEST_F(PrintFromWorkshop, PrintsTheBodyAndPiecesOnWhiteAtThePagesTopLeftTheRightWayUp) {
  platform::printdialogseam::answerWith(0);
  std::uint32_t clearRightAfter = 0, clearNext = 0, printRightAfter = 0, printNext = 0;
  pressPrint([&](bool first) {
    (first ? clearRightAfter : clearNext) = seam::framePixel(256, 440);
    (first ? printRightAfter : printNext) = seam::framePixel(320, 440);
  });
  const int job = platform::printingseam::lastJob();
  ASSERT_GT(job, 0);
  // A page the print system took shows nothing more.
  EXPECT_TRUE(seam::messageBoxes().empty()) << seam::messageBoxes().front().text;

  // The frame presented right after printing lacks the clear and print buttons; the
  // next one has them again.
  EXPECT_TRUE(nearColour(clearRightAfter, kBlack)) << hexColour(clearRightAfter);
  EXPECT_TRUE(nearColour(printRightAfter, kBlack)) << hexColour(printRightAfter);
  EXPECT_TRUE(nearColour(clearNext, kClearButton)) << hexColour(clearNext);
  EXPECT_FALSE(nearColour(printNext, kBlack)) << hexColour(printNext);

  // Printing changed nothing of the monster.
  EXPECT_EQ(allMonsters[1].allMonsterPart[1].partID, 1);
  EXPECT_EQ(allMonsters[1].allMonsterPart[2].x, kLowPieceX);

  const fs::path pdf = PrintServer::waitForJobFile(job);
  ASSERT_FALSE(pdf.empty()) << "no page for job " << job;
  ASSERT_EQ(std::system(("pdfinfo '" + pdf.string() + "' | grep -q '^Pages: *1$'").c_str()), 0) << "one page";
  const std::string png = root / "page";
  ASSERT_EQ(std::system(("pdftoppm -r 300 -png -singlefile '" + pdf.string() + "' '" + png + "'").c_str()), 0);
  SDL_Surface *loaded = IMG_Load((png + ".png").c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface *page = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_GE(page->w, 640);
  ASSERT_GE(page->h, 480);

  // Every printer pixel of the 640 by 480 picture is white, the body's colour or the
  // pieces' colour, as the screen would place them; only a dot either side of an edge
  // may be softened by the printer's own rendering.
  const int pitch = page->pitch / 4;
  const auto *px = static_cast<const std::uint32_t *>(page->pixels);
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (nearEdge(x, y, kBodyBox.x1, kBodyBox.y1, 200, 200) || nearEdge(x, y, kTopPieceX, kTopPieceY, kPartW, kPartH) ||
          nearEdge(x, y, kLowPieceX, kLowPieceY, kPartW, kPartH))
        continue;
      std::uint32_t expected = kWhite;
      if (inside(x, y, kBodyBox.x1, kBodyBox.y1, 200, 200)) expected = kBody;
      if (inside(x, y, kTopPieceX, kTopPieceY, kPartW, kPartH) || inside(x, y, kLowPieceX, kLowPieceY, kPartW, kPartH))
        expected = kPart;
      const std::uint32_t got = px[y * pitch + x] & 0xFFFFFF;
      if (!nearColour(got, expected) && ++wrong <= 5)
        ADD_FAILURE() << "printed pixel " << x << "," << y << " is " << hexColour(got) << ", not "
                      << hexColour(expected);
    }
  }
  EXPECT_EQ(wrong, 0);
  SDL_FreeSurface(page);

  // Afterwards the pointer is hidden again and the game is in front.
  EXPECT_FALSE(platform::cursorShowing());
  EXPECT_EQ(platform::getForegroundWindow(), KWindow::getWindowHandle());
}

TEST_F(PrintFromWorkshop, CancellingPrintsNothingAndBringsTheGameBack) {
  platform::printdialogseam::answerCancel();
  // The dialog takes the front from the game, as a real one does.
  platform::printdialogseam::setShownHook([] { seam::setForeground(nullptr); });
  bool wasShown = false;
  pressPrint([&](bool first) {
    if (first) wasShown = platform::printdialogseam::lastShown().has_value();
  });
  EXPECT_TRUE(wasShown);
  EXPECT_EQ(PrintServer::countJobFiles(), 0);
  EXPECT_FALSE(platform::cursorShowing());
  EXPECT_EQ(platform::getForegroundWindow(), KWindow::getWindowHandle());
}

TEST_F(PrintFromWorkshop, WithNoPrintServerTheDialogSaysSoAndNothingIsPrinted) {
  const std::string missing = root / "no-server.sock";
  cupsSetServer(missing.c_str());
  platform::printdialogseam::answerWith(0);
  platform::printdialogseam::setShownHook([] { seam::setForeground(nullptr); });
  pressPrint();
  ASSERT_TRUE(platform::printdialogseam::lastShown().has_value());
  EXPECT_EQ(platform::printdialogseam::lastShown()->text, "No printer is available.");
  EXPECT_EQ(PrintServer::countJobFiles(), 0);
  EXPECT_FALSE(platform::cursorShowing());
  EXPECT_EQ(platform::getForegroundWindow(), KWindow::getWindowHandle());
}

// The reason the print system itself gives for a job sent to a queue that rejects jobs.
std::string refusalOfRejectingQueue() {
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, "PDF", "probe", 0, nullptr);
  EXPECT_EQ(job, 0) << "the queue took a job";
  return cupsLastErrorString() ? cupsLastErrorString() : "";
}

TEST_F(PrintFromWorkshop, ARefusedPageIsToldInOneBoxWithThePrintSystemsReasonAndTheGameGoesOn) {
  ASSERT_EQ(server->command("cupsreject -r 'out of paper' PDF"), 0);
  const std::string reason = refusalOfRejectingQueue();
  ASSERT_FALSE(reason.empty());

  platform::printdialogseam::answerWith(0);
  int framesAfter = 0;
  pressPrint([&](bool) { ++framesAfter; });

  EXPECT_EQ(platform::printingseam::lastJob(), 0);
  EXPECT_EQ(PrintServer::countJobFiles(), 0);
  ASSERT_EQ(seam::messageBoxes().size(), 1u);
  const seam::MessageBoxShown &box = seam::messageBoxes().front();
  EXPECT_EQ(box.caption, "Zarnik");
  EXPECT_NE(box.text.find("not printed"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(reason), std::string::npos) << box.text << " lacks " << reason;

  // The workshop went on drawing frames and the game came back to the front.
  EXPECT_EQ(framesAfter, 2);
  EXPECT_EQ(allMonsters[1].allMonsterPart[1].partID, 1);
  EXPECT_FALSE(platform::cursorShowing());
  EXPECT_EQ(platform::getForegroundWindow(), KWindow::getWindowHandle());
}

// The drawing board run frame by frame in a real window: input goes in through the
// platform's input seam before each frame, and each presented frame is read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "KGraphic.h"
#include "KInput.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "flinter.h"
#include "hello.h"
#include "input/inputseam.h"
#include "saves.h"
#include "testseam/testseam.h"
#include "box_pictures.h"
#include "scoped_tmpfs.h"
#include "scripted_screen.h"
#include "fixture_files.h"

namespace fs = std::filesystem;
namespace seam = platform::testseam;

namespace {

// Colours of the fixture pictures; pure channels survive a 16-bit frame buffer.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kLogoColour = 0x00FF00;
constexpr std::uint32_t kCatColour = 0x0000FF;
constexpr std::uint32_t kButtonColour = 0xFFFFFF;
constexpr std::uint32_t kPenColour[11] = {0xFF0000, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFF8000,
                                          0x8000FF, 0x00FF80, 0x808000, 0x800080, 0x008080,
                                          0x808080};

std::vector<std::int32_t> readCells(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int32_t> cells(bytes.size() / 4);
  std::memcpy(cells.data(), bytes.data(), cells.size() * 4);
  return cells;
}

int cellIndex(int page, int column, int row) { return page * 672 + row * 32 + column; }

// The pixel in the middle of a cell of the frame last presented.
std::uint32_t cellPixel(int column, int row) {
  return seam::framePixel(70 + 16 * column + 8, 37 + 16 * row + 8);
}

class FlinterBoard : public ScriptedScreenTest {
 protected:
  void SetUp() override {
    ScriptedScreenTest::SetUp();
    ASSERT_TRUE(makeBoxPicture(gfx / "flinterback.tga", 640, 640, kBlack,
                {{0, 493, 186, 574, kLogoColour}, {521, 487, 639, 639, kCatColour}}));
    ASSERT_TRUE(makeBoxPicture(gfx / "btns.tga", 256, 256, kBlack, {{11, 110, 71, 167, kButtonColour}}));
    for (int i = 0; i < 11; i++)
      ASSERT_TRUE(makeBoxPicture(gfx / ("pen" + std::to_string(i) + ".tga"), 16, 16, kPenColour[i], {}));
    pointAt(600, 200);
  }

  void runBoard(const std::function<bool(unsigned long)> &script) {
    runScriptedScreen(doFlinter, script);
  }

  fs::path savePath() const { return docs / "flinter.dat"; }
};

// ---- The palette ----

struct PaletteCase {
  int x, y;
  int pen;  // -1: the pen does not change
};

TEST_F(FlinterBoard, PalettePicksThePenUnderThePointer) {
  const PaletteCase cases[] = {
      {89, 420, -1},  {90, 420, 0},   {117, 420, 0},  {118, 420, 1},  {141, 420, 1},
      {142, 420, 2},  {166, 420, 2},  {167, 420, 3},  {187, 420, 3},  {188, 420, 4},
      {211, 420, 4},  {212, 420, 5},  {234, 420, 5},  {235, 420, 6},  {259, 420, 6},
      {260, 420, 7},  {282, 420, 7},  {283, 420, 8},  {306, 420, 8},  {307, 420, 9},
      {331, 420, 9},  {332, 420, 10}, {370, 420, 10}, {371, 420, -1}, {200, 405, -1},
      {200, 406, 4},  {200, 445, 4},  {200, 446, -1},
  };
  for (const PaletteCase &c : cases) {
    currentPen = -1;
    pointAt(c.x, c.y);
    pickAcolor();
    EXPECT_EQ(currentPen, c.pen) << "at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(FlinterBoard, HoldingTheButtonOnThePaletteChangesThePenAndShowsIt) {
  runBoard([&](unsigned long frame) {
    if (frame == 0) return true;
    if (frame == 1) {
      pointAt(340, 420);
      hold(true);
    }
    if (frame == 2) {
      EXPECT_EQ(currentPen, 10);
      pointAt(100, 420);
    }
    if (frame == 3) {
      EXPECT_EQ(currentPen, 0);
      hold(false);
    }
    if (frame == 4) {
      EXPECT_TRUE(nearColour(seam::framePixel(510, 424), kPenColour[0]))
          << hexColour(seam::framePixel(510, 424));
      return false;
    }
    return true;
  });
}

// ---- The cursor cell ----

struct CursorCase {
  int x, y;
  int column, row;  // -1: no cell
};

TEST_F(FlinterBoard, CursorCellTruncatesTowardZero) {
  // Away from the logo's and the cat's hover areas, which would move them over the cells.
  const CursorCase cases[] = {
      {70, 125, 0, 5},   {69, 125, 0, 5},   {55, 125, 0, 5},    {54, 125, -1, -1},
      {300, 37, 14, 0},  {300, 22, 14, 0},  {300, 21, -1, -1},  {581, 300, 31, 16},
      {582, 300, -1, -1}, {300, 372, 14, 20}, {300, 373, -1, -1}, {86, 141, 1, 6},
  };
  for (const CursorCase &c : cases) {
    SCOPED_TRACE("pointer at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
    fs::remove(savePath());
    runBoard([&](unsigned long frame) {
      if (frame == 0) {
        pointAt(c.x, c.y);
        return true;
      }
      if (frame == 1) {
        // The half-transparent preview of pen 4 over the black background.
        if (c.column >= 0) {
          const std::uint32_t preview = cellPixel(c.column, c.row);
          EXPECT_TRUE(nearColour(preview, 0x804000)) << hexColour(preview);
        }
        hold(true);
        return true;
      }
      hold(false);
      return false;
    });
    for (int i = 0; i < 672; i++) {
      const bool painted = c.column >= 0 && i == c.row * 32 + c.column;
      EXPECT_EQ(allGrids[0].gridflinter[i], painted ? 4 : 10) << "cell " << i;
    }
  }
}

// ---- The decorations ----

// The logo's y, from the lowest logo-coloured row at x 10 (the logo is 81 rows high);
// nothing when it is wholly above the screen.
int logoTop() {
  for (int y = 120; y >= 0; y--)
    if (nearColour(seam::framePixel(10, y), kLogoColour)) return y + 1 - 81;
  return -1000;
}

// The cat's x, from the first cat-coloured pixel along y 460.
int catLeft() {
  for (int x = 480; x < 640; x++)
    if (nearColour(seam::framePixel(x, 460), kCatColour)) return x;
  return -1000;
}

TEST_F(FlinterBoard, LogoSlidesInToRestAndDucksWhenThePointerComesNear) {
  std::vector<int> tops;
  runBoard([&](unsigned long frame) {
    if (frame >= 1) tops.push_back(logoTop());
    if (frame == 60) pointAt(100, 50);
    return frame < 75;
  });
  ASSERT_EQ(tops.size(), 75u);
  // From -100, 2 pixels a frame: visible once its bottom row enters the screen.
  for (int n = 10; n <= 52; n++) EXPECT_EQ(tops[n - 1], -100 + 2 * n) << "frame " << n;
  for (int n = 53; n <= 60; n++) EXPECT_EQ(tops[n - 1], 5) << "frame " << n;
  // With the pointer near it rises from 5 to -25 in 15 frames and stays there.
  for (int k = 1; k <= 15; k++) EXPECT_EQ(tops[60 + k - 1], 5 - 2 * k) << "frame " << 60 + k;
  EXPECT_EQ(tops[74], -25);
}

TEST_F(FlinterBoard, LogoJumpsToPartialViewWhenThePointerComesNearEarly) {
  std::vector<int> tops;
  runBoard([&](unsigned long frame) {
    if (frame >= 1) tops.push_back(logoTop());
    if (frame == 10) pointAt(100, 50);
    return frame < 12;
  });
  ASSERT_EQ(tops.size(), 12u);
  EXPECT_EQ(tops[9], -80);
  EXPECT_EQ(tops[10], -25);
  EXPECT_EQ(tops[11], -25);
}

TEST_F(FlinterBoard, CatSlidesAwayFromThePointerAndBack) {
  std::vector<int> lefts;
  runBoard([&](unsigned long frame) {
    if (frame == 0) pointAt(600, 350);
    if (frame >= 1) lefts.push_back(catLeft());
    if (frame == 30) pointAt(400, 200);
    return frame < 60;
  });
  ASSERT_EQ(lefts.size(), 60u);
  for (int n = 1; n <= 24; n++) EXPECT_EQ(lefts[n - 1], 516 + 2 * n) << "frame " << n;
  for (int n = 25; n <= 30; n++) EXPECT_EQ(lefts[n - 1], 565) << "frame " << n;
  for (int k = 1; k <= 24; k++) EXPECT_EQ(lefts[30 + k - 1], 565 - 2 * k) << "frame " << 30 + k;
  for (int n = 55; n <= 60; n++) EXPECT_EQ(lefts[n - 1], 516) << "frame " << n;
}

// ---- Pages ----

class FlinterPages : public FlinterBoard {
 protected:
  // Pages 0 to 2 each hold one cell painted with the pen of their number plus one.
  void SetUp() override {
    FlinterBoard::SetUp();
    std::vector<std::int32_t> cells(6720, 10);
    for (int page = 0; page < 3; page++) cells[cellIndex(page, page, 0)] = page + 1;
    cells[cellIndex(0, 5, 5)] = 2;
    writeBytes(savePath(), cells.data(), cells.size() * 4);
  }
};

TEST_F(FlinterPages, F1AndF3HeldTogetherShowPage2) {
  runBoard([&](unsigned long frame) {
    if (frame == 1) {
      EXPECT_TRUE(nearColour(cellPixel(0, 0), kPenColour[1])) << hexColour(cellPixel(0, 0));
      key(K_F1, true);
      key(K_F3, true);
    }
    if (frame == 2) {
      EXPECT_EQ(currentGrid, 2);
      key(K_F1, false);
      key(K_F3, false);
    }
    if (frame == 3) {
      EXPECT_TRUE(nearColour(cellPixel(2, 0), kPenColour[3])) << hexColour(cellPixel(2, 0));
      EXPECT_TRUE(nearColour(cellPixel(0, 0), kBlack)) << hexColour(cellPixel(0, 0));
      return false;
    }
    return true;
  });
}

TEST_F(FlinterPages, ClearButtonEmptiesOnlyThePageShownAndWaitsForTheRelease) {
  bool released = false;
  runBoard([&](unsigned long frame) {
    if (frame == 1) key(K_F2, true);
    if (frame == 2) {
      key(K_F2, false);
      pointAt(30, 440);
      hold(true);
      // The flip that follows this hook handles one message; the clear's wait takes the
      // next, which lets the button go.
      seam::postAction([] {});
      seam::postAction([&] {
        released = true;
        hold(false);
      });
    }
    return frame < 4;
  });
  EXPECT_TRUE(released);
  const std::vector<std::int32_t> cells = readCells(savePath());
  ASSERT_EQ(cells.size(), 6720u);
  for (int i = 0; i < 672; i++) EXPECT_EQ(cells[cellIndex(1, 0, 0) + i], 10) << "page 1 cell " << i;
  EXPECT_EQ(cells[cellIndex(0, 0, 0)], 1);
  EXPECT_EQ(cells[cellIndex(0, 5, 5)], 2);
  EXPECT_EQ(cells[cellIndex(2, 2, 0)], 3);
}

TEST_F(FlinterPages, PaintingWithTheEraserEmptiesACell) {
  runBoard([&](unsigned long frame) {
    if (frame == 1) {
      pointAt(350, 420);  // the eraser on the palette
      hold(true);
    }
    if (frame == 2) pointAt(70 + 16 * 5 + 4, 37 + 16 * 5 + 4);
    if (frame == 3) {
      hold(false);
      pointAt(600, 200);
    }
    if (frame == 4) {
      EXPECT_TRUE(nearColour(cellPixel(5, 5), kBlack)) << hexColour(cellPixel(5, 5));
      return false;
    }
    return true;
  });
  EXPECT_EQ(currentPen, 10);
  EXPECT_EQ(readCells(savePath())[cellIndex(0, 5, 5)], 10);
}

// ---- The save file ----

TEST_F(FlinterBoard, FirstVisitWritesEveryCellEmptyExceptWhatWasPainted) {
  runBoard([&](unsigned long frame) {
    if (frame == 1) {
      pointAt(70 + 16 * 3 + 2, 37 + 16 * 7 + 2);
      hold(true);
    }
    if (frame == 2) hold(false);
    return frame < 3;
  });
  const std::vector<std::int32_t> cells = readCells(savePath());
  ASSERT_EQ(cells.size(), 6720u);
  for (int i = 0; i < 6720; i++) EXPECT_EQ(cells[i], i == cellIndex(0, 3, 7) ? 4 : 10) << i;
  for (const auto &entry : fs::directory_iterator(docs))
    EXPECT_EQ(entry.path().filename(), "flinter.dat") << "left behind: " << entry.path();
}

TEST_F(FlinterBoard, ShortFileFillsTheFirstCellsAndTheRestStaysEmpty) {
  const std::int32_t head[3] = {7, 11, -5};
  writeBytes(savePath(), head, sizeof head);
  runBoard([&](unsigned long frame) {
    if (frame == 1) {
      EXPECT_TRUE(nearColour(cellPixel(0, 0), kPenColour[7])) << hexColour(cellPixel(0, 0));
      EXPECT_TRUE(nearColour(cellPixel(1, 0), kBlack)) << hexColour(cellPixel(1, 0));
      EXPECT_TRUE(nearColour(cellPixel(2, 0), kBlack)) << hexColour(cellPixel(2, 0));
    }
    return frame < 1;
  });
  const std::vector<std::int32_t> cells = readCells(savePath());
  ASSERT_EQ(cells.size(), 6720u);
  EXPECT_EQ(cells[0], 7);
  EXPECT_EQ(cells[1], 11);  // values no pen has are kept as they were
  EXPECT_EQ(cells[2], -5);
  for (int i = 3; i < 6720; i++) ASSERT_EQ(cells[i], 10) << i;
}

TEST_F(FlinterBoard, LongFileGivesItsFirstPagesAndOddValuesSurvive) {
  std::vector<std::int32_t> cells(6720 + 50);
  for (std::size_t i = 0; i < cells.size(); i++)
    cells[i] = static_cast<std::int32_t>(i * 2654435761u);  // mostly no pen at all
  writeBytes(savePath(), cells.data(), cells.size() * 4);
  runBoard([](unsigned long frame) { return frame < 2; });
  const std::vector<std::int32_t> written = readCells(savePath());
  EXPECT_EQ(written, std::vector<std::int32_t>(cells.begin(), cells.begin() + 6720));
}

TEST_F(FlinterBoard, AFailedSaveKeepsThePagesForTheNextVisitAndTellsOnce) {
  ScopedTmpfs small(docs.string(), "size=16k");  // less than the pages' 26,880 bytes
  if (!small.ok()) GTEST_SKIP() << "no tmpfs can be mounted here (" << small.why() << ")";
  forgetSaveFailures();
  const auto paintAt = [&](int column, int row) {
    return [&, column, row](unsigned long frame) {
      if (frame == 1) {
        pointAt(70 + 16 * column + 2, 37 + 16 * row + 2);
        hold(true);
      }
      if (frame == 2) hold(false);
      return frame < 3;
    };
  };
  const std::string message =
      "Zarnik could not save the drawings in " + docs.string() + ": No space left on device";

  runBoard(paintAt(3, 7));
  EXPECT_TRUE(fs::is_empty(docs)) << "neither the file nor a temporary one was left";
  ASSERT_EQ(seam::messageBoxes().size(), 1u);
  EXPECT_EQ(seam::messageBoxes()[0].caption, "Zarnik");
  EXPECT_EQ(seam::messageBoxes()[0].text, message);

  // Coming back shows what was painted, and a second failure is not told again.
  std::uint32_t shown = 0;
  runBoard([&](unsigned long frame) {
    if (frame == 1) shown = cellPixel(3, 7);
    return paintAt(4, 8)(frame);
  });
  EXPECT_TRUE(nearColour(shown, kPenColour[4])) << hexColour(shown);
  EXPECT_EQ(seam::messageBoxes().size(), 1u);

  // With room again, the next closing writes all of the session's work.
  ASSERT_TRUE(small.remount("size=1m", false));
  runBoard([](unsigned long frame) { return frame < 1; });
  const std::vector<std::int32_t> cells = readCells(savePath());
  ASSERT_EQ(cells.size(), 6720u);
  for (int i = 0; i < 6720; i++)
    ASSERT_EQ(cells[i], i == cellIndex(0, 3, 7) || i == cellIndex(0, 4, 8) ? 4 : 10) << i;
  EXPECT_EQ(seam::messageBoxes().size(), 1u);
}

// ---- The order of the cells ----

// Pens with see-through and opaque parts over a background with colour running across
// the grid, so that a cell drawn at the wrong place, with the wrong pen, twice, or over the
// logo or the cat changes the picture.
class FlinterCellOrder : public FlinterBoard {
 protected:
  void SetUp() override {
    FlinterBoard::SetUp();
    ASSERT_TRUE(run("convert -size 640x640 gradient:'#204060-#C0A020' -fill '#00FF00' -draw "
                    "'rectangle 0,493 185,573' -fill '#0000FF' -draw 'rectangle 521,487 638,638' "
                    "-alpha off -compress None -orient TopLeft '" + (gfx / "flinterback.tga").string() + "'"));
    for (int i = 0; i < 11; i++) {
      const std::string colour = hexColour(kPenColour[i]);
      ASSERT_TRUE(run("convert -size 16x16 'xc:" + colour + "80' -fill '" + colour + "' -draw "
                      "'rectangle 0,0 " + std::to_string(i % 8) + ",5' -compress None -orient "
                      "TopLeft '" + (gfx / ("pen" + std::to_string(i) + ".tga")).string() + "'"));
    }
  }

  static bool run(const std::string &command) { return std::system(command.c_str()) == 0; }

  static std::vector<std::uint32_t> presentedFrame() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) pixels.push_back(seam::framePixel(x, y));
    return pixels;
  }

  std::unique_ptr<KGraphic> picture(const std::string &name) {
    auto graphic = std::make_unique<KGraphic>();
    std::string path = (gfx / name).string();
    graphic->loadPicture(path.data(), true, true);
    return graphic;
  }

  // The board's frame with the logo at rest, drawn as the board's own order has it with
  // the cells column by column, each column from the top.
  std::vector<std::uint32_t> columnByColumnFrame(const sGrid &page) {
    auto back = picture("flinterback.tga");
    auto buttons = picture("btns.tga");
    buttons->setTextureQuality(true);
    std::unique_ptr<KGraphic> pens[11];
    for (int i = 0; i < 11; i++) pens[i] = picture("pen" + std::to_string(i) + ".tga");
    KGraphic::setDefaultWorldView();
    back->blitRect(0, 0, 640, 480, 0, 0, false, false);
    buttons->blitAlphaRect(11, 110, 71, 167, 2, 420, false, false);
    for (int c = 0; c < 32; c++)
      for (int r = 0; r < 21; r++) {
        const std::int32_t pen = page.gridflinter[r * 32 + c];
        if (pen >= 0 && pen <= 9)
          pens[pen]->blitAlphaRect(0, 0, 16, 16, short(70 + 16 * c), short(37 + 16 * r), false, false);
      }
    back->blitAlphaRect(0, 493, 186, 574, 0, 5, false, false);
    back->blitAlphaRect(521, 487, 639, 639, 516, 330, false, false);
    pens[4]->blitAlphaRect(0, 0, 16, 16, 502, 416, false, false);
    seam::captureFrames(true);
    KWindow::flipBackBuffer(false, true);
    seam::captureFrames(false);
    return presentedFrame();
  }
};

TEST_F(FlinterCellOrder, FrameIsThePictureOfTheCellsDrawnColumnByColumn) {
  std::mt19937 random(18);
  std::uniform_int_distribution<std::int32_t> anyPen(0, 10);
  std::vector<std::int32_t> cells(6720, 10);
  for (int i = 0; i < 672; i++) cells[i] = anyPen(random);
  cells[5] = 11;  // no pen has this value: drawn as empty
  writeBytes(savePath(), cells.data(), cells.size() * 4);

  std::vector<std::uint32_t> board;
  sGrid page{};
  runBoard([&](unsigned long frame) {
    if (frame < 60) return true;  // the logo comes to rest over the top-left cells
    board = presentedFrame();
    page = allGrids[0];
    return false;
  });
  ASSERT_EQ(page.gridflinter[5], 11);
  const std::vector<std::uint32_t> reference = columnByColumnFrame(page);
  ASSERT_EQ(board.size(), reference.size());
  std::size_t different = 0, first = 0;
  for (std::size_t i = 0; i < board.size(); i++)
    if (board[i] != reference[i] && different++ == 0) first = i;
  EXPECT_EQ(different, 0u) << "first at (" << first % 640 << ", " << first / 640 << "): "
                           << hexColour(board[first]) << " instead of " << hexColour(reference[first]);
}

}  // namespace

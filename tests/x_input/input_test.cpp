// KInput on the X server: real keys and buttons from xdotool, the pointer in client
// coordinates, the system pointer's display count, and the injected input of the test
// seam.
#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KInput.h"
#include "KKeyTablePC.h"
#include "KWindow.h"
#include "input/cursor.h"
#include "input/inputseam.h"
#include "input/keyboard.h"
#include "testseam/testseam.h"
#include "system/version.h"
#include "window/window.h"
#include "xserver_input.h"

namespace seam = platform::testseam;

namespace {

// The game window, 320 by 240, centred on the 640 by 480 screen: its client area runs
// from (160, 120) to (480, 360).
constexpr int kLeft = 160, kTop = 120;

// Gives each test a fresh window and tears it down again. A test changes the input with xdotool or
// the seam, calls sync() where keys must first reach SDL, and then asks KInput. A failed ASSERT in
// SetUp skips the test body, but TearDown still runs.
class InputTest : public ::testing::Test {
protected:
  void SetUp() override {
    seam::captureMessageBoxes(true);
    seam::useClock(0, 1);
    window_ = new KWindow();
    ASSERT_TRUE(window_->createGameWindow(320, 240, 16, true, "input test"));
    hwnd_ = KWindow::getWindowHandle();
    POINT origin = platform::clientOrigin(hwnd_);
    // The pointer tests subtract kLeft and kTop from screen coordinates, so a window placed
    // elsewhere has to fail here, before it shows up as wrong pointer values.
    ASSERT_EQ(origin.x, kLeft);
    ASSERT_EQ(origin.y, kTop);
  }
  void TearDown() override {
    // Nothing stays held on the shared server, whatever the test did.
    xdotool("keyup Shift_L keyup Shift_R keyup Control_L keyup Control_R keyup Alt_L "
            "keyup Left keyup KP_4 keyup w keyup F8 keyup Escape mouseup 1");
    // IdentifiersOutsideTheTableAnswerFalse ends with keys still injected, and a failed ASSERT can
    // leave any test early, so the switch back to the devices happens here for all of them.
    seam::useRealInput();
    delete window_;
    seam::reset();
  }
  // The server's input so far has reached SDL.
  void sync() { ASSERT_TRUE(syncWithServer(platform::sdlWindow(hwnd_))); }

  KWindow *window_ = nullptr;
  HWND hwnd_ = nullptr;
};

// The X server's keyboard layout, as setxkbmap names it ("us").
std::string currentLayout() {
  // Stays empty when the command cannot be started or prints no layout line; the caller refuses to
  // change the layout in that case.
  std::string layout;
  if (FILE *query = popen("setxkbmap -query", "r")) {
    char line[256], name[256];
    // Lines with another label match nothing and are passed over. %255s leaves room for the
    // terminator in name and stops at white space, so a list such as "us,fr" is kept whole and can
    // be handed back to setxkbmap.
    while (std::fgets(line, sizeof line, query))
      if (std::sscanf(line, "layout: %255s", name) == 1) layout = name;
    pclose(query);
  }
  return layout;
}

// While xKey is held, each identifier in down must read true and each in up false. The up list is
// a sample of keys that could be confused with it, not the rest of the keyboard.
struct KeyCase {
  const char *xKey;  // the X key name xdotool presses
  std::vector<EKeyboardLayout> down;
  std::vector<EKeyboardLayout> up;
};

TEST_F(InputTest, KeysReadTheirStateNowEitherSideOfAPair) {
  // Both Shift rows expect K_LSHIFT and K_RSHIFT together, and the Control rows do the same for
  // their pair. The arrow and the keypad's 4 are listed against each other because they must stay
  // distinct.
  const KeyCase cases[] = {
      {"Shift_R", {K_LSHIFT, K_RSHIFT}, {K_LCONTROL, K_RCONTROL, K_ALT}},
      {"Shift_L", {K_LSHIFT, K_RSHIFT}, {K_LCONTROL}},
      {"Control_R", {K_LCONTROL, K_RCONTROL}, {K_LSHIFT, K_RSHIFT}},
      {"Control_L", {K_LCONTROL, K_RCONTROL}, {K_LSHIFT}},
      {"Alt_L", {K_ALT}, {K_LSHIFT, K_LCONTROL}},
      {"Left", {K_LEFT}, {K_RIGHT, K_UP, K_DOWN, K_NUM4}},
      {"KP_4", {K_NUM4}, {K_LEFT, K_4}},
      {"w", {K_W}, {K_F, K_Z, K_LSHIFT}},
      {"F8", {K_F8}, {K_F7, K_F9}},
      {"Escape", {K_ESCAPE}, {K_SPACE}},
  };
  for (const KeyCase &c : cases) {
    SCOPED_TRACE(c.xKey);
    ASSERT_TRUE(xdotool(std::string("keydown ") + c.xKey));
    sync();
    // Held: true on every call, not only the first.
    for (int call = 0; call < 3; ++call)
      for (EKeyboardLayout key : c.down) EXPECT_TRUE(KInput::isPressed(key)) << key;
    for (EKeyboardLayout key : c.up) EXPECT_FALSE(KInput::isPressed(key)) << key;

    // The key has to be up before the next case: a Shift_R still held would make K_LSHIFT read
    // true in the Control_R row, which expects it false.
    ASSERT_TRUE(xdotool(std::string("keyup ") + c.xKey));
    sync();
    for (EKeyboardLayout key : c.down) EXPECT_FALSE(KInput::isPressed(key)) << key;
  }
}

TEST_F(InputTest, LettersFollowTheKeyboardLayout) {
  // On a French keyboard 'a' is where a US keyboard has Q, and 'w' where it has Z.
  std::string layout = currentLayout();
  // Checked before the layout is touched, because without a name there would be nothing to restore
  // afterwards.
  ASSERT_FALSE(layout.empty());
  ASSERT_EQ(std::system("setxkbmap fr"), 0);
  // The layout belongs to the shared server, so a destructor restores it on each way out, a failed
  // ASSERT included. The keys are released first, while the French layout still maps each letter
  // to the key that keydown pressed; under the old layout "a" would name a different key.
  struct Restore {
    std::string layout;
    ~Restore() {
      xdotool("keyup a keyup q keyup w keyup z");
      std::system(("setxkbmap " + layout).c_str());
    }
  } restore{layout};
  sync();
  // SDL takes up the changed layout while it handles events, so the lookup below would still
  // answer for the old one without this pump.
  SDL_PumpEvents();
  ASSERT_EQ(SDL_GetScancodeFromKey(SDLK_a), SDL_SCANCODE_Q) << "the French layout is in use";
  for (const char *letter : {"a", "q", "w", "z"}) {
    SCOPED_TRACE(letter);
    ASSERT_TRUE(xdotool(std::string("keydown ") + letter));
    sync();
    // The sum relies on K_A to K_Z following the alphabet: for "w" it is K_A + 22, which is K_W.
    // Asking for all four keys catches a reading by position, which would report K_Q for "a" and
    // K_Z for "w".
    for (EKeyboardLayout key : {K_A, K_Q, K_W, K_Z})
      EXPECT_EQ(KInput::isPressed(key), key == K_A + (letter[0] - 'a')) << key;
    ASSERT_TRUE(xdotool(std::string("keyup ") + letter));
    sync();
  }
}

// The button is read straight after xdotool returns, with no sync(), so an answer built from
// events sent to the window would fail here, above all at the two places outside it.
TEST_F(InputTest, TheLeftButtonReadsTrueWhileHeldWhereverThePointerIs) {
  const POINT places[] = {{20, 20}, {300, 200}, {630, 470}};  // outside, inside, outside
  for (POINT place : places) {
    SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
    ASSERT_TRUE(xdotool("mousemove " + std::to_string(place.x) + " " +
                        std::to_string(place.y) + " mousedown 1"));
    EXPECT_TRUE(KInput::getLeftButtonState());
    // A second read must agree with the first: asking does not use up the press.
    EXPECT_TRUE(KInput::getLeftButtonState());
    ASSERT_TRUE(xdotool("mouseup 1"));
    EXPECT_FALSE(KInput::getLeftButtonState());
  }
}

TEST_F(InputTest, ThePointerIsInClientPixelsWithoutClamping) {
  struct Place {
    int screenX, screenY, clientX, clientY;
  };
  // With the client area starting at (160, 120), screen (20, 200) becomes (-140, 80) and (300,
  // 400) becomes (140, 280), which lies past the height of 240. A clamped reading would give 0 and
  // 239 there.
  const Place places[] = {
      {20, 200, 20 - kLeft, 200 - kTop},    // left of the window: negative x
      {300, 5, 300 - kLeft, 5 - kTop},      // above it: negative y
      {kLeft, kTop, 0, 0},                  // its first pixel
      {300, 400, 300 - kLeft, 400 - kTop},  // below it: y beyond the height
      {639, 479, 639 - kLeft, 479 - kTop},
  };
  for (const Place &p : places) {
    SCOPED_TRACE(std::to_string(p.screenX) + "," + std::to_string(p.screenY));
    ASSERT_TRUE(xdotool("mousemove " + std::to_string(p.screenX) + " " +
                        std::to_string(p.screenY)));
    EXPECT_EQ(KInput::getMouseX(), p.clientX);
    EXPECT_EQ(KInput::getMouseY(), p.clientY);
  }
}

TEST_F(InputTest, OneHideHidesThePointerAfterAnyNumberOfShows) {
  KInput::hidePointer();
  EXPECT_FALSE(platform::cursorShowing());
  KInput::showPointer();  // from any hidden count up to exactly 0
  EXPECT_TRUE(platform::cursorShowing());
  KInput::showPointer();
  KInput::showPointer();
  // showCursor returns the count after its change. Two more shows from 0 make 2, so lowering it
  // gives 1 and raising it gives 2 again, which leaves the count as it was.
  EXPECT_EQ(platform::showCursor(false), 1) << "each show raised the count";
  EXPECT_EQ(platform::showCursor(true), 2);

  // The count stands at 2 here, so this single hide has to lower it three times to reach -1.
  KInput::hidePointer();
  EXPECT_FALSE(platform::cursorShowing());
  EXPECT_EQ(platform::showCursor(true), 0) << "the hide stopped at -1";
  KInput::hidePointer();
  KInput::hidePointer();
  EXPECT_FALSE(platform::cursorShowing());
  KInput::showPointer();
  EXPECT_TRUE(platform::cursorShowing());
}

TEST_F(InputTest, InjectedInputReplacesTheDevicesUntilSwitchedBack) {
  // The real pointer is parked outside the window, where it would read x = -140, so it cannot be
  // mistaken for the injected 17.
  ASSERT_TRUE(xdotool("mousemove 20 20"));
  seam::injectPointer(hwnd_, 17, 250);
  seam::injectLeftButton(true);
  seam::injectKey(VK_RSHIFT, true);
  seam::injectKey('F', true);
  EXPECT_EQ(KInput::getMouseX(), 17);
  EXPECT_EQ(KInput::getMouseY(), 250);
  EXPECT_TRUE(KInput::getLeftButtonState());
  EXPECT_TRUE(KInput::isPressed(K_LSHIFT));
  EXPECT_TRUE(KInput::isPressed(K_F));
  EXPECT_FALSE(KInput::isPressed(K_W));

  // The point stays in the client area when the window moves.
  platform::moveWindow(hwnd_, 100, 50, 320, 240, false);
  EXPECT_EQ(KInput::getMouseX(), 17);

  seam::injectKey(VK_RSHIFT, false);
  seam::injectLeftButton(false);
  // Releasing one key leaves the others alone: F stays down until releaseInjectedKeys lets go of
  // everything.
  EXPECT_FALSE(KInput::isPressed(K_LSHIFT));
  EXPECT_FALSE(KInput::getLeftButtonState());
  EXPECT_TRUE(KInput::isPressed(K_F));
  seam::releaseInjectedKeys();
  EXPECT_FALSE(KInput::isPressed(K_F));

  seam::useRealInput();
  EXPECT_FALSE(seam::inputInjected());
  // The window has moved since SetUp, so its origin is asked for again; kLeft no longer describes
  // it.
  POINT origin = platform::clientOrigin(hwnd_);
  EXPECT_EQ(KInput::getMouseX(), 20 - origin.x) << "the real pointer again";
}

TEST_F(InputTest, EveryRowOfTheKeyTableCanBePressed) {
  for (int row = 0; row < KEYBOARD_LAYOUT_ROWS; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(KeyboardLayout[row].keyId, row);
    // Only this row's code may be down, otherwise a key left from an earlier row could make the
    // answer true.
    seam::releaseInjectedKeys();
    seam::injectKey(KeyboardLayout[row].vkCode, true);
    EXPECT_TRUE(KInput::isPressed(EKeyboardLayout(row)));
  }
  // The telling rows: the arrows' order, right Control before left, Alt as VK_MENU.
  EXPECT_EQ(KeyboardLayout[K_DOWN].vkCode, 0x28);
  // The loop injects whatever code a row holds, so two swapped codes would pass it; these rows are
  // therefore compared with fixed values.
  EXPECT_EQ(KeyboardLayout[K_RIGHT].vkCode, 0x27);
  EXPECT_EQ(KeyboardLayout[K_RCONTROL].vkCode, VK_RCONTROL);
  EXPECT_EQ(KeyboardLayout[K_LCONTROL].vkCode, VK_LCONTROL);
  EXPECT_EQ(KeyboardLayout[K_ALT].vkCode, VK_MENU);
}

TEST_F(InputTest, IdentifiersOutsideTheTableAnswerFalse) {
  // With this whole range of codes down, a false answer below cannot simply mean that the key is
  // up. The two true answers show that the injection took effect.
  for (int vk = 0x08; vk <= 0xFE; ++vk) seam::injectKey(vk, true);
  EXPECT_TRUE(KInput::isPressed(K_OEM7));
  EXPECT_TRUE(KInput::isPressed(K_LEFT));
  // -1 and KEYBOARD_LAYOUT_ROWS are the first values past either end of the table, and the
  // extremes would expose an index calculation that overflows.
  for (int key : {-1, KEYBOARD_LAYOUT_ROWS, 1000, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(KInput::isPressed(EKeyboardLayout(key)));
  }
}

// initInput rewrites KeyboardLayout in place, and the table is shared by the whole process, so
// this fixture saves it and puts it back around each test.
class KeyTableAdaptation : public InputTest {
protected:
  void SetUp() override {
    // Saved before the base SetUp, which may stop at an ASSERT: TearDown copies saved_ back even
    // then, so it must already be filled.
    std::copy(std::begin(KeyboardLayout), std::end(KeyboardLayout), saved_);
    InputTest::SetUp();
  }
  void TearDown() override {
    seam::realVersion();
    // Runs before the table is copied back, since it may change the codes itself, and before the
    // base TearDown deletes the window it is given.
    KInput::initInput(hwnd_);
    std::copy(std::begin(saved_), std::end(saved_), KeyboardLayout);
    InputTest::TearDown();
  }
  std::vector<std::uint16_t> codes() const {
    std::vector<std::uint16_t> all;
    for (const KeyStroke &row : KeyboardLayout) all.push_back(row.vkCode);
    return all;
  }
  KeyStroke saved_[KEYBOARD_LAYOUT_ROWS];
};

TEST_F(KeyTableAdaptation, OnlyThe9xFamilyGetsTheCommonShiftAndControlCodes) {
  std::vector<std::uint16_t> original = codes();

  seam::failVersionQuery();
  KInput::initInput(hwnd_);
  EXPECT_EQ(codes(), original);
  seam::scriptVersion(VER_PLATFORM_WIN32_NT);
  KInput::initInput(hwnd_);
  EXPECT_EQ(codes(), original);

  std::vector<std::uint16_t> adapted = original;
  adapted[K_LSHIFT] = adapted[K_RSHIFT] = VK_SHIFT;
  adapted[K_RCONTROL] = adapted[K_LCONTROL] = VK_CONTROL;
  // The table is not reset between the two families, so the second one starts from codes that are
  // already adapted and must leave them so.
  for (DWORD family : {VER_PLATFORM_WIN32_WINDOWS, VER_PLATFORM_WIN32s}) {
    seam::scriptVersion(family);
    KInput::initInput(hwnd_);
    KInput::initInput(hwnd_);  // a second call changes nothing further
    EXPECT_EQ(codes(), adapted);
  }

  // Either Shift still answers for K_LSHIFT through the common code.
  seam::injectKey(VK_RSHIFT, true);
  EXPECT_TRUE(KInput::isPressed(K_LSHIFT));
  EXPECT_FALSE(KInput::isPressed(K_LCONTROL));
}

TEST_F(KeyTableAdaptation, InitInputClearsTheThreadsKeyState) {
  BYTE state[256];
  // 0x81 sets both the "down" bit (0x80) and the "toggled" bit (0x01) of each key, so clearing
  // just one of them would be noticed.
  std::fill(std::begin(state), std::end(state), BYTE(0x81));
  ASSERT_TRUE(platform::setKeyboardState(state));
  KInput::initInput(hwnd_);
  // The buffer still holds 0x81 throughout, so zeros can only come from this read.
  ASSERT_TRUE(platform::getKeyboardState(state));
  for (BYTE byte : state) ASSERT_EQ(byte, 0);
}

}  // namespace

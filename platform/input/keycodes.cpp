/*
 * Translates between virtual-key codes and SDL scancodes, with letters following the current
 * layout and other keys keeping their US place. virtualKeyOf is the authority: it asks SDL what a
 * key types and falls back on the US table. scancodeOf and isDown work backwards by testing
 * candidate keys against virtualKeyOf, so both directions agree. The side-specific codes stand
 * apart in their own table, because virtualKeyOf never returns them. Nothing is cached here, so a
 * layout change shows as soon as SDL reports it.
 */
#include "keycodes.h"

#include <SDL_keyboard.h>

#include "keyboard.h"

namespace platform::keycodes {
namespace {

struct KeyPlace {
  SDL_Scancode scancode;
  int virtualKey;
};

// Every key with a virtual-key code, at its place on a US keyboard. Where two keys give
// one code the first listed is the one a code maps to.
constexpr KeyPlace kUsPlaces[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08},    {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_CLEAR, 0x0C},        {SDL_SCANCODE_KP_CLEAR, 0x0C},
    {SDL_SCANCODE_RETURN, 0x0D},       {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},   {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},  {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},      {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, 0x13},        {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_ESCAPE, 0x1B},       {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_PAGEUP, 0x21},       {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_END, 0x23},          {SDL_SCANCODE_HOME, 0x24},
    {SDL_SCANCODE_LEFT, 0x25},         {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_RIGHT, 0x27},        {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C},  {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_DELETE, 0x2E},       {SDL_SCANCODE_0, 0x30},
    {SDL_SCANCODE_1, 0x31},            {SDL_SCANCODE_2, 0x32},
    {SDL_SCANCODE_3, 0x33},            {SDL_SCANCODE_4, 0x34},
    {SDL_SCANCODE_5, 0x35},            {SDL_SCANCODE_6, 0x36},
    {SDL_SCANCODE_7, 0x37},            {SDL_SCANCODE_8, 0x38},
    {SDL_SCANCODE_9, 0x39},            {SDL_SCANCODE_A, 0x41},
    {SDL_SCANCODE_B, 0x42},            {SDL_SCANCODE_C, 0x43},
    {SDL_SCANCODE_D, 0x44},            {SDL_SCANCODE_E, 0x45},
    {SDL_SCANCODE_F, 0x46},            {SDL_SCANCODE_G, 0x47},
    {SDL_SCANCODE_H, 0x48},            {SDL_SCANCODE_I, 0x49},
    {SDL_SCANCODE_J, 0x4A},            {SDL_SCANCODE_K, 0x4B},
    {SDL_SCANCODE_L, 0x4C},            {SDL_SCANCODE_M, 0x4D},
    {SDL_SCANCODE_N, 0x4E},            {SDL_SCANCODE_O, 0x4F},
    {SDL_SCANCODE_P, 0x50},            {SDL_SCANCODE_Q, 0x51},
    {SDL_SCANCODE_R, 0x52},            {SDL_SCANCODE_S, 0x53},
    {SDL_SCANCODE_T, 0x54},            {SDL_SCANCODE_U, 0x55},
    {SDL_SCANCODE_V, 0x56},            {SDL_SCANCODE_W, 0x57},
    {SDL_SCANCODE_X, 0x58},            {SDL_SCANCODE_Y, 0x59},
    {SDL_SCANCODE_Z, 0x5A},            {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RGUI, 0x5C},         {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_KP_0, 0x60},         {SDL_SCANCODE_KP_1, 0x61},
    {SDL_SCANCODE_KP_2, 0x62},         {SDL_SCANCODE_KP_3, 0x63},
    {SDL_SCANCODE_KP_4, 0x64},         {SDL_SCANCODE_KP_5, 0x65},
    {SDL_SCANCODE_KP_6, 0x66},         {SDL_SCANCODE_KP_7, 0x67},
    {SDL_SCANCODE_KP_8, 0x68},         {SDL_SCANCODE_KP_9, 0x69},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},  {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_MINUS, 0x6D},     {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},    {SDL_SCANCODE_F1, 0x70},
    {SDL_SCANCODE_F2, 0x71},           {SDL_SCANCODE_F3, 0x72},
    {SDL_SCANCODE_F4, 0x73},           {SDL_SCANCODE_F5, 0x74},
    {SDL_SCANCODE_F6, 0x75},           {SDL_SCANCODE_F7, 0x76},
    {SDL_SCANCODE_F8, 0x77},           {SDL_SCANCODE_F9, 0x78},
    {SDL_SCANCODE_F10, 0x79},          {SDL_SCANCODE_F11, 0x7A},
    {SDL_SCANCODE_F12, 0x7B},          {SDL_SCANCODE_F13, 0x7C},
    {SDL_SCANCODE_F14, 0x7D},          {SDL_SCANCODE_F15, 0x7E},
    {SDL_SCANCODE_F16, 0x7F},          {SDL_SCANCODE_F17, 0x80},
    {SDL_SCANCODE_F18, 0x81},          {SDL_SCANCODE_F19, 0x82},
    {SDL_SCANCODE_F20, 0x83},          {SDL_SCANCODE_F21, 0x84},
    {SDL_SCANCODE_F22, 0x85},          {SDL_SCANCODE_F23, 0x86},
    {SDL_SCANCODE_F24, 0x87},          {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDL_SCANCODE_SCROLLLOCK, 0x91},   {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_EQUALS, 0xBB},       {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD},        {SDL_SCANCODE_PERIOD, 0xBE},
    {SDL_SCANCODE_SLASH, 0xBF},        {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB},  {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

// The side-specific codes, each naming one key.
constexpr KeyPlace kSidedKeys[] = {
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT}, {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL}, {SDL_SCANCODE_RCTRL, VK_RCONTROL},
    {SDL_SCANCODE_LALT, VK_LMENU},     {SDL_SCANCODE_RALT, VK_RMENU},
};

int usPlaceCode(SDL_Scancode scancode) {
  for (const KeyPlace &place : kUsPlaces)
    if (place.scancode == scancode) return place.virtualKey;
  return 0;
}

bool isLetterCode(int virtualKey) { return virtualKey >= 'A' && virtualKey <= 'Z'; }

}  // namespace

int virtualKeyOf(SDL_Scancode scancode) {
  if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return 0;
  // The letters follow the layout: the key that types 'a' gives 'A'.
  SDL_Keycode typed = SDL_GetKeyFromScancode(scancode);
  // SDL gives the unshifted character, so a letter key reads as lower case whatever Shift or Caps
  // Lock do. On AZERTY SDL_SCANCODE_Q types 'a' and gives 'A' (0x41).
  if (typed >= 'a' && typed <= 'z') return 'A' + int(typed - 'a');
  int usCode = usPlaceCode(scancode);
  if (!isLetterCode(usCode)) return usCode;
  // A letter's US place that types something else: it keeps its letter only when the
  // layout types that letter nowhere (a layout without Latin letters).
  SDL_Scancode letterKey = SDL_GetScancodeFromKey(SDL_Keycode('a' + (usCode - 'A')));
  // On AZERTY SDL_SCANCODE_M types a comma while 'm' sits on SDL_SCANCODE_SEMICOLON, so the M
  // place gives 0 and does not claim 'M' a second time. On a Cyrillic layout 'a' is found nowhere,
  // so SDL_SCANCODE_A still gives 'A'.
  return letterKey == SDL_SCANCODE_UNKNOWN ? usCode : 0;
}

SDL_Scancode scancodeOf(int virtualKey) {
  // This table comes first because virtualKeyOf gives only VK_SHIFT, VK_CONTROL or VK_MENU for
  // these keys, so the searches below could not find a sided code.
  for (const KeyPlace &sided : kSidedKeys)
    if (sided.virtualKey == virtualKey) return sided.scancode;
  if (isLetterCode(virtualKey)) {
    // Asks the layout for the letter's key, then confirms that virtualKeyOf maps it back.
    // Otherwise the US table gets its turn, which serves layouts without Latin letters.
    SDL_Scancode typing = SDL_GetScancodeFromKey(SDL_Keycode('a' + (virtualKey - 'A')));
    if (typing != SDL_SCANCODE_UNKNOWN && virtualKeyOf(typing) == virtualKey) return typing;
  }
  // Table order settles pairs: 0x0D finds RETURN before KP_ENTER. The second test drops a place
  // the layout has given to a letter: on AZERTY SDL_SCANCODE_SEMICOLON yields 'M', so 0xBA finds
  // no key.
  for (const KeyPlace &place : kUsPlaces)
    if (place.virtualKey == virtualKey && virtualKeyOf(place.scancode) == virtualKey)
      return place.scancode;
  return SDL_SCANCODE_UNKNOWN;
}

bool isDown(int virtualKey, const Uint8 *keyState, int keyCount) {
  // Zero must be refused: virtualKeyOf returns 0 for keys without a code, so any such key held
  // down would otherwise match.
  if (virtualKey <= 0 || !keyState) return false;
  // A sided code looks at its one key and returns either way; a scancode beyond keyCount counts as
  // up.
  for (const KeyPlace &sided : kSidedKeys)
    if (sided.virtualKey == virtualKey)
      return sided.scancode < keyCount && keyState[sided.scancode] != 0;
  // Walks the keys themselves instead of calling scancodeOf, which names only the first of a pair:
  // with just right Shift held, VK_SHIFT is found at SDL_SCANCODE_RSHIFT. The state is tested
  // first, so the layout is consulted for held keys only.
  for (int s = SDL_SCANCODE_UNKNOWN + 1; s < keyCount && s < SDL_NUM_SCANCODES; ++s)
    if (keyState[s] && virtualKeyOf(SDL_Scancode(s)) == virtualKey) return true;
  return false;
}

}  // namespace platform::keycodes

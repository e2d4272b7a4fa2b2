/*
 * Asks the user to pick a printer in an SDL message box, one button per printer plus a cancel
 * button. The choice is built as a record of title, text and button labels, which is stored in one
 * shared state before anything appears. That same state can hold a scripted answer, which then
 * replaces the real box, so callers can drive and inspect the dialog without a screen.
 */
#include "printdialog.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

namespace {

constexpr int kCancel = -1;
constexpr const char *kTitle = "Print";

struct Script {
  bool active = false;
  int answer = kCancel;
  std::optional<printdialogseam::Shown> shown;
  std::function<void()> shownHook;
};

Script &script() {
  static Script instance;
  return instance;
}

// Shows a modal box with the given buttons and returns the id of the one pressed;
// kCancel when the box cannot be shown at all.
int showBox(const printdialogseam::Shown &shown, const std::vector<SDL_MessageBoxButtonData> &buttons) {
  // The record is stored before the hook runs, so the hook can already read it through
  // lastShown(). Both steps happen for scripted and real boxes alike.
  Script &s = script();
  s.shown = shown;
  if (s.shownHook) s.shownHook();
  if (s.active) return s.answer;

  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = SDL_GL_GetCurrentWindow();
  box.title = shown.title.c_str();
  box.message = shown.text.c_str();
  box.numbuttons = static_cast<int>(buttons.size());
  box.buttons = buttons.data();
  int pressed = kCancel;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    // The text still reaches stderr when no box can be shown.
    std::fprintf(stderr, "%s: %s\n", shown.title.c_str(), shown.text.c_str());
    return kCancel;
  }
  return pressed;
}

}  // namespace

std::optional<PrinterInfo> choosePrinter() {
  const std::vector<PrinterInfo> printers = listPrinters();
  printdialogseam::Shown shown;
  shown.title = kTitle;
  std::vector<SDL_MessageBoxButtonData> buttons;

  if (printers.empty()) {
    shown.text = "No printer is available.";
    shown.choices = {"OK"};
    // Enter and Escape both press the only button.
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                       kCancel, "OK"});
    showBox(shown, buttons);
    return std::nullopt;
  }

  shown.text = "Choose a printer:";
  // A button's id is its printer's index, and Enter picks the first.
  for (std::size_t i = 0; i < printers.size(); ++i) {
    shown.choices.push_back(printers[i].name);
    buttons.push_back({i == 0 ? static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) : 0u, static_cast<int>(i),
                       shown.choices.back().c_str()});
  }
  // Added before the texts are re-pointed, because this push can move the strings too.
  shown.choices.push_back("Cancel");
  // Re-point the texts: the vector may have moved while it grew.
  for (std::size_t i = 0; i < printers.size(); ++i) buttons[i].text = shown.choices[i].c_str();
  buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, "Cancel"});

  const int pressed = showBox(shown, buttons);
  // Covers cancel, which is -1, and scripted answers beyond the list.
  if (pressed < 0 || pressed >= static_cast<int>(printers.size())) return std::nullopt;
  return printers[static_cast<std::size_t>(pressed)];
}

namespace printdialogseam {
// A scripted answer stays in force for every later box until showForReal().
void answerWith(int choice) { script().active = true; script().answer = choice; }
void answerCancel() { script().active = true; script().answer = kCancel; }
void showForReal() { script().active = false; }
void setShownHook(std::function<void()> hook) { script().shownHook = std::move(hook); }
const std::optional<Shown> &lastShown() { return script().shown; }
}  // namespace printdialogseam

}  // namespace platform

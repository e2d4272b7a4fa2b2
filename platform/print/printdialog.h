// The modal print dialog: the printers the system offers (the default first) and Cancel.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "printers.h"

namespace platform {

// Shows the dialog and returns the chosen printer, or nothing when the user cancels.
// With no printer (or no print server) the dialog says so and returns nothing.
std::optional<PrinterInfo> choosePrinter();

// Test seam: a scripted answer replaces the on-screen dialog. The printers are still asked
// of the real server; the answer picks one by its place in the list (0 = the first shown),
// or cancels. What the dialog would have shown is recorded.
namespace printdialogseam {
struct Shown {
  std::string title;
  std::string text;
  std::vector<std::string> choices;  // the printers listed, then "Cancel"
};
void answerWith(int choice);  // index into the listed printers
void answerCancel();
void showForReal();           // back to the on-screen dialog
// Runs when the dialog comes up (scripted or not), standing in for what a real dialog
// does to the desktop, such as taking the front; an empty function removes it.
void setShownHook(std::function<void()> hook);
const std::optional<Shown> &lastShown();
}  // namespace printdialogseam

}  // namespace platform

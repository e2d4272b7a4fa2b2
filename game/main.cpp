// The process entry: registers the program's icons, then hands WinMain what Windows
// would give it (the module, the command line after the program's name, the show mode).
#include <string>

#include "hello.h"
#include "icons.h"

int main(int argc, char **argv) {
  registerGameIcons();
  std::string commandLine;
  for (int i = 1; i < argc; i++) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}

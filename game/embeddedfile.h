// A file compiled into the program, such as an icon.
#pragma once

#include <cstddef>

struct EmbeddedFile {
  const char *name;  // the file's name without its folder; null ends a table
  const unsigned char *data;
  std::size_t size;
};

// The window icons in order of preference (largest first), made at build time from
// game/icon/.
extern const EmbeddedFile embeddedIcons[];

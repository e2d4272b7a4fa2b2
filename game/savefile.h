// Writing a save file so that a crash or a full disk never leaves it half written.
#pragma once

#include <cstddef>

// Writes size bytes to a new file beside path and renames it over path once every byte
// is on disk. On any failure the temporary file is removed and whatever path held before
// stays as it was. The file keeps the permissions of the one it replaces.
bool saveFileAtomically(const char *path, const void *data, std::size_t size);

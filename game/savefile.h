// Writing a save file so that a crash, a kill or a full disk never leaves it half written.
#pragma once

#include <cstddef>

// Writes size bytes to path. The bytes go to a temporary file in the same folder, which is
// renamed over the file once every byte is on disk.
//
// - A symbolic link is followed: the file it points to is replaced and the link stays.
// - An existing file that may not be written is left as it is. Besides what the system
//   refuses, a file without any write bit in its mode counts as read-only, also for root.
// - The new file keeps the permissions (and, where allowed, the owner) of the one it
//   replaces.
// - Temporary files of earlier saves of the same file that were stopped before their
//   rename are removed first; nothing else in the folder is touched. A save running at the
//   same time, in this process or another, keeps its own temporary file locked as in use
//   until its rename, so no save fails because of another.
// - A file-size limit makes the write fail instead of stopping the program.
//
// Returns false on any failure, with errno saying why; the file then holds what it held
// before and no temporary file remains.
bool saveFileAtomically(const char *path, const void *data, std::size_t size);

// For tests: hook(temporaryPath) runs just before the temporary file is renamed over the
// file, while it is complete and still locked as in use. Null: none.
void setBeforeRenameHook(void (*hook)(const char *temporaryPath));

// For tests: false makes saves skip the temporary file without a name (O_TMPFILE, named
// once locked) and make a named one at once, as they do on a file system without them.
void useUnnamedTemporaryFiles(bool allowed);

// Where the game keeps its three save files ("flinter.dat", "zibbermon.dat" and
// "zarnik.prf"), and how it tells the player that one could not be written.
#pragma once

#include <cstddef>

// The full path of the save file name, built the same way for reading and writing:
// "%s\name" on the user's documents folder, passed through KMiscTools::makeFilePath.
// A documents folder too long to hold the longest save name within a path of 259
// characters counts as none, and the executable's folder serves, so that no name is
// ever cut short or shared by two files. False (errno ENAMETOOLONG) when not even that
// fits: then the file is neither read nor written.
bool buildSavePath(const char *name, char *destFile, std::size_t size);

// Writes the save file name (see saveFileAtomically). When that fails, the first failure
// of the session shows a message box naming what was lost ("the drawings"), the folder
// and the reason; later failures show none. Returns whether the file was written.
bool writeSaveFile(const char *what, const char *name, const void *data, std::size_t size);

// Whether the last write of every save file of this session succeeded.
bool everySaveWritten();

// A new session's count of message boxes: the next failure shows one again.
void forgetSaveFailures();

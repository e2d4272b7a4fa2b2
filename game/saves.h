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

// How a failed write is told.
enum class SaveNotice {
  FirstFailureBox,  // the session's first failure shows a message box, later ones none
  Later,            // nothing yet: tellWorkNotKept tells it with the rest
};

// Writes the save file name (see saveFileAtomically). A failure is kept on record with
// what was lost ("the drawings"), the folder and the reason until the file is written,
// and told as notice says. Returns whether the file was written.
bool writeSaveFile(const char *what, const char *name, const void *data, std::size_t size,
                   SaveNotice notice = SaveNotice::FirstFailureBox);

// Whether the last write of every save file of this session succeeded.
bool everySaveWritten();

// Tells in one message what the last writes could not keep, where it was to go and why
// ("Zarnik could not keep the drawings and the monsters in ...: Read-only file system"):
// in a message box, or on standard error when onDisplay is false (the display is gone).
// Nothing when every file was written.
void tellWorkNotKept(bool onDisplay);

// A new session's count of message boxes: the next failure shows one again.
void forgetSaveFailures();

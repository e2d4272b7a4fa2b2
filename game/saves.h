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

// Reads the save file name: its first size bytes, or all it holds when it is shorter,
// replace the start of data. Returns whether it was read; when not, data is unchanged.
// Only a missing file counts as no file, and is passed over in silence. A file that is
// there but cannot be read whole (no permission, an I/O error, a folder or anything else
// that is no regular file) is left alone for the rest of the session: one message box
// says so, and writeSaveFile writes nothing over it.
bool readSaveFile(const char *what, const char *name, void *data, std::size_t size);

// Whether the save file name is left alone for this session (see readSaveFile).
bool saveFileLeftAlone(const char *name);

// How a failed write is told.
enum class SaveNotice {
  FirstFailureBox,  // the session's first failure shows a message box, later ones none
  Later,            // nothing yet: tellWorkNotKept tells it with the rest
};

// Writes the save file name (see saveFileAtomically). A failure is kept on record with
// what was lost ("the drawings"), the folder and the reason until the file is written,
// and told as notice says. Returns whether the file was written. A file left alone is
// not written and shows no box: false, errno the reason it could not be read.
bool writeSaveFile(const char *what, const char *name, const void *data, std::size_t size,
                   SaveNotice notice = SaveNotice::FirstFailureBox);

// Whether the last write of every save file of this session succeeded.
bool everySaveWritten();

// Tells in one message what the last writes could not keep, where it was to go and why
// ("Zarnik could not keep the drawings and the monsters in ...: Read-only file system"):
// in a message box, or on standard error when onDisplay is false (the display is gone).
// Nothing when every file was written; a file left alone is not named again.
void tellWorkNotKept(bool onDisplay);

// A new session's count of message boxes: the next failure shows one again, and no file
// is left alone any more.
void forgetSaveFailures();

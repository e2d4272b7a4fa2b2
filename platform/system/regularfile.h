// Opening a file by name to read it without ever waiting on what stands at that name.
#pragma once

#include <cstdio>

namespace platform {

// Opens path to read, as std::fopen(path, "rb") does, when it names a regular file
// (through any symbolic links). Anything else is refused as if no file were there: a
// FIFO, a socket or a device is never waited on (the open itself is made without
// blocking, and the type is checked on what was opened, so that nothing can be swapped in
// between), and a folder is no file either.
//
// Null on failure, with errno saying why: the open's own reason (ENOENT when there is no
// file, EACCES, ELOOP...), EISDIR for a folder, EINVAL for any other kind of file.
std::FILE *openRegularFile(const char *path);

// The same as an open descriptor (reads block as usual, closed on exec): -1 with errno.
int openRegularDescriptor(const char *path);

}  // namespace platform

// Runs a piece of a test in a child process of its own (fork), for what would end or
// limit the test program itself: a kill in the middle of a save, a file-size limit.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

// Runs body in a child, which exits with body's result; returns the child's wait status.
inline int waitStatusOfChild(const std::function<int()> &body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return pid > 0 ? status : -1;
}

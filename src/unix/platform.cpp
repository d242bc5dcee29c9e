// SPDX-License-Identifier: MIT
// The console on Unix: plain read and write on the descriptors.
#include "platform.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

void prepareStandardStreams() {
  // A reader that goes away shows up as a failed write, which ends the run.
  std::signal(SIGPIPE, SIG_IGN);
}

size_t readInput(int fd, char *buffer, size_t size) {
  for (;;) {
    ssize_t got = read(fd, buffer, size);
    if (got >= 0)
      return static_cast<size_t>(got);
    if (errno != EINTR)
      return 0;
  }
}

void writeOutput(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t wrote = write(fd, data, size);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      _exit(0);
    data += wrote;
    size -= static_cast<size_t>(wrote);
  }
}

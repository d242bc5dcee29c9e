// SPDX-License-Identifier: MIT
// The console on Unix: plain read and write on the descriptors.
#include "platform.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace {

// Takes the errno of a failed read or write; returns whether the call is
// to be made again: after a signal, and after EAGAIN on a descriptor that
// whoever shares it has left non-blocking (a shell, an editor, a test
// harness), once poll says that it is ready for event (POLLIN or POLLOUT).
bool readyToRetry(int error, int fd, short event) {
  if (error == EINTR)
    return true;
  if (error != EAGAIN && error != EWOULDBLOCK)
    return false;
  pollfd ready{fd, event, 0};
  for (;;) {
    if (poll(&ready, 1, -1) >= 0)
      return true;
    if (errno != EINTR)
      return false;
  }
}

} // namespace

void prepareStandardStreams() {
  // A reader that goes away shows up as a failed write, which ends the run.
  std::signal(SIGPIPE, SIG_IGN);
}

size_t readInput(int fd, char *buffer, size_t size) {
  for (;;) {
    ssize_t got = read(fd, buffer, size);
    if (got >= 0)
      return static_cast<size_t>(got);
    if (!readyToRetry(errno, fd, POLLIN))
      return 0;
  }
}

void writeOutput(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t wrote = write(fd, data, size);
    if (wrote < 0 && readyToRetry(errno, fd, POLLOUT))
      continue;
    if (wrote <= 0)
      _exit(0);
    data += wrote;
    size -= static_cast<size_t>(wrote);
  }
}

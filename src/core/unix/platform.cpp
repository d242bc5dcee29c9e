// SPDX-License-Identifier: MIT
// The programs on Unix: plain read and write on the descriptors.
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

// Takes the errno of a failed write; returns it as writeOutput gives it
// back. A reader that went away leaves a pipe broken (EPIPE), or a socket
// reset when it left bytes unread (ECONNRESET: node's pipes to a child are
// sockets). A quota that is used up is, to the user, a disk that is full.
int writeFailure(int error) {
  if (error == EPIPE || error == ECONNRESET)
    return kReaderGone;
  if (error == EDQUOT)
    return ENOSPC;
  return error;
}

} // namespace

void prepareStandardStreams() {
  // A reader that goes away shows up as a failed write (EPIPE), which ends
  // the run quietly.
  std::signal(SIGPIPE, SIG_IGN);
}

char **argumentsInUtf8(int, char **arguments) {
  return arguments;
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

size_t writtenSize(std::string_view data) {
  return data.size();
}

int writeOutput(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t wrote = write(fd, data, size);
    if (wrote < 0) {
      int error = errno;
      if (readyToRetry(error, fd, POLLOUT))
        continue;
      return writeFailure(error);
    }
    // No byte taken and no error: a device that is full.
    if (wrote == 0)
      return ENOSPC;
    data += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return kWritten;
}

void writeError(std::string_view text) {
  while (!text.empty()) {
    ssize_t wrote = write(kStandardError, text.data(), text.size());
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      return;
    text.remove_prefix(static_cast<size_t>(wrote));
  }
}

bool isTerminal(int fd) {
  return isatty(fd) == 1;
}

void endProcess(int status) {
  _exit(status);
}

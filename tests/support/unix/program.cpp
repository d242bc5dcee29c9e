// SPDX-License-Identifier: MIT
// Children on Unix: fork and exec, pipes, poll and waitpid.
#include "program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Starts children with fork and execv, reads their output under a poll timeout, and collects their
// exit status. startChild hands back the process id and the caller's pipe ends, which readSome and
// waitChild then work on. A setup step that fails in the parent ends the whole test process with
// status 2.
void fail(const char *what) {
  std::perror(what);
  std::exit(2);
}

} // namespace

Child startChild(const char *path, int input, int output, int error,
                 const std::vector<std::string> &arguments) {
  // A test writes to a child that may have gone: that must not end the test.
  std::signal(SIGPIPE, SIG_IGN);
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  if ((input == kPipe && pipe2(in, O_CLOEXEC) != 0) ||
      (output == kPipe && pipe2(out, O_CLOEXEC) != 0) ||
      (error == kPipe && pipe2(err, O_CLOEXEC) != 0))
    fail("pipe");
  pid_t pid = fork();
  if (pid < 0)
    fail("fork");
  if (pid == 0) {
    // The program starts as from a shell, with SIGPIPE at its default: the
    // test's own choice to ignore it is not to be inherited.
    std::signal(SIGPIPE, SIG_DFL);
    // The copy dup2 makes lacks close-on-exec, so it outlives execv while the original pipe ends
    // close by themselves.
    auto connect = [](int mode, int pipeEnd, int target) {
      if (mode == kClosed)
        close(target);
      else if (mode != kInherit && dup2(mode == kPipe ? pipeEnd : mode, target) < 0)
        _exit(127);
    };
    connect(input, in[0], STDIN_FILENO);
    connect(output, out[1], STDOUT_FILENO);
    connect(error, err[1], STDERR_FILENO);
    std::vector<char *> argv{const_cast<char *>(path)};
    for (const std::string &argument : arguments)
      argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    execv(path, argv.data());
    // Reached only if execv failed; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  // While the parent still held the write end of an output pipe, reading it would never reach the
  // end.
  if (input == kPipe)
    close(in[0]);
  if (output == kPipe)
    close(out[1]);
  if (error == kPipe)
    close(err[1]);
  return {pid, in[1], out[0], err[0]};
}

bool readSome(int fd, std::string &collected, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  // A timeout counts as "not ended yet", with collected unchanged. A hangup also wakes poll, and
  // read then returns 0.
  if (poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs) <= 0)
    return true;
  char buffer[65536];
  ssize_t got = read(fd, buffer, sizeof buffer);
  if (got <= 0)
    return false;
  collected.append(buffer, static_cast<size_t>(got));
  return true;
}

int waitChild(const Child &child, int timeoutMs) {
  auto pid = static_cast<pid_t>(child.process);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    // A child ended by a signal has no exit status and yields -1 too.
    if (done == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 && errno != EINTR)
      return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child, so no zombie stays behind.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int openInputFile(std::string_view text) {
  char name[] = "/tmp/aufgaben-input-XXXXXX";
  int file = mkstemp(name);
  if (file < 0 || write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    fail("input file");
  // The open descriptor keeps the nameless file alive.
  unlink(name);
  // Writing left the offset at the end, where a child would read nothing.
  lseek(file, 0, SEEK_SET);
  return file;
}

bool makePipe(int fds[2]) {
  return pipe2(fds, O_CLOEXEC) == 0;
}

std::string platformLines(std::string_view text) {
  return std::string(text);
}

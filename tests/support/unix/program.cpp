// SPDX-License-Identifier: MIT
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

void fail(const char *what) {
  std::perror(what);
  std::exit(2);
}

long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Reads what is ready on fd within timeoutMs into collected; returns false
// at the end of output.
bool readSome(int fd, std::string &collected, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs) <= 0)
    return true;
  char buffer[65536];
  ssize_t got = read(fd, buffer, sizeof buffer);
  if (got <= 0)
    return false;
  collected.append(buffer, static_cast<size_t>(got));
  return true;
}

} // namespace

Child startChild(const char *path, int input, int output) {
  // A test writes to a child that may have gone: that must not end the test.
  std::signal(SIGPIPE, SIG_IGN);
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if ((input == kPipe && pipe2(in, O_CLOEXEC) != 0) ||
      (output == kPipe && pipe2(out, O_CLOEXEC) != 0))
    fail("pipe");
  pid_t pid = fork();
  if (pid < 0)
    fail("fork");
  if (pid == 0) {
    auto connect = [](int mode, int pipeEnd, int target) {
      if (mode == kClosed)
        close(target);
      else if (dup2(mode == kPipe ? pipeEnd : mode, target) < 0)
        _exit(127);
    };
    connect(input, in[0], STDIN_FILENO);
    connect(output, out[1], STDOUT_FILENO);
    execl(path, path, static_cast<char *>(nullptr));
    _exit(127);
  }
  if (input == kPipe)
    close(in[0]);
  if (output == kPipe)
    close(out[1]);
  return {pid, in[1], out[0]};
}

bool readUntil(int fd, std::string &collected, std::string_view marker, int timeoutMs) {
  long long deadline = nowMs() + timeoutMs;
  while (collected.find(marker) == std::string::npos) {
    long long left = deadline - nowMs();
    if (left <= 0 || !readSome(fd, collected, static_cast<int>(left)))
      return collected.find(marker) != std::string::npos;
  }
  return true;
}

std::string readFor(int fd, int timeoutMs) {
  std::string collected;
  long long deadline = nowMs() + timeoutMs;
  for (long long left = timeoutMs; left > 0; left = deadline - nowMs()) {
    if (!readSome(fd, collected, static_cast<int>(left)))
      break;
  }
  return collected;
}

int waitChild(const Child &child, int timeoutMs) {
  long long deadline = nowMs() + timeoutMs;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid)
      return status;
    if (done < 0 && errno != EINTR)
      return -1;
    if (nowMs() > deadline) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

Finished runProgram(const char *path, std::string_view input) {
  // The input goes through a file, so a long output never stalls on it.
  char name[] = "/tmp/aufgaben-input-XXXXXX";
  int file = mkstemp(name);
  if (file < 0 || write(file, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
    fail("input file");
  unlink(name);
  lseek(file, 0, SEEK_SET);
  Child child = startChild(path, file, kPipe);
  close(file);
  Finished run;
  long long deadline = nowMs() + 120000;
  while (nowMs() < deadline && readSome(child.output, run.output, 1000)) {
  }
  close(child.output);
  run.status = waitChild(child, 10000);
  return run;
}

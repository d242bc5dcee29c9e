// SPDX-License-Identifier: MIT
// What runs the program alike on every system.
#include "program.h"

#include <chrono>
#include <unistd.h>

namespace {

long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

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

Finished runProgram(const char *path, std::string_view input,
                    const std::vector<std::string> &arguments) {
  // The input comes from a file, so a long output never stalls on it.
  int file = openInputFile(input);
  Child child = startChild(path, file, kPipe, kPipe, arguments);
  close(file);
  Finished run;
  long long deadline = nowMs() + 120000;
  while (nowMs() < deadline && readSome(child.output, run.output, 1000)) {
  }
  close(child.output);
  // What goes to standard error is a line or two, which the pipe holds.
  while (nowMs() < deadline && readSome(child.error, run.errors, 1000)) {
  }
  close(child.error);
  run.status = waitChild(child, 10000);
  return run;
}

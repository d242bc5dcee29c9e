// SPDX-License-Identifier: MIT
// Runs the real program as a child process over pipes, as a person at a
// terminal or a shell pipeline would, for the tests and the benchmark. The
// parts that differ between systems are in unix/ and windows/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Child {
  intptr_t process; // the process id on Unix, the process handle on Windows
  int input;        // write end of the child's standard input, or -1
  int output;       // read end of the child's standard output, or -1
  int error;        // read end of the child's standard error, or -1
};

// A standard stream of a child: a pipe to the caller, or a given
// descriptor, or closed, or (standard error only) the caller's own.
constexpr int kPipe = -1;
constexpr int kClosed = -2;
constexpr int kInherit = -3;

// Takes the program's path, what its standard input, output and error are
// to be, and its arguments; starts it and returns it. Stops the test
// process if it cannot.
Child startChild(const char *path, int input = kPipe, int output = kPipe, int error = kInherit,
                 const std::vector<std::string> &arguments = {});

// Takes a descriptor, the text read so far and a time limit; appends what
// arrives within the limit. Returns false at the end of output.
bool readSome(int fd, std::string &collected, int timeoutMs);

// Takes a descriptor, the text read so far, a text to wait for and a time
// limit; reads until collected contains marker. Returns whether it does.
bool readUntil(int fd, std::string &collected, std::string_view marker, int timeoutMs);

// Takes a descriptor and a time; returns what arrives within it, or up to
// the end of output.
std::string readFor(int fd, int timeoutMs);

// Takes a child and a time limit; waits for it to end and returns its exit
// status, or -1 if it has not ended by itself in time (it is then killed).
int waitChild(const Child &child, int timeoutMs);

// Takes a text; returns a descriptor that reads it from the start of a file
// that goes away once closed, to be a child's standard input.
int openInputFile(std::string_view text);

// Takes two places; creates a pipe, its read end in fds[0] and its write
// end in fds[1], both passing bytes unchanged, neither inherited by a child
// that is not given it. Returns whether it could.
bool makePipe(int fds[2]);

struct Finished {
  std::string output;
  std::string errors; // what it wrote to standard error
  int status;         // exit status, or -1
};

// Takes the program's path, its whole input and its arguments; runs it to
// the end with that input followed by end of input, and returns its
// output, its standard error and its status.
Finished runProgram(const char *path, std::string_view input,
                    const std::vector<std::string> &arguments = {});

// Takes a text with "\n" for each line break; returns it with the line
// breaks of this system, as the program writes them and as Enter types them
// (CR LF on Windows).
std::string platformLines(std::string_view text);

// SPDX-License-Identifier: MIT
// What the programs need of the system they run on: standard input, output
// and error as descriptors, reading, writing, whether a descriptor is a
// terminal, and the end of the process. Each system has one file of its own
// (unix/, windows/, web/), and the build picks one.
#pragma once

#include <cstddef>
#include <string_view>

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// What writeOutput gives back when every byte went out, and when the reader
// went away (a closed pipe: `| head`, a pager that quits). Any other failure
// is given back as its errno.
constexpr int kWritten = 0;
constexpr int kReaderGone = -1;

// Takes nothing; prepares the standard streams for the programs, in the
// system's own text conventions.
void prepareStandardStreams();

// Takes main's count and arguments; returns the arguments in UTF-8, as the
// person typed them: on Windows read again from the command line as
// UTF-16 (the code page's would turn "−3" into "-3" and "ä" into "?"), on
// the other systems as they are. They live as long as the process.
char **argumentsInUtf8(int count, char **arguments);

// Takes a descriptor and a buffer; waits until input is there and reads at
// most size bytes of it. Returns how many, or 0 at end of input or when
// nothing more can be read.
size_t readInput(int fd, char *buffer, size_t size);

// Takes a descriptor and bytes; writes all of them, waiting where the
// descriptor is not ready. Returns kWritten, kReaderGone, or the errno of
// the failure (ENOSPC for a full disk, EBADF for a closed descriptor).
int writeOutput(int fd, const char *data, size_t size);

// Takes bytes; returns how many writeOutput puts into a file for them: as
// many, or on Windows one more for each "\n", where text mode adds a CR.
size_t writtenSize(std::string_view data);

// Takes a text in UTF-8; writes it to standard error as well as that can
// be done, where a terminal shows its letters as they are meant.
void writeError(std::string_view text);

// Takes a descriptor; returns whether it is a terminal (a console).
bool isTerminal(int fd);

// Takes an exit status; ends the process at once with it.
[[noreturn]] void endProcess(int status);

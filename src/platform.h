// SPDX-License-Identifier: MIT
// What the console needs of the system it runs on: standard input and
// output as descriptors, reading, writing and the quiet end. Each system has
// one file of its own (unix/, windows/, web/), and the build picks one.
#pragma once

#include <cstddef>

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

// Takes nothing; prepares standard input and output for the console, in the
// system's own text conventions.
void prepareStandardStreams();

// Takes a descriptor and a buffer; waits until input is there and reads at
// most size bytes of it. Returns how many, or 0 at end of input or when
// nothing more can be read.
size_t readInput(int fd, char *buffer, size_t size);

// Takes a descriptor and bytes; writes all of them. If they cannot be
// written (a reader that went away, a full disk, a closed descriptor),
// nobody will see anything more, and the process ends at once with status 0.
void writeOutput(int fd, const char *data, size_t size);

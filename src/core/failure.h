// SPDX-License-Identifier: MIT
// How the programs end on an error: one line on standard error, named after
// the program, and a failing status.
#pragma once

#include <cstddef>
#include <string_view>

// Takes the program's name, with which its messages begin; keeps it (a
// literal, or anything else that lives as long as the process).
void nameProgram(const char *name);

// Takes how many characters a line on standard error shows that is not
// done yet (a status line at a terminal, written over in place), or 0
// when none is; a message, or the end after a reader went away, blanks it
// out first, so that nothing follows it on its line.
void noteOpenLine(size_t width);

// Takes nothing; blanks out the line noted open, if any, and leaves the
// cursor at its start.
void blankOpenLine();

// Takes a status and up to three pieces of a message; writes
// "NAME: MESSAGE\n" to standard error and ends the process with that
// status.
[[noreturn]] void endWithError(int status, std::string_view message, std::string_view more = {},
                               std::string_view rest = {});

// Takes what writeOutput gave back for a failed write. A reader that went
// away ends the process quietly with status 0: that is how a pipeline is
// used. Any other failure (a full disk, a closed descriptor) is reported as
// "NAME: Schreibfehler: REASON" and ends it with status 1.
[[noreturn]] void endOnWriteFailure(int failure);

// Takes an errno and room for a number; returns the system's reason for it
// in German words, in plain ASCII ("kein Platz mehr auf dem Datentraeger").
std::string_view failureReason(int error, char (&room)[32]);

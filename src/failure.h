// SPDX-License-Identifier: MIT
// How the programs end on an error: one line on standard error, named after
// the program, and a failing status.
#pragma once

#include <string>
#include <string_view>

// Takes the program's name, with which its messages begin; keeps it (a
// literal, or anything else that lives as long as the process).
void nameProgram(const char *name);

// Takes a status and a message; writes "NAME: MESSAGE\n" to standard error
// and ends the process with that status.
[[noreturn]] void endWithError(int status, std::string_view message);

// Takes what writeOutput gave back for a failed write. A reader that went
// away ends the process quietly with status 0: that is how a pipeline is
// used. Any other failure (a full disk, a closed descriptor) is reported as
// "NAME: Schreibfehler: REASON" and ends it with status 1.
[[noreturn]] void endOnWriteFailure(int failure);

// Takes an errno; returns the system's reason for it in German words, in
// plain ASCII ("kein Platz mehr auf dem Datentraeger").
std::string failureReason(int error);

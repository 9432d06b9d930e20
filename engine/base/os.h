#pragma once

// What the engine asks of the operating system besides files.

#include <string>

#include "engine/base/error_codes.h"

namespace dovudu {

// The engine's code for a system error number.
ErrorCode OSNativeError(int systemError);

int OSGetThreadID();

// A new random GUID in braces, 38 characters.
std::string OSCreateGUIDString();

// Both end in a separator. The temporary folder is the user's own, inside the machine's: tables that other users
// could read, or a lock file that another user owns, must not lie there.
std::string OSGetCurrentDirectory();
std::string OSGetTempDirectory();

// While one lives, a signal that would end the process (hang-up, interrupt, quit, terminate) waits, and a write
// past the file size limit fails instead of ending it. Signals that the program handles itself are left alone.
// Any number of threads may hold one, each one at a time; it costs no system call.
class TerminationHold {
public:
    TerminationHold();
    ~TerminationHold();
    TerminationHold(const TerminationHold&) = delete;
    TerminationHold& operator=(const TerminationHold&) = delete;
};

}  // namespace dovudu

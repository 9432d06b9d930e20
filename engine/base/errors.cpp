/*
 * Raises the engine's exceptions and turns caught ones back into codes. Operating system and
 * socket error numbers wait in per-thread variables until that thread's next RaiseError moves them
 * into the context, before the message is built.
 */
#include "engine/base/errors.h"

#include <fmt/format.h>

#include <utility>

namespace dovudu {
namespace {

thread_local int pendingOSError = 0;
thread_local int pendingSocketError = 0;

// A number already in the context wins, yet the pending one is cleared all the same, so it cannot
// surface in a later, unrelated error.
void TakePending(int& pending, int& number) {
    if (number == 0) {
        number = pending;
    }
    pending = 0;
}

}  // namespace

EDOVUDUEngineError::EDOVUDUEngineError(int code, ErrorContext context)
    : std::runtime_error(fmt::format("DOVUDU Engine Error # {} {}", code, GetErrorString(code, context))),
      code_(code),
      context_(std::move(context)) {}

void RaiseError(int code, ErrorContext context) {
    TakePending(pendingOSError, context.osErrorNumber);
    TakePending(pendingSocketError, context.socketErrorNumber);
    throw EDOVUDUEngineError(code, std::move(context));
}

void SetOSErrorNumber(int number) {
    pendingOSError = number;
}

void SetSocketErrorNumber(int number) {
    pendingSocketError = number;
}

int ConvertExceptionToCode(const std::exception& error) {
    const auto* engineError = dynamic_cast<const EDOVUDUEngineError*>(&error);
    return engineError ? engineError->ErrorCode() : DOVUDU_OSUNKNOWN;
}

}  // namespace dovudu

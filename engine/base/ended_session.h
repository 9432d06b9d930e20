#pragma once

// What a kErrorSessionEnded says happened to the session, in its message, and to the work that was in it, in its cause.
// A server tells its client the first two, and a program may word each in its own way.

#include <string_view>

namespace dovudu {

inline constexpr std::string_view kServerRestarted = "was restarted";
inline constexpr std::string_view kSessionRemovedByAdministrator =
    "has ended this workstation's session at its administrator's request";
inline constexpr std::string_view kSessionExpired =
    "has ended this workstation's session, which had been without a connection for longer than the server holds one";
inline constexpr std::string_view kTransactionLost =
    "the transaction that was open was lost, and nothing of it was saved";
inline constexpr std::string_view kCommitInDoubt =
    "the COMMIT that was sent had no answer, so it may or may not have been made: look whether its changes are there "
    "before making them again";

}  // namespace dovudu

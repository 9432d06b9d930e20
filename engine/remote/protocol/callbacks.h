#pragma once

// While it runs a request, the server may call back: a reply with DOVUDU_REMOTECALLBACK, the callback's type and its
// items. The client answers one that has a result with REQUEST_CALLBACKRESPONSE, and may make other requests first.

#include "engine/base/events.h"
#include "engine/remote/protocol/request.h"

namespace dovudu {

template <typename Signature>
struct ServerCallback {
    std::uint16_t type;
};

using Percent = std::uint16_t;
using DataLostAnswer = std::tuple<bool, bool>;  // go on; stop asking

inline constexpr ServerCallback<bool()> kPasswordCallback{0};
inline constexpr ServerCallback<bool(Bytes record, int recordNumber, int cursor)> kFilterCallback{1};
inline constexpr ServerCallback<void(Percent)> kProgressCallback{2};
inline constexpr ServerCallback<bool(Percent, bool abort)> kAbortProgressCallback{3};
inline constexpr ServerCallback<void(std::string step, Percent)> kSteppedProgressCallback{4};
inline constexpr ServerCallback<void(std::string message)> kLogCallback{5};
inline constexpr ServerCallback<DataLostAnswer(Byte cause, std::string context, bool proceed, bool stopAsking)>
    kDataLostCallback{6};
inline constexpr ServerCallback<bool(std::string status, Percent, bool abort)> kProcedureProgressCallback{7};
// Sent ahead of a reply when the set of the session's databases that are in a transaction has changed, as SQL and table
// maintenance may change it.
inline constexpr ServerCallback<void(std::vector<int> databases)> kTransactionsCallback{9};

// Which of its reports a request's sender listens to.
struct WantedEvents {
    bool progress = false;
    bool abortProgress = false;
    bool steppedProgress = false;
    bool log = false;
    bool dataLost = false;
};

void Items(auto& wire, WantedEvents& wanted) {
    using Flags = std::array<bool, 5>;
    wire(Via<Flags>(
        wanted,
        [](const WantedEvents& w) {
            return Flags{w.progress, w.abortProgress, w.steppedProgress, w.log, w.dataLost};
        },
        [](const Flags& flags) {
            return WantedEvents{flags[0], flags[1], flags[2], flags[3], flags[4]};
        }));
}

}  // namespace dovudu

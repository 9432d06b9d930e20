#pragma once

#include <string>
#include <string_view>

#include "engine/base/events.h"
#include "engine/base/values/date_time.h"
#include "engine/base/values/literals.h"

namespace dovudu {

// The present moment, as the first and last lines of a maintenance log show it.
inline std::string LogTime() {
    return AnsiDateTimeToStr(CurrentTimeStamp() / kMSecsPerSecond * kMSecsPerSecond);
}

// Reports the faults that a verification or a repair finds, and remembers whether there were any.
class RepairLog {
public:
    RepairLog(const TDOVUDULogEvent& log, bool verifyOnly) : log_(log), verifyOnly_(verifyOnly) {}

    bool VerifyOnly() const { return verifyOnly_; }
    bool Clean() const { return clean_; }

    // Logs a fault, in a repair with its outcome. True when the caller is to mend it.
    bool Fault(std::string text, std::string_view outcome = ", error fixed") {
        clean_ = false;
        if (log_) {
            log_(verifyOnly_ ? text : text.append(outcome));
        }
        return !verifyOnly_;
    }

private:
    const TDOVUDULogEvent& log_;
    bool verifyOnly_;
    bool clean_ = true;
};

}  // namespace dovudu

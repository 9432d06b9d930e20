#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/cursor/cursor.h"
#include "engine/storage/session/database_manager.h"

namespace dovudu {

// Reports a long operation's advance each time it has grown by the session's progress step, and 100 once at the end.
class ProgressMeter {
public:
    // To the cursor's progress handler; with the name of a step, to its stepped-progress handler.
    explicit ProgressMeter(const TDOVUDUCursor& cursor, std::string stepName = {})
        : cursor_(cursor),
          stepName_(std::move(stepName)),
          step_(cursor.DatabaseManager().Session().GetProgressPercent()) {}

    void Advance(std::int64_t done, std::int64_t total) {
        // Rounded, and without a division for the many calls that report nothing.
        if (total > 0 && reported_ < 100 && 200 * done + total >= 2 * total * (reported_ + std::max(step_, 1))) {
            Report(static_cast<int>(std::min<std::int64_t>((200 * done + total) / (2 * total), 100)));
        }
    }
    void Finish() {
        if (reported_ != 100) {
            Report(100);
        }
    }

private:
    void Report(int percent) {
        reported_ = percent;
        stepName_.empty() ? cursor_.DoProgress(percent) : cursor_.DoSteppedProgress(stepName_, percent);
    }

    const TDOVUDUCursor& cursor_;
    std::string stepName_;
    int step_;
    int reported_ = 0;
};

}  // namespace dovudu

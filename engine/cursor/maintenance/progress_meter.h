#pragma once

#include <cstdint>
#include <utility>

#include "engine/base/events.h"
#include "engine/cursor/cursor.h"
#include "engine/storage/session/database_manager.h"

namespace dovudu {

// Reports a long operation's advance each time it has grown by `step` percent, and 100 once at the end.
class ProgressMeter {
public:
    ProgressMeter(int step, TDOVUDUProgressEvent onProgress) : step_(step), onProgress_(std::move(onProgress)) {}
    // To the cursor's progress handler, also once the cursor has closed.
    explicit ProgressMeter(TDOVUDUCursor& cursor)
        : ProgressMeter(cursor.DatabaseManager().Session().GetProgressPercent(), cursor.Events().OnProgress) {}
    // To its handler of stepped progress, beginning with 0.
    ProgressMeter(TDOVUDUCursor& cursor, std::string stepName) : ProgressMeter(cursor) {
        onProgress_ = [&cursor, stepName = std::move(stepName)](int percent) {
            cursor.DoSteppedProgress(stepName, percent);
        };
        Report(0);
    }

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
        if (onProgress_) {
            onProgress_(percent);
        }
    }

    int step_;
    TDOVUDUProgressEvent onProgress_;
    int reported_ = 0;
};

}  // namespace dovudu

#pragma once

#include <vector>

#include "engine/cursor/local_cursor.h"
#include "engine/cursor/maintenance/progress_meter.h"

namespace dovudu {

// The questions that one operation puts to a cursor's data-lost handler.
class DataLoss {
public:
    explicit DataLoss(TDOVUDUCursor& cursor) : cursor_(cursor) {}

    bool CanAsk() const { return static_cast<bool>(cursor_.Events().OnDataLost); }
    // False once the handler has stopped the operation.
    bool Accepted() const { return proceed_; }
    bool Ask(DataLostCause cause, const std::string& context) {
        if (proceed_ && !stopAsking_) {
            cursor_.DoDataLost(cause, context, proceed_, stopAsking_);
        }
        return proceed_;
    }

private:
    TDOVUDUCursor& cursor_;
    bool proceed_ = true;
    bool stopAsking_ = false;
};

// Carries the visible records of one cursor, in its order and with their IDs, into the empty table of another.
class RecordCopier {
public:
    // `targetFields` has, for each field of the source's list, its position in the target; 0 to leave it out.
    // With `loss`, what does not fit the target is put to the handler and left out; without, it is an error.
    RecordCopier(TDOVUDULocalCursor& source, TDOVUDULocalCursor& target, std::vector<int> targetFields,
                 DataLoss* loss = nullptr);

    // Answers the number of records written. The caller finishes the meter.
    int Run(ProgressMeter& progress);

private:
    bool CopyRecord();
    bool CopyValue(const TDOVUDUFieldDefinition& from, const TDOVUDUFieldDefinition& to);
    // Whether the record may be left out for this error.
    bool Excuse(const EDOVUDUEngineError& error);

    TDOVUDULocalCursor& source_;
    TDOVUDULocalCursor& target_;
    std::vector<int> targetFields_;
    DataLoss* loss_;
    Bytes sourceRecord_;
    Bytes targetRecord_;
};

}  // namespace dovudu

#include "engine/sql/execute/join_reader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "engine/sql/execute/table_lookup.h"

namespace dovudu {
namespace {

// Reads the first table. With a look-up to feed, it reads a few rows ahead of the one it gives, so that the memory of
// their look-ups is asked for while the rows before them are used; each row is put back in the table's record when
// its turn comes. Only a query that reads every row may read ahead: a change must find each row as it stands then.
class DriverScan final : public RowSource {
public:
    DriverScan(TDOVUDUSourceTable& table, const Evaluator& evaluator, Progress* progress)
        : table_(table), evaluator_(evaluator), progress_(progress) {}

    TDOVUDUSourceTable& Table() const { return table_; }

    void ReadAheadFor(TableLookup& lookup) {
        lookup_ = &lookup;
        recordSize_ = table_.Record().size();
        ahead_.resize(kAhead * recordSize_);
    }

    void Rewind() override {
        table_.Cursor().SetToBegin();
        first_ = count_ = 0;
        ended_ = false;
    }

    bool Next() override {
        if (lookup_ == nullptr) {
            return ReadNext();
        }
        while (!ended_ && count_ < kAhead) {
            if (!ReadNext()) {
                ended_ = true;
                break;
            }
            const std::size_t slot = (first_ + count_++) % kAhead;
            std::ranges::copy(table_.Record(), Slot(slot));
            hashes_[slot] = lookup_->PrefetchBucket(Slot(slot));
        }
        if (count_ == 0) {
            std::ranges::fill(table_.Record(), 0);  // as the cursor leaves it past the end
            return false;
        }
        // The bucket's start of a row halfway along the window has had time to come; now its row is asked for.
        if (count_ > kAhead / 2) {
            lookup_->PrefetchRows(hashes_[(first_ + kAhead / 2) % kAhead]);
        }
        std::copy_n(Slot(first_), recordSize_, table_.Record().begin());
        first_ = (first_ + 1) % kAhead;
        --count_;
        return true;
    }

private:
    static constexpr std::size_t kAhead = 8;

    bool ReadNext() {
        while (table_.NextRecord() && (progress_ == nullptr || progress_->Step())) {
            if (table_.PassesRowCheck(evaluator_)) {
                return true;
            }
        }
        return false;
    }

    Byte* Slot(std::size_t slot) { return ahead_.data() + slot * recordSize_; }

    TDOVUDUSourceTable& table_;
    const Evaluator& evaluator_;
    Progress* progress_;
    TableLookup* lookup_ = nullptr;
    std::size_t recordSize_ = 0;
    Bytes ahead_;  // A ring of records read but not yet given
    std::array<std::size_t, kAhead> hashes_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    bool ended_ = false;
};

// Whether the condition is the equality of one of the step's keys.
bool IsKey(const JoinStep& step, const Condition& condition) {
    const TDOVUDUExprToken& root = *condition.tokens;
    return root.IsBinary(eoEQ) && std::ranges::any_of(step.keys, [&root](const JoinKey& key) {
               const auto sides = std::pair(root.left.get(), root.right.get());
               return sides == std::pair(key.target, key.source) || sides == std::pair(key.source, key.target);
           });
}

// The loops advance like the digits of a counter, the last one fastest.
class NestedLoops final : public RowSource {
public:
    // Without a `driver`, the first step is looked up like the others. `driverRows` is how many rows the driver is sure
    // to give, or 0.
    NestedLoops(const JoinSteps& steps, const Evaluator& evaluator, std::unique_ptr<DriverScan> driver = nullptr,
                std::int64_t driverRows = 0);

    void Rewind() override {
        depth_ = 0;
        loops_.front()->Rewind();
    }

    bool Next() override {
        for (;;) {
            if (!loops_[depth_]->Next()) {
                if (depth_ == 0) {
                    return false;
                }
                --depth_;
            } else if (ConditionsHold(conditions_[depth_])) {
                if (depth_ + 1 == loops_.size()) {
                    return true;
                }
                loops_[++depth_]->Rewind();
            }
        }
    }

private:
    bool ConditionsHold(const std::vector<const Condition*>& conditions) const {
        return std::ranges::all_of(conditions, [this](const Condition* c) { return evaluator_.Holds(*c->tokens); });
    }

    const JoinSteps& steps_;
    const Evaluator& evaluator_;
    std::vector<std::unique_ptr<RowSource>> loops_;
    // Those of each step that its loop does not settle itself.
    std::vector<std::vector<const Condition*>> conditions_;
    std::size_t depth_ = 0;
};

// The rows of a group, or one row of NULLs when it has none.
class OuterJoin final : public RowSource {
public:
    OuterJoin(const JoinSteps& steps, const Evaluator& evaluator) : steps_(steps), loops_(steps, evaluator) {}

    void Rewind() override {
        loops_.Rewind();
        matched_ = false;
        exhausted_ = false;
    }

    bool Next() override {
        if (exhausted_) {
            return false;
        }
        if (loops_.Next()) {
            return matched_ = true;
        }
        exhausted_ = true;
        if (!matched_) {
            ClearRecords(steps_);
        }
        return !matched_;
    }

private:
    static void ClearRecords(const JoinSteps& steps) {
        for (const JoinStep& step : steps) {
            step.table != nullptr ? step.table->ClearRecord() : ClearRecords(step.outer);
        }
    }

    const JoinSteps& steps_;
    NestedLoops loops_;
    bool matched_ = false;
    bool exhausted_ = false;
};

NestedLoops::NestedLoops(const JoinSteps& steps, const Evaluator& evaluator, std::unique_ptr<DriverScan> driver,
                         std::int64_t driverRows)
    : steps_(steps), evaluator_(evaluator) {
    DriverScan* const driverScan = driver.get();
    for (const JoinStep& step : steps) {
        std::vector<const Condition*>& conditions = conditions_.emplace_back(step.conditions);
        if (driver) {
            loops_.push_back(std::move(driver));
        } else if (step.table != nullptr) {
            // The step after the driver is rewound for each of its rows that passes the driver's conditions.
            const bool afterDriver = loops_.size() == 1 && conditions_.front().empty();
            auto lookup = std::make_unique<TableLookup>(step, evaluator, afterDriver ? driverRows : 0);
            if (lookup->ChecksKeys()) {
                std::erase_if(conditions, [&step](const Condition* condition) { return IsKey(step, *condition); });
            }
            // Every row of the driver is read: the driver's record is what the look-up's keys come from.
            if (loops_.size() == 1 && driverScan != nullptr && driverRows > 0 &&
                lookup->LooksUpFrom(driverScan->Table())) {
                driverScan->ReadAheadFor(*lookup);
            }
            loops_.push_back(std::move(lookup));
        } else {
            loops_.push_back(std::make_unique<OuterJoin>(step.outer, evaluator));
        }
    }
}

}  // namespace

JoinReader::JoinReader(const Sources& sources, const JoinSteps& steps, Progress* progress, std::int64_t driverRecords)
    : evaluator_(SourceEvaluator(sources.Locale())),
      loops_(std::make_unique<NestedLoops>(steps, evaluator_,
                                           std::make_unique<DriverScan>(*steps.front().table, evaluator_, progress),
                                           steps.front().table->HasRowCheck() ? 0 : driverRecords)) {
    // A driver that is to read every record of its file, as the file lies, reads it in whole runs. Through an index,
    // or where a filter hides some, the records that it wants may lie far apart, and a run would read those between.
    TDOVUDUCursor& cursor = steps.front().table->Cursor();
    const bool wholeFile =
        driverRecords > 0 && cursor.IsPhysicalNavigation() && driverRecords >= cursor.TotalRecordCount();
    cursor.SetReadAheadRecords(
        wholeFile ? static_cast<int>(std::min<std::int64_t>(driverRecords, std::numeric_limits<int>::max())) : 1);
    loops_->Rewind();
}

}  // namespace dovudu

#pragma once

#include <cstdint>

#include "engine/sql/prepare/result_fields.h"

namespace dovudu {

// One aggregate of one group, over the values that are not NULL.
class Accumulator {
public:
    void Add(const TDOVUDUResultField& column, const NativeValue& value, const TDOVUDULocale& locale);
    void CountRow() { ++count_; }
    // Takes in the sum of another group, for a running total.
    void AddSum(const Accumulator& other);

    // `result` has the column's type. False when a sum does not fit it.
    bool Finish(const TDOVUDUResultField& column, NativeValue& result) const;

private:
    std::int64_t count_ = 0;
    // Exact for whole numbers of up to 64 bits. Of STDDEV, the mean so far.
    long double sum_ = 0;
    long double squaredDeviations_ = 0;
    NativeValue kept_;  // The least or the greatest value, or the list.
};

}  // namespace dovudu

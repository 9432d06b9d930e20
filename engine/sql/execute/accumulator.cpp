/*
 * Works out an aggregate for one result column. Add takes in values one at a time, AddSum merges
 * totals made elsewhere, and Finish turns the state into the column's type. The same fields serve
 * different calculations, so one accumulator must be given the same column throughout.
 */
#include "engine/sql/execute/accumulator.h"

#include <cmath>

#include "engine/base/values/conversions.h"

namespace dovudu {
namespace {

// Puts a number that is counted in the type's own unit into `result`.
bool SetNumber(long double number, NativeValue& result) {
    if (result.dataType == DataType::Float) {
        result.SetReal(static_cast<double>(number));
        return true;
    }
    const auto whole = TryRoundToInteger(number);
    // A number that changes when wrapped to the type does not fit: 40000 would become -25536 in a
    // signed 16-bit type. False reports that, and `result` is left unset.
    if (!whole || (IsIntegerType(result.dataType) && WrapInteger(*whole, result.dataType) != *whole)) {
        return false;
    }
    result.SetInteger(result.dataType == DataType::Bcd ? RoundCurr({*whole}, result.decimals).scaled : *whole);
    return true;
}

}  // namespace

void Accumulator::Add(const TDOVUDUResultField& column, const NativeValue& value, const TDOVUDULocale& locale) {
    // Counted first, because the cases below take 1 to mean the first value and divide by the new
    // count.
    ++count_;
    switch (column.calculation) {
        case rcMin:
        case rcMax:
            // The first value is taken whatever the comparison says, as nothing has been kept yet.
            // Of equal values the earliest stays.
            if (const auto order = CompareValues(value, kept_, locale);
                count_ == 1 || (column.calculation == rcMin ? std::is_lt(order) : std::is_gt(order))) {
                kept_ = value;
            }
            break;
        case rcStdDev: {
            // Working from the running mean avoids the difference of two large sums, which can come out negative.
            const long double deviation = value.AsReal() - sum_;
            // Here `sum_` is the running mean. For 2, 4 and 6 it goes 2, 3, 4 and the squared
            // deviations 0, 2, 8, so Finish gives the root of 8 / 2, which is 2.
            sum_ += deviation / count_;
            squaredDeviations_ += deviation * (value.AsReal() - sum_);
            break;
        }
        case rcList:
            kept_.bytes.append(count_ == 1 ? std::string_view() : column.listSeparator).append(value.bytes);
            break;
        default: sum_ += value.dataType == DataType::Float ? value.real : static_cast<long double>(value.integer);
    }
}

// Carries over only count and sum, so it suits counts, sums and averages, not the other
// calculations.
void Accumulator::AddSum(const Accumulator& other) {
    count_ += other.count_;
    sum_ += other.sum_;
}

bool Accumulator::Finish(const TDOVUDUResultField& column, NativeValue& result) const {
    // No values give null, except for a count, which is 0.
    if (count_ == 0 && column.calculation != rcCount) {
        result.SetNull();
        return true;
    }
    switch (column.calculation) {
        case rcCount: return SetNumber(count_, result);
        case rcMin:
        case rcMax: return ConvertExpression(kept_, result);
        // Divides by one less than the count, so a single value is given 0 instead of dividing by
        // zero.
        case rcStdDev: return SetNumber(count_ == 1 ? 0 : std::sqrt(squaredDeviations_ / (count_ - 1)), result);
        case rcList: result.SetBytes(kept_.bytes); return true;
        case rcAvg: {
            // Integer averages drop the fraction, where SetNumber would round: 1 and 2 give 1, and
            // -1 and -2 give -1.
            const bool truncates = result.dataType != DataType::Float && result.dataType != DataType::Bcd;
            return SetNumber(truncates ? std::trunc(sum_ / count_) : sum_ / count_, result);
        }
        default: return SetNumber(sum_, result);
    }
}

}  // namespace dovudu

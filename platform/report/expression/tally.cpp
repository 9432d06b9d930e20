/*
 * Turns the name of an aggregate into its enumerator, and keeps the running figures from which one
 * aggregate's result is read.
 */
#include "platform/report/expression/tally.h"

#include <QStringList>
#include <cmath>

namespace platform::report {

std::optional<Aggregate> AggregateNamed(const QString& name) {
    // The order must match Aggregate, as the index found here is cast to it.
    static const QStringList names{"Sum", "Count", "Avg", "Min", "Max"};
    const qsizetype index = names.indexOf(name);
    return index < 0 ? std::nullopt : std::optional(static_cast<Aggregate>(index));
}

void Tally::Add(double sample) {
    // The first sample replaces the starting zero, or the least of 5 and 8 would come out as 0.
    least_ = count_ == 0 ? sample : std::min(least_, sample);
    greatest_ = count_ == 0 ? sample : std::max(greatest_, sample);
    sum_ += sample;
    ++count_;
}

void Tally::Reset() {
    count_ = 0;
    sum_ = least_ = greatest_ = 0;
}

double Tally::Result() const {
    switch (aggregate_) {
        case Aggregate::Count: return count_;
        case Aggregate::Avg: return count_ == 0 ? 0 : static_cast<double>(sum_ / count_);
        case Aggregate::Min: return least_;
        case Aggregate::Max: return greatest_;
        case Aggregate::Sum: break;
    }
    // Amounts that cancel out must give zero, not the dust of their binary fractions.
    constexpr long double kPrecision = 1e8;
    // Keeps eight decimals: 0.1 + 0.2 - 0.3 leaves far less than half of 1e-8 and gives 0.
    return static_cast<double>(std::round(sum_ * kPrecision) / kPrecision);
}

}  // namespace platform::report

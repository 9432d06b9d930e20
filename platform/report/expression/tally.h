#pragma once

#include <optional>

#include "platform/report/expression/term.h"

namespace platform::report {

enum class Aggregate { Sum, Count, Avg, Min, Max };

std::optional<Aggregate> AggregateNamed(const QString& name);

// One Sum(), Count(), Avg(), Min() or Max() of a design, gathering the rows of a data band.
class Tally {
public:
    Tally(Aggregate aggregate, Term argument) : aggregate_(aggregate), argument_(std::move(argument)) {}

    // What the current row contributes.
    double Sample() const { return argument_ ? argument_.read().AsFloat() : 0; }
    void Add(double sample);
    void Reset();
    double Result() const;
    FieldType Type() const { return aggregate_ == Aggregate::Count ? FieldType::Integer : argument_.type; }

private:
    Aggregate aggregate_;
    Term argument_;
    int count_ = 0;
    long double sum_ = 0;
    double least_ = 0;
    double greatest_ = 0;
};

}  // namespace platform::report

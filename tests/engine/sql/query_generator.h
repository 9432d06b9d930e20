#pragma once

#include <random>
#include <string>
#include <vector>

namespace testing_support {

// One meaning, written in our dialect and in SQLite's. Ours has NULL equal to NULL, two truth values, NULL text that
// orders as empty text, a `/` that never truncates and an AVG of integers that does.
struct Twin {
    std::string ours;
    std::string reference;
};

struct GeneratedQuery {
    Twin text;
    bool ordered = false;  // The order of the rows is part of the answer.
};

// Makes tables, rows and statements from a seed. Every table has the integer columns a and b, the float column f, the
// text column s and the unique integer column id.
class QueryGenerator {
public:
    static constexpr int kTableCount = 8;

    explicit QueryGenerator(unsigned seed) : random_(seed) {}

    // The tables and their rows, the same whether indexed or not.
    std::vector<Twin> Tables();
    // Indexes of every sort, in our dialect.
    std::vector<std::string> Indexes();

    GeneratedQuery Select();
    Twin Change(int table);

private:
    enum class Kind { Integer, Float, Text };
    using Scope = std::vector<std::string>;  // The correlation names that may be used.

    int Between(int low, int high);
    bool Chance(int percent);
    std::string OneOf(const std::vector<std::string>& choices);
    Kind AnyKind();
    std::string AnyTable();

    std::string Constant(Kind kind);
    std::string Column(const Scope& scope, Kind kind);
    Twin Value(const Scope& scope, Kind kind);
    Twin Operand(const Scope& scope, Kind kind);
    Twin Predicate(const Scope& scope, int depth, bool subSelects);
    Twin Condition(const Scope& scope, int depth, bool subSelects = true);
    Twin JoinCondition(const Scope& earlier, const std::string& target);
    Twin JoinedTables(Scope& scope);
    Twin Aggregate(const Scope& scope);

    Twin Plain(const std::vector<Kind>& kinds, bool joined);
    Twin WideJoin();
    Twin Grouped();
    Twin Compound(const std::vector<Kind>& kinds);
    GeneratedQuery MaybeOrdered(Twin query, int columnCount);

    std::mt19937 random_;
};

}  // namespace testing_support

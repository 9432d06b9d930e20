/*
 * Draws random tables, indexes, queries and changes, and writes queries and changes as twins: a
 * text for our engine and one for SQLite that must have the same effect. Columns and constants
 * become values, values become predicates, and predicates are nested into conditions for the
 * SELECT, UPDATE and DELETE texts. Where the dialects differ, mostly over nulls, the SQLite text
 * spells out the expected result. All draws advance one shared random source, so adding, removing
 * or reordering a draw changes what a seed produces after it.
 */
#include "query_generator.h"

#include <fmt/format.h>

#include <algorithm>

namespace testing_support {
namespace {

Twin Same(const std::string& text) {
    return {text, text};
}

// Fills one pattern for each dialect with that dialect's side of the arguments.
template <typename... Twins>
Twin Fill(std::string_view ours, std::string_view reference, const Twins&... arguments) {
    // The patterns are checked only at run time, so a malformed one throws instead of failing to
    // compile. A pattern may leave arguments unused, which lets the two sides pick different ones
    // from the same list.
    return {fmt::format(fmt::runtime(ours), arguments.ours...),
            fmt::format(fmt::runtime(reference), arguments.reference...)};
}

template <typename... Twins>
Twin Both(std::string_view pattern, const Twins&... arguments) {
    return Fill(pattern, pattern, arguments...);
}

Twin Append(const Twin& list, std::string_view separator, const Twin& item) {
    return list.ours.empty() ? item : Both("{}{}{}", list, Same(std::string(separator)), item);
}

// The SQLite side yields 0 or 1 and never null, so NOT, AND and OR around it work as plain logic.
// Null equals null, and 1 <> NULL is true. In the other comparisons of text, null counts as the
// empty string, so NULL < 'a' is true. For numbers, a null makes < and > false, while <= and >=
// are true only if both sides are null.
Twin Compare(const Twin& left, const std::string& comparison, const Twin& right, bool text) {
    std::string_view reference = "coalesce({0} {1} {2}, 0)";
    if (comparison == "=") {
        reference = "({0} IS {2})";
    } else if (comparison == "<>") {
        reference = "({0} IS NOT {2})";
    } else if (text) {
        reference = "(coalesce({0}, '') {1} coalesce({2}, ''))";
    } else if (comparison.ends_with('=')) {
        reference = "coalesce({0} {1} {2}, {0} IS {2})";
    }
    return Fill("{0} {1} {2}", reference, left, Same(comparison), right);
}

}  // namespace

// Both ends are included, and low must not exceed high. Between(-3, 9) adds a remainder of 0 to 12
// to -3.
int QueryGenerator::Between(int low, int high) {
    return low + static_cast<int>(random_() % static_cast<unsigned>(high - low + 1));
}

bool QueryGenerator::Chance(int percent) {
    return Between(1, 100) <= percent;
}

// The list must not be empty, since its size is the divisor. A choice that is listed twice is
// drawn twice as often.
std::string QueryGenerator::OneOf(const std::vector<std::string>& choices) {
    return choices[random_() % choices.size()];
}

QueryGenerator::Kind QueryGenerator::AnyKind() {
    return Chance(50) ? Kind::Integer : Chance(50) ? Kind::Float : Kind::Text;
}

std::string QueryGenerator::AnyTable() {
    return fmt::format("t{}", Between(0, kTableCount - 1));
}

std::vector<Twin> QueryGenerator::Tables() {
    std::vector<Twin> statements;
    for (int table = 0; table < kTableCount; ++table) {
        statements.push_back(
            Same(fmt::format("CREATE TABLE t{} (id INTEGER, a INTEGER, b SMALLINT, f FLOAT, s VARCHAR(3))", table)));
        // One table is large enough for a join to look rows up in its indexes.
        const int rows = table == 0 ? 300 : Between(0, 14);
        for (int row = 0; row < rows; ++row) {
            // The ids are unique, as the unique indexes need: 307 is a prime and no table has more
            // than 300 rows. They do not come in order: 0, 7, 14 and so on up to 301, then 1.
            std::string values = std::to_string(row * 7 % 307);
            for (const Kind kind : {Kind::Integer, Kind::Integer, Kind::Float, Kind::Text}) {
                values += ", " + (Chance(12) ? "NULL" : Constant(kind));
            }
            statements.push_back(Same(fmt::format("INSERT INTO t{} VALUES ({})", table, values)));
        }
    }
    return statements;
}

std::vector<std::string> QueryGenerator::Indexes() {
    std::vector<std::string> statements;
    for (int table = 0; table < kTableCount; ++table) {
        if (Chance(70)) {
            statements.push_back(fmt::format("CREATE UNIQUE INDEX ById ON t{} (id {})", table, OneOf({"ASC", "DESC"})));
        }
        std::vector<std::string> columns{"a", "b", "f", "s"};
        for (int index = 0; index < 4; ++index) {
            // Rotating before each use makes b, f, s and a lead one index each. A second column
            // comes from the other three, so a key never names a column twice.
            std::ranges::rotate(columns, columns.begin() + 1);
            std::string key = columns[0] + OneOf({"", " DESC"});
            if (Chance(50)) {
                key += ", " + columns[Between(1, 3)] + OneOf({"", " DESC"});
            }
            statements.push_back(fmt::format("CREATE {} INDEX i{} ON t{} ({}) COMPRESS {}", Chance(15) ? "NOCASE" : "",
                                             index, table, key, OneOf({"NONE", "FULL"})));
        }
    }
    return statements;
}

std::string QueryGenerator::Constant(Kind kind) {
    switch (kind) {
        case Kind::Integer: return std::to_string(Between(-3, 9));
        // Quarters from -2.00 to 6.00, which binary floating point holds exactly, so adding them
        // up in a different order gives the same sum.
        case Kind::Float: return fmt::format("{:.2f}", Between(-8, 24) / 4.0);
        case Kind::Text: break;
    }
    return OneOf({"'a'", "'A'", "'ab'", "'abc'", "'b'", "'Ba'", "'ba'", "'c'", "'zzz'"});
}

std::string QueryGenerator::Column(const Scope& scope, Kind kind) {
    const std::string name = kind == Kind::Text ? "s" : kind == Kind::Float ? "f" : OneOf({"a", "a", "b", "id"});
    return OneOf(scope) + "." + name;
}

Twin QueryGenerator::Value(const Scope& scope, Kind kind) {
    const Twin column = Same(Column(scope, kind));
    if (kind == Kind::Text || Chance(80)) {
        return column;
    }
    const Twin other = Same(Chance(50) ? Column(scope, Kind::Integer) : Constant(Kind::Integer));
    if (kind == Kind::Float && Chance(30)) {
        // Our engine is expected to keep the fraction when it divides integers, while SQLite needs
        // 4.0 for that: 7 / 4 has to be 1.75, but SQLite would give 1.
        return Fill("({} / 4)", "({} / 4.0)", Same(Column(scope, Kind::Integer)));
    }
    return Both(OneOf({"({} + ({}))", "({} - ({}))", "({} * ({}))", "COALESCE({}, {})", "ABS({} + ({}))"}), column,
                other);
}

// What a value of that kind is compared with: numbers meet numbers of the other kind, and some that no column can hold.
Twin QueryGenerator::Operand(const Scope& scope, Kind kind) {
    if (Chance(4)) {
        return Same(kind == Kind::Text ? OneOf({"''", "'abcd'"}) : OneOf({"70000", "-70000", "5000000000"}));
    }
    if (kind != Kind::Text) {
        kind = Chance(65) ? Kind::Integer : Kind::Float;
    }
    return Chance(80) ? Same(Constant(kind)) : Value(scope, kind);
}

Twin QueryGenerator::Predicate(const Scope& scope, int depth, bool subSelects) {
    const Kind kind = AnyKind();
    const bool text = kind == Kind::Text;
    const Twin value = Value(scope, kind);
    const Twin negation = Same(Chance(25) ? "NOT" : "");
    const auto operand = [&] {
        const Twin twin = Operand(scope, kind);
        // Our side is expected to take '' for null, so SQLite is given NULL.
        return twin.ours == "''" ? Twin{"''", "NULL"} : twin;
    };
    // Out of 100 draws, 8 are null tests, 12 BETWEEN, 12 lists, 10 sub-selects and 13 LIKE; the
    // rest are comparisons. A form that does not apply falls through, so a draw of 50 for a number
    // ends as a comparison.
    const int form = Between(1, 100);
    if (form <= 8) {
        return Both("({} IS {} NULL)", value, negation);
    }
    if (form <= 20) {
        const Twin low = operand();
        const Twin high = operand();
        return Fill("{0} {1} BETWEEN {2} AND {3}", "({1} ({4} AND {5}))", value, negation, low, high,
                    Compare(value, ">=", low, text), Compare(value, "<=", high, text));
    }
    if (form <= 32) {
        Twin list;
        Twin tests;
        for (int count = Between(1, 5); count > 0; --count) {
            const Twin item = Chance(8) ? Same("NULL") : operand();
            list = Append(list, ", ", item);
            // SQLite's own IN gives null when nothing matches and the list holds a NULL. The chain
            // of equality tests lets NULL match null instead: x.a IN (1, NULL) becomes (x.a IS 1)
            // OR (x.a IS NULL).
            tests = Append(tests, " OR ", Compare(value, "=", item, text));
        }
        return Fill("{0} {1} IN ({2})", "({1} ({3}))", value, negation, list, tests);
    }
    if (form <= 42 && subSelects && depth > 0) {
        // The depth falls with each nesting, so the aliases differ, as in q2 and q1. The EXISTS on
        // the SQLite side needs this: the outer value stands inside the inner query and must not
        // be read as a column of the inner table.
        const Scope inner{fmt::format("q{}", depth)};
        const Twin column = Value(inner, text ? kind : Chance(50) ? Kind::Integer : Kind::Float);
        const Twin table = Same(AnyTable() + " " + inner[0]);
        return Fill("{0} {1} IN (SELECT {2} FROM {3} WHERE {4})",
                    "({1} EXISTS (SELECT 1 FROM {3} WHERE ({4}) AND {2} IS {0}))", value, negation, column, table,
                    Condition(inner, depth - 1));
    }
    if (form <= 55 && text) {
        // SQLite's LIKE ignores the case of ASCII letters by default, so the case-sensitive GLOB
        // takes its place. For a null value coalesce turns the result into 0.
        return Fill("{0} {1} LIKE '{2}%'", "({1} coalesce({0} GLOB '{2}*', 0))", value, negation,
                    Same(OneOf({"a", "ab", "B", "z"})));
    }
    const std::string comparison = OneOf({"=", "=", "<>", "<", "<=", ">", ">="});
    return Chance(85) ? Compare(value, comparison, operand(), text) : Compare(operand(), comparison, value, text);
}

Twin QueryGenerator::Condition(const Scope& scope, int depth, bool subSelects) {
    // The depth falls by one with each level, which bounds the recursion. At depth 0 the predicate
    // cannot hold a sub-select either.
    if (depth == 0 || Chance(30)) {
        return Predicate(scope, depth, subSelects);
    }
    const Twin left = Condition(scope, depth - 1, subSelects);
    if (Chance(12)) {
        return Both("(NOT ({}))", left);
    }
    const Twin right = Condition(scope, depth - 1, subSelects);
    return Both(Chance(50) ? "({} AND {})" : "({} OR {})", left, right);
}

Twin QueryGenerator::JoinCondition(const Scope& earlier, const std::string& target) {
    const Kind kind = AnyKind();
    const Twin left = Value(earlier, kind);
    const Twin right = Value({target}, kind == Kind::Text || Chance(70) ? kind : Kind::Integer);
    const std::string comparison = Chance(85) ? "=" : OneOf({"<", ">="});
    Twin condition = Chance(50) ? Compare(left, comparison, right, kind == Kind::Text)
                                : Compare(right, comparison, left, kind == Kind::Text);
    if (Chance(35)) {
        Scope all = earlier;
        all.push_back(target);
        condition = Both(Chance(85) ? "{} AND {}" : "{} OR {}", condition, Condition(all, 1, false));
    }
    return condition;
}

Twin QueryGenerator::JoinedTables(Scope& scope) {
    const int count = Between(2, 4);
    // At most one position gets t0, the table with 300 rows, and none does if the draw equals
    // count. The others start with 14 rows at most, which keeps the join from growing too large.
    const int large = Between(0, count);
    const auto table = [&](int position) {
        return Same(fmt::format("t{} x{}", position == large ? 0 : Between(1, kTableCount - 1), position));
    };
    scope = {"x0"};
    // A join starts from the last table that its condition names, and one that starts from the target of an outer
    // join is part of that outer join. Conditions here name only tables outside outer joins, which SQLite reads the
    // same way; the joins test has the nested cases.
    Scope outside = scope;
    Twin tables = table(0);
    for (int position = 1; position < count; ++position) {
        const std::string alias = fmt::format("x{}", position);
        const std::string type = OneOf({"JOIN", "INNER JOIN", "LEFT JOIN", "LEFT OUTER JOIN", "RIGHT JOIN"});
        const Twin target = table(position);
        tables = Both("{} {} {} ON {}", tables, Same(type), target, JoinCondition(outside, alias));
        scope.push_back(alias);
        // A right join can fill all earlier tables with nulls, so only its target counts as
        // outside from here on. The target of a left join is not added for the same reason.
        if (type == "RIGHT JOIN") {
            outside = {alias};
        } else if (!type.starts_with("LEFT")) {
            outside.push_back(alias);
        }
    }
    return tables;
}

Twin QueryGenerator::Plain(const std::vector<Kind>& kinds, bool joined) {
    Scope scope{"x"};
    const Twin tables = joined ? JoinedTables(scope) : Same((Chance(50) ? "t0" : AnyTable()) + " x");
    Twin columns;
    for (const Kind kind : kinds) {
        columns = Append(columns, ", ", Value(scope, kind));
    }
    const Twin select = Both("SELECT {} {} FROM {}", Same(Chance(20) ? "DISTINCT" : ""), columns, tables);
    return Chance(joined ? 40 : 5) ? select : Both("{} WHERE {}", select, Condition(scope, joined ? 2 : 4));
}

// All tables in a comma list, tied together by conditions in no helpful order.
Twin QueryGenerator::WideJoin() {
    Scope scope;
    std::vector<Twin> conditions;
    for (int table = 0; table < kTableCount; ++table) {
        const std::string name = fmt::format("t{}", table);
        if (!scope.empty()) {
            const Twin earlier = Same(OneOf(scope) + OneOf({".id", ".id", ".id", ".a"}));
            // Each table is tied by its unique id to one that is already there, so it adds at most
            // one match to a row, and the result cannot outgrow t0.
            conditions.push_back(Compare(earlier, "=", Same(name + ".id"), false));
        }
        // The scope holds `table` names at this point, so the draw covers every position, the end
        // included.
        scope.insert(scope.begin() + Between(0, table), name);
    }
    conditions.insert(conditions.begin() + Between(0, kTableCount - 1), Condition(scope, 1));
    Twin where;
    while (!conditions.empty()) {
        const auto next = conditions.begin() + Between(0, static_cast<int>(conditions.size()) - 1);
        where = Append(where, " AND ", *next);
        conditions.erase(next);
    }
    // Needs at least eight tables, because it names t7.
    return Both("SELECT t0.id, t3.s, t7.f FROM {} WHERE {}", Same(fmt::format("{}", fmt::join(scope, ", "))), where);
}

Twin QueryGenerator::Aggregate(const Scope& scope) {
    switch (Between(1, 6)) {
        case 1: return Same("COUNT(*)");
        // The average of integers is expected to be an integer: 3 and 4 give 7 / 2 = 3 by SQLite's
        // integer division, whereas its AVG would give 3.5.
        case 2: return Fill("AVG({0})", "SUM({0}) / COUNT({0})", Value(scope, Kind::Integer));
        case 3: return Both("AVG({})", Same(Column(scope, Kind::Float)));
        case 4: return Both("SUM({})", Value(scope, Chance(50) ? Kind::Integer : Kind::Float));
        default:
            const Twin function = Same(OneOf({"MIN", "MAX", "COUNT"}));
            return Both("{}({})", function, Value(scope, AnyKind()));
    }
}

// Three columns, or one aggregate alone.
Twin QueryGenerator::Grouped() {
    Scope scope{"x"};
    const Twin tables = Chance(30) ? JoinedTables(scope) : Same(AnyTable() + " x");
    const Twin where = Condition(scope, 2);
    const Twin aggregate = Aggregate(scope);
    if (Chance(40)) {
        return Both("SELECT {} FROM {} WHERE {}", aggregate, tables, where);
    }
    const Twin having = Same(Chance(30) ? "HAVING COUNT(*) BETWEEN 2 AND 9" : "");
    return Both("SELECT {}, {}, COUNT(*) FROM {} WHERE {} GROUP BY 1 {}", Value(scope, AnyKind()), aggregate, tables,
                where, having);
}

Twin QueryGenerator::Compound(const std::vector<Kind>& kinds) {
    // The members share the same kinds, so their columns match in number and type.
    Twin query = Plain(kinds, false);
    for (int members = Between(1, 3); members > 0; --members) {
        const Twin operation = Same(OneOf({"UNION", "UNION ALL", "INTERSECT", "EXCEPT"}));
        query = Both("{} {} {}", query, operation, Plain(kinds, Chance(15)));
    }
    return query;
}

GeneratedQuery QueryGenerator::MaybeOrdered(Twin query, int columnCount) {
    if (Chance(50)) {
        return {query};
    }
    // The caller passes enough columns to settle the order except between equal rows. The result
    // can then be compared unsorted, and TOP has to keep the same rows as LIMIT.
    Twin items;
    for (int column = 1; column <= columnCount; ++column) {
        items = Append(items, ", ", Same(std::to_string(column) + OneOf({"", " DESC"})));
    }
    query = Both("{} ORDER BY {}", query, items);
    return {Chance(30) ? Fill("{} TOP {}", "{} LIMIT {}", query, Same(std::to_string(Between(0, 20)))) : query, true};
}

GeneratedQuery QueryGenerator::Select() {
    std::vector<Kind> kinds(static_cast<std::size_t>(Between(1, 3)));
    std::ranges::generate(kinds, [this] { return AnyKind(); });
    const int columnCount = static_cast<int>(kinds.size());
    const int form = Between(1, 100);
    if (form <= 65) {
        return MaybeOrdered(Plain(kinds, form > 40), columnCount);
    }
    if (form <= 78) {
        return MaybeOrdered(Compound(kinds), columnCount);
    }
    // One column is enough for grouped queries: GROUP BY 1 gives each of its values one row, and
    // an aggregate alone gives a single row.
    return form <= 95 ? MaybeOrdered(Grouped(), 1) : MaybeOrdered(WideJoin(), 3);
}

Twin QueryGenerator::Change(int table) {
    const Scope scope{fmt::format("t{}", table)};
    const Twin where = Condition(scope, 3);
    if (Chance(25)) {
        return Both("DELETE FROM {0} WHERE {1} AND {0}.b = 1", Same(scope[0]), where);
    }
    // The assignments keep the data in range. 6 - a maps -3 to 9 onto itself, so `b = a` still
    // fits a SMALLINT. Ids start below 307, so adding 3070 to some rows, even repeatedly, never
    // makes two of them equal.
    const Twin assignment = Same(OneOf({"a = 6 - a", "f = b, s = 'ab'", "b = a", "id = id + 3070", "a = NULL"}));
    return Both("UPDATE {} SET {} WHERE {}", Same(scope[0]), assignment, where);
}

}  // namespace testing_support

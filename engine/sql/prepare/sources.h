#pragma once

// The tables of one query and the conditions that tie and restrict them.
//
// Joins form a tree of groups. The members of a group are inner-joined, so they may be read in any order, and a row
// of the group satisfies all its conditions. A member is a table or an outer group; that gives the rows that match
// the tables outside it or, when it has none, one row of NULLs. A RIGHT JOIN makes all before it an outer group.

#include <bitset>
#include <memory>
#include <optional>
#include <vector>

#include "engine/sql/prepare/binder.h"

namespace dovudu {

struct PreparedSelect;

// By TDOVUDUSourceTable::Number().
using TableSet = std::bitset<kMaxSourceTables>;

TableSet TablesOf(const TDOVUDUExprToken& tree);
inline bool Within(const TableSet& part, const TableSet& whole) {
    return (part & ~whole).none();
}

// One of the terms that AND joins at the top of a WHERE or an ON.
struct Condition {
    enum class Kind {
        Table,  // On one table. One without fields counts as on the first table of its group.
        Join,   // Ties tables together.
        Scan,   // Can only be tried on each candidate row.
    };

    ExprTree tokens;
    TableSet tables;
    Kind kind = Kind::Scan;
    bool inWhere = false;
};

struct JoinGroup;

struct JoinMember {
    TableSet tables;
    TDOVUDUSourceTable* table = nullptr;
    std::unique_ptr<JoinGroup> outer;
};

struct JoinGroup {
    std::vector<JoinMember> members;  // The first is a table.
    std::vector<Condition> conditions;
};

struct PreparedSubSelect {
    std::unique_ptr<PreparedSelect> query;
    std::unique_ptr<SubSelectValues> values;
};

class Sources {
public:
    // Prepares the sub-selects, opens the tables and binds the conditions. Only the first table can be `writable`.
    Sources(Binder& binder, SourceClauses clauses, bool writable, std::optional<int> localeId = {});
    ~Sources();
    Sources(const Sources&) = delete;
    Sources& operator=(const Sources&) = delete;

    // In the order of the text.
    const std::vector<std::unique_ptr<TDOVUDUSourceTable>>& Tables() const { return tables_; }
    bool Joined() const { return tables_.size() > 1; }
    const JoinGroup& Joins() const { return joins_; }
    // The table that drives unless a smaller one takes over.
    TDOVUDUSourceTable& Master() const { return *joins_.members.front().table; }
    const std::vector<PreparedSubSelect>& SubSelects() const { return subSelects_; }
    const JoinHints& Hints() const { return hints_; }
    const TDOVUDULocale& Locale() const { return *locale_; }

    // Null when no table has that correlation name.
    TDOVUDUSourceTable* FindSourceTable(std::string_view alias) const;
    // The one of these tables that is written last; the master table when there are none.
    TDOVUDUSourceTable& LastOf(const TableSet& tables) const;
    // Binds a name to the first table that has such a field, and a sub-select to its column.
    TDOVUDUVerifyFieldEvent FieldBinder() const;

private:
    bool BindField(TDOVUDUExprToken& field) const;
    void AddJoin(Binder& binder, JoinGroup& chain, TableReference& reference, TDOVUDUSourceTable& target);
    void AddConditions(Binder& binder, JoinGroup& group, ExprTree condition, bool inWhere);
    Condition::Kind Classify(const Condition& condition) const;

    std::vector<PreparedSubSelect> subSelects_;
    std::vector<std::unique_ptr<TDOVUDUSourceTable>> tables_;
    JoinGroup joins_;
    JoinHints hints_;
    const TDOVUDULocale* locale_ = nullptr;
};

}  // namespace dovudu

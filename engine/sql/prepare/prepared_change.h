#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/sql/prepare/prepared_select.h"

namespace dovudu {

// A column that is written, and where its value comes from.
struct Assignment {
    const TDOVUDUFieldDefinition* field = nullptr;
    ExprTree column;
    ExprTree value;  // Null when a SELECT feeds the column.
    std::string literal;
};

// An INSERT, UPDATE or DELETE that is bound to its tables.
struct PreparedChange {
    PreparedChange(Binder& binder, StatementType type, ChangeStatement statement);

    TDOVUDUSourceTable& Target() const { return *sources.Tables().front(); }

    StatementType type;
    Sources sources;
    std::unique_ptr<PreparedSelect> select;
    std::vector<Assignment> assignments;
    CommitClause commit;
};

}  // namespace dovudu

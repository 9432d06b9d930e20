#pragma once

#include <memory>

#include "engine/sql/execute/execution.h"
#include "engine/sql/parse/syntax.h"
#include "engine/sql/prepare/binder.h"

namespace dovudu {

// A prepared statement of any kind, ready to run.
class TDOVUDUQueryManager {
public:
    virtual ~TDOVUDUQueryManager() = default;

    // Adds what this kind of statement has to tell.
    virtual void Describe(StatementInfo&) const {}
    // Answers the number of rows affected.
    virtual int ExecuteQuery(Execution& execution) = 0;
    virtual TDOVUDUCursor* ResultCursor() const { return nullptr; }
};

// What each kind of statement is prepared with. The binder must outlive the query.
struct Preparation {
    Binder& binder;
    StatementType type;
    bool wantLiveResult;
};

std::unique_ptr<TDOVUDUQueryManager> PrepareQuery(const Preparation& preparation, SelectStatement statement);
std::unique_ptr<TDOVUDUQueryManager> PrepareQuery(const Preparation& preparation, IdentityStatement statement);
std::unique_ptr<TDOVUDUQueryManager> PrepareQuery(const Preparation& preparation, ChangeStatement statement);
std::unique_ptr<TDOVUDUQueryManager> PrepareQuery(const Preparation& preparation, TableStatement statement);
std::unique_ptr<TDOVUDUQueryManager> PrepareQuery(const Preparation& preparation, TransactionStatement statement);

}  // namespace dovudu

#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/expr/parse/verifier.h"
#include "engine/sql/prepare/source_table.h"
#include "engine/sql/statement_manager.h"

namespace dovudu {

// What all the queries of one statement share while they are prepared: the database, the verifier, the parameters and
// the tables that LASTAUTOINC names. It must outlive them.
class Binder {
public:
    Binder(TDOVUDUDatabaseManager& database, ErrorScope errors, int parameterCount);
    Binder(const Binder&) = delete;
    Binder& operator=(const Binder&) = delete;

    TDOVUDUDatabaseManager& Database() const { return database_; }
    const TDOVUDUExprVerifier& Verifier() const { return verifier_; }
    [[noreturn]] void UnknownColumn(const TDOVUDUExprToken& name) const;

    void VerifyValue(TDOVUDUExprToken& value, TDOVUDUVerifyFieldEvent bindField);
    void VerifyCondition(TDOVUDUExprToken& condition, TDOVUDUVerifyFieldEvent bindField);

    // Notes the parameters of a verified tree, which must stay where it is. Values of other types may be given to
    // them, so `verifyAgain` runs after each assignment.
    void TrackParameters(TDOVUDUExprToken& tree, std::function<void()> verifyAgain);
    const std::vector<StatementParameter>& Parameters() const { return parameters_; }
    // False from the first execution on: the parameters then keep the types of their values.
    bool InfersParameterTypes() const { return infersParameterTypes_; }

    // Hands the values to the trees and refreshes the tables of LASTAUTOINC.
    void BeginExecution(std::span<const StatementParameter> parameters);

private:
    struct ParameterizedTree {
        TDOVUDUExprToken* root;
        std::function<void()> verifyAgain;
    };

    void Verify(TDOVUDUExprToken& tree, TDOVUDUVerifyFieldEvent bindField, bool isCondition);
    ExprDataSource* OpenExtraTable(const std::string& name);
    NativeValue ValueOf(const StatementParameter& parameter, const TDOVUDUExprToken& token) const;

    TDOVUDUDatabaseManager& database_;
    TDOVUDUExprVerifier verifier_;
    std::vector<StatementParameter> parameters_;
    std::vector<ParameterizedTree> parameterizedTrees_;
    bool infersParameterTypes_ = true;
    std::vector<std::unique_ptr<TDOVUDUSourceTable>> extraTables_;
};

}  // namespace dovudu

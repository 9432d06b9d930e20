#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "engine/base/expr/parse/error_scope.h"
#include "engine/base/expr/parse/type_sets.h"
#include "engine/base/expr/token.h"

namespace dovudu {

struct BuiltInFunction;

// Finds the field that a node names and sets the node's type, field number and data source; false when there is none.
// A sub-select node comes here too, for the type of its column.
using TDOVUDUVerifyFieldEvent = std::function<bool(TDOVUDUExprToken& field)>;

struct VerifyOptions {
    bool transformBooleans = false;    // A boolean or an integer that stands as a condition becomes "... = TRUE".
    bool allowUnknownTypes = true;     // A bare NULL and a parameter without a type pass every check.
    bool inferParameterTypes = false;  // A parameter takes the type of what it stands against.
};

// Settles the type of every node of a parsed tree and checks that operators and functions get operands they accept.
class TDOVUDUExprVerifier {
public:
    ErrorScope errors;
    TDOVUDUVerifyFieldEvent onVerifyField;
    // Gives a LASTAUTOINC or IDENT_CURRENT call the table that it names.
    std::function<ExprDataSource*(const std::string& tableName)> onVerifyTable;

    // Works in place: the root stays the same object. The handlers may verify other trees meanwhile.
    void VerifyExpression(TDOVUDUExprToken& tree, VerifyOptions options = {});

    // Sizes a node that ParseDataTypeExpression filled.
    void VerifyDataTypeToken(TDOVUDUExprToken& token) const;
    // Turns a string constant that stands against a date, a time or a time stamp into one.
    void VerifyDateTimeLiteral(const ValueType& against, TDOVUDUExprToken& token) const;

    // Each check raises unless the node passes.
    void CheckTypes(const TDOVUDUExprToken& token, const TypeSet& types, bool allowUnknown = true) const;
    void CheckStringTypes(const TDOVUDUExprToken& token, bool allowUnknown = true) const;
    // That `second` can be assigned to `first`.
    void CheckArgumentTypes(const TDOVUDUExprToken& first, const TDOVUDUExprToken& second,
                            bool allowUnknown = true) const;
    void CheckTokenTypes(const TDOVUDUExprToken& token, std::initializer_list<TDOVUDUExprTokenType> kinds) const;

    [[noreturn]] void ExpectedExpressionError(const TDOVUDUExprToken& token, std::string_view expected) const;
    [[noreturn]] void ExpectedTokenTypesError(const TDOVUDUExprToken& token,
                                              std::initializer_list<TDOVUDUExprTokenType> kinds) const;
    [[noreturn]] void GeneralError(const TDOVUDUExprToken& token, std::string_view message) const;

private:
    void Verify(TDOVUDUExprToken& token, bool isCondition);
    void VerifyUnary(TDOVUDUExprToken& token) const;
    void VerifyBinary(TDOVUDUExprToken& token) const;
    void VerifyPredicate(TDOVUDUExprToken& token) const;
    void VerifyField(TDOVUDUExprToken& token) const;
    void VerifyLiterals(TDOVUDUExprToken& first, TDOVUDUExprToken& second) const;
    void InferParameter(TDOVUDUExprToken& first, TDOVUDUExprToken& second) const;
    void CheckOperands(TDOVUDUExprOperator op, const TDOVUDUExprToken& left, const TDOVUDUExprToken& right) const;

    void VerifyCall(TDOVUDUExprToken& call) const;
    void VerifyArguments(TDOVUDUExprToken& call, const BuiltInFunction& function) const;
    void VerifyMoment(TDOVUDUExprToken& argument) const;
    void VerifyCast(TDOVUDUExprToken& call) const;
    void VerifyCase(TDOVUDUExprToken& call) const;
    void VerifyAlternatives(TDOVUDUExprToken& call, std::size_t first, std::string_view name) const;
    void VerifyCustomCall(TDOVUDUExprToken& call) const;
    int VerifyLength(const TDOVUDUExprToken& token, int bytesPerCharacter) const;
    int VerifyScale(const TDOVUDUExprToken& token) const;

    VerifyOptions options_;
};

}  // namespace dovudu

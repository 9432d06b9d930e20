#pragma once

#include <functional>
#include <string>

#include "engine/base/expr/parse/tokenizer.h"
#include "engine/base/expr/token.h"

namespace dovudu {

struct BuiltInFunction;
struct CustomFunction;

// What the parser accepts beside plain values and comparisons; combine them with |.
enum TDOVUDUParseModifiers : unsigned {
    pmAllowAggregates = 1,
    pmAllowAllFields = 2,      // * and table.*
    pmAllowExtPredicates = 4,  // LIKE, IN, BETWEEN, IS NULL
    pmAllowParameters = 8,
    pmAllowSubSelects = 16,
    pmAllowTableQualifier = 32,
};
using TDOVUDUParseOptions = unsigned;

// Builds expression trees by recursive descent. No word is reserved. Each parse starts at the current token and ends
// at the first token that it cannot use. Types are left to the verifier.
class TDOVUDUExprParser : public ExprTokenizer {
public:
    // Becomes the `sourceObject` of new nodes.
    ExprQuery* objectContext = nullptr;
    // Called at the SELECT of "IN (SELECT": parses the statement up to the closing parenthesis and returns its query.
    // The object context is restored afterwards.
    std::function<ExprQuery*()> onSubSelect;
    // Dropped from table qualifiers.
    std::string dataExtension = ".dat";
    // How many "?" were read; each is numbered by it. The owner resets it for a new statement.
    int parameterCount = 0;

    ExprTree ParseExpression1(TDOVUDUParseOptions options);  // A whole expression.
    ExprTree ParseExpression5(TDOVUDUParseOptions options);  // From +, - and || down.
    ExprTree ParseExpression8(TDOVUDUParseOptions options);  // One name, constant, call or parenthesis.

    // Reads an SQL type into the node's type, with its length or precision and its scale as arguments 1 and 2. A node
    // without an argument 0 gets a placeholder. Without a type name: false when `ignoreMissing`, else an error.
    bool ParseDataTypeExpression(TDOVUDUExprToken& token, TDOVUDUParseOptions options, bool ignoreMissing = false);

    // A node with the text and the position of the saved token.
    ExprTree GetNewExpToken(TDOVUDUExprTokenType type, TDOVUDUExprOperator op = eoNOTDEFINED) const;

private:
    using Options = TDOVUDUParseOptions;
    using Level = ExprTree (TDOVUDUExprParser::*)(Options);

    ExprTree ParseExpression2(Options options);
    ExprTree ParseExpression3(Options options);
    ExprTree ParseExpression4(Options options);
    ExprTree ParseExpression6(Options options);
    ExprTree ParseExpression7(Options options);

    ExprTree TakeToken(TDOVUDUExprTokenType type, TDOVUDUExprOperator op = eoNOTDEFINED);
    ExprTree Join(ExprTree left, ExprTree node, Level rightLevel, Options options);
    ExprTree Finish(ExprTree node) const;
    void Require(Options options, TDOVUDUParseModifiers modifier) const;
    [[noreturn]] void TooComplexError() const;
    void CheckForAllFields(const TDOVUDUExprToken& operand) const;

    ExprTree ParseComparisonOperator();
    ExprTree ParseNullTest(ExprTree left);
    ExprTree ParsePredicate(ExprTree left, Options options);
    void ParseInList(TDOVUDUExprToken& predicate, Options options);
    ExprTree ParseSubSelect();
    template <typename Parse>
    ExprTree Nested(Parse parse);

    ExprTree ParsePrimary(Options options);
    ExprTree TakeConstant(NativeValue value);
    NativeValue CharacterValue() const;
    NativeValue NumberValue() const;
    ExprTree ParseWord(Options options);
    ExprTree ParseField(Options options);

    ExprTree ParseCall(const BuiltInFunction& function, Options options);
    void ParseCallArguments(TDOVUDUExprToken& call, const BuiltInFunction& function, Options options);
    void ParseListedArguments(TDOVUDUExprToken& call, const BuiltInFunction& function, Options options);
    void SkipSeparator(std::string_view keyword);
    const BuiltInFunction& ParseKeyword(const BuiltInFunction& family);
    void ParseCase(TDOVUDUExprToken& call, Options options);
    ExprTree CopyCaseOperand(TDOVUDUExprToken& operand);
    ExprTree ParseCustomCall(const CustomFunction& function, Options options);

    int nesting_ = 0;
    int copiedNodes_ = 0;  // By the simple CASEs of the expression at hand.
};

}  // namespace dovudu

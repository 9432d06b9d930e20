#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/expr/operators.h"
#include "engine/base/values/native_value.h"

namespace dovudu {

struct TDOVUDUExprToken;
using ExprTree = std::unique_ptr<TDOVUDUExprToken>;

// No tree that is parsed or unpacked is higher, so walking one by recursion is safe.
inline constexpr int kMaxExpressionHeight = 2000;

// The table that a field belongs to: a cursor, or a source table of a query.
class ExprDataSource {
public:
    virtual ~ExprDataSource() = default;

    virtual std::string SourceTableName() const = 0;
    // TEXTSEARCH and TEXTOCCURS on one value of a field, by the table's word rules.
    virtual bool TextSearch(const std::string& fieldName, std::string_view words, std::string_view value) = 0;
    virtual int TextOccurs(const std::string& fieldName, std::string_view words, std::string_view value) = 0;
    // LASTAUTOINC and IDENT_CURRENT, for a call whose data source this is.
    virtual int LastAutoIncValue() = 0;
};

// The query in whose text an expression stands, or the query of a sub-select node.
class ExprQuery {
public:
    virtual ~ExprQuery() = default;

    // `value` IN (this query): whether some row's one column equals it.
    virtual bool ContainsValue(const NativeValue& value) = 0;
};

// What a node holds beside its children.
struct ExprNodeData {
    TDOVUDUExprTokenType tokenType = etNULL;
    TDOVUDUExprOperator op = eoNOTDEFINED;
    // The verifier settles the type; a constant keeps its value here and evaluation leaves that of every other node.
    NativeValue value;

    // Field nodes. Whoever resolves the name sets the number and the data source.
    std::string fieldName;
    std::string sourceAlias;
    int fieldNumber = 0;
    ExprDataSource* dataSource = nullptr;
    ExprQuery* sourceObject = nullptr;
    bool isSubSelect = false;  // The node stands for the query in `sourceObject`.

    int parameterNumber = 0;  // For the statement's n-th "?", n; else 0.

    // Comparisons of strings.
    int partialLength = 0;  // How many leading characters count; 0 for all.
    bool caseInsensitive = false;
    bool descending = false;

    // The filter optimizer's verdict.
    TDOVUDUOptimizeLevel optimizeLevel = olNone;
    int optimizeNumber = -1;  // The position of the index that answers the node.
    int optimizeCount = 0;
    std::int64_t optimizeCost = 0;

    // The node's own text as written, and where.
    std::string literal;
    int line = 0;
    int column = 0;
    int height = 1;  // Of the subtree as it was parsed.
};

// A node of an expression tree. It owns its children.
struct TDOVUDUExprToken : ExprNodeData {
    ExprTree left;
    ExprTree right;
    std::vector<ExprTree> arguments;

    TDOVUDUExprToken& Argument(std::size_t index) const { return *arguments[index]; }
    bool IsParameter() const { return parameterNumber != 0; }
    bool IsAllFields() const { return tokenType == etFIELD && fieldName == "*"; }
    bool IsCallOf(TDOVUDUExprOperator function) const { return tokenType == etFUNC && op == function; }
    bool IsBinary(TDOVUDUExprOperator binary) const { return tokenType == etBINARY && op == binary; }

    // Calls `visit` with the ExprTree of each child: left, right, then the arguments.
    template <typename Visit>
    void ForEachChild(Visit visit) {
        VisitChildren(*this, visit);
    }
    template <typename Visit>
    void ForEachChild(Visit visit) const {
        VisitChildren(*this, visit);
    }

private:
    template <typename Self, typename Visit>
    static void VisitChildren(Self& self, Visit& visit) {
        if (self.left) {
            visit(self.left);
        }
        if (self.right) {
            visit(self.right);
        }
        for (auto& argument : self.arguments) {
            visit(argument);
        }
    }
};

ExprTree MakeConstant(NativeValue value, std::string literal = {});
// A boolean node: a comparison, AND or OR.
ExprTree MakeCondition(TDOVUDUExprOperator op, std::string literal, ExprTree left, ExprTree right);

// The node without its children.
ExprTree CopyToken(const TDOVUDUExprToken& token);
ExprTree CopyExpressionTokens(const TDOVUDUExprToken& tree);

// Whether two trees have the same shape, operators, names, types and constants.
bool CompareExpressionTokens(const TDOVUDUExprToken& first, const TDOVUDUExprToken& second);

}  // namespace dovudu

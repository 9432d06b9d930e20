#include "engine/cursor/filter/filter_parser.h"

#include "engine/base/expr/parse/parser.h"
#include "engine/base/expr/parse/verifier.h"
#include "engine/base/expr/tree.h"
#include "engine/cursor/cursor.h"
#include "engine/cursor/filter/record_fields.h"

namespace dovudu {
namespace {

ExprTree Parse(const ErrorScope& errors, std::string_view text) {
    TDOVUDUExprParser parser;
    parser.errors = errors;
    parser.SetExpression(text);
    parser.NextToken();
    ExprTree tree = parser.ParseExpression1(pmAllowExtPredicates);
    if (!parser.CheckToken(kEndToken)) {
        parser.InvalidExpressionError();
    }
    return tree;
}

void VerifyFilter(const ErrorScope& errors, const TDOVUDUCursor& cursor, TDOVUDUExprToken& tree) {
    TDOVUDUExprVerifier verifier;
    verifier.errors = errors;
    verifier.onVerifyField = [&cursor](TDOVUDUExprToken& field) {
        field.fieldNumber = cursor.FindField(field.fieldName, FieldScope::Physical);
        if (field.fieldNumber != 0) {
            field.value.SetType(TypeOf(cursor.GetFieldDefinition(field.fieldNumber, FieldScope::Physical)));
        }
        return field.fieldNumber != 0;
    };
    verifier.VerifyExpression(tree, {.transformBooleans = true});
    if (tree.value.dataType != DataType::Boolean) {
        cursor.Raise(DOVUDU_INVALIDFILTER,
                     {.message = "filter expression must be a boolean expression", .line = 1, .column = 1});
    }
}

// Puts the field on the left of a comparison at the top, where an index can answer it.
void NormalizeFilter(TDOVUDUExprToken& tree) {
    if (tree.op == eoNOT) {
        NormalizeFilter(*tree.left);
    } else if (IsComparison(tree.op) && !ContainsFields(*tree.left) && ContainsFields(*tree.right)) {
        ReverseBinaryTokenOperator(tree);
    }
}

}  // namespace

ExprTree ParseFilter(const TDOVUDUCursor& cursor, std::string_view text, FilterOptions options) {
    const ErrorContext names = cursor.Names();
    const ErrorScope errors{DOVUDU_INVALIDFILTER, names.databaseName, names.tableName, "filter expression"};
    const ExprTree tree = Parse(errors, text);
    VerifyFilter(errors, cursor, *tree);
    NormalizeFilter(*tree);
    return BuildNextFilterExpression(*tree, Evaluator(GetLocale(cursor.LocaleID())), options);
}

}  // namespace dovudu

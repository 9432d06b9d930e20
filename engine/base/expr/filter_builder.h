#pragma once

#include "engine/base/expr/eval/evaluator.h"
#include "engine/base/expr/token.h"

namespace dovudu {

struct FilterOptions {
    bool caseInsensitive = false;  // = and <> against a string constant ignore case.
    bool noPartialMatch = false;   // A trailing '*' in such a constant is an ordinary character.
};

// The form of a verified condition that is run against records: parts without fields are computed once, comparisons
// of prefixes become etCOMPARE nodes, and those that a case-insensitive index can answer are marked. The
// source keeps its shape.
ExprTree BuildNextFilterExpression(TDOVUDUExprToken& condition, const Evaluator& evaluator, FilterOptions options = {});

// A constant that holds the present value of `expression`, to be compared with something of type `against`. It takes
// that type unless a number would change by it.
ExprTree EvaluateConstant(const ValueType& against, TDOVUDUExprToken& expression, const Evaluator& evaluator);

}  // namespace dovudu

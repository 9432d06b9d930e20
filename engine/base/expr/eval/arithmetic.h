#pragma once

#include <cstddef>

#include "engine/base/expr/operators.h"
#include "engine/base/values/native_value.h"

namespace dovudu {

// The longest text that an expression may build.
inline constexpr int kMaxBuiltTextLength = 64 << 20;

// The type that +, -, *, / or MOD gives. An operand without a type counts as one of the other's.
ValueType ArithmeticType(TDOVUDUExprOperator op, const ValueType& left, const ValueType& right);
// The type that a sign gives.
ValueType SignedType(TDOVUDUExprOperator op, const ValueType& operand);

// Whole numbers wrap. A NULL operand or a divisor of zero gives NULL, but a NULL text joins as the empty text.
void EvaluateArithmetic(TDOVUDUExprOperator op, const NativeValue& left, const NativeValue& right, NativeValue& result);
void EvaluateSign(TDOVUDUExprOperator op, const NativeValue& operand, NativeValue& result);

// These raise DOVUDU_SQLEXEC: for a result that is no number or too large, and for a text that is too long.
[[noreturn]] void RaiseInvalidOperation();
void SetFinite(NativeValue& result, double value);
void CheckTextLength(std::size_t length);

}  // namespace dovudu

/*
 * Types and evaluates the binary operators and the sign. ArithmeticType derives a full result type
 * from the operand types, and EvaluateArithmetic uses the same ResultDataType rules on the actual
 * values, then works in text, floating point, scaled decimals or 64-bit integers. Operand types
 * that do not fit the operator, NULL operands outside text and zero divisors give NULL, while
 * overflowing floating point or decimal results and overlong text raise DOVUDU_SQLEXEC.
 */
#include "engine/base/expr/eval/arithmetic.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"
#include "engine/base/values/conversions.h"
#include "engine/base/values/date_time.h"

namespace dovudu {
namespace {

using enum DataType;

// Float outranks Bcd, which outranks the whole types. MOD takes whole numbers only, and dividing
// two whole numbers gives Float, so 7 / 2 is 3.5.
DataType NumberResult(TDOVUDUExprOperator op, DataType left, DataType right) {
    if (left == Float || right == Float) {
        return op == eoMOD ? Unknown : Float;
    }
    if (left == Bcd || right == Bcd) {
        return op == eoMOD ? Unknown : Bcd;
    }
    if (op == eoDIV) {
        return Float;
    }
    return left == LargeInt || right == LargeInt ? LargeInt : Integer;
}

// A whole number can be added on either side of a moment but subtracted only from its right. Two
// moments of the same type differ by an Integer, while a TimeStamp minus any moment is a Float.
DataType MomentResult(TDOVUDUExprOperator op, DataType left, DataType right) {
    if (IsTemporalType(left) && IsIntegerType(right) && (op == eoADD || op == eoSUB)) {
        return left;
    }
    if (op == eoADD) {
        return IsIntegerType(left) && IsTemporalType(right) ? right : Unknown;
    }
    if (op == eoSUB && IsTemporalType(right)) {
        return left == TimeStamp ? Float : left == right ? Integer : Unknown;
    }
    return Unknown;
}

// Unknown for operands that the operator does not take.
DataType ResultDataType(TDOVUDUExprOperator op, const ValueType& left, const ValueType& right) {
    if (IsNumericType(left.dataType) && IsNumericType(right.dataType)) {
        return NumberResult(op, left.dataType, right.dataType);
    }
    if (left.IsText() && right.IsText() && op == eoADD) {
        return left.dataType == Blob || right.dataType == Blob ? Blob : String;
    }
    return MomentResult(op, left.dataType, right.dataType);
}

// What an operand without a type stands for beside `other`.
ValueType StandIn(const ValueType& other) {
    // A moment is paired with a whole number, the operand it can be shifted by. The answer is
    // never Unknown, which ends the recursion in ArithmeticType.
    return other.dataType == Unknown || IsTemporalType(other.dataType) ? TypeOf(Integer) : other;
}

template <typename T>
T Apply(TDOVUDUExprOperator op, T left, T right) {
    switch (op) {
        case eoADD: return left + right;
        case eoSUB: return left - right;
        case eoMUL: return left * right;
        default: return left / right;
    }
}

std::int64_t ApplyWhole(TDOVUDUExprOperator op, std::int64_t left, std::int64_t right) {
    if (op == eoMOD) {
        return right == -1 ? 0 : left % right;  // The smallest integer MOD -1 would trap.
    }
    // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined. Division
    // does not come here, as NumberResult makes it Float or Bcd.
    return static_cast<std::int64_t>(Apply<std::uint64_t>(op, left, right));
}

double FloatOperand(const NativeValue& value) {
    switch (value.dataType) {
        case Float: return value.real;
        case Bcd: return Currency{value.integer}.ToDouble();
        // A Date counts days; scaling it to milliseconds lets it be subtracted from a TimeStamp.
        case Date: return static_cast<double>(value.integer) * kMSecsPerDay;
        default: return static_cast<double>(value.integer);
    }
}

// Works on the scaled values, which are whole, so that sums and products of amounts are exact.
void ApplyDecimal(TDOVUDUExprOperator op, const NativeValue& left, const NativeValue& right, NativeValue& result) {
    const auto scaled = [](const NativeValue& value) {
        return static_cast<long double>(value.integer) * (value.dataType == Bcd ? 1 : Currency::kScale);
    };
    // A product carries the scale twice, so one is divided out: with scale k, 2 times 3 is 2k * 3k
    // / k = 6k. A quotient would lose the scale, so the left side gains one first.
    const long double exact = op == eoMUL   ? scaled(left) * scaled(right) / Currency::kScale
                              : op == eoDIV ? scaled(left) * Currency::kScale / scaled(right)
                                            : Apply(op, scaled(left), scaled(right));
    const auto rounded = TryRoundToInteger(exact);
    if (!rounded) {
        RaiseInvalidOperation();
    }
    result.SetInteger(RoundCurr({*rounded}, result.decimals).scaled);
}

void Concatenate(const NativeValue& left, const NativeValue& right, NativeValue& result) {
    // Checked before joining, so that no overlong string is built.
    CheckTextLength(left.bytes.size() + right.bytes.size());
    result.SetBytes(left.bytes);
    result.bytes += right.bytes;
}

}  // namespace

ValueType ArithmeticType(TDOVUDUExprOperator op, const ValueType& left, const ValueType& right) {
    if (left.dataType == Unknown || right.dataType == Unknown) {
        // With both sides untyped, each becomes Integer in turn, so the sum is an Integer and the
        // quotient a Float.
        return left.dataType == Unknown ? ArithmeticType(op, StandIn(right), right)
                                        : ArithmeticType(op, left, StandIn(left));
    }
    ValueType type = TypeOf(ResultDataType(op, left, right));
    if (type.IsText()) {
        type.subType = type.dataType == Blob ? SubType::Memo : SubType::None;
        // Sizes of 11 and 21 give 31, up to the limit on built text.
        type.dataSize = std::min(left.dataSize + right.dataSize - 1, kMaxBuiltTextLength);
    } else if (type.dataType == Bcd) {
        type.decimals = std::max(left.decimals, right.decimals);
    } else if (left.subType == SubType::Money || right.subType == SubType::Money) {
        type.subType = SubType::Money;
    }
    return type;
}

ValueType SignedType(TDOVUDUExprOperator op, const ValueType& operand) {
    // Word holds no negative numbers, so its negation needs Integer.
    return op == eoMINUS && operand.dataType == Word ? TypeOf(Integer) : operand;
}

void EvaluateArithmetic(TDOVUDUExprOperator op, const NativeValue& left, const NativeValue& right,
                        NativeValue& result) {
    const DataType dataType = ResultDataType(op, left, right);
    if (dataType == Unknown) {
        return result.SetNull();
    }
    // The values may have other types than the result was prepared for. Bcd is set every time
    // because its decimals, which ApplyDecimal rounds to, can differ while the data type matches.
    if (dataType != result.dataType || dataType == Bcd) {
        result.SetType(ArithmeticType(op, left, right));
    }
    if (result.IsText()) {
        // Text leaves before the NULL test below, so a NULL operand does not by itself make the
        // joined text NULL.
        return Concatenate(left, right, result);
    }
    // This test must come before the switch: a whole MOD by zero would otherwise reach the %
    // operator, and a decimal division would divide by zero.
    if (left.isNull || right.isNull || ((op == eoDIV || op == eoMOD) && FloatOperand(right) == 0)) {
        return result.SetNull();
    }
    switch (dataType) {
        case Float: return SetFinite(result, Apply(op, FloatOperand(left), FloatOperand(right)));
        case Bcd: return ApplyDecimal(op, left, right, result);
        default: return result.SetInteger(WrapInteger(ApplyWhole(op, left.integer, right.integer), dataType));
    }
}

void EvaluateSign(TDOVUDUExprOperator op, const NativeValue& operand, NativeValue& result) {
    result = operand;
    if (op == eoMINUS) {
        result.SetType(SignedType(op, operand));
        result.integer = WrapInteger(ApplyWhole(eoSUB, 0, operand.integer), result.dataType);
        // Subtracting from 0 turns zero into plain 0, where a unary minus would give -0.
        result.real = 0 - operand.real;
    }
}

void RaiseInvalidOperation() {
    RaiseError(DOVUDU_SQLEXEC, {.message = "Invalid floating point operation"});
}

void SetFinite(NativeValue& result, double value) {
    // Catches results beyond the range of a double, such as 1e308 * 10, before they are stored.
    if (!std::isfinite(value)) {
        RaiseInvalidOperation();
    }
    result.SetReal(value);
}

void CheckTextLength(std::size_t length) {
    if (length > kMaxBuiltTextLength) {
        RaiseError(DOVUDU_SQLEXEC, {.message = "The result of a string expression is too long"});
    }
}

}  // namespace dovudu

/*
 * Walks an expression tree bottom-up, settles the types of operator nodes and raises an error at
 * the first operand that doesn't fit. VerifyExpression installs the options and starts Verify,
 * which finishes the children of a node before the node itself, so its checks can rely on the
 * operand types. For a binary operator the steps are: turn string constants into dates, give
 * parameters a type, check left and then right, set the result type. Nodes are rewritten in place,
 * and options_ is shared by all steps.
 */
#include "engine/base/expr/parse/verifier.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/expr/eval/arithmetic.h"
#include "engine/base/expr/tree.h"
#include "engine/base/scope_exit.h"
#include "engine/base/values/conversions.h"

// The walk, the operators and the checks. Calls are in verifier_calls.cpp.
namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

constexpr TypeSet kDateTypes{{DataType::Date, DataType::TimeStamp}};
constexpr TypeSet kTextTypes = kStringTypes | kMemoTypes;
constexpr TypeSet kAddableTypes = kTextTypes | kNumericTypes | kDateTimeTypes;
constexpr TypeSet kOrderedTypes = kAddableTypes | kBytesTypes;
constexpr TypeSet kAllTypes = kOrderedTypes | kBlobTypes | kBooleanType;

TypeSet LeftTypes(TDOVUDUExprOperator op) {
    switch (op) {
        case eoEQ:
        case eoNE: return kAllTypes;
        case eoAND:
        case eoOR: return kBooleanType;
        case eoADD: return kAddableTypes;
        case eoSUB: return kNumericTypes | kDateTimeTypes;
        case eoMUL:
        case eoDIV: return kNumericTypes;
        case eoMOD: return kIntegerTypes;
        default: return kOrderedTypes;
    }
}

// What `left` can be equal to. The set for a text depends on what it meets, for the sake of the message.
TypeSet EqualTypes(const ValueType& left, const ValueType& right) {
    switch (left.dataType) {
        case DataType::Blob:
            if (!left.IsMemo()) {
                // A blob that isn't a memo can't be compared for equality, so the empty set turns
                // away every operand except an unknown type that the options let pass.
                return {};
            }
            [[fallthrough]];
        case DataType::String: return right.dataType == DataType::String ? kStringTypes : kTextTypes;
        case DataType::Date:
        case DataType::TimeStamp: return kDateTypes;
        case DataType::Time: return {{DataType::Time}};
        case DataType::Boolean: return kTruthTypes;
        case DataType::Float:
        case DataType::Bcd: return kNumericTypes;
        case DataType::Bytes:
        case DataType::VarBytes: return kBytesTypes;
        // The integer types land here: they meet booleans as well as numbers, while Float and Bcd
        // meet numbers only.
        default: return kNumericTypes | kBooleanType;
    }
}

// The order of the tests matters. An unknown left operand gives no hint, so the right one is held
// to the operator's general set. Text on the left asks for text on the right, so 'a' + 1 is
// refused.
TypeSet RightTypes(TDOVUDUExprOperator op, const ValueType& left, const ValueType& right) {
    if (left.dataType == DataType::Unknown || IsLogical(op) || op == eoMOD) {
        return LeftTypes(op);
    }
    if (op == eoEQ || op == eoNE || left.IsText()) {
        return EqualTypes(left, right);
    }
    if (IsNumericType(left.dataType)) {
        // Integer + Date passes, Float + Date does not; for subtraction, multiplication, division
        // and ordering a number needs a number on its right.
        return op == eoADD && IsIntegerType(left.dataType) ? kNumericTypes | kDateTimeTypes : kNumericTypes;
    }
    if (IsComparison(op)) {
        return EqualTypes(left, right);
    }
    if (op == eoADD) {
        return kIntegerTypes;
    }
    // Besides integers, any date or time type can be subtracted from a TimeStamp, but only a Date
    // from a Date: Date - TimeStamp is refused.
    return kIntegerTypes | (left.dataType == DataType::TimeStamp ? kDateTimeTypes : TypeSet{{left.dataType}});
}

// Operator nodes don't qualify: a comparison is a condition already, and a sum such as a + 1 stays
// as it is.
bool CanStandAsCondition(const Token& token) {
    constexpr std::array kCalls{eoCAST, eoTEXTSEARCH, eoCUSTOMFUNC, eoIF, eoIFNULL, eoNULLIF, eoCOALESCE, eoCASE};
    const bool eligible = token.tokenType == etFIELD || token.tokenType == etCONST ||
                          (token.tokenType == etFUNC && std::ranges::count(kCalls, token.op) != 0);
    return eligible && kTruthTypes.Contains(token.value.dataType);
}

// Turns Active into Active = TRUE within the same node object, since the parent or the caller
// holds on to that object. The old content moves to a new node that becomes the left child; the
// query pointer is read before that node is given away.
void TransformBooleanExpression(Token& token) {
    auto operand = std::make_unique<Token>(std::move(token));
    ExprQuery* query = operand->sourceObject;
    token = std::move(*MakeCondition(eoEQ, "=", std::move(operand), MakeConstant(BooleanValue(true), "TRUE")));
    token.sourceObject = query;
}

}  // namespace

void TDOVUDUExprVerifier::VerifyExpression(Token& tree, VerifyOptions options) {
    // A handler may call VerifyExpression again during the walk, so the guard puts the outer
    // options back when the inner call ends.
    const ScopeExit restore([this, outer = std::exchange(options_, options)] { options_ = outer; });
    Verify(tree, true);
}

void TDOVUDUExprVerifier::Verify(Token& token, bool isCondition) {
    // Children go first, so the parent checks what they were rewritten to: with transformBooleans,
    // an integer field Count in Count AND x passes the boolean-only check of AND because it is
    // Count = TRUE by then.
    token.ForEachChild([&](ExprTree& child) { Verify(*child, IsLogical(token.op)); });
    switch (token.tokenType) {
        case etUNARY: VerifyUnary(token); break;
        case etBINARY: VerifyBinary(token); break;
        case etEXTBINARY: VerifyPredicate(token); break;
        case etFIELD: VerifyField(token); break;
        case etFUNC: VerifyCall(token); break;
        default: break;
    }
    if (isCondition && options_.transformBooleans && CanStandAsCondition(token)) {
        TransformBooleanExpression(token);
    }
}

void TDOVUDUExprVerifier::VerifyUnary(Token& token) const {
    const bool isNot = token.op == eoNOT;
    CheckTypes(*token.left, isNot ? kBooleanType : kNumericTypes, options_.allowUnknownTypes);
    token.value.SetType(isNot ? TypeOf(DataType::Boolean) : SignedType(token.op, token.left->value));
}

void TDOVUDUExprVerifier::VerifyBinary(Token& token) const {
    // Literals come first: against a Date field a string constant must have become a Date, or
    // CheckOperands would refuse it as a String.
    VerifyLiterals(*token.left, *token.right);
    if (!IsLogical(token.op)) {
        InferParameter(*token.left, *token.right);
    }
    CheckOperands(token.op, *token.left, *token.right);
    const bool isCondition = IsComparison(token.op) || IsLogical(token.op);
    token.value.SetType(isCondition ? TypeOf(DataType::Boolean)
                                    : ArithmeticType(token.op, token.left->value, token.right->value));
}

void TDOVUDUExprVerifier::VerifyPredicate(Token& token) const {
    Token& tested = token.Argument(0);
    if (token.op == eoLIKE || token.op == eoNOTLIKE) {
        InferParameter(tested, token.Argument(1));
        token.ForEachChild([&](const ExprTree& argument) { CheckStringTypes(*argument, options_.allowUnknownTypes); });
    } else {
        // Each further argument is checked against the first as if by =, whatever the operator. If
        // the first is a string constant, the first date or time it meets converts it, and later
        // arguments face the converted value.
        for (const ExprTree& other : std::span(token.arguments).subspan(1)) {
            VerifyLiterals(tested, *other);
            // A tested "?" gets no type from the values; a "?" among the values can take the type
            // of the tested expression.
            if (!tested.IsParameter()) {
                InferParameter(tested, *other);
            }
            CheckOperands(eoEQ, tested, *other);
        }
    }
    token.value.SetType(TypeOf(DataType::Boolean));
}

void TDOVUDUExprVerifier::VerifyField(Token& token) const {
    // A copy, because the handler may install another while it verifies a sub-select.
    const TDOVUDUVerifyFieldEvent handler = onVerifyField;
    if (handler && !token.IsAllFields() && !handler(token)) {
        ExpectedTokenTypesError(token, {etFIELD});
    }
}

void TDOVUDUExprVerifier::VerifyLiterals(Token& first, Token& second) const {
    // At most one of the two calls converts: the first acts only when `first` is a date or time,
    // and then the second finds no string there.
    VerifyDateTimeLiteral(first.value, second);
    VerifyDateTimeLiteral(second.value, first);
}

void TDOVUDUExprVerifier::VerifyDateTimeLiteral(const ValueType& against, Token& token) const {
    if (!IsTemporalType(against.dataType) || token.tokenType != etCONST || token.value.dataType != DataType::String) {
        return;
    }
    // A null of the wanted type tells ConvertExpression what to produce. On success it replaces
    // the string, while the node's literal stays as written.
    NativeValue moment = NullValue(against);
    if (!ConvertExpression(token.value, moment)) {
        ExpectedExpressionError(token, kDateTimeTypes.Describe());
    }
    token.value = std::move(moment);
}

void TDOVUDUExprVerifier::InferParameter(Token& first, Token& second) const {
    const auto untyped = [](const Token& token) { return token.IsParameter() && token.value.isNull; };
    // Does nothing unless the options ask for it. In x = ? the "?" takes the type of x; ? = ?
    // gives nothing to go by and raises.
    if (!options_.inferParameterTypes || (!untyped(first) && !untyped(second))) {
        return;
    }
    if (untyped(first) && untyped(second)) {
        GeneralError(first, "Cannot infer parameter type");
    }
    untyped(first) ? first.value.SetType(second.value) : second.value.SetType(first.value);
}

void TDOVUDUExprVerifier::CheckOperands(TDOVUDUExprOperator op, const Token& left, const Token& right) const {
    // The left check has to come first, because RightTypes counts on the operator accepting the
    // left operand.
    CheckTypes(left, LeftTypes(op), options_.allowUnknownTypes);
    CheckTypes(right, RightTypes(op, left.value, right.value), options_.allowUnknownTypes);
}

void TDOVUDUExprVerifier::CheckTypes(const Token& token, const TypeSet& types, bool allowUnknown) const {
    if (!types.Contains(token.value) && !(allowUnknown && token.value.dataType == DataType::Unknown)) {
        ExpectedExpressionError(token, types.Describe());
    }
}

void TDOVUDUExprVerifier::CheckStringTypes(const Token& token, bool allowUnknown) const {
    // Tests one set or the other, not their union, which would let in a Blob with SubType::None
    // because strings bring None along.
    CheckTypes(token, token.value.dataType == DataType::String ? kStringTypes : kMemoTypes, allowUnknown);
}

void TDOVUDUExprVerifier::CheckArgumentTypes(const Token& first, const Token& second, bool allowUnknown) const {
    CheckTypes(first, kAllTypes, allowUnknown);
    if (first.value.dataType == DataType::Unknown) {
        return;
    }
    if (first.value.IsMemo()) {
        CheckStringTypes(second, allowUnknown);
    } else {
        // EqualTypes has no match for a blob that isn't a memo, yet one blob can be assigned to
        // another, so blobs get their own set here.
        const bool isBlob = first.value.dataType == DataType::Blob;
        CheckTypes(second, isBlob ? kBlobTypes : EqualTypes(first.value, second.value), allowUnknown);
    }
}

void TDOVUDUExprVerifier::CheckTokenTypes(const Token& token, std::initializer_list<TDOVUDUExprTokenType> kinds) const {
    if (std::ranges::count(kinds, token.tokenType) == 0) {
        ExpectedTokenTypesError(token, kinds);
    }
}

void TDOVUDUExprVerifier::ExpectedExpressionError(const Token& token, std::string_view expected) const {
    errors.Expected(expected, token.literal, {token.line, token.column});
}

void TDOVUDUExprVerifier::ExpectedTokenTypesError(const Token& token,
                                                  std::initializer_list<TDOVUDUExprTokenType> kinds) const {
    // Indexed by TDOVUDUExprTokenType, so the entries must follow the values of that enumeration;
    // at() throws for a kind beyond the end.
    static constexpr std::array kNames{"",
                                       "unary operator",
                                       "binary operator",
                                       "compare operator",
                                       "extended binary operator",
                                       "column name",
                                       "constant value",
                                       "",
                                       "function name"};
    std::string list;
    for (const TDOVUDUExprTokenType kind : kinds) {
        list.append(list.empty() ? "" : ", ").append(kNames.at(kind));
    }
    if (kinds.size() > 1) {
        list.insert(list.rfind(' '), " or");
    }
    ExpectedExpressionError(token, list);
}

void TDOVUDUExprVerifier::GeneralError(const Token& token, std::string_view message) const {
    const Token& at = GetLeftMostToken(token);
    errors.Raise(message, {at.line, at.column});
}

}  // namespace dovudu

/*
 * Checks the arguments of built-in functions, CAST, CASE and custom functions, and derives result
 * types from them. VerifyCall runs once the arguments themselves are verified and picks the path.
 * Built-in functions are checked against their declared parameter kinds; those without a result
 * type of their own take, like CASE, the widest type among the values they choose from. CAST has
 * its type from the target, and VerifyDataTypeToken adds the size. The checks use the options_
 * that the running VerifyExpression has set, and one that fails raises.
 */
#include <fmt/format.h>

#include <algorithm>

#include "engine/base/expr/custom_functions.h"
#include "engine/base/expr/eval/functions.h"
#include "engine/base/expr/parse/verifier.h"
#include "engine/base/values/conversions.h"

// The types of function calls and of CAST targets.
namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

constexpr int kMaxLength = 512;
constexpr int kUnsizedLength = 10;

// SubType::Guid is missing, so a GUID string can't be cast to a number, a boolean or a date.
constexpr TypeSet kCastableToAll{{DataType::String, DataType::Bytes, DataType::VarBytes},
                                 {SubType::None, SubType::FixedChar}};

// What CAST can turn into `target`; none when anything can.
std::optional<TypeSet> CastSources(DataType target) {
    switch (target) {
        case DataType::Date:
        case DataType::Time: return kCastableToAll | TypeSet{{target, DataType::TimeStamp}};
        case DataType::TimeStamp: return kCastableToAll | kDateTimeTypes;
        default: break;
    }
    const bool isNumber = target == DataType::Boolean || IsNumericType(target);
    // Casting a Date to Integer is refused, as none of these sets holds a date. Targets such as
    // String get nullopt, and VerifyCast then skips the check.
    return isNumber ? std::optional(kCastableToAll | kNumericTypes | kBooleanType) : std::nullopt;
}

// The type that a "?" gets as an argument of that kind.
ValueType ParameterType(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::Text: return {DataType::String, SubType::None, kMaxLength};
        case ArgumentKind::Integer: return TypeOf(DataType::Integer);
        case ArgumentKind::Number: return TypeOf(DataType::Float);
        case ArgumentKind::Milliseconds: return TypeOf(DataType::LargeInt);
        case ArgumentKind::Moment: return TypeOf(DataType::TimeStamp);
        default: return {};
    }
}

bool IsNullConstant(const ExprTree& token) {
    return token->tokenType == etCONST && token->value.isNull;
}

// Whether the result of a choice needs the type of `candidate` rather than the one it has so far.
bool IsWider(const ValueType& candidate, const ValueType& type) {
    // A blob beats whatever isn't one, regardless of size. Otherwise a larger size or more
    // decimals wins, and Float wins over LargeInt even at equal size.
    if ((candidate.dataType == DataType::Blob) != (type.dataType == DataType::Blob)) {
        return candidate.dataType == DataType::Blob;
    }
    return candidate.dataSize > type.dataSize || candidate.decimals > type.decimals ||
           (candidate.dataType == DataType::Float && type.dataType == DataType::LargeInt);
}

}  // namespace

void TDOVUDUExprVerifier::VerifyCall(Token& call) const {
    switch (call.op) {
        case eoCAST: return VerifyCast(call);
        case eoCASE: return VerifyCase(call);
        case eoCUSTOMFUNC: return VerifyCustomCall(call);
        default: break;
    }
    const BuiltInFunction* function = FindFunction(call.op);
    if (!function) {
        return;  // One of the two lists of a CASE.
    }
    // Must come before the result type is worked out from the call, because it gives types to "?"
    // arguments and turns string constants into dates.
    VerifyArguments(call, *function);
    if (function->resultType) {
        call.value.SetType(function->resultType(call));
    } else {
        // Argument 0 of IF and IFNULL takes no part in the result type; the other choices count
        // from their first argument.
        VerifyAlternatives(call, call.op == eoIF || call.op == eoIFNULL ? 1 : 0, function->names[0]);
    }
    if ((call.op == eoLASTAUTOINC || call.op == eoIDENTCURRENT) && !call.dataSource && onVerifyTable) {
        // The table is looked up during verification, so its name must be a constant. A call that
        // already has a data source is left alone.
        CheckTokenTypes(call.Argument(0), {etCONST});
        call.dataSource = onVerifyTable(call.Argument(0).value.bytes);
    }
}

void TDOVUDUExprVerifier::VerifyArguments(Token& call, const BuiltInFunction& function) const {
    const bool allowUnknown = options_.allowUnknownTypes;
    for (std::size_t i = 0; i < std::min(call.arguments.size(), function.parameters.size()); ++i) {
        Token& argument = call.Argument(i);
        const ArgumentKind kind = function.parameters[i].kind;
        // Happens whatever inferParameterTypes says, because the declared kind is enough to go by:
        // Milliseconds makes the "?" a LargeInt.
        if (argument.IsParameter() && argument.value.isNull) {
            argument.value.SetType(ParameterType(kind));
        }
        switch (kind) {
            case ArgumentKind::Any: break;
            case ArgumentKind::Condition: CheckTypes(argument, kTruthTypes, allowUnknown); break;
            case ArgumentKind::Text: CheckStringTypes(argument, allowUnknown); break;
            case ArgumentKind::TextField:
                CheckStringTypes(argument, allowUnknown);
                CheckTokenTypes(argument, {etFIELD});
                break;
            case ArgumentKind::Integer: CheckTypes(argument, kIntegerTypes, allowUnknown); break;
            case ArgumentKind::Number:
            case ArgumentKind::Milliseconds: CheckTypes(argument, kNumericTypes, allowUnknown); break;
            case ArgumentKind::Moment: VerifyMoment(argument); break;
            case ArgumentKind::NumberOrMoment:
                CheckTypes(argument, kNumericTypes | kDateTimeTypes, allowUnknown);
                break;
            case ArgumentKind::Ordered:
                CheckTypes(argument, kStringTypes | kNumericTypes | kDateTimeTypes, allowUnknown);
                break;
        }
    }
}

// A string constant counts as the first of date, time and time stamp that it reads as.
void TDOVUDUExprVerifier::VerifyMoment(Token& argument) const {
    // After the first success the value is no longer text, so the later rounds do nothing. A
    // string that reads as none of the three stays a string and fails the check below.
    for (const DataType dataType : {DataType::Date, DataType::Time, DataType::TimeStamp}) {
        NativeValue moment = NullValue(TypeOf(dataType));
        if (argument.tokenType == etCONST && argument.value.IsText() && ConvertExpression(argument.value, moment)) {
            argument.value = std::move(moment);
        }
    }
    CheckTypes(argument, kDateTimeTypes, options_.allowUnknownTypes);
}

void TDOVUDUExprVerifier::VerifyCast(Token& call) const {
    const auto sources = CastSources(call.value.dataType);
    // A constant NULL can be cast to any target, even when the options refuse unknown types.
    if (sources && !IsNullConstant(call.arguments[0])) {
        CheckTypes(call.Argument(0), *sources, options_.allowUnknownTypes);
    }
    VerifyDataTypeToken(call);
}

// Argument 1 is the length and argument 2 the scale; argument 0 is the value being cast. A String
// of length 20 gets dataSize 21, and one without a length gets 11. A GUID takes no length and goes
// to the last branch.
void TDOVUDUExprVerifier::VerifyDataTypeToken(Token& token) const {
    ValueType& type = token.value;
    if (type.dataType == DataType::String && type.subType != SubType::Guid) {
        type.dataSize = VerifyLength(token, type.subType == SubType::WideChar ? 2 : 1) + 1;
    } else if (IsBytesType(type.dataType)) {
        type.dataSize = VerifyLength(token, 1);
    } else if (type.dataType == DataType::Blob) {
        type.dataSize = kBlobReferenceSize;
    } else {
        type.dataSize = DefaultDataSize(type.dataType, type.subType);
        type.decimals = type.dataType == DataType::Bcd ? VerifyScale(token) : 0;
    }
}

int TDOVUDUExprVerifier::VerifyLength(const Token& token, int bytesPerCharacter) const {
    if (token.arguments.size() < 2) {
        return kUnsizedLength;
    }
    const Token& length = token.Argument(1);
    // Unknown types are refused whatever the options say, because the number itself is read next.
    CheckTypes(length, kIntegerTypes, false);
    if (length.value.integer < 1 || length.value.integer > kMaxLength / bytesPerCharacter) {
        GeneralError(length,
                     fmt::format("Length argument must be greater than 0 and less than or equal to {}", kMaxLength));
    }
    return static_cast<int>(length.value.integer);
}

int TDOVUDUExprVerifier::VerifyScale(const Token& token) const {
    if (token.arguments.size() < 3) {
        return 0;
    }
    const Token& scale = token.Argument(2);
    CheckTypes(scale, kIntegerTypes, false);
    // The message spells the upper limit out as 4, so it has to change together with
    // Currency::kDecimals.
    if (scale.value.integer < 0 || scale.value.integer > Currency::kDecimals) {
        GeneralError(scale, "Scale argument must be an integer less than or equal to 4 but greater than or equal to 0");
    }
    return static_cast<int>(scale.value.integer);
}

// The call has two lists as its arguments: the conditions, and the values to choose from. The
// second list gets the common type, which the call then copies.
void TDOVUDUExprVerifier::VerifyCase(Token& call) const {
    for (const ExprTree& condition : call.Argument(0).arguments) {
        CheckTypes(*condition, kTruthTypes, options_.allowUnknownTypes);
    }
    VerifyAlternatives(call.Argument(1), 0, "CASE..THEN");
    call.value.SetType(call.Argument(1).value);
}

// The arguments from `first` on are the values that the call chooses from.
void TDOVUDUExprVerifier::VerifyAlternatives(Token& call, std::size_t first, std::string_view name) const {
    const auto alternatives = std::span(call.arguments).subspan(first);
    if (std::ranges::all_of(alternatives, IsNullConstant)) {
        GeneralError(*alternatives[0],
                     fmt::format("At least one of the {} expression arguments must be a non-NULL value", name));
    }
    // Neighbours are checked in pairs, after a string constant beside a date has become a date.
    // Two "?" side by side raise nothing, as inference is tried only when exactly one of the pair
    // is a parameter.
    for (std::size_t i = 1; i < alternatives.size(); ++i) {
        Token& earlier = *alternatives[i - 1];
        Token& later = *alternatives[i];
        VerifyLiterals(earlier, later);
        if (earlier.IsParameter() != later.IsParameter()) {
            InferParameter(earlier, later);
        }
        // The default allowUnknown lets a NULL among the values pass even when the options refuse
        // unknown types.
        CheckArgumentTypes(earlier, later);
    }
    call.value.SetType(alternatives[0]->value);
    // Strings of dataSize 11, 21 and 16 with equal decimals give 21: each value is compared with
    // the widest so far.
    for (const ExprTree& alternative : alternatives) {
        if (IsWider(alternative->value, call.value)) {
            call.value.SetType(alternative->value);
        }
    }
}

void TDOVUDUExprVerifier::VerifyCustomCall(Token& call) const {
    const auto function = FindCustomFunction(call.literal);
    if (!function || function->definition.parameters.size() != call.arguments.size()) {
        ExpectedTokenTypesError(call, {etFUNC});
    }
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        // The copy stands for the declared parameter but keeps the text and position of the
        // argument, so an error points there. The argument passes if it can be assigned to the
        // declared type.
        const ExprTree declared = CopyToken(call.Argument(i));
        declared->value.SetType(function->definition.parameters[i]);
        CheckArgumentTypes(*declared, call.Argument(i), options_.allowUnknownTypes);
    }
}

}  // namespace dovudu

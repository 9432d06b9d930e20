#include <algorithm>
#include <limits>

#include "engine/base/expr/eval/arithmetic.h"
#include "engine/base/expr/eval/functions.h"
#include "engine/base/os.h"
#include "engine/base/text/strings.h"

// A NULL argument reads as the empty text or 0, and an empty result is NULL.
namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

std::string_view TextArgument(const Token& call, std::size_t index) {
    return ArgumentValue(call, index).bytes;
}

// A count or a position: not negative, and no larger than any text.
std::size_t CountArgument(const Token& call, std::size_t index) {
    return std::clamp<std::int64_t>(ArgumentValue(call, index).integer, 0, std::numeric_limits<std::int32_t>::max());
}

void SetText(Token& call, std::string_view text) {
    text.empty() ? call.value.SetNull() : call.value.SetBytes(text);
}

template <std::size_t index>
ValueType LikeArgument(const Token& call) {
    const ValueType& type = ArgumentValue(call, index);
    return type.IsText() ? type : ValueType{DataType::String, SubType::None, 1};
}

// A string has room for `length` characters; a memo needs no size.
ValueType WithLength(ValueType type, std::int64_t length) {
    if (type.dataType == DataType::String) {
        type.dataSize = static_cast<int>(std::min<std::int64_t>(length, kMaxBuiltTextLength)) + 1;
    }
    return type;
}

ValueType RepeatType(const Token& call) {
    const ValueType type = LikeArgument<0>(call);
    const bool countKnown = call.Argument(1).tokenType == etCONST && !call.Argument(1).value.isNull;
    return countKnown ? WithLength(type, std::int64_t{type.dataSize - 1} * CountArgument(call, 1)) : type;
}

// Leaves room for replacements that are longer than what they replace, as far as a string field has it.
ValueType ReplaceType(const Token& call) {
    const ValueType type = LikeArgument<2>(call);
    const std::int64_t length = type.dataSize - 1;
    const std::int64_t searchLength = std::max<std::int64_t>(std::ssize(TextArgument(call, 0)), 1);
    const std::int64_t growth = length / searchLength * (LikeArgument<1>(call).dataSize - 1 - searchLength);
    return WithLength(type,
                      std::max(length, std::min<std::int64_t>(length + growth, DefaultDataSize(DataType::String) - 1)));
}

ValueType ConcatType(const Token& call) {
    return ArithmeticType(eoADD, LikeArgument<0>(call), LikeArgument<1>(call));
}

template <char (*map)(char)>
void MapCase(Token& call, const Evaluator&) {
    call.value.SetBytes(TextArgument(call, 0));
    call.value.isNull = ArgumentValue(call, 0).isNull;
    std::ranges::transform(call.value.bytes, call.value.bytes.begin(), map);
}

void Substring(Token& call, const Evaluator&) {
    const std::string_view text = TextArgument(call, 0);
    const std::size_t start = std::min(std::max<std::size_t>(CountArgument(call, 1), 1) - 1, text.size());
    SetText(call, text.substr(start, call.arguments.size() > 2 ? CountArgument(call, 2) : text.npos));
}

void Left(Token& call, const Evaluator&) {
    SetText(call, TextArgument(call, 0).substr(0, CountArgument(call, 1)));
}

// Asking for more characters than there are gives none.
void Right(Token& call, const Evaluator&) {
    const std::string_view text = TextArgument(call, 0);
    const std::size_t count = CountArgument(call, 1);
    SetText(call, count > text.size() ? "" : text.substr(text.size() - count));
}

void Repeat(Token& call, const Evaluator&) {
    const std::string_view text = TextArgument(call, 0);
    const std::size_t length = text.size() * CountArgument(call, 1);
    CheckTextLength(length);
    call.value.SetNull();
    call.value.isNull = length == 0;
    while (call.value.bytes.size() < length) {
        call.value.bytes += text;
    }
}

void Concat(Token& call, const Evaluator&) {
    EvaluateArithmetic(eoADD, ArgumentValue(call, 0), ArgumentValue(call, 1), call.value);
}

void Length(Token& call, const Evaluator&) {
    call.value.SetInteger(std::ssize(TextArgument(call, 0)));
}

void Replace(Token& call, const Evaluator&) {
    const std::string_view search = TextArgument(call, 0);
    const std::string_view replacement = TextArgument(call, 1);
    const std::string_view text = TextArgument(call, 2);
    CheckTextLength(OccursString(search, text) * replacement.size());
    SetText(call, ReplaceString(search, replacement, text));
}

void Position(Token& call, const Evaluator&) {
    const std::string_view search = TextArgument(call, 0);
    const std::size_t at = search.empty() ? search.npos : TextArgument(call, 1).find(search);
    call.value.SetInteger(at == search.npos ? 0 : static_cast<std::int64_t>(at) + 1);
}

void Occurs(Token& call, const Evaluator&) {
    call.value.SetInteger(OccursString(TextArgument(call, 0), TextArgument(call, 1)));
}

void TrimEnds(Token& call, const Evaluator&) {
    const char trimmed = ArgumentValue(call, 0).bytes[0];
    std::string_view text = TextArgument(call, 1);
    if (call.op != eoTRIMTRAILING) {
        text.remove_prefix(std::min(text.find_first_not_of(trimmed), text.size()));
    }
    if (call.op != eoTRIMLEADING) {
        text = text.substr(0, text.find_last_not_of(trimmed) + 1);
    }
    SetText(call, text);
}

template <auto match>
void MatchWords(Token& call, const Evaluator&) {
    const Token& field = call.Argument(1);
    ExprDataSource* table = field.dataSource;
    call.value.SetInteger(table ? (table->*match)(field.fieldName, TextArgument(call, 0), field.value.bytes) : 0);
}

void NewGuid(Token& call, const Evaluator&) {
    call.value.SetBytes(OSCreateGUIDString());
}

}  // namespace

std::vector<BuiltInFunction> TextFunctions() {
    using enum ArgumentKind;
    constexpr auto kAll = ArgumentUse::Evaluated;
    constexpr auto kInteger = Returns<DataType::Integer>;
    constexpr FunctionParameter kOptionalLength{Integer, "FOR", ArgumentForm::Additive, true};
    const std::vector<FunctionParameter> counted{{Text}, {Integer, "FOR"}};
    const std::vector<FunctionParameter> searched{{Text}, {Text, "IN"}};
    const std::vector<FunctionParameter> words{{Text}, {TextField, "IN", ArgumentForm::Primary}};
    const auto trim = [](TDOVUDUExprOperator op, std::string_view name, std::string_view keyword = {}) {
        return BuiltInFunction{
            op,       {name}, {{Text, "", ArgumentForm::Primary}, {Text, "FROM"}},           LikeArgument<1>,
            TrimEnds, kAll,   keyword.empty() ? CallSyntax::TrimBlanks : CallSyntax::Listed, keyword};
    };
    return {
        {eoUPPER, {"UPPER", "UCASE"}, {{Text}}, LikeArgument<0>, MapCase<UpperChar>, kAll},
        {eoLOWER, {"LOWER", "LCASE"}, {{Text}}, LikeArgument<0>, MapCase<LowerChar>, kAll},
        {eoSUBSTRING, {"SUBSTRING"}, {{Text}, {Integer, "FROM"}, kOptionalLength}, LikeArgument<0>, Substring, kAll},
        {eoLEFT, {"LEFT"}, counted, LikeArgument<0>, Left, kAll},
        {eoRIGHT, {"RIGHT"}, counted, LikeArgument<0>, Right, kAll},
        {eoREPEAT, {"REPEAT"}, counted, RepeatType, Repeat, kAll},
        {eoCONCAT, {"CONCAT"}, {{Text}, {Text, "WITH"}}, ConcatType, Concat, kAll},
        {eoLENGTH, {"LENGTH"}, {{Text}}, kInteger, Length, kAll},
        {eoREPLACE, {"REPLACE"}, {{Text}, {Text, "WITH"}, {Text, "IN"}}, ReplaceType, Replace, kAll},
        {eoPOS, {"POS", "POSITION"}, searched, kInteger, Position, kAll},
        {eoOCCURS, {"OCCURS"}, searched, kInteger, Occurs, kAll},
        trim(eoTRIMLEADING, "TRIM", "LEADING"),
        trim(eoTRIMTRAILING, "TRIM", "TRAILING"),
        trim(eoTRIMBOTH, "TRIM", "BOTH"),
        trim(eoTRIMLEADING, "LTRIM"),
        trim(eoTRIMTRAILING, "RTRIM"),
        trim(eoTRIMBOTH, "ALLTRIM"),
        {eoTEXTSEARCH,
         {"TEXTSEARCH"},
         words,
         Returns<DataType::Boolean>,
         MatchWords<&ExprDataSource::TextSearch>,
         kAll},
        {eoTEXTOCCURS, {"TEXTOCCURS"}, words, kInteger, MatchWords<&ExprDataSource::TextOccurs>, kAll},
        {eoCURGUID, {"CURRENT_GUID"}, {}, Returns<DataType::String, SubType::Guid>, NewGuid},
    };
}

}  // namespace dovudu

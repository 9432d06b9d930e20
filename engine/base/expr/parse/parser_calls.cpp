/*
 * Builds an etFUNC node for each call: the name is taken first, then the arguments are read as the
 * function's table entry prescribes, through the ParseExpression levels. The options travel by
 * value, so a call can widen them for what it encloses while its caller's set stays as it was. The
 * steps consume tokens as they go and must therefore run in the order of the text. CASE ends up as
 * two parallel lists, and CAST hands its target type to the type reader. The count in copiedNodes_
 * is shared by the simple CASEs and bounds their growth.
 */
#include <algorithm>

#include "engine/base/expr/custom_functions.h"
#include "engine/base/expr/eval/functions.h"
#include "engine/base/expr/parse/parser.h"
#include "engine/base/expr/tree.h"

// The syntax of function calls, CASE and type names.
namespace dovudu {
namespace {

// A simple CASE copies its operand for each WHEN, so nested ones would grow without bound.
constexpr int kMaxCopiedNodes = 100'000;

// With None, a parenthesis after the type name is not read here but left as the current token.
// Length makes the parenthesis compulsory.
enum class TypeSize { None, Length, OptionalPrecisionAndScale };

struct TypeName {
    std::string_view word;
    DataType dataType;
    SubType subType = SubType::None;
    TypeSize size = TypeSize::None;
};

// Whole words are compared, in any case, so INT and INTEGER may stand in either order. A bracketed
// or quoted name never matches.
constexpr TypeName kTypeNames[] = {
    {"SMALLINT", DataType::SmallInt},
    {"WORD", DataType::Word},
    {"INTEGER", DataType::Integer},
    {"INT", DataType::Integer},
    {"LARGEINT", DataType::LargeInt},
    {"AUTOINC", DataType::Integer, SubType::AutoInc},
    {"DECIMAL", DataType::Bcd, SubType::None, TypeSize::OptionalPrecisionAndScale},
    {"NUMERIC", DataType::Bcd, SubType::None, TypeSize::OptionalPrecisionAndScale},
    {"FLOAT", DataType::Float, SubType::None, TypeSize::OptionalPrecisionAndScale},
    {"MONEY", DataType::Float, SubType::Money},
    {"CHARACTER", DataType::String, SubType::FixedChar, TypeSize::Length},
    {"CHAR", DataType::String, SubType::FixedChar, TypeSize::Length},
    {"VARCHAR", DataType::String, SubType::None, TypeSize::Length},
    {"WIDECHAR", DataType::String, SubType::WideChar, TypeSize::Length},
    {"GUID", DataType::String, SubType::Guid},
    {"BYTES", DataType::Bytes, SubType::None, TypeSize::Length},
    {"BINARY", DataType::Bytes, SubType::None, TypeSize::Length},
    {"VARBYTES", DataType::VarBytes, SubType::None, TypeSize::Length},
    {"VARBINARY", DataType::VarBytes, SubType::None, TypeSize::Length},
    {"DATE", DataType::Date},
    {"TIME", DataType::Time},
    {"TIMESTAMP", DataType::TimeStamp},
    {"BOOLEAN", DataType::Boolean},
    {"BOOL", DataType::Boolean},
    {"BIT", DataType::Boolean},
    {"BLOB", DataType::Blob},
    {"LONGVARBINARY", DataType::Blob},
    {"LONGVARCHAR", DataType::Blob, SubType::Memo},
    {"MEMO", DataType::Blob, SubType::Memo},
    {"GRAPHIC", DataType::Blob, SubType::Graphic},
};

}  // namespace

bool TDOVUDUExprParser::ParseDataTypeExpression(TDOVUDUExprToken& token, Options options, bool ignoreMissing) {
    const auto* name =
        std::ranges::find_if(kTypeNames, [this](const TypeName& one) { return CheckTokenSymbol(one.word); });
    // Nothing has been consumed or changed at this point, so after false the caller can try
    // something else at the same token.
    if (name == std::end(kTypeNames)) {
        if (!ignoreMissing) {
            ExpectedExpressionError("SQL data type");
        }
        return false;
    }
    NextToken();
    // Only the plain integer names take IDENTITY: "INT IDENTITY" gives the same type as AUTOINC,
    // while after AUTOINC itself the word stays unread.
    const bool identity =
        name->dataType == DataType::Integer && name->subType == SubType::None && SkipSymbol("IDENTITY");
    token.value.SetType({name->dataType, identity ? SubType::AutoInc : name->subType});
    // Keeps the length at index 1. A CAST already holds its value as argument 0 and needs no
    // placeholder.
    if (token.arguments.empty()) {
        token.arguments.push_back(MakeConstant(NullValue()));
    }
    // "DECIMAL" alone passes, and "DECIMAL(10, 2)" appends 10 and 2. "DECIMAL(10)" raises, because
    // the comma and the scale are required once the parenthesis is open.
    if (name->size == TypeSize::Length || (name->size == TypeSize::OptionalPrecisionAndScale && CheckToken('('))) {
        // Inside COUNT the option to accept * is still set and would otherwise reach the length.
        options &= ~pmAllowAllFields;
        ErrorIfNotSkipToken('(');
        token.arguments.push_back(ParseExpression8(options));
        if (name->size != TypeSize::Length) {
            ErrorIfNotSkipToken(',');
            token.arguments.push_back(ParseExpression8(options));
        }
        ErrorIfNotSkipToken(')');
    }
    return true;
}

ExprTree TDOVUDUExprParser::ParseCall(const BuiltInFunction& function, Options options) {
    if (IsAggregate(function.op)) {
        Require(options, pmAllowAggregates);
    }
    ExprTree call = TakeToken(etFUNC, function.op);
    // CASE has no parentheses and ends at END. Another function may omit them only if it has no
    // required argument; once "(" is there, the closing one must follow.
    if (function.syntax == CallSyntax::Case) {
        ParseCase(*call, options);
    } else if (function.RequiredArguments() > 0 || CheckToken('(')) {
        ErrorIfNotSkipToken('(');
        ParseCallArguments(*call, function, options);
        ErrorIfNotSkipToken(')');
    }
    return Finish(std::move(call));
}

void TDOVUDUExprParser::ParseCallArguments(TDOVUDUExprToken& call, const BuiltInFunction& function, Options options) {
    switch (function.op) {
        case eoCOUNT: options |= pmAllowAllFields; break;
        case eoIF: options |= pmAllowExtPredicates; break;
        case eoRAND: SkipSymbol("RANGE"); break;
        default: break;
    }
    // The blank that is to be trimmed becomes argument 0, although the text does not contain it,
    // and the trimmed expression becomes argument 1.
    if (function.syntax == CallSyntax::TrimBlanks) {
        call.arguments.push_back(MakeConstant(StringValue(" "), "' '"));
        call.arguments.push_back(ParseExpression5(options));
        return;
    }
    // When a keyword selects the function, its entry supplies the parameters and replaces the
    // node's op. The syntax tests below still look at the entry that was passed in.
    ParseListedArguments(call, function.keyword.empty() ? function : ParseKeyword(function), options);
    if (function.syntax == CallSyntax::Cast) {
        SkipSeparator("AS");
        ParseDataTypeExpression(call, options);
    }
    while (function.syntax == CallSyntax::Repeated && SkipToken(',')) {
        call.arguments.push_back(ParseExpression1(options));
    }
}

void TDOVUDUExprParser::ParseListedArguments(TDOVUDUExprToken& call, const BuiltInFunction& function, Options options) {
    call.op = function.op;
    for (const FunctionParameter& parameter : function.parameters) {
        const bool separated = !parameter.separator.empty();
        // The first omitted optional parameter ends the list, so arguments keep their positions
        // and none can be left out in the middle. A parameter with a separator counts as omitted
        // when neither the separator nor a comma follows; one without, when ")" follows.
        if (parameter.optional &&
            (separated ? !CheckToken(',') && !CheckTokenSymbol(parameter.separator) : CheckToken(')'))) {
            return;
        }
        if (separated) {
            SkipSeparator(parameter.separator);
        }
        switch (parameter.form) {
            case ArgumentForm::Whole: call.arguments.push_back(ParseExpression1(options)); break;
            case ArgumentForm::Additive: call.arguments.push_back(ParseExpression5(options)); break;
            case ArgumentForm::Primary: call.arguments.push_back(ParseExpression8(options)); break;
        }
    }
}

// A comma may stand in place of any keyword between arguments.
void TDOVUDUExprParser::SkipSeparator(std::string_view keyword) {
    if (keyword == ",") {
        ErrorIfNotSkipToken(',');
    } else if (!SkipToken(',') && !SkipSymbol(keyword)) {
        ExpectedExpressionError(std::string(keyword) + " or ,");
    }
}

// Chooses among the functions that share a name by the word after the parenthesis.
const BuiltInFunction& TDOVUDUExprParser::ParseKeyword(const BuiltInFunction& family) {
    std::string keywords;
    for (const BuiltInFunction& function : BuiltInFunctions()) {
        if (function.names == family.names) {
            if (SkipSymbol(function.keyword)) {
                return function;
            }
            keywords.append(keywords.empty() ? "" : ", ").append(function.keyword);
        }
    }
    // Reached when no keyword matched. For keywords A, B and C the list "A, B, C" becomes "A, B,
    // or C". The insertion needs a blank in the list, which the ", " between two keywords
    // supplies.
    ExpectedExpressionError(keywords.insert(keywords.rfind(' '), " or"));
}

// Gives the call two arguments, the conditions and the results, matched by index. "CASE a WHEN 1
// THEN 'x' WHEN 2 THEN 'y' END" yields the conditions a = 1 and a = 2 and the results 'x', 'y' and
// NULL. The results thus have one entry more than the conditions, which is the ELSE value.
void TDOVUDUExprParser::ParseCase(TDOVUDUExprToken& call, Options options) {
    ExprTree conditions = CopyToken(call);
    ExprTree results = CopyToken(call);
    conditions->op = eoCASEOPTION;
    results->op = eoCASERESULT;
    // Null marks the searched form, in which each WHEN holds a full condition. Otherwise the
    // operand serves only as a pattern: the tree receives copies of it.
    const ExprTree operand = CheckTokenSymbol("WHEN") ? nullptr : ParseExpression1(options);
    ErrorIfNotSkipSymbol("WHEN");
    do {
        ExprTree when = ParseExpression1(options);
        conditions->arguments.push_back(operand ? MakeCondition(eoEQ, "=", CopyCaseOperand(*operand), std::move(when))
                                                : std::move(when));
        ErrorIfNotSkipSymbol("THEN");
        results->arguments.push_back(ParseExpression1(options));
    } while (SkipSymbol("WHEN"));
    results->arguments.push_back(SkipSymbol("ELSE") ? ParseExpression1(options) : MakeConstant(NullValue(), "NULL"));
    ErrorIfNotSkipSymbol("END");
    call.arguments.push_back(Finish(std::move(conditions)));
    call.arguments.push_back(Finish(std::move(results)));
}

ExprTree TDOVUDUExprParser::CopyCaseOperand(TDOVUDUExprToken& operand) {
    // Counts before copying, so an excessive copy is never made. The sum runs on over several
    // CASEs: an operand that counts 10 nodes may be compared in 10,000 WHENs, and the next one
    // raises.
    ForEachToken(operand, [this](TDOVUDUExprToken&) { ++copiedNodes_; });
    if (copiedNodes_ > kMaxCopiedNodes) {
        TooComplexError();
    }
    return CopyExpressionTokens(operand);
}

ExprTree TDOVUDUExprParser::ParseCustomCall(const CustomFunction& function, Options options) {
    ExprTree call = TakeToken(etFUNC, eoCUSTOMFUNC);
    const ValueType& result = function.definition.result;
    call->value.SetType(TypeOf(result.dataType, result.subType));
    if (result.dataType == DataType::Bcd) {
        call->value.decimals = Currency::kDecimals;
    }
    // The parentheses are required even without parameters, and the number of arguments must equal
    // that of the definition.
    ErrorIfNotSkipToken('(');
    for (std::size_t i = 0; i < function.definition.parameters.size(); ++i) {
        if (i > 0) {
            ErrorIfNotSkipToken(',');
        }
        call->arguments.push_back(ParseExpression1(options));
    }
    ErrorIfNotSkipToken(')');
    return Finish(std::move(call));
}

}  // namespace dovudu

/*
 * Parses an expression by recursive descent, one method for each level of binding, from OR in
 * ParseExpression1 down to the primaries in ParseExpression8. A level parses its left operand with
 * the next tighter one, and when its operator follows, takes a node for it and lets Join attach
 * both sides. Nodes with children end in Finish, which records their height. The options travel
 * down the levels and decide which constructs are allowed. GetNewExpToken reads the saved token,
 * so MarkSaveToken has to come before it.
 */
#include "engine/base/expr/parse/parser.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "engine/base/expr/custom_functions.h"
#include "engine/base/expr/eval/functions.h"
#include "engine/base/expr/tree.h"
#include "engine/base/scope_exit.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/literals.h"

// The operators, loosest first, and the primaries. Calls and type names are in parser_calls.cpp.
namespace dovudu {
namespace {

// Parentheses, calls and sub-selects inside one another.
constexpr int kMaxNesting = 250;

// A star for all fields may stand only as a whole expression, so the permission is dropped for
// anything that is known to be an operand.
TDOVUDUParseOptions ForOperand(TDOVUDUParseOptions options) {
    return options & ~pmAllowAllFields;
}

std::string AliasOf(std::string_view table, std::string_view extension) {
    // When there is no separator, npos + 1 wraps to 0 and nothing is removed. With the extension
    // .dat, data/orders.dat becomes orders; a name that consists of the extension alone is kept.
    table.remove_prefix(table.find_last_of("\\/") + 1);
    if (table.size() > extension.size() && SameText(table.substr(table.size() - extension.size()), extension)) {
        table.remove_suffix(extension.size());
    }
    return std::string(table);
}

}  // namespace

ExprTree TDOVUDUExprParser::ParseExpression1(Options options) {
    ExprTree tree = ParseExpression2(options);
    while (CheckTokenSymbol("OR")) {
        // The left operand was parsed before the operator was seen, with the star still allowed.
        // It has to be checked now, before it becomes part of a larger expression.
        CheckForAllFields(*tree);
        // The loop makes the operator group to the left: a OR b OR c is (a OR b) OR c. The levels
        // for AND, addition and multiplication work alike.
        tree = Join(std::move(tree), TakeToken(etBINARY, eoOR), &TDOVUDUExprParser::ParseExpression2, options);
    }
    return tree;
}

ExprTree TDOVUDUExprParser::ParseExpression2(Options options) {
    ExprTree tree = ParseExpression3(options);
    while (CheckTokenSymbol("AND")) {
        CheckForAllFields(*tree);
        tree = Join(std::move(tree), TakeToken(etBINARY, eoAND), &TDOVUDUExprParser::ParseExpression3, options);
    }
    return tree;
}

ExprTree TDOVUDUExprParser::ParseExpression3(Options options) {
    if (!CheckTokenSymbol("NOT")) {
        return ParseExpression4(options);
    }
    ExprTree node = TakeToken(etUNARY, eoNOT);
    // The operand is a full comparison or predicate, so NOT a = b means NOT (a = b), while NOT a
    // AND b means (NOT a) AND b.
    node->left = ParseExpression4(ForOperand(options));
    return Finish(std::move(node));
}

ExprTree TDOVUDUExprParser::ParseExpression4(Options options) {
    ExprTree left = ParseExpression5(options);
    const bool isComparison = CheckToken('=') || CheckToken('<') || CheckToken('>');
    const auto isWord = [this](std::string_view word) { return CheckTokenSymbol(word); };
    // NOT at this point follows an operand, as in a NOT LIKE b; a leading NOT was taken by
    // ParseExpression3.
    if (!isComparison && !std::ranges::any_of(std::array{"IS", "NOT", "LIKE", "BETWEEN", "IN"}, isWord)) {
        return left;
    }
    CheckForAllFields(*left);
    if (isComparison) {
        // There is no loop here, so comparisons do not chain: in a = b = c the second = is left
        // for the caller.
        return Join(std::move(left), ParseComparisonOperator(), &TDOVUDUExprParser::ParseExpression5, options);
    }
    // Plain comparisons need no permission, but the word forms do, IS NULL among them.
    Require(options, pmAllowExtPredicates);
    return isWord("IS") ? ParseNullTest(std::move(left)) : ParsePredicate(std::move(left), ForOperand(options));
}

ExprTree TDOVUDUExprParser::ParseExpression5(Options options) {
    ExprTree tree = ParseExpression6(options);
    while (CheckToken('+') || CheckToken('-') || CheckToken('|')) {
        CheckForAllFields(*tree);
        const char sign = Token();
        ExprTree node = TakeToken(etBINARY, sign == '-' ? eoSUB : eoADD);
        if (sign == '|') {
            // Concatenation is written as two tokens. TakeToken has consumed the first bar and the
            // second is required; the result is eoADD, the same operator as for +.
            ErrorIfNotSkipToken('|');
        }
        tree = Join(std::move(tree), std::move(node), &TDOVUDUExprParser::ParseExpression6, options);
    }
    return tree;
}

ExprTree TDOVUDUExprParser::ParseExpression6(Options options) {
    ExprTree tree = ParseExpression7(options);
    while (CheckToken('*') || CheckToken('/') || CheckTokenSymbol("MOD")) {
        CheckForAllFields(*tree);
        ExprTree node = TakeToken(etBINARY, CheckToken('*') ? eoMUL : CheckToken('/') ? eoDIV : eoMOD);
        tree = Join(std::move(tree), std::move(node), &TDOVUDUExprParser::ParseExpression7, options);
    }
    return tree;
}

ExprTree TDOVUDUExprParser::ParseExpression7(Options options) {
    if (!CheckToken('+') && !CheckToken('-')) {
        return ParseExpression8(options);
    }
    ExprTree node = TakeToken(etUNARY, CheckToken('+') ? eoPLUS : eoMINUS);
    const std::size_t operandStart = Mark();
    // The sign applies to a primary alone, so -a * b is (-a) * b. A second sign, as in + -1,
    // reaches ParsePrimary and is refused unless it is in parentheses.
    node->left = ParseExpression8(ForOperand(options));
    // The literal then covers the operand too: "-" followed by 5 gives "-5".
    node->literal += TextSince(operandStart);
    return Finish(std::move(node));
}

template <typename Parse>
ExprTree TDOVUDUExprParser::Nested(Parse parse) {
    if (nesting_ == 0) {
        copiedNodes_ = 0;
    }
    ++nesting_;
    // The guard is set up before the limit is tested, so the count falls again even when an error
    // is thrown and the parser can be used afresh. A lone field already counts as one level, so
    // 249 pairs of parentheses around it fit and 250 do not.
    const ScopeExit leave([this] { --nesting_; });
    if (nesting_ > kMaxNesting) {
        TooComplexError();
    }
    return parse();
}

ExprTree TDOVUDUExprParser::ParseExpression8(Options options) {
    return Nested([&] { return ParsePrimary(options); });
}

ExprTree TDOVUDUExprParser::GetNewExpToken(TDOVUDUExprTokenType type, TDOVUDUExprOperator op) const {
    // The node describes the saved token, not the current one, and records the objectContext in
    // force at this moment.
    auto token = std::make_unique<TDOVUDUExprToken>();
    token->tokenType = type;
    token->op = op;
    token->literal = SaveTokenLiteralString();
    token->line = SavePosition().line;
    token->column = SavePosition().column;
    token->sourceObject = objectContext;
    return token;
}

// A node for the current token, which is consumed.
ExprTree TDOVUDUExprParser::TakeToken(TDOVUDUExprTokenType type, TDOVUDUExprOperator op) {
    MarkSaveToken();
    ExprTree token = GetNewExpToken(type, op);
    NextToken();
    return token;
}

ExprTree TDOVUDUExprParser::Join(ExprTree left, ExprTree node, Level rightLevel, Options options) {
    // Join expects the operator to be consumed already, so the right operand begins at the current
    // token. Passing a tighter level for it is what keeps equal operators grouped to the left.
    node->left = std::move(left);
    node->right = (this->*rightLevel)(ForOperand(options));
    return Finish(std::move(node));
}

// Every node with children passes here once it has them all.
ExprTree TDOVUDUExprParser::Finish(ExprTree node) const {
    node->ForEachChild([&](const ExprTree& child) { node->height = std::max(node->height, child->height + 1); });
    // A long chain such as a + b + c + d grows taller by one with each operator without any
    // nesting, so the limit in Nested would not catch it. Unpacker applies the same constant to
    // the depth of a packed tree.
    if (node->height >= kMaxExpressionHeight) {
        TooComplexError();
    }
    return node;
}

void TDOVUDUExprParser::Require(Options options, TDOVUDUParseModifiers modifier) const {
    if ((options & modifier) == 0) {
        InvalidExpressionError();
    }
}

void TDOVUDUExprParser::TooComplexError() const {
    errors.Raise("Expression is too complex", Position());
}

void TDOVUDUExprParser::CheckForAllFields(const TDOVUDUExprToken& operand) const {
    if (operand.IsAllFields()) {
        // The error points at the star itself, since the parser has already moved on to the
        // operator.
        errors.Invalid(operand.literal, {operand.line, operand.column});
    }
}

ExprTree TDOVUDUExprParser::ParseComparisonOperator() {
    const char first = Token();
    ExprTree node = TakeToken(etBINARY, first == '=' ? eoEQ : first == '<' ? eoLT : eoGT);
    // Two-character operators arrive as two tokens. After < either = or > may follow, after >
    // either = or <, so both <> and >< mean not equal, and = always stands alone.
    if (first != '=' && (CheckToken('=') || CheckToken(first == '<' ? '>' : '<'))) {
        node->op = !CheckToken('=') ? eoNE : first == '<' ? eoLE : eoGE;
        node->literal = SaveTokenLiteralString();
        NextToken();
    }
    return node;
}

ExprTree TDOVUDUExprParser::ParseNullTest(ExprTree left) {
    // The word IS is saved before moving on, so the node carries its text and position even when
    // NOT follows.
    MarkSaveToken();
    NextToken();
    const bool negated = SkipSymbol("NOT");
    if (!CheckTokenSymbol("NULL")) {
        ExpectedExpressionError(negated ? "NULL" : "NULL or NOT");
    }
    ExprTree node = GetNewExpToken(etBINARY, negated ? eoNE : eoEQ);
    node->left = std::move(left);
    node->right = GetNewExpToken(etCONST);
    // GetNewExpToken has given the constant the text of IS, which is not its own, so it is
    // cleared.
    node->right->literal.clear();
    NextToken();
    return Finish(std::move(node));
}

ExprTree TDOVUDUExprParser::ParsePredicate(ExprTree left, Options options) {
    // Saved at NOT when there is one, otherwise at the predicate's own word; the node's position
    // is taken from there. The negation is folded into the operator, so no separate NOT node
    // arises.
    MarkSaveToken();
    const bool negated = SkipSymbol("NOT");
    ExprTree node = GetNewExpToken(etEXTBINARY);
    auto& arguments = node->arguments;
    arguments.push_back(std::move(left));
    if (SkipSymbol("LIKE")) {
        node->op = negated ? eoNOTLIKE : eoLIKE;
        arguments.push_back(ParseExpression5(options));
        if (SkipSymbol("ESCAPE")) {
            arguments.push_back(ParseExpression8(options));
        }
    } else if (SkipSymbol("BETWEEN")) {
        node->op = negated ? eoNOTBETWEEN : eoBETWEEN;
        // The bounds are parsed below the level of AND, which leaves that word to BETWEEN. In a
        // BETWEEN 1 AND 2 AND b the second AND is the logical one.
        arguments.push_back(ParseExpression5(options));
        ErrorIfNotSkipSymbol("AND");
        arguments.push_back(ParseExpression5(options));
    } else if (SkipSymbol("IN")) {
        node->op = negated ? eoNOTIN : eoIN;
        ParseInList(*node, options);
    } else {
        ExpectedExpressionError("expression");
    }
    return Finish(std::move(node));
}

void TDOVUDUExprParser::ParseInList(TDOVUDUExprToken& predicate, Options options) {
    ErrorIfNotSkipToken('(');
    if (CheckTokenSymbol("SELECT")) {
        // Without a handler the options are replaced by 0, so the sub-select is refused as if it
        // were not permitted.
        Require(onSubSelect ? options : 0, pmAllowSubSelects);
        // The operator tells the negated form from the plain one, so ParsePredicate must set it
        // before the call.
        predicate.op = predicate.op == eoIN ? eoSUBIN : eoNOTSUBIN;
        predicate.arguments.push_back(Nested([this] { return ParseSubSelect(); }));
    } else {
        do {
            predicate.arguments.push_back(ParseExpression5(options));
        } while (SkipToken(','));
    }
    ErrorIfNotSkipToken(')');
}

ExprTree TDOVUDUExprParser::ParseSubSelect() {
    MarkSaveToken();
    ExprTree node = GetNewExpToken(etFIELD);
    const std::size_t start = Mark();
    // Nodes take objectContext as their source, so whatever the handler leaves there is undone,
    // also when it throws, before the rest of the outer expression is parsed.
    const ScopeExit restore([this, outer = objectContext] { objectContext = outer; });
    node->sourceObject = onSubSelect();
    node->isSubSelect = true;
    node->literal = TextSince(start);
    return node;
}

ExprTree TDOVUDUExprParser::ParsePrimary(Options options) {
    switch (Token()) {
        // The value is read from the current token while the argument is formed, before
        // TakeConstant moves on to the next one.
        case kStringToken: return TakeConstant(StringValue(TokenAsString()));
        case kCharacterToken: return TakeConstant(CharacterValue());
        case kIntegerToken:
        case kRealToken: return TakeConstant(NumberValue());
        case kIdentifierToken: return ParseWord(options);
        case kBracketedToken:
        case kQuotedToken:
        case '*': return ParseField(options);
        case '?': {
            Require(options, pmAllowParameters);
            ExprTree parameter = TakeConstant(NullValue());
            // Parameters are numbered from the running count in the order in which they appear, so
            // the first ? after a count of 0 becomes 1.
            parameter->parameterNumber = ++parameterCount;
            return parameter;
        }
        case '(': {
            NextToken();
            // Parsing starts again at the loosest level. Parentheses leave no node of their own,
            // only the grouping of the tree inside them.
            ExprTree tree = ParseExpression1(ForOperand(options));
            ErrorIfNotSkipToken(')');
            return tree;
        }
        default: ExpectedExpressionError("expression");
    }
}

ExprTree TDOVUDUExprParser::TakeConstant(NativeValue value) {
    ExprTree constant = TakeToken(etCONST);
    constant->value = std::move(value);
    return constant;
}

NativeValue TDOVUDUExprParser::CharacterValue() const {
    const auto code = TryStrToInteger(TokenLiteralString().substr(1));
    // The code must fit one byte: 65 gives "A", while 256 is refused.
    if (!code || *code > std::numeric_limits<Byte>::max()) {
        ExpectedExpressionError("character constant");
    }
    return StringValue(UpToTerminator(std::string(1, static_cast<char>(*code))));
}

NativeValue TDOVUDUExprParser::NumberValue() const {
    if (const auto whole = TryStrToInteger(TokenLiteralString())) {
        // 2147483647 is an Integer and 2147483648 a LargeInt. Text that is not accepted as a whole
        // number, such as 1.5, goes on to be read as a float.
        return IntegerValue(*whole, std::in_range<std::int32_t>(*whole) ? DataType::Integer : DataType::LargeInt);
    }
    const auto real = TryStrToAnsiFloat(TokenLiteralString());
    if (!real) {
        ExpectedExpressionError("numeric expression");
    }
    return FloatValue(*real);
}

ExprTree TDOVUDUExprParser::ParseWord(Options options) {
    const std::string_view word = TokenLiteralString();
    // The order of these tests settles what a word means: truth value, NULL, built-in function,
    // custom function, then field. A field that shares its name with one of the others has to be
    // written in brackets or quotes, which take ParsePrimary straight to ParseField.
    if (const auto truth = TryStrToAnsiBoolean(word)) {
        return TakeConstant(BooleanValue(*truth));
    }
    if (CheckTokenSymbol("NULL")) {
        return TakeConstant(NullValue());
    }
    if (const BuiltInFunction* function = FindFunction(word)) {
        return ParseCall(*function, ForOperand(options));
    }
    if (const auto function = FindCustomFunction(word)) {
        return ParseCustomCall(*function, ForOperand(options));
    }
    return ParseField(options);
}

ExprTree TDOVUDUExprParser::ParseField(Options options) {
    const auto readName = [&] {
        std::string name(Trim(TokenAsString()));
        // Checked for both parts of a name, so orders.* needs the permission for all fields as
        // well as the one for a qualifier.
        if (name == "*") {
            Require(options, pmAllowAllFields);
        }
        return name;
    };
    std::string name = readName();
    ExprTree field = TakeToken(etFIELD);
    if (name != "*" && CheckToken('.')) {
        Require(options, pmAllowTableQualifier);
        NextToken();
        if (!TokenIsSymbol() && !CheckToken('*')) {
            ExpectedExpressionError("identifier");
        }
        // The exchange reads the name after the dot into name and hands the earlier one to
        // AliasOf: orders.id gives the alias orders and the field id.
        field->sourceAlias = AliasOf(std::exchange(name, readName()), dataExtension);
        field->literal = SaveTokenLiteralString();
        NextToken();
    }
    field->fieldName = std::move(name);
    return field;
}

}  // namespace dovudu

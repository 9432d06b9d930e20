/*
 * Supplies the small readers from which the statement parsers are built, on top of the expression
 * parser's current token. The Check methods look at that token without moving, while the Skip and
 * Parse methods move past what they accept. An optional clause is tested by its first word and
 * from then on is binding, so a half-written one raises an error instead of being passed over.
 */
#include "engine/sql/parse/sql_reader.h"

#include <algorithm>
#include <utility>

#include "engine/base/text/locale.h"
#include "engine/base/text/strings.h"

namespace dovudu {

// The verifier gets a copy of the error settings, so a later change of context doesn't reach it.
TDOVUDUExprVerifier SqlReader::Verifier() const {
    TDOVUDUExprVerifier verifier;
    verifier.errors = errors;
    return verifier;
}

bool SqlReader::CheckAnySymbol(Words words) const {
    return std::ranges::any_of(words, [this](std::string_view word) { return CheckTokenSymbol(word); });
}

bool SqlReader::SkipPhrase(Words words) {
    // `words` must not be empty. The first word is only looked at here and is consumed by the loop
    // with the others.
    if (!CheckTokenSymbol(*words.begin())) {
        return false;
    }
    for (const std::string_view word : words) {
        ErrorIfNotSkipSymbol(word);
    }
    return true;
}

std::size_t SqlReader::ParseOneOf(Words words, std::string_view expected) {
    const auto found = std::ranges::find_if(words, [this](std::string_view word) { return CheckTokenSymbol(word); });
    if (found == words.end()) {
        // This call must not return, or the index below would be computed from the end of the
        // list.
        ExpectedExpressionError(expected);
    }
    NextToken();
    return static_cast<std::size_t>(found - words.begin());
}

std::string SqlReader::TakeText() {
    // Copied before NextToken, which replaces the current token.
    std::string text = TokenAsString();
    NextToken();
    return text;
}

std::string SqlReader::ParseName(std::string_view expected) {
    if (!TokenIsSymbol() || TokenAsString().empty()) {
        ExpectedExpressionError(expected);
    }
    return TakeText();
}

std::string SqlReader::ParseString(std::string_view expected) {
    if (!TokenIsString()) {
        ExpectedExpressionError(expected);
    }
    return TakeText();
}

int SqlReader::ParseInteger(int maximum) {
    const auto value = CheckToken(kIntegerToken) ? TryStrToInteger(TokenLiteralString()) : std::nullopt;
    // A number too large to convert and one above `maximum` end in the same error. The bound also
    // keeps the cast below from overflowing upwards.
    if (!value || *value > maximum) {
        ExpectedExpressionError("Integer");
    }
    NextToken();
    return static_cast<int>(*value);
}

std::string SqlReader::ParseTableName() {
    std::string name = ParseName("table name");
    // A qualified name is joined again into one string, so sales\orders comes back whole, with its
    // backslash.
    if (SkipToken('\\')) {
        name += '\\' + ParseName("table name");
    }
    return name;
}

ExprTree SqlReader::ParseColumnName(TDOVUDUParseOptions options) {
    // The name is read as an operand and must turn out to be a field, so a constant or a
    // calculation is refused.
    ExprTree name = ParseExpression8(options);
    Verifier().CheckTokenTypes(*name, {etFIELD});
    return name;
}

WrittenExpression SqlReader::ParseWrittenExpression(TDOVUDUParseOptions options) {
    const std::size_t start = Mark();
    ExprTree tokens = ParseExpression1(options);
    // The text can be taken only after the expression is read, when the reader stands behind it.
    return {std::move(tokens), StripCRLFs(TextSince(start))};
}

bool SqlReader::ParseDirection() {
    const bool descending = CheckAnySymbol({"DESC", "DESCENDING"});
    // ASC is consumed but gives false, the same as no direction at all.
    if (descending || CheckAnySymbol({"ASC", "ASCENDING"})) {
        NextToken();
    }
    return descending;
}

std::optional<int> SqlReader::ParseIntegerClause(Words words, int maximum) {
    return SkipPhrase(words) ? std::optional(ParseInteger(maximum)) : std::nullopt;
}

std::optional<int> SqlReader::ParseLocale() {
    if (!SkipSymbol("LOCALE")) {
        return std::nullopt;
    }
    if (SkipSymbol("CODE")) {
        const auto code = CheckToken(kIntegerToken) ? TryStrToInteger(TokenLiteralString()) : std::nullopt;
        // The code is checked while it is still the current token, and ParseInteger then reads it
        // again to move on. The range test comes before the cast, so that a large number can't
        // wrap round to a valid locale.
        if (!code || !std::in_range<int>(*code) || !IsValidLocale(static_cast<int>(*code))) {
            ExpectedExpressionError("locale code");
        }
        return ParseInteger();
    }
    if (!TokenIsSymbol() || !IsValidLocaleConstant(TokenAsString())) {
        ExpectedExpressionError("locale constant");
    }
    return ConvertLocaleConstantToID(TakeText());
}

std::optional<std::string> SqlReader::ParseEncryptedWith() {
    return SkipPhrase({"ENCRYPTED", "WITH"}) ? std::optional(ParseString("String")) : std::nullopt;
}

void SqlReader::ParseTerm() const {
    // The token is looked at but not consumed.
    if (!CheckToken(';') && !CheckToken(kEndToken)) {
        ExpectedExpressionError("end of statement");
    }
}

}  // namespace dovudu

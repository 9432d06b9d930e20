#pragma once

#include <string>
#include <string_view>

#include "engine/base/expr/parse/error_scope.h"

namespace dovudu {

// Splits delimited text into values, delimiters and line ends. It knows nothing of fields or records.
class TDOVUDUImportParser {
public:
    enum class Kind { End, Value, QuotedValue, Delimiter, CarriageReturn, LineFeed };

    ErrorScope errors{.code = DOVUDU_IMPORTERROR, .context = "import data"};
    char fieldDelimiter = ',';
    // The one character that encloses a value; 0 lets either quote do so.
    char textQualifier = 0;
    // Whether blanks before a value are passed over; otherwise they belong to it.
    bool skipBlanks = true;

    // The text is not copied. NextToken reads the first token.
    void SetExpression(std::string_view text, int firstLine = 1);
    Kind NextToken();
    bool CheckToken(Kind kind) const { return kind_ == kind; }
    // The caller has consumed a line end.
    void IncLine();

    // The token as written, and its value: without quotes, doubled quotes made single. With a text qualifier, a value
    // that it does not enclose stands as written.
    std::string_view TokenLiteralString() const { return text_.substr(start_, scan_ - start_); }
    std::string TokenAsString() const;
    TextPosition Position() const { return {line_, static_cast<int>(start_ - lineStart_) + 1}; }

    [[noreturn]] void ExpectedTokenError(char expected) const;
    [[noreturn]] void InvalidExpressionError() const { errors.Invalid(TokenLiteralString(), Position()); }
    [[noreturn]] void InvalidError(std::string_view message) const { errors.Raise(message, Position()); }

private:
    Kind ScanToken();
    void ScanQuoted(char quote);

    std::string_view text_;
    std::size_t start_ = 0;
    std::size_t scan_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
    Kind kind_ = Kind::End;
};

}  // namespace dovudu

/*
 * Cuts the text into tokens on demand, with scan_ as the single read position. NextToken skips
 * blanks and comments, records where the token starts and scans it; the check and skip helpers
 * build on that. Columns are derived from lineStart_, so a line end must be passed through
 * SkipCharacter, which moves it. SetExpression comes first and reads nothing itself.
 */
#include "engine/base/expr/parse/tokenizer.h"

#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Zero is excluded because Peek returns it at the end of the text, where skipping has to stop. The
// other control characters count as blanks, so a punctuation token cannot collide with the kinds 1
// to 7.
bool IsBlank(char c) {
    return c > 0 && c <= ' ';
}

bool IsExponent(char c) {
    return c == 'E' || c == 'e';
}

}  // namespace

std::string ConvertQuotes(char quote, std::string_view text) {
    return ReplaceString(std::string(2, quote), {&quote, 1}, text);
}

void ExprTokenizer::SetExpression(std::string_view text, int lineOffset, int columnOffset) {
    text_ = text;
    scan_ = previousEnd_ = lineStart_ = 0;
    kind_ = kEndToken;
    // The column offset applies to the first line only; later lines start at column 1.
    lineStartPosition_ = {lineOffset, columnOffset};
    current_ = saved_ = {0, lineStartPosition_};
}

char ExprTokenizer::NextToken() {
    // Taken before blanks and comments are skipped, so that TextSince ends right at the previous
    // token.
    previousEnd_ = scan_;
    SkipBlanksAndComments();
    // Set before the scan, so that an error raised within the token points at its start. In "a  ="
    // the second token has offset 3 and, counting from 1, column 4.
    current_ = {scan_, {lineStartPosition_.line, lineStartPosition_.column + static_cast<int>(scan_ - lineStart_)}};
    kind_ = ScanToken();
    return kind_;
}

std::string ExprTokenizer::TokenAsString() const {
    std::string_view text = TokenLiteralString();
    if (kind_ != kStringToken && kind_ != kQuotedToken && kind_ != kBracketedToken) {
        return std::string(text);
    }
    // Both delimiters are present, since ScanDelimited returns only after the closing one. 'it''s'
    // gives it's; doubled double quotes are reduced only in names, not in strings.
    const std::string value = ConvertQuotes('\'', text.substr(1, text.size() - 2));
    return kind_ == kStringToken ? value : ConvertQuotes('"', value);
}

bool ExprTokenizer::SkipToken(char kind) {
    const bool matches = CheckToken(kind);
    if (matches) {
        NextToken();
    }
    return matches;
}

void ExprTokenizer::ErrorIfNotToken(char kind) const {
    if (!CheckToken(kind)) {
        ExpectedTokenError(kind);
    }
}

void ExprTokenizer::ErrorIfNotSkipToken(char kind) {
    ErrorIfNotToken(kind);
    NextToken();
}

bool ExprTokenizer::CheckTokenSymbol(std::string_view word) const {
    return kind_ == kIdentifierToken && SameText(TokenLiteralString(), word);
}

bool ExprTokenizer::SkipSymbol(std::string_view word) {
    return CheckTokenSymbol(word) && SkipToken(kIdentifierToken);
}

void ExprTokenizer::ErrorIfNotSymbol(std::string_view word) const {
    if (!CheckTokenSymbol(word)) {
        ExpectedExpressionError(word);
    }
}

void ExprTokenizer::ErrorIfNotSkipSymbol(std::string_view word) {
    ErrorIfNotSymbol(word);
    NextToken();
}

void ExprTokenizer::ExpectedExpressionError(std::string_view expected, bool saved) const {
    const TokenStart& token = saved ? saved_ : current_;
    if (kind_ == kEndToken) {
        errors.Missing(expected, token.position);
    }
    errors.Expected(expected, TextFrom(token.offset, scan_), token.position);
}

void ExprTokenizer::InvalidExpressionError(bool saved) const {
    const TokenStart& token = saved ? saved_ : current_;
    errors.Invalid(TextFrom(token.offset, scan_), token.position);
}

void ExprTokenizer::ExpectedTokenError(char expected) const {
    // Looks at the text and not at kind_, which still belongs to the previous token when a scan
    // fails midway.
    if (current_.offset == text_.size() || IsLineEnd(text_[current_.offset])) {
        errors.Missing({&expected, 1}, Position());
    }
    errors.Expected({&expected, 1}, TokenLiteralString(), Position());
}

std::string_view ExprTokenizer::TextFrom(std::size_t begin, std::size_t end) const {
    // A mark with nothing read after it lies at or beyond previousEnd_. Without the test the
    // unsigned difference could wrap and yield the rest of the text.
    return begin < end ? std::string_view(text_).substr(begin, end - begin) : std::string_view();
}

// Steps over one character, or one line end.
void ExprTokenizer::SkipCharacter() {
    const char c = text_[scan_++];
    if (IsLineEnd(c)) {
        // CR LF is one line end; a lone CR or LF is one too.
        scan_ += c == '\r' && Peek() == '\n';
        lineStart_ = scan_;
        lineStartPosition_ = {lineStartPosition_.line + 1, 1};
    }
}

void ExprTokenizer::SkipBlanksAndComments() {
    for (;;) {
        if (IsBlank(Peek())) {
            SkipCharacter();
        } else if (Peek() == '-' && Peek(1) == '-') {
            // Stops in front of the line end, which the next round skips as a blank and counts. A
            // comment on the last line runs to the end of the text.
            scan_ = std::min(text_.find_first_of("\r\n", scan_), text_.size());
        } else if (Peek() == '/' && Peek(1) == '*') {
            SkipBlockComment();
        } else {
            return;
        }
    }
}

void ExprTokenizer::SkipBlockComment() {
    for (scan_ += 2; Peek() != '*' || Peek(1) != '/'; SkipCharacter()) {
        if (scan_ == text_.size()) {
            ExpectedTokenError('/');
        }
    }
    scan_ += 2;
}

char ExprTokenizer::ScanToken() {
    // Compares positions, since Peek cannot tell the end from a zero character within the text.
    if (scan_ == text_.size()) {
        return kEndToken;
    }
    const char c = Peek();
    if (IsNumeric(c) || (c == '.' && IsNumeric(Peek(1)))) {
        return ScanNumber();
    }
    ++scan_;
    if (IsAlpha(c)) {
        while (IsAlphaNumeric(Peek()) || IsNonLeading(Peek())) {
            ++scan_;
        }
        return kIdentifierToken;
    }
    switch (c) {
        case '\'': return ScanDelimited(kStringToken, c);
        case '"': return ScanDelimited(kQuotedToken, c);
        case '[': return ScanDelimited(kBracketedToken, ']');
        case '#':
            while (IsNumeric(Peek())) {
                ++scan_;
            }
            return kCharacterToken;
        // Taking it for the end of the text would silently drop what follows, such as a WHERE clause.
        case '\0': errors.Invalid("#0", Position());
        // Operators come one character at a time: "<=" is the token < followed by the token =.
        default: return c;
    }
}

char ExprTokenizer::ScanDelimited(char kind, char closer) {
    for (; Peek() != '\0' && !IsLineEnd(Peek()); ++scan_) {
        if (Peek() == closer) {
            ++scan_;
            // After a doubled closer the loop's own step passes the second one, so 'a''b' is one
            // token. A bracketed name ends at its first ].
            if (kind == kBracketedToken || Peek() != closer) {
                return kind;
            }
        }
    }
    --scan_;
    ExpectedTokenError(closer);
}

char ExprTokenizer::ScanNumber() {
    const bool startsWithPoint = Peek() == '.';
    scan_ += startsWithPoint;
    while (IsNumeric(Peek())) {
        ++scan_;
    }
    const std::size_t digitsEnd = scan_;
    // Deliberately loose: "1.2.3" becomes one real token, and its form is not checked here. A sign
    // belongs to the number only right after the exponent letter, so "1E-5" is one token but "1-5"
    // is three.
    while (IsNumeric(Peek()) || IsExponent(Peek()) || (Peek() == '.' && !startsWithPoint) ||
           ((Peek() == '+' || Peek() == '-') && IsExponent(text_[scan_ - 1]))) {
        ++scan_;
    }
    return startsWithPoint || scan_ != digitsEnd ? kRealToken : kIntegerToken;
}

}  // namespace dovudu

#pragma once

#include <string>
#include <string_view>

#include "engine/base/expr/parse/error_scope.h"

namespace dovudu {

// The kind of a token is one of these or, for punctuation, the character itself.
inline constexpr char kEndToken = 0;
inline constexpr char kIdentifierToken = 1;
inline constexpr char kBracketedToken = 2;  // [name]
inline constexpr char kStringToken = 3;     // 'text'
inline constexpr char kQuotedToken = 4;     // "name"
inline constexpr char kCharacterToken = 5;  // #13
inline constexpr char kIntegerToken = 6;
inline constexpr char kRealToken = 7;

// Reads the text of a filter or of SQL statements, one token at a time and only forwards.
class ExprTokenizer {
public:
    ErrorScope errors;

    // Positions count from the given line and column. NextToken reads the first token.
    void SetExpression(std::string_view text, int lineOffset = 1, int columnOffset = 1);
    const std::string& GetExpression() const { return text_; }

    char NextToken();
    char Token() const { return kind_; }
    TextPosition Position() const { return current_.position; }
    // The token as written, and its value: without delimiters, doubled quotes made single.
    std::string_view TokenLiteralString() const { return TextFrom(current_.offset, scan_); }
    std::string TokenAsString() const;

    bool TokenIsSymbol() const {
        return kind_ == kIdentifierToken || kind_ == kBracketedToken || kind_ == kQuotedToken;
    }
    bool TokenIsString() const { return kind_ == kStringToken; }

    // Check... tests the current token, Skip... also reads on when it matches, ErrorIfNot... raises when it does not.
    bool CheckToken(char kind) const { return kind_ == kind; }
    bool SkipToken(char kind);
    void ErrorIfNotToken(char kind) const;
    void ErrorIfNotSkipToken(char kind);
    // A keyword: a plain identifier, in any case.
    bool CheckTokenSymbol(std::string_view word) const;
    bool SkipSymbol(std::string_view word);
    void ErrorIfNotSymbol(std::string_view word) const;
    void ErrorIfNotSkipSymbol(std::string_view word);

    // Where the current token starts, and the text from such a mark to the end of the previous token.
    std::size_t Mark() const { return current_.offset; }
    std::string_view TextSince(std::size_t mark) const { return TextFrom(mark, previousEnd_); }

    // Remembers the current token. The saved text runs from it to the end of whichever token is current later.
    void MarkSaveToken() { saved_ = current_; }
    std::string_view SaveTokenLiteralString() const { return TextFrom(saved_.offset, scan_); }
    TextPosition SavePosition() const { return saved_.position; }

    // `saved` reports the saved token in place of the current one.
    [[noreturn]] void ExpectedExpressionError(std::string_view expected, bool saved = false) const;
    [[noreturn]] void InvalidExpressionError(bool saved = false) const;
    [[noreturn]] void ExpectedTokenError(char expected) const;

private:
    struct TokenStart {
        std::size_t offset = 0;
        TextPosition position;
    };

    char Peek(std::size_t ahead = 0) const { return scan_ + ahead < text_.size() ? text_[scan_ + ahead] : '\0'; }
    std::string_view TextFrom(std::size_t begin, std::size_t end) const;
    void SkipCharacter();
    void SkipBlanksAndComments();
    void SkipBlockComment();
    char ScanToken();
    char ScanDelimited(char kind, char closer);
    char ScanNumber();

    std::string text_;
    std::size_t scan_ = 0;  // Just after the current token.
    std::size_t previousEnd_ = 0;
    char kind_ = kEndToken;
    TokenStart current_;
    TokenStart saved_;
    std::size_t lineStart_ = 0;
    TextPosition lineStartPosition_;
};

// Makes each doubled `quote` single.
std::string ConvertQuotes(char quote, std::string_view text);

}  // namespace dovudu

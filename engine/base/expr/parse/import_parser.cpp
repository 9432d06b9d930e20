/*
 * Cuts delimited text into tokens without copying it. NextToken marks the start, ScanToken moves
 * scan_ past the token, and the text between the two is what the accessors return. Line ends are
 * tokens too, and the caller must call IncLine after one for later positions to be right.
 */
#include "engine/base/expr/parse/import_parser.h"

#include <algorithm>

#include "engine/base/expr/parse/tokenizer.h"

namespace dovudu {

void TDOVUDUImportParser::SetExpression(std::string_view text, int firstLine) {
    text_ = text;
    start_ = scan_ = lineStart_ = 0;
    line_ = firstLine;
    kind_ = Kind::End;
}

TDOVUDUImportParser::Kind TDOVUDUImportParser::NextToken() {
    // A blank that is itself the delimiter must not be skipped, or empty fields would vanish.
    while (skipBlanks && scan_ < text_.size() && text_[scan_] == ' ' && fieldDelimiter != ' ') {
        ++scan_;
    }
    start_ = scan_;
    kind_ = ScanToken();
    return kind_;
}

void TDOVUDUImportParser::IncLine() {
    ++line_;
    lineStart_ = scan_;
}

std::string TDOVUDUImportParser::TokenAsString() const {
    const std::string_view text = TokenLiteralString();
    if (kind_ == Kind::QuotedValue) {
        return ConvertQuotes(text[0], text.substr(1, text.size() - 2));
    }
    if (textQualifier != 0) {
        return std::string(text);
    }
    // With no qualifier set, doubled quotes of both sorts are made single even in an unquoted
    // value.
    return ConvertQuotes('"', ConvertQuotes('\'', text));
}

void TDOVUDUImportParser::ExpectedTokenError(char expected) const {
    if (start_ == text_.size() || text_[start_] == '\r' || text_[start_] == '\n') {
        errors.Missing({&expected, 1}, Position());
    }
    errors.Expected({&expected, 1}, TokenLiteralString(), Position());
}

TDOVUDUImportParser::Kind TDOVUDUImportParser::ScanToken() {
    if (scan_ == text_.size()) {
        return Kind::End;
    }
    const char c = text_[scan_++];
    if (textQualifier == 0 ? c == '\'' || c == '"' : c == textQualifier) {
        ScanQuoted(c);
        return Kind::QuotedValue;
    }
    if (c == '\r' || c == '\n') {
        return c == '\r' ? Kind::CarriageReturn : Kind::LineFeed;
    }
    if (c == fieldDelimiter) {
        return Kind::Delimiter;
    }
    // A quote inside a value that did not begin with one is ordinary text. The minimum turns "not
    // found" into the end of the text.
    scan_ = std::min(text_.find_first_of(std::string{'\r', '\n', fieldDelimiter}, scan_), text_.size());
    return Kind::Value;
}

void TDOVUDUImportParser::ScanQuoted(char quote) {
    for (; scan_ < text_.size() && text_[scan_] != '\r' && text_[scan_] != '\n'; ++scan_) {
        // In 'it''s' the first inner quote is followed by another, so the pair is passed over; the
        // last one is not, and scan_ stops just behind it. A line end before the closing quote is
        // an error.
        if (text_[scan_] == quote && (++scan_ == text_.size() || text_[scan_] != quote)) {
            return;
        }
    }
    --scan_;
    ExpectedTokenError(quote);
}

}  // namespace dovudu

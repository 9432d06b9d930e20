#pragma once

#include <QStringList>
#include <vector>

// Just enough reading of texts and scripts to find the design's own names in them.
namespace platform::report {

// The position after the string literal or comment that starts at `at`; `at` when none does.
qsizetype SkipLiteral(const QString& source, qsizetype at);

// The position of the bracket that closes the one at `open`; -1 when there is none.
qsizetype FindClosing(const QString& source, qsizetype open);

// Splits at each `separator` that stands alone (so not at "||") outside brackets and literals, and trims the parts.
QStringList SplitOutside(const QString& source, QChar separator);

struct TextPiece {
    QString literal;     // stands before the expression
    QString expression;  // empty after the last literal
    QString format;
};

// "Total [Amount|0.00] due" as its pieces. "[[" stands for a bracket.
std::vector<TextPiece> SplitText(const QString& text);

}  // namespace platform::report

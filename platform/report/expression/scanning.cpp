/*
 * Scans texts and scripts for brackets, separators and embedded expressions without parsing the
 * language. The other functions step through source by way of the literal skipper, so brackets and
 * separators inside quotes or comments do not count. Splitting a text builds on both the bracket
 * matcher and the separator splitter.
 */
#include "platform/report/expression/scanning.h"

namespace platform::report {
namespace {

int Nesting(QChar character) {
    return QStringView(u"([{").contains(character) ? 1 : QStringView(u")]}").contains(character) ? -1 : 0;
}

// An end that is missing makes the literal or comment run to the end of the source.
qsizetype After(const QString& source, QStringView end, qsizetype from) {
    const qsizetype found = source.indexOf(end, from);
    return found < 0 ? source.size() : found + end.size();
}

// Moves by at least one character, so the loops that use it come to an end.
qsizetype Advance(const QString& source, qsizetype at) {
    return std::max(SkipLiteral(source, at), at + 1);
}

}  // namespace

qsizetype SkipLiteral(const QString& source, qsizetype at) {
    const QStringView rest = QStringView(source).mid(at);
    if (rest.startsWith(u"//"))
        return After(source, u"\n", at);
    if (rest.startsWith(u"/*"))
        return After(source, u"*/", at + 2);
    if (!rest.startsWith('"') && !rest.startsWith('\''))
        return at;
    // A backslash takes the next character with it, so an escaped quote does not end the literal.
    for (qsizetype i = 1; i < rest.size(); i += rest[i] == '\\' ? 2 : 1) {
        if (rest[i] == rest[0])
            return at + i + 1;
    }
    return source.size();
}

// There must be an opening bracket at the start position, since the depth is tested right after
// the first character. For "(a[1])" the depth goes 1, 2, 1, 0 and the result is 5.
qsizetype FindClosing(const QString& source, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < source.size(); i = Advance(source, i)) {
        depth += Nesting(source[i]);
        if (depth == 0)
            return i;
    }
    return -1;
}

QStringList SplitOutside(const QString& source, QChar separator) {
    QStringList parts;
    qsizetype start = 0;
    int depth = 0;
    for (qsizetype i = 0; i < source.size(); i = Advance(source, i)) {
        depth += Nesting(source[i]);
        if (depth != 0 || source[i] != separator)
            continue;
        // Steps over both signs of a doubled separator, so "a||b|0.00" splits into "a||b" and
        // "0.00".
        if (i + 1 < source.size() && source[i + 1] == separator) {
            ++i;
            continue;
        }
        parts << source.mid(start, i - start).trimmed();
        start = i + 1;
    }
    // There is at least one part, an empty one for an empty source, so callers may take the first
    // without a check.
    return parts << source.mid(start).trimmed();
}

std::vector<TextPiece> SplitText(const QString& text) {
    std::vector<TextPiece> pieces;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (QStringView(text).mid(i).startsWith(u"[[")) {
            literal += text[i++];
            continue;
        }
        const qsizetype close = text[i] == '[' ? FindClosing(text, i) : -1;
        const QStringList inside = close < 0 ? QStringList() : SplitOutside(text.mid(i + 1, close - i - 1), '|');
        // A bracket that is never closed, or has no expression in it, stays as ordinary text.
        if (inside.value(0).isEmpty()) {
            literal += text[i];
            continue;
        }
        // "Total [Amount|0.00] due" gives "Total " with Amount and 0.00 here, and " due" as a last
        // piece without an expression.
        pieces.push_back({std::exchange(literal, {}), inside[0], inside.value(1)});
        i = close;
    }
    if (!literal.isEmpty())
        pieces.push_back({literal});
    return pieces;
}

}  // namespace platform::report

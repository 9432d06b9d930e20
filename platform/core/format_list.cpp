/*
 * Expands a printf-like pattern by finding its specifiers with one regular expression and copying
 * the text between them. For each specifier FormatList picks an argument, ArgumentText turns it
 * into text by type, and the width is applied last, padding but not cutting. When ArgumentText
 * gives nothing, FormatList throws the same UserError as for a missing argument.
 */
#include <QRegularExpression>
#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace platform {
namespace {

std::optional<double> NumberOf(const FormatArg& arg) {
    if (const auto* whole = std::get_if<std::int64_t>(&arg.value))
        return static_cast<double>(*whole);
    if (const auto* number = std::get_if<double>(&arg.value))
        return *number;
    return std::nullopt;
}

QString WholeText(const FormatArg& arg, int base, int leastDigits) {
    const auto* exact = std::get_if<std::int64_t>(&arg.value);
    // A whole argument is used directly, since a double would lose digits above 2^53. Text must
    // have been ruled out before this point, because std::get would throw on it.
    const std::int64_t whole = exact ? *exact : std::llround(std::get<double>(arg.value));
    // The sign is taken off and put back so that the zeros go behind it: -5 with three digits
    // gives "-005".
    const QString digits = QString::number(whole, base).toUpper().remove('-');
    return (whole < 0 ? "-" : "") + digits.rightJustified(leastDigits, '0');
}

// Nothing when the type does not suit the argument.
std::optional<QString> ArgumentText(char type, std::optional<int> precision, const FormatArg& arg) {
    const auto number = NumberOf(arg);
    if (type == 's')
        return (number ? FloatToStr(*number) : std::get<QString>(arg.value)).left(precision.value_or(-1));
    if (!number)
        return std::nullopt;
    switch (type) {
        case 'd': return WholeText(arg, 10, precision.value_or(0));
        case 'x': return WholeText(arg, 16, precision.value_or(0));
        case 'f': return FormatFixed(*number, precision.value_or(2));
        case 'n': return FormatNumber(*number, precision.value_or(2));
        case 'm': return FormatMoney(*number, precision.value_or(2));
        // With a precision the number goes through text and back to lose its extra digits: 1234.5
        // with precision 2 gives "1200".
        case 'g': return FloatToStr(precision ? QString::number(*number, 'g', *precision).toDouble() : *number);
        case 'e': return FormatFloat("0." + QString(std::max(precision.value_or(15) - 1, 0), '0') + "E+000", *number);
        default: return std::nullopt;
    }
}

}  // namespace

QString FormatList(QStringView pattern, std::span<const FormatArg> args) {
    // The type may match nothing, so a lone "%" at the end is still found and ends in the error
    // below.
    static const QRegularExpression kSpecifier(R"(%(?:(\d{1,3}):)?(-)?(\d{1,3})?(?:\.(\d{1,2}))?(.?))");
    QString text;
    qsizetype copied = 0;
    size_t next = 0;
    for (const QRegularExpressionMatch& match : kSpecifier.globalMatch(pattern.toString())) {
        text += pattern.mid(copied, match.capturedStart() - copied);
        copied = match.capturedEnd();
        if (match.capturedView() == u"%%") {
            text += '%';
            continue;
        }
        // An index also moves the count for what follows: after "%1:s" a plain "%s" takes args[2].
        if (match.hasCaptured(1))
            next = match.captured(1).toUInt();
        const char type = *match.captured(5).toLower().toLatin1().constData();
        const auto precision = ParseInt(match.capturedView(4));
        const auto value = next < args.size() ? ArgumentText(type, precision, args[next++]) : std::nullopt;
        if (!value)
            throw UserError(QString("The format '%1' does not suit its values").arg(pattern));
        const int width = match.captured(3).toInt();
        text += match.hasCaptured(2) ? value->leftJustified(width) : value->rightJustified(width);
    }
    return text += pattern.mid(copied);
}

}  // namespace platform

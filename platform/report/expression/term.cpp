/*
 * Evaluates compiled expressions as conditions, as shown text and as values. A Template joins its
 * literals with what Show makes of each term; when it is a single bare term, Read passes the value
 * on instead, so that a number stays a number. Nothing is kept between calls: each one reads the
 * terms anew.
 */
#include "platform/report/expression/term.h"

#include "platform/core/format.h"

namespace platform::report {

bool Term::Holds() const {
    if (!read)
        return true;
    const Value value = read();
    if (value.IsNumber())
        return value.AsFloat() != 0;
    // Text holds unless it is empty, so even the text "0" does.
    return value.Is<bool>() ? value.AsBoolean() : !value.AsString().isEmpty();
}

QString Show(const Value& value, FieldType type, const QString& format) {
    const bool money = format == kMoneyFormat;
    // A picture with neither 0 nor # is taken to be for dates, and a number ignores it.
    const bool forNumbers = money || format.contains('0') || format.contains('#');
    if (value.IsNumber()) {
        if (money || (!forNumbers && type == FieldType::Currency))
            return FormatMoney(value.AsFloat());
        return FormatFloat(forNumbers ? format : QString(), value.AsFloat());
    }
    if (value.Is<Date>() && value.AsDate().IsZero())
        return {};
    if (!format.isEmpty() && !forNumbers) {
        if (value.Is<Time>())
            return FormatDateTime(format, DateTime({}, value.AsTime()));
        if (value.Is<Date>() || value.Is<DateTime>())
            return FormatDateTime(format, value.AsDateTime());
    }
    return value.AsString();
}

const Template::Part* Template::Sole() const {
    return parts_.size() == 1 && parts_[0].literal.isEmpty() && parts_[0].term ? &parts_[0] : nullptr;
}

QString Template::Text(bool escapeHtml) const {
    QString text;
    for (const Part& part : parts_) {
        text += part.literal;
        if (!part.term)
            continue;
        const QString shown = Show(part.term.read(), part.term.type, part.format);
        // Escaping comes before the line breaks go in, or their tags would be shown as text.
        text += escapeHtml ? shown.toHtmlEscaped().replace('\n', "<br>") : shown;
    }
    return text;
}

Value Template::Read() const {
    const Part* sole = Sole();
    return sole ? sole->term.read() : Value(Text());
}

}  // namespace platform::report

/*
 * Turns column comparisons into SQL text and joins such texts under AND or OR. A value becomes a
 * literal by its type, and quotes go round those that fall through to plain text.
 */
#include "kovra/common/reports/conditions.h"

#include <QLocale>

#include "kovra/procs/xprocs.h"

namespace kovra {
namespace {

QString Literal(const Value& value) {
    if (value.IsNull())
        return "NULL";
    if (value.Is<bool>())
        return value.AsBoolean() ? "True" : "False";
    if (value.IsNumber())
        return QString::number(value.AsFloat(), 'f', QLocale::FloatingPointShortest);
    if (value.Is<Date>())
        return ADateStr(value.AsDate());
    if (value.Is<Time>())
        return QuotedStr(value.AsTime().ToQTime().toString("HH:mm:ss"));
    return QuotedStr(value.AsString());
}

// Blank conditions are dropped first, and the rest are bracketed so that an OR inside one cannot
// mix with the word outside: "a = 1", "" and "b = 2" give "(a = 1) AND (b = 2)".
QString Joined(Conditions conditions, const QString& word) {
    conditions.removeAll(QString());
    return conditions.isEmpty() ? QString() : '(' + conditions.join(") " + word + " (") + ')';
}

}  // namespace

QString Compared(const QString& column, const char* relation, const Value& value) {
    return column + ' ' + relation + ' ' + Literal(value);
}

QString AllOf(const Conditions& conditions) {
    return Joined(conditions, "AND");
}

QString AnyOf(const Conditions& conditions) {
    return Joined(conditions, "OR");
}

}  // namespace kovra

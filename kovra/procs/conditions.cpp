/*
 * Keeps the program's own text and the values from outside apart until a condition is written,
 * either with literals for a table filter or with named parameters for a statement. The text
 * before value i is texts_[i] and the text after it is texts_[i + 1], so whatever adds a value
 * must add a text behind it. Append only lengthens the last text, which keeps that count right.
 * The joining functions build on the same two lists, so values stay separate however deeply
 * conditions are nested.
 */
#include "kovra/procs/conditions.h"

#include <QLocale>

#include "platform/core/xprocs.h"

namespace kovra {

QString Literal(const Value& value) {
    if (value.IsNull())
        return "NULL";
    if (value.Is<bool>())
        return value.AsBoolean() ? "True" : "False";
    // Fixed notation keeps an exponent out of the text, and the shortest precision writes 0.1
    // without a tail of digits.
    if (value.IsNumber())
        return QString::number(value.AsFloat(), 'f', QLocale::FloatingPointShortest);
    if (value.Is<Date>())
        return ADateStr(value.AsDate());
    if (value.Is<Time>())
        return QuotedStr(value.AsTime().ToQTime().toString("HH:mm:ss"));
    return QuotedStr(value.AsString());
}

Condition::Condition(const QString& text) : texts_{text} {}

Condition Condition::Compared(const QString& column, const char* relation, const Value& value) {
    Condition condition(column + ' ' + relation + ' ');
    condition.values_.push_back(value);
    // The empty text gives Followed and Joined a place to write after the value: "A = " and ""
    // around 5.
    condition.texts_.emplace_back();
    return condition;
}

Condition Condition::In(const QString& column, const std::vector<Value>& values) {
    // Without values the text would end as "IN ()", which is not valid SQL.
    if (values.empty())
        return Nothing();
    Condition condition(column + " IN (");
    for (const Value& value : values) {
        // The comma belongs to the text between two values: for 3 and 7 the texts become "X IN (",
        // ", " and ")".
        if (!condition.values_.empty())
            condition.texts_.back() += ", ";
        condition.values_.push_back(value);
        condition.texts_.emplace_back();
    }
    condition.texts_.back() += ')';
    return condition;
}

Condition Condition::Nothing() {
    return Condition("1 = 0");
}

Condition Condition::Followed(const QString& text) const {
    Condition condition = *this;
    condition.Append(text);
    return condition;
}

void Condition::Append(const QString& text) {
    texts_.back() += text;
}

void Condition::AppendCondition(const Condition& other) {
    // The other's first text continues the last one here, so there is still one more text than
    // values.
    texts_.back() += other.texts_.front();
    for (std::size_t i = 0; i < other.values_.size(); ++i) {
        values_.push_back(other.values_[i]);
        texts_.push_back(other.texts_[i + 1]);
    }
}

Condition Condition::Joined(const QList<Condition>& conditions, const QString& word) {
    Condition joined;
    for (const Condition& condition : conditions) {
        if (condition.IsEmpty())
            continue;
        // The first condition that is not empty opens the bracket, wherever it stands in the list.
        // For a and b the text grows from "(a" to "(a) OR (b", and the last bracket is closed
        // after the loop.
        joined.Append(joined.IsEmpty() ? "(" : ") " + word + " (");
        joined.AppendCondition(condition);
    }
    if (!joined.IsEmpty())
        joined.Append(")");
    return joined;
}

QString Condition::FilterText() const {
    QString text = texts_.front();
    for (std::size_t i = 0; i < values_.size(); ++i)
        text += Literal(values_[i]) + texts_[i + 1];
    return text;
}

// A null is written as such, since a parameter without a value compares with nothing; and so are dates and times,
// which the engine compares with a date column only as literals.
QString Condition::SqlText(Parameters& parameters) const {
    QString text = texts_.front();
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const Value& value = values_[i];
        if (value.IsNull() || value.Is<Date>() || value.Is<Time>()) {
            text += Literal(values_[i]);
        } else {
            // Numbering goes on from the list as given, so several conditions can share one
            // statement: after two parameters the next is c3.
            const QString name = QString("c%1").arg(parameters.size() + 1);
            parameters.emplace_back(name, values_[i]);
            text += ':' + name;
        }
        text += texts_[i + 1];
    }
    return text;
}

QString FilterText(const Conditions& conditions) {
    QStringList texts;
    for (const Condition& condition : conditions) {
        if (!condition.IsEmpty())
            texts.append(condition.FilterText());
    }
    // A joined condition is written as "(a) OR (b)": beside others it keeps its own parentheses, or the "and"
    // would bind its last part alone.
    if (texts.size() > 1) {
        for (QString& text : texts) {
            if (text.startsWith('('))
                text = '(' + text + ')';
        }
    }
    return texts.join(" and ");
}

Condition Containing(const QString& column, const QString& text, Letters letters) {
    QString pattern = text;
    // The backslash must be doubled first, or those put before "%" and "_" would be doubled too.
    // "50%" ends as "%50\%%".
    pattern.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    pattern = '%' + pattern + '%';
    if (letters == Letters::AsTyped)
        return Compared(column, "LIKE", pattern).Followed(" ESCAPE '\\'");
    // The relation leaves a bracket open around the value, which the following text closes.
    return Compared("UPPER(" + column + ')', "LIKE UPPER(", pattern).Followed(") ESCAPE '\\'");
}

Condition AllOf(const Conditions& conditions) {
    return Condition::Joined(conditions, "AND");
}

Condition AnyOf(const Conditions& conditions) {
    return Condition::Joined(conditions, "OR");
}

}  // namespace kovra

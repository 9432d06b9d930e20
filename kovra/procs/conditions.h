#pragma once

// Conditions for table filters and SQL alike, in the language that the two share. The text of a condition is the
// program's own; whatever comes from a user or a stored row goes in as a value. A query passes the values as its
// parameters; a table's filter, which takes none, has them written as literals here and nowhere else.
//
//     FilterRows(tCodes, {Equals("CodeType", kind), "Hide = False"});
//     data.Query("Owing", "SELECT * FROM Tran", {Compared("Tran.TranDate", ">=", from), AnyOf(kinds)}, "");

#include <QList>
#include <QString>
#include <utility>
#include <vector>

#include "platform/dataset/value.h"

namespace kovra {

class Condition {
public:
    Condition() = default;
    // Text that holds no value from outside: "FullyPaid = False".
    Condition(const char* text) : Condition(QString(text)) {}
    Condition(const QString& text);

    // `column` and `relation` are the program's own: Compared("Tran.TranDate", ">=", date).
    static Condition Compared(const QString& column, const char* relation, const platform::Value& value);
    // `column` IN (values...); a list without values holds for no row.
    static Condition In(const QString& column, const std::vector<platform::Value>& values);
    // Holds for no row: a list that stays empty until its filters are applied.
    static Condition Nothing();

    // The condition with more of the program's own text after it: Compared(...).Followed(" ESCAPE '\\'").
    Condition Followed(const QString& text) const;

    bool IsEmpty() const { return values_.empty() && texts_.front().isEmpty(); }

    // For a table's filter: the values as literals.
    QString FilterText() const;
    // For a statement: each text, number and truth as a parameter, :c1, :c2 and so on from the number of `parameters`
    // given; a null, a date or a time as a literal.
    using Parameters = std::vector<std::pair<QString, platform::Value>>;
    QString SqlText(Parameters& parameters) const;

    // Joins conditions with a word between them, each in brackets; those that are empty count for nothing.
    static Condition Joined(const QList<Condition>& conditions, const QString& word);

private:
    void Append(const QString& text);
    void AppendCondition(const Condition& other);

    std::vector<QString> texts_{QString()};  // around the values: one more than there are values
    std::vector<platform::Value> values_;
};

// All of them must hold. An empty one counts for nothing.
using Conditions = QList<Condition>;

inline Condition Compared(const QString& column, const char* relation, const platform::Value& value) {
    return Condition::Compared(column, relation, value);
}
inline Condition Equals(const QString& column, const platform::Value& value) {
    return Condition::Compared(column, "=", value);
}

// `column` holds `text` anywhere, in its case or in any. The text's own "%" and "_" stand for themselves.
enum class Letters { AsTyped, AnyCase };
Condition Containing(const QString& column, const QString& text, Letters letters);

// As one condition; empty when there are none.
Condition AllOf(const Conditions& conditions);
Condition AnyOf(const Conditions& conditions);

// Those that are not empty, as one filter of a table: "A and B".
QString FilterText(const Conditions& conditions);

// A value as SQL and filters write it.
QString Literal(const platform::Value& value);

}  // namespace kovra

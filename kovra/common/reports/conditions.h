#pragma once

// Conditions in the language that SQL and table filters share. A column is the program's own text; whatever comes from
// the user goes in as a typed value.

#include <QStringList>

#include "platform/dataset/value.h"

namespace kovra {

// All of them must hold. An empty one counts for nothing.
using Conditions = QStringList;

// Compared("Tran.TranDate", ">=", date)
QString Compared(const QString& column, const char* relation, const platform::Value& value);
inline QString Equals(const QString& column, const platform::Value& value) {
    return Compared(column, "=", value);
}

// As one condition; empty when there are none.
QString AllOf(const Conditions& conditions);
QString AnyOf(const Conditions& conditions);

}  // namespace kovra

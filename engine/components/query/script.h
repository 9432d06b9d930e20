#pragma once

#include <QString>
#include <vector>

#include "platform/dataset/field_def.h"

namespace dovudu {

struct ScriptParameter {
    QString name;  // empty for a lone ":" or a "?"
    platform::FieldType type = platform::FieldType::Unknown;
};

struct ScriptStatement {
    QString text;  // without its ";", and with a "?" for each parameter
    int line = 1;  // where it starts in the script
    int column = 1;
    std::vector<ScriptParameter> parameters;  // one for each "?"
};

// Cuts a script at its semicolons, leaving out what holds only blanks and comments. A parameter is :Name, :"Name" or
// :[Name], with an optional ::TYPE. Nothing counts inside quotes, brackets and comments.
std::vector<ScriptStatement> ParseSQL(const QString& script);

}  // namespace dovudu

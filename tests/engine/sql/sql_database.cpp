/*
 * Runs SQL against the test database and turns the result into lines of text that a test can
 * compare. Run executes the text and, if that leaves an open result, RowsOf walks it from first
 * row to last while TextOf writes the fields.
 */
#include "sql_database.h"

#include <fmt/format.h>

namespace testing_support {
namespace {

std::string TextOf(const platform::Field& field) {
    if (field.IsNull()) {
        return "NULL";
    }
    if (platform::IsNumber(field.Type())) {
        // Adding 0.0 turns a negative zero into a plain one, which would otherwise print as "-0".
        return fmt::format("{:.15g}", field.AsFloat() + 0.0);
    }
    const bool isDate = field.Type() == platform::FieldType::Date;
    return platform::FormatValue(field.AsValue(), field.Type(), isDate ? "yyyy-mm-dd" : "").toStdString();
}

}  // namespace

TextRows RowsOf(dovudu::TDOVUDUQuery& query) {
    TextRows rows;
    for (query.First(); !query.Eof(); query.Next()) {
        std::vector<std::string> values;
        for (const platform::Field* field : query.Fields()) {
            values.push_back(TextOf(*field));
        }
        rows.push_back(fmt::format("{}", fmt::join(values, " | ")));
    }
    return rows;
}

TextRows SqlDatabase::Run(const std::string& sql, bool requestLive) {
    dovudu::TDOVUDUQuery query(Database(), QString::fromStdString(sql));
    query.SetRequestLive(requestLive);
    query.ExecSQL();
    return query.Active() ? RowsOf(query) : TextRows();
}

}  // namespace testing_support

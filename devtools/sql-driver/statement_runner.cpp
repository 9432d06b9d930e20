#include "devtools/sql-driver/statement_runner.h"

#include <fmt/format.h>

#include <istream>
#include <ostream>

#include "engine/components/data/native_values.h"
#include "engine/components/query.h"
#include "platform/core/format.h"

namespace sql_driver {
namespace {

std::string TimeText(platform::Time time) {
    const char* picture = time.Millisecond() == 0 ? "hh:nn:ss" : "hh:nn:ss.zzz";
    return platform::FormatDateTime(picture, platform::DateTime({}, time)).toStdString();
}

struct CellWriter {
    std::string operator()(std::monostate) const { return "\\N"; }
    std::string operator()(bool value) const { return value ? "true" : "false"; }
    std::string operator()(qint64 value) const { return std::to_string(value); }
    std::string operator()(double value) const { return fmt::format("{:.15g}", value == 0 ? 0 : value); }
    std::string operator()(platform::Date date) const {
        return platform::FormatDateTime("yyyy-mm-dd", date).toStdString();
    }
    std::string operator()(platform::Time time) const { return TimeText(time); }
    std::string operator()(platform::DateTime moment) const {
        return (*this)(moment.DatePart()) + ' ' + TimeText(moment.TimePart());
    }
    std::string operator()(const QByteArray& bytes) const { return bytes.toHex().toStdString(); }
    std::string operator()(QString text) const {
        return text.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r").toStdString();
    }
};

// What a statement that maintains a table logs. A verification's or a repair's first and last lines say when it began
// and ended; any line between them is a fault that it found.
struct MaintenanceLog {
    std::string text;
    int lines = 0;
    bool checked = false;  // a table was verified or repaired

    void Listen(dovudu::TDOVUDUQuery& query) {
        query.OnVerifyLog += [this](const QString& line) { Add(line, true); };
        query.OnRepairLog += [this](const QString& line) { Add(line, true); };
        query.OnUpgradeLog += [this](const QString& line) { Add(line, false); };
    }
    void Add(const QString& line, bool check) {
        text += "#log " + CellWriter()(line) + '\n';
        ++lines;
        checked |= check;
    }
    std::string Closed() const { return checked ? text + fmt::format("#sound {}\n", lines <= 2) : text; }
};

// The rows, or the lines that the statement logged, and the closing line. Nothing is written of the rows of a
// statement that fails while it is read; what it logged comes before its error.
std::string Run(dovudu::TDOVUDUDatabase& database, const std::string& sql) {
    MaintenanceLog log;
    dovudu::TDOVUDUQuery query(database, dovudu::FromMessage(sql));
    log.Listen(query);
    try {
        query.ExecSQL();
    } catch (const std::exception& error) {
        return log.text + ErrorLine(error);
    }
    if (!query.Active())
        return log.Closed() + fmt::format("#ok {}", query.RowsAffected());

    std::string text;
    int rows = 0;
    query.ForEach([&] {
        for (const platform::Field* field : query.Fields())
            text += CellText(field->AsValue()) + (field == query.Fields().back() ? '\n' : '\t');
        ++rows;
    });
    return text + fmt::format("#ok {}", rows);
}

}  // namespace

std::string CellText(const platform::Value& value) {
    return std::visit(CellWriter(), value.Raw());
}

std::string ErrorLine(const std::exception& error) {
    const QString message = dovudu::FromMessage(error.what()).replace('\r', ' ').replace('\n', ' ');
    return fmt::format("#error {} {}", dovudu::ConvertExceptionToCode(error), message.toStdString());
}

void RunStatements(dovudu::TDOVUDUDatabase& database, std::istream& input, std::ostream& output) {
    for (std::string line; std::getline(input, line);) {
        try {
            output << Run(database, line) << std::endl;
        } catch (const std::exception& error) {
            output << ErrorLine(error) << std::endl;
        }
    }
}

}  // namespace sql_driver

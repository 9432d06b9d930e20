#pragma once

// The text-file export: each definition of AcctExport is a query whose rows become one delimited text file, written
// with the settings of the one row of SystemAcctExport.
//
// A qualifier inside a value is doubled, so that a reader finds where the value ends. A definition's name becomes part
// of a path, so one that could lead out of the folder is refused; and since definitions travel between companies in
// exchange files, only a SELECT is run.

#include <QString>
#include <functional>
#include <optional>

#include "kovra/procs/company.h"
#include "platform/core/date_time.h"

namespace kovra {

struct ExportFormat {
    bool columnTitles = true;
    QString delimiter = ",";
    QString qualifier;  // none, ' or "
    QString dateOrder = "DMY";
    QString dateDelimiter = "/";
    QString currencySymbol;
    QString trueText = "True";
    QString falseText = "False";
    QString folder;
    QString extension;
    bool stampNames = false;
};
ExportFormat ReadExportFormat(Company& company);

// Throws a UserError when `name` is empty or holds a separator of folders or "..".
void CheckExportName(const QString& name);

// The stamp of a run's files, "yyyy-mm-dd_hh-mm-ss", or empty when the format puts none in their names.
QString RunStamp(const ExportFormat& format, const DateTime& now);
// FOLDER/[STAMP ]NAME.EXTENSION
QString ExportFilePath(const ExportFormat& format, const QString& stamp, const QString& name);

// One value as the file holds it.
QString TextValue(const Field& field, const ExportFormat& format);

// Writes the rows, which are open, to a new file at `path` (one that is there is replaced). Throws a UserError when the
// file cannot be written.
void WriteExportFile(Dataset& rows, const ExportFormat& format, const QString& path,
                     const std::function<void()>& rowDone = {});

struct ExportProgress {
    std::function<void(const QString& text)> status;
    std::function<void(int percent)> loading;  // while a query runs
    std::function<void(int rows)> exporting;   // before the rows of a definition are written
    std::function<void()> rowDone;
    std::function<void()> definitionDone;
};
struct ExportFailure {
    QString name;    // of the definition that failed
    QString reason;  // what went wrong
};
// Runs every definition in order, with date1 and date2 set to the dates and string1 to string3 empty. Stops at the
// first that fails, and says which it was and why; nothing when every file was written. Throws a UserError, and writes
// nothing, when the settings name no folder.
std::optional<ExportFailure> RunExports(Company& company, Date from, Date to, const ExportProgress& progress = {});

// Whether the query of a definition may be run: one SELECT statement.
bool IsRunnableExport(const QString& sql);

}  // namespace kovra

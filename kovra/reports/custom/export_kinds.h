#pragma once

// What the data export wizard writes: seven kinds of data, each the rows of its own table with the columns the user
// ticks, as one delimited line per row.

#include <QString>
#include <QStringList>
#include <vector>

#include "kovra/procs/company.h"
#include "platform/core/date_time.h"

namespace kovra {

struct ExportColumn {
    QString display;  // also the key of its tick in a saved definition
    QString field;
};

struct ExportKind {
    QString caption;
    QString filePrefix;  // followed by the date and ".csv"
    const TableSchema* table;
    QStringList tranTypes;  // the documents of Tran that belong to the kind; empty for all rows
    QString fieldsLabel;
    std::vector<ExportColumn> columns;
};

// In the order of the wizard's choice.
const std::vector<ExportKind>& ExportKinds();

struct ExportFormat {
    QString delimiter = ",";
    QString qualifier = "\"";
    bool titles = false;
    QString dateOrder = "DMY";  // DMY, MDY, YMD or YDM
    QString dateDelimiter = "/";
    QString timeDelimiter = ":";
    QString logicalTrue = "True";
    QString logicalFalse = "False";
};

// A value as the file holds it: texts between qualifiers, with a qualifier inside doubled; numbers, dates, times and
// truths bare, in the format's notation.
QString ExportText(const Value& value, FieldType type, const ExportFormat& format, bool money);
QString ExportDate(Date date, const ExportFormat& format);

// Writes the title row when asked, then a line for each row of the kind, to `path`; gives the number of rows.
// `progress` hears the running number and the total.
int WriteExport(Company& company, const ExportKind& kind, const std::vector<ExportColumn>& columns,
                const ExportFormat& format, const QString& path, const std::function<void(int, int)>& progress = {});

}  // namespace kovra

/*
 * Runs the stored export queries one after another and writes each result to a delimited text
 * file. RunExports reads the settings and the time stamp once, so the files of a run share both;
 * it then checks each definition, fills its parameters, opens it and hands the rows to
 * WriteExportFile. TextValue turns a field into text by its type. An error while a definition is
 * checked, loaded or written becomes an ExportFailure that ends the run, while a missing folder is
 * thrown before any file is opened.
 */
#include "kovra/accounting/files/export_files.h"

#include <QDir>
#include <QFile>

#include "kovra/common/query/query_model.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/schema/accounting_tables.h"
#include "platform/core/ansi.h"
#include "platform/core/clock.h"
#include "platform/forms/window/prompts.h"

namespace kovra {
namespace {

QString QualifierOf(const QString& setting) {
    if (setting == "S")
        return "'";
    if (setting == "D")
        return "\"";
    return {};
}

// With the qualifier ', O'Brien becomes 'O''Brien'; with none, the text goes out unchanged.
QString Qualified(const QString& text, const QString& qualifier) {
    if (qualifier.isEmpty())
        return text;
    QString doubled = text;
    doubled.replace(qualifier, qualifier + qualifier);
    return qualifier + doubled + qualifier;
}

// 5 March 2024 with "MDY" and "-" gives 03-05-2024. A zero date gives an empty text, and so does
// an order other than the three below.
QString DateText(Date date, const ExportFormat& format) {
    if (date.IsZero())
        return {};
    const QString day = QString("%1").arg(date.Day(), 2, 10, QChar('0'));
    const QString month = QString("%1").arg(date.Month(), 2, 10, QChar('0'));
    const QString year = QString("%1").arg(date.Year(), 4, 10, QChar('0'));
    const QString& d = format.dateDelimiter;
    if (format.dateOrder == "DMY")
        return day + d + month + d + year;
    if (format.dateOrder == "MDY")
        return month + d + day + d + year;
    if (format.dateOrder == "YMD")
        return year + d + month + d + day;
    return {};
}

// Owns the open file and turns its failures into UserErrors that carry the path. Opening empties a
// file that is already there, so the old content is gone even when a later write fails. Finish has
// to be called at the end, since destroying a QFile closes it without reporting a failed write.
class ExportFile {
public:
    explicit ExportFile(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw UserError(
                QString("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file_.errorString()));
    }

    void WriteLine(const QString& line) {
        // The file is opened without QIODevice::Text, so the line end is written out here in full.
        const std::string bytes = platform::ToAnsi(line) + "\r\n";
        if (file_.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            throw UserError(QString("The file %1 could not be written to the end: %2")
                                .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString()));
    }

    void Finish() {
        // QFile buffers its writes, so a full disk may show itself only at this flush; close()
        // gives no result to test.
        if (!file_.flush())
            throw UserError(QString("The file %1 could not be written to the end: %2")
                                .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString()));
        file_.close();
    }

private:
    QFile file_;
};

}  // namespace

ExportFormat ReadExportFormat(Company& company) {
    const Records row = company.All(SystemAcctExport);
    // Without a settings row the defaults of ExportFormat apply; their folder is empty, so
    // RunExports refuses to start.
    if (!row)
        return {};
    // The setting holds a tab as the two characters #9.
    const QString delimiter = row.Get(SystemAcctExport.FieldDelimeter);
    return {.columnTitles = row.Get(SystemAcctExport.ColumnTitles),
            .delimiter = delimiter == "#9" ? QString("\t") : delimiter,
            .qualifier = QualifierOf(row.Get(SystemAcctExport.TextQualifier)),
            .dateOrder = row.Get(SystemAcctExport.DateFormat),
            .dateDelimiter = row.Get(SystemAcctExport.DateDelimeter),
            .currencySymbol = row.Get(SystemAcctExport.CurrencySymbol),
            .trueText = row.Get(SystemAcctExport.LogicalValueTrue),
            .falseText = row.Get(SystemAcctExport.LogicalValueFalse),
            .folder = row.Get(SystemAcctExport.FileLocation),
            .extension = row.Get(SystemAcctExport.FileExtension),
            .stampNames = row.Get(SystemAcctExport.AddDateTimeToFileName)};
}

void CheckExportName(const QString& name) {
    if (name.trimmed().isEmpty())
        throw UserError("Please enter an account export name.");
    // Two dots are refused anywhere in the name, so "v1..2" fails as well.
    if (name.contains('/') || name.contains('\\') || name.contains("..") || name.contains(QChar(0)))
        throw UserError(
            "An account export name becomes the name of its file, so it cannot hold \"/\", \"\\\" or "
            "\"..\".");
}

QString RunStamp(const ExportFormat& format, const DateTime& now) {
    return format.stampNames ? now.ToQDateTime().toString("yyyy-MM-dd_hh-mm-ss") : QString();
}

QString ExportFilePath(const ExportFormat& format, const QString& stamp, const QString& name) {
    // On Windows, folder C:\Out, name Sales and extension csv give C:/Out/Sales.csv, or
    // "C:/Out/2024-03-05_14-30-00 Sales.csv" with a stamp. An empty folder gets no slash, which
    // would make the path start at the root.
    QString folder = QDir::fromNativeSeparators(format.folder);
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder + (stamp.isEmpty() ? QString() : stamp + " ") + name + "." + format.extension;
}

// Text, and types not named here, take the qualifier; numbers, dates, amounts and the words for
// true and false are written without it.
QString TextValue(const Field& field, const ExportFormat& format) {
    switch (field.Type()) {
        case FieldType::String: return Qualified(field.AsString(), format.qualifier);
        case FieldType::Date: return DateText(field.AsDate(), format);
        case FieldType::Currency: return format.currencySymbol + field.AsString();
        case FieldType::Integer:
        case FieldType::Float: return field.AsString();
        case FieldType::Boolean: return field.AsBoolean() ? format.trueText : format.falseText;
        default: return Qualified(field.AsString(), format.qualifier);
    }
}

void WriteExportFile(Dataset& rows, const ExportFormat& format, const QString& path,
                     const std::function<void()>& rowDone) {
    ExportFile file(path);
    if (format.columnTitles) {
        QStringList names;
        for (const Field* field : rows.Fields())
            names << field->Name();
        file.WriteLine(names.join(format.delimiter));
    }
    rows.First();
    // An empty result still makes a file: the titles if wanted, two blank lines and the notice.
    // rowDone is not called then.
    if (rows.IsEmpty()) {
        file.WriteLine({});
        file.WriteLine({});
        file.WriteLine("          NO DATA TO EXPORT");
    } else {
        for (; !rows.Eof(); rows.Next()) {
            QStringList values;
            for (const Field* field : rows.Fields())
                values << TextValue(*field, format);
            file.WriteLine(values.join(format.delimiter));
            if (rowDone)
                rowDone();
        }
    }
    file.Finish();
}

bool IsRunnableExport(const QString& sql) {
    return query::IsSelectOnly(sql);
}

std::optional<ExportFailure> RunExports(Company& company, Date from, Date to, const ExportProgress& progress) {
    const ExportFormat format = ReadExportFormat(company);
    if (format.folder.trimmed().isEmpty())
        throw UserError("The accounts export has no file location: enter one in the options first.");
    const QString stamp = RunStamp(format, platform::Now());
    struct Definition {
        QString name;
        QString sql;
    };
    // Copied out first, so the loop does not depend on a cursor over AcctExport while the queries
    // run.
    std::vector<Definition> definitions;
    for (const Records& row : company.All(AcctExport.iOrderNo))
        definitions.push_back({row.Get(AcctExport.Name), row.Get(AcctExport.SQL)});

    for (const Definition& definition : definitions) {
        try {
            if (progress.status)
                progress.status("Loading Data: " + definition.name);
            // Names and queries are tested at each run and not just when saved, because Import
            // stores both without these tests.
            CheckExportName(definition.name);
            if (!IsRunnableExport(definition.sql))
                throw UserError("Only a SELECT statement can be run as an accounts export.");
            CompanyQuery query(company, definition.sql);
            for (int position = 0; position < query.Params().Count(); ++position) {
                dovudu::TDOVUDUParam& param = query.Params()[position];
                // Names are matched without regard to case, so DATE1 and Date1 both take the start
                // date. Parameters with other names are left as they are.
                const QString name = param.Name().toLower();
                if (name == "date1")
                    param.SetValue(from);
                else if (name == "date2")
                    param.SetValue(to);
                else if (name == "string1" || name == "string2" || name == "string3")
                    param.SetValue(QString());
            }
            if (progress.loading)
                query.OnQueryProgress += [&](int percent, bool&) { progress.loading(percent); };
            {
                platform::WaitCursor wait;
                query.Open();
            }
            if (progress.status)
                progress.status("Exporting " + definition.name);
            if (progress.exporting)
                progress.exporting(query.RecordCount());
            WriteExportFile(query, format, ExportFilePath(format, stamp, definition.name), progress.rowDone);
        } catch (const std::exception& error) {
            // A UserError carries its own message; other exceptions give what(), read as UTF-8.
            // Files that earlier definitions wrote stay in place.
            const auto* user = dynamic_cast<const UserError*>(&error);
            return ExportFailure{definition.name, user ? user->Message() : QString::fromUtf8(error.what())};
        }
        if (progress.definitionDone)
            progress.definitionDone();
    }
    return std::nullopt;
}

}  // namespace kovra

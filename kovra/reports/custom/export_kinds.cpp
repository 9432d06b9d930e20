/*
 * Turns company rows into lines of delimited text. A fixed list pairs each kind of export with its
 * table, its document types and the columns it can offer. The caller hands one kind, the chosen
 * columns and a format to the writer, which walks the whole table, skips documents of other types
 * and joins the cells. Cell text is made by one function that goes by the field's type, and the
 * titles pass through it too, so qualifiers are handled alike in both. Only the list of kinds is
 * kept between calls.
 */
#include "kovra/reports/custom/export_kinds.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "kovra/procs/company/datasets.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/kinds.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/ansi.h"

namespace kovra {
namespace {

// The customer and supplier files carry the names that accounting packages are set up for.
std::vector<ExportColumn> AccountColumns(const QString& id, const QString& idField) {
    return {{id, idField},
            {"Compmany Name", "Company"},
            {"Contact First Name", "First"},
            {"Contact Surname", "Surname"},
            {"Address 1", "Address1"},
            {"Address 2", "Address2"},
            {"Suburb", "Town"},
            {"Post Code", "PCode"},
            {"Postal Address 1", "PostAdd1"},
            {"Postal Address 2", "PostAdd2"},
            {"Postal Suburb", "PostTown"},
            {"Postal Post Code", "PostPCode"},
            {"Phone", "Phone"},
            {"Fax", "Fax"},
            {"Mobile", "Mobile"},
            {"Credit Limit", "CreditLimit"},
            {"ABN", "ABN"},
            {"Email", "EMail"}};
}

// Every column of the table that holds a value a text file can carry.
std::vector<ExportColumn> TableColumns(const TableSchema& table) {
    // Memos are let in whether or not they count as blobs; other blobs and raw bytes are left out.
    // The field's own name serves as the display name, so it is also what a saved definition goes
    // by.
    std::vector<ExportColumn> columns;
    for (const ColumnLayout* column : table.Columns()) {
        const FieldType type = column->column->Type();
        if (type == FieldType::Memo || !IsBlob(type))
            if (type != FieldType::Bytes && type != FieldType::VarBytes)
                columns.push_back({column->column->Name(), column->column->Name()});
    }
    return columns;
}

// Looks the field up by its exact name. A field the table does not have counts as text.
FieldType TypeOf(const TableSchema& table, const QString& field) {
    for (const ColumnLayout* column : table.Columns())
        if (column->column->Name() == field)
            return column->column->Type();
    return FieldType::String;
}

// Pads to two digits, so 7 gives "07" and 12 stays "12".
QString Two(int number) {
    return QString::number(number).rightJustified(2, '0');
}

QString Line(const QStringList& cells, const ExportFormat& format) {
    return cells.join(format.delimiter);
}

}  // namespace

const std::vector<ExportKind>& ExportKinds() {
    // Built on the first call rather than at start-up, then kept, so references and pointers into
    // it stay valid. Four of the kinds share the table Tran and differ by their document types;
    // credits and purchase orders take the plain and the final type together.
    static const std::vector<ExportKind> kinds{
        {"Customers", "Customers_", &Debtors, {}, "Customer Data Fields", AccountColumns("Customer Id", "DebtorId")},
        {"Suppliers",
         "Suppliers_",
         &Creditors,
         {},
         "Supplier Data Fields",
         AccountColumns("Supplier Id", "CreditorId")},
        {"Stock", "Stock_", &Stock, {}, "Stock Data Fields", TableColumns(Stock)},
        {"Invoices", "Invoices_", &Tran, {TranKind::Invoice}, "Invoice Data Fields", TableColumns(Tran)},
        {"Customer Credits",
         "Cust_Credits_",
         &Tran,
         {TranKind::CustomerCredit, TranKind::FinalCustomerCredit},
         "Customer Credit Data Fields",
         TableColumns(Tran)},
        {"Purchase Orders",
         "Purchase_Orders_",
         &Tran,
         {TranKind::PurchaseOrder, TranKind::FinalPurchaseOrder},
         "Purchase Order Data Fields",
         TableColumns(Tran)},
        {"Supplier Credits",
         "Supp_Credits_",
         &Tran,
         {TranKind::SupplierCredit, TranKind::FinalSupplierCredit},
         "Supplier Credit Data Fields",
         TableColumns(Tran)},
    };
    return kinds;
}

// An unset date gives an empty text. For 5 March 2024 with "/" the result is 05/03/2024 for DMY
// and 2024/03/05 for YMD. An order other than the three tested falls through to day first.
QString ExportDate(Date date, const ExportFormat& format) {
    if (date == Date())
        return {};
    const QString day = Two(date.Day());
    const QString month = Two(date.Month());
    const QString year = QString::number(date.Year());
    const QString& d = format.dateDelimiter;
    if (format.dateOrder == "MDY")
        return month + d + day + d + year;
    if (format.dateOrder == "YMD")
        return year + d + month + d + day;
    if (format.dateOrder == "YDM")
        return year + d + day + d + month;
    return day + d + month + d + year;
}

// The order of the tests matters: amounts and truths are settled before the test for null, so the
// empty text for null applies to the other numbers, dates and times.
QString ExportText(const Value& value, FieldType type, const ExportFormat& format, bool money) {
    if (money || type == FieldType::Currency) {
        // Rounded to cents first, then printed with two decimals: 1234.5 gives "1234.50". The
        // padding to twelve places is trimmed off again.
        const double rounded = std::round(value.AsFloat() * 100) / 100;
        return QString::asprintf("%12.2f", rounded).trimmed();
    }
    if (type == FieldType::Boolean)
        return value.AsBoolean() ? format.logicalTrue : format.logicalFalse;
    if (value.IsNull() && (IsNumber(type) || IsDateOrTime(type)))
        return {};
    if (IsWholeNumber(type) || type == FieldType::AutoInc)
        return QString::number(value.AsInteger());
    // Gives the fewest digits that still read back as the same number, without an exponent: 0.1
    // stays "0.1".
    if (IsNumber(type))
        return QString::number(value.AsFloat(), 'f', QLocale::FloatingPointShortest);
    const auto time = [&](const Time& at) {
        const QString& t = format.timeDelimiter;
        return Two(at.Hour()) + t + Two(at.Minute()) + t + Two(at.Second());
    };
    if (type == FieldType::Date)
        return ExportDate(value.AsDate(), format);
    if (type == FieldType::Time)
        return time(value.AsTime());
    if (type == FieldType::DateTime)
        return ExportDate(value.AsDateTime().DatePart(), format) + ' ' + time(value.AsDateTime().TimePart());
    // With the qualifier ", the text 12" pipe becomes "12"" pipe". An empty qualifier leaves the
    // text bare.
    QString text = value.AsString();
    if (!format.qualifier.isEmpty())
        text.replace(format.qualifier, format.qualifier + format.qualifier);
    return format.qualifier + text + format.qualifier;
}

int WriteExport(Company& company, const ExportKind& kind, const std::vector<ExportColumn>& columns,
                const ExportFormat& format, const QString& path, const std::function<void(int, int)>& progress) {
    // Makes the missing folders on the way to the file. A folder that could not be made shows up
    // as the failure to open the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UserError("The file " + path + " cannot be written: " + file.errorString());
    // The line is turned into ANSI bytes before its length is taken, since the count that write
    // returns is in bytes, not characters.
    const auto write = [&](const QString& line) {
        const std::string bytes = ToAnsi(line) + "\r\n";
        if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            throw UserError("The file " + path + " cannot be written: " + file.errorString());
    };
    if (format.titles) {
        QStringList titles;
        for (const ExportColumn& column : columns)
            titles << ExportText(column.display, FieldType::String, format, false);
        write(Line(titles, format));
    }
    CompanyTable rows(company, *kind.table);
    rows.Open();
    const int total = rows.RecordCount();
    int number = 0;
    int written = 0;
    rows.ForEach([&] {
        // Counts every row of the table, including those skipped below, so that progress runs up
        // to the total; `written` counts just the lines put out.
        ++number;
        if (progress)
            progress(number, total);
        // The test for an empty list comes first, so a kind without document types never asks its
        // table for TranType.
        if (!kind.tranTypes.isEmpty() && !kind.tranTypes.contains(rows.FieldByName("TranType").AsString()))
            return;
        QStringList cells;
        for (const ExportColumn& column : columns) {
            const FieldType type = TypeOf(*kind.table, column.field);
            // The credit limit is picked by name, so it gets two decimals whatever type its column
            // has.
            const bool money = column.field == "CreditLimit";
            const Value value = rows.FieldByName(column.field).AsValue();
            // The account ids are written as text, as the accounting packages take them.
            cells << (column.field == "DebtorId" || column.field == "CreditorId"
                          ? ExportText(value.AsString(), FieldType::String, format, false)
                          : ExportText(value, type, format, money));
        }
        write(Line(cells, format));
        ++written;
    });
    file.close();
    return written;
}

}  // namespace kovra

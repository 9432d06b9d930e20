// The formats that hold the texts of a report in rows and columns.

#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <map>

#include "platform/core/errors.h"
#include "platform/report/output/text_grid.h"
#include "platform/report/output/writers.h"

namespace platform::report {
namespace {

constexpr char kCsvSeparator = ';';
// Turns millimetres into characters both for the column widths of the spreadsheet and for the
// positions in plain text: 36 mm are 20 characters.
constexpr double kMmPerCharacter = 1.8;
constexpr double kPointsPerMm = 72 / 25.4;
constexpr size_t kMostPageBreaks = 1023;  // of a worksheet

bool IsNumber(const Mark& mark) {
    return mark.value.IsNumber();
}

QString OnOneLine(const Mark& mark) {
    return mark.PlainText().replace('\n', ' ');
}

QString CsvField(QString text) {
    // Only a field that would break the row apart is quoted, and quotes inside it are doubled:
    // a"b;c becomes "a""b;c".
    if (text.contains(kCsvSeparator) || text.contains('"') || text.contains('\n'))
        return '"' + text.replace('"', "\"\"") + '"';
    return text;
}

// A cell's number format: as many decimals as were printed, and a thousands separator only if one was.
QByteArray NumberFormat(const Mark& mark) {
    if (!IsNumber(mark))
        return mark.value.Is<Date>() ? "dd/mm/yyyy" : "General";
    // Counts only the digits after the first point, so a sign or unit behind them adds no
    // decimals. The text 1,234.50 gives #,##0.00 and the text 7 gives 0.
    const QString fraction = mark.text.section('.', 1);
    const auto decimals = std::ranges::count_if(fraction, [](QChar character) { return character.isDigit(); });
    return (mark.text.contains(',') ? "#,##0" : "0") + (decimals > 0 ? '.' + QByteArray(decimals, '0') : QByteArray());
}

// The library owns the sheet and the formats and frees them when the book is closed. Write closes
// it, so it can be called only once, and none of the pointers may be used afterwards.
class Workbook {
public:
    explicit Workbook(const QString& path)
        : book_(workbook_new(QFile::encodeName(path).constData())), sheet_(workbook_add_worksheet(book_, nullptr)) {}

    // Writes the document and closes the book; false when any of it failed.
    bool Write(const Document& document) {
        const TextGrid grid(document);
        // One page wide and, by the zero, as many pages high as the rows need.
        worksheet_fit_to_pages(sheet_, 1, 0);
        if (const QSizeF paper = document.sheets.front().size; paper.width() > paper.height())
            worksheet_set_landscape(sheet_);
        for (lxw_col_t i = 0; i < grid.columnWidths.size(); ++i)
            worksheet_set_column(sheet_, i, i, grid.columnWidths[i] / kMmPerCharacter, nullptr);
        bool written = true;
        std::vector<lxw_row_t> breaks;
        for (lxw_row_t i = 0; i < grid.rows.size(); ++i) {
            // A break at i falls above that row, so each sheet of the report starts a new page.
            // Row 0 needs none, and sheets beyond the limit follow on without one.
            if (i > 0 && grid.rows[i].startsSheet && breaks.size() < kMostPageBreaks)
                breaks.push_back(i);
            for (const TextGrid::Cell& cell : grid.rows[i].cells)
                written &= WriteCell(i, static_cast<lxw_col_t>(cell.column), *cell.mark) == LXW_NO_ERROR;
        }
        // The library reads the breaks up to a zero, so this end mark must come last.
        breaks.push_back(0);
        worksheet_set_h_pagebreaks(sheet_, breaks.data());
        // Closing stands first in the condition, so that the book is closed and freed even when a
        // cell failed.
        return workbook_close(book_) == LXW_NO_ERROR && written;
    }

private:
    lxw_error WriteCell(lxw_row_t row, lxw_col_t column, const Mark& mark) {
        if (IsNumber(mark))
            return worksheet_write_number(sheet_, row, column, mark.value.AsFloat(), FormatOf(mark));
        if (mark.value.Is<Date>()) {
            const Date date = mark.value.AsDate();
            lxw_datetime moment{date.Year(), date.Month(), date.Day(), 0, 0, 0};
            return worksheet_write_datetime(sheet_, row, column, &moment, FormatOf(mark));
        }
        return worksheet_write_string(sheet_, row, column, mark.PlainText().toUtf8().constData(), FormatOf(mark));
    }

    // Marks with the same ink and number format share one format of the book. A new key enters the
    // map as null, and the reference fills it in below.
    lxw_format* FormatOf(const Mark& mark) {
        static constexpr uint8_t aligns[] = {LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
        const QByteArray numberFormat = NumberFormat(mark);
        lxw_format*& format = formats_[{mark.ink.get(), numberFormat}];
        if (format)
            return format;
        const Style& style = mark.ink->GetStyle();
        format = workbook_add_format(book_);
        format_set_font_name(format, style.font.toUtf8().constData());
        format_set_font_size(format, style.size);
        format_set_align(format, aligns[static_cast<int>(style.align)]);
        format_set_num_format(format, numberFormat.constData());
        if (style.bold)
            format_set_bold(format);
        if (style.italic)
            format_set_italic(format);
        return format;
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    std::map<std::pair<const Ink*, QByteArray>, lxw_format*> formats_;
};

void WriteXmlRow(QXmlStreamWriter& xml, const TextGrid::Row& row) {
    xml.writeStartElement("Row");
    for (const auto& [column, mark] : row.cells) {
        xml.writeStartElement("Cell");
        // The index counts from 1 and lets a row skip columns: cells in columns 0 and 3 are
        // written as 1 and 4, with nothing between them.
        xml.writeAttribute("ss:Index", QString::number(column + 1));
        xml.writeStartElement("Data");
        xml.writeAttribute("ss:Type", IsNumber(*mark) ? "Number" : "String");
        // Fifteen significant digits are what a double holds reliably, so 0.1 + 0.2 is written as
        // 0.3. Dates go out as text, the way they were printed.
        xml.writeCharacters(IsNumber(*mark) ? QString::number(mark->value.AsFloat(), 'g', 15) : mark->PlainText());
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

}  // namespace

QByteArray WriteSpreadsheet(const Document& document) {
    // The library writes to files only.
    const QTemporaryDir folder;
    QFile file(folder.filePath("report.xlsx"));
    // The order matters: nothing is written without a folder, and the file is opened for reading
    // only after Write has closed the book.
    if (!folder.isValid() || !Workbook(file.fileName()).Write(document) || !file.open(QIODevice::ReadOnly))
        throw UserError("Could not make the spreadsheet.");
    return file.readAll();
}

QByteArray WriteXml(const Document& document) {
    const QString space = "urn:schemas-microsoft-com:office:spreadsheet";
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("Workbook");
    // The namespaces are written as plain attributes, and the names below carry the ss prefix by
    // hand.
    xml.writeAttribute("xmlns", space);
    xml.writeAttribute("xmlns:ss", space);
    xml.writeStartElement("Worksheet");
    xml.writeAttribute("ss:Name", "Report");
    xml.writeStartElement("Table");
    const TextGrid grid(document);
    // The columns must stand before the rows in the table. Widths are in points: 36 mm become 102.
    for (const double width : grid.columnWidths) {
        xml.writeEmptyElement("Column");
        xml.writeAttribute("ss:Width", QString::number(qRound(width * kPointsPerMm)));
    }
    for (const TextGrid::Row& row : grid.rows)
        WriteXmlRow(xml, row);
    // Also closes the Table, Worksheet and Workbook elements, which are still open.
    xml.writeEndDocument();
    return bytes;
}

QByteArray WriteCsv(const Document& document) {
    QString csv;
    for (const TextGrid::Row& row : TextGrid(document).rows) {
        // A row of the grid has at least one cell and its columns rise, so the last cell gives the
        // number of fields. Cells in columns 0 and 2 leave an empty field between them, as in
        // a;;b.
        QStringList fields(row.cells.back().column + 1);
        for (const auto& [column, mark] : row.cells)
            fields[column] = CsvField(mark->PlainText());
        csv += fields.join(kCsvSeparator) + "\r\n";
    }
    return csv.toUtf8();
}

QByteArray WriteText(const Document& document) {
    const auto position = [](double millimetres) { return qRound(millimetres / kMmPerCharacter); };
    QString text;
    for (const TextGrid::Row& row : TextGrid(document).rows) {
        // A form feed parts the sheets but does not open the file. A sheet without texts has no
        // row and so leaves no form feed.
        if (row.startsSheet && !text.isEmpty())
            text += '\f';
        QString line;
        for (const TextGrid::Cell& cell : row.cells) {
            const QString words = OnOneLine(*cell.mark);
            const QRectF& box = cell.mark->box;
            // The room left in the box, less one blank at its right end. For a box from 18 to 54
            // mm, positions 10 to 30, and a word of 5 letters it is 14. The alignment 0, 1 or 2
            // then takes none, half or all of it, and the word starts at 10, 17 or 24.
            const qsizetype spare = position(box.right()) - position(box.left()) - 1 - words.size();
            const qsizetype start =
                position(box.left()) + spare * static_cast<int>(cell.mark->ink->GetStyle().align) / 2;
            // Text too long for its box makes the spare room negative. At least one blank before
            // each text still keeps it apart from the one before, and also puts a blank at the
            // start of every line.
            line = line.leftJustified(std::max(start, line.size() + 1)) + words;
        }
        text += line + '\n';
    }
    return text.toUtf8();
}

}  // namespace platform::report

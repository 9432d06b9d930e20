/*
 * Exports a sales list of two pages to files and to a printer that writes a PDF, then checks the
 * bytes, pictures or positions that come out. The fixture fills the sales and sets the list design
 * once, and Exported takes the report from Prepare through Export to the bytes of the file. The
 * remaining tests use the same report to try where a picture item gets its image, and to send
 * designs through their stored form and back.
 */
#include "platform/report/output/export.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPrinter>

#include "platform/report/design/properties.h"
#include "platform/report/design/stored_form.h"
#include "tests/support/paper/sales_fixture.h"

namespace platform::report {
namespace {

class Exports : public SalesFixture {
protected:
    Exports() {
        // The name holds a quote, angle brackets, a semicolon, braces and a character beyond
        // ASCII, so that each text format meets something it has to escape. The amount is above a
        // thousand to show the grouping comma.
        Sell("N", "6\" <tile>; {m²}", 1234.5);
        // Sixty more rows of $1.00, S1 to S60, carry the list on to a second page.
        SellMany("S", 60);
        report.SetDesign(ListDesign({.title = "Sales",
                                     .dataset = "Sales",
                                     .columns = {TextColumn("Product", "Product"), MoneyColumn("Amount", "Amount")}}));
    }

    std::string Exported(ExportFormat format) {
        // The name has no extension, so the format comes from the argument alone. Each call uses
        // the same path, hence the bytes are returned rather than the path.
        const std::string path = folder.File("report");
        Export(report.Prepare(), format, QString::fromStdString(path));
        return testing_support::ReadFile(path);
    }

    testing_support::TempFolder folder;
};

TEST_F(Exports, EachTextFormatEscapesInItsOwnWay) {
    // CSV separates by semicolons, so the field is quoted and its quote doubled. RTF puts a
    // backslash before braces and writes ² as its code 178, with ? for readers without Unicode.
    // XML keeps the bare number 1234.5 where the others show $1,234.50. The spreadsheet is a zip
    // archive, in which entry names stay readable, so finding a sheet's name is enough.
    const std::pair<ExportFormat, std::string> cases[] = {
        {ExportFormat::Csv, "Product;Amount\r\n\"6\"\" <tile>; {m²}\";$1,234.50\r\nS1;$1.00\r\n"},
        {ExportFormat::Html, ">6&quot; &lt;tile&gt;; {m²}</div>"},
        {ExportFormat::Html, "src=\"data:image/png;base64,"},
        {ExportFormat::Rtf, "6\" <tile>; \\{m\\u178?\\}\\par"},
        {ExportFormat::Xml, "<Data ss:Type=\"Number\">1234.5</Data>"},
        {ExportFormat::Text, "   $1,234.50\n"},
        {ExportFormat::Spreadsheet, "xl/worksheets/sheet1.xml"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_THAT(Exported(format), HasSubstr(expected)) << FilterOf(format).description.toStdString();
}

TEST_F(Exports, APictureHoldsAllPages) {
    for (const ExportFormat format : {ExportFormat::Jpeg, ExportFormat::Tiff, ExportFormat::Gif}) {
        const QByteArray bytes = QByteArray::fromStdString(Exported(format));
        // mid(1) drops the dot of the extension, which leaves the format name that QImage expects.
        const QImage image = QImage::fromData(bytes, FilterOf(format).extension.mid(1).toLatin1());
        // Two A4 pages one above the other: 2 * 297 / 210 is about 2.83. The factor 1.0 prevents
        // an integer division.
        EXPECT_NEAR(1.0 * image.height() / image.width(), 2 * 297.0 / 210, 0.01);
        EXPECT_FALSE(image.copy(0, image.height() / 2, image.width(), 200).allGray()) << "the title of page 2";
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 5), Qt::white) << "the foot of page 2";
    }
}

TEST_F(Exports, AWriteErrorIsReported) {
    // The folder "missing" is never created, so the file cannot be opened; the message has to name
    // the path.
    const QString path = QString::fromStdString(folder.File("missing/report.pdf"));
    EXPECT_THAT([&] { Export(report.Prepare(), ExportFormat::Pdf, path); },
                ThrowsMessage<UserError>(HasSubstr("missing/report.pdf")));
}

TEST_F(Exports, APrinterGetsTheChosenPagesAndCopiesInPlace) {
    const Document document = report.Prepare();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(QString::fromStdString(folder.File("printed.pdf")));
    // Only page 2, three times, makes three pages. S60 is on page 2 of the document and must stand
    // at the same place on the third copy, without a shift for the printer's margins.
    printer.setFromTo(2, 2);
    printer.setCopyCount(3);
    PrintOn(printer, document);
    const Printout printed(printer.outputFileName());
    EXPECT_EQ(printed.PageCount(), 3);
    EXPECT_LT(QLineF(printed.Find(3, "S60").center(), Printout(document).Find(2, "S60").center()).length(), 0.3);

    printer.setOutputFileName(QString::fromStdString(folder.File("missing/printed.pdf")));
    EXPECT_THROW(PrintOn(printer, document), UserError);
}

TEST_F(Exports, APictureComesFromAFieldAFileOrTheDesign) {
    // The width tells the pictures apart: 1 comes from the field, 2 from the file and 3 from the
    // design.
    const auto picture = [](int width) {
        QBuffer buffer;
        QImage image(width, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(&buffer, "PNG");
        return buffer.data();
    };
    const QString file = QString::fromStdString(folder.File("logo.png"));
    QImage::fromData(picture(2)).save(file);
    // The field wins over the file and the file over the design's picture. The first record has
    // both bytes and file, the second only the file, the third neither, which gives the widths 1,
    // 2, 3.
    MemoryDataset logos{Column<QByteArray>("Bytes"), Column<QString>("File")};
    logos.AppendRecord({picture(1), file});
    logos.AppendRecord({Value(), file});
    logos.AppendRecord({Value(), ""});
    report.AddDataset("Logos", logos);
    const Item item{
        .kind = ItemKind::Picture, .box = {0, 0, 9, 5}, .text = "[Bytes]", .picture = picture(3), .file = "[File]"};
    const Design design = Small({{.dataset = "Logos", .items = {item}}});

    const Document document = report.Prepare(design);
    std::vector<int> widths;
    for (const Mark& mark : document.sheets[0].marks)
        widths.push_back(mark.image.width());
    EXPECT_THAT(widths, ElementsAre(1, 2, 3));
    // The second record now names a file that is gone. That is an error, not a reason to fall back
    // on the design's picture.
    QFile::remove(file);
    EXPECT_THAT([&] { report.Prepare(design); }, ThrowsMessage<UserError>(HasSubstr("logo.png")));
}

// Gives each listed property a value other than its present one, going by the JSON type its getter
// returns: a bool is flipped, a number raised by 1, and the rest get a text. That text is a
// colour, the second choice, or a fixed word where there are fewer than two choices.
template <typename Owner>
void ChangeEveryProperty(Owner& owner, const std::vector<Property<Owner>>& properties) {
    for (const Property<Owner>& property : properties) {
        const QJsonValue old = property.get(owner);
        const QString text = property.type == PropertyType::Colour ? "#123456" : property.choices.value(1, "YWJj");
        property.set(owner, old.isBool()     ? QJsonValue(!old.toBool())
                            : old.isDouble() ? QJsonValue(old.toDouble() + 1)
                                             : text);
    }
}

TEST_F(Exports, ADesignSurvivesItsStoredForm) {
    Design design = report.GetDesign();
    // The start script belongs to the design itself, so the three property lists do not reach it.
    design.startScript = "var a";
    Page& page = design.pages[0];
    ChangeEveryProperty(page, PageProperties());
    ChangeEveryProperty(page.bands[0], BandProperties());
    ChangeEveryProperty(page.bands[0].items[0], ItemProperties());
    EXPECT_TRUE(FromJson(ToJson(design)) == design);
}

TEST_F(Exports, WhatIsNotADesignIsRefused) {
    const QByteArray good = ToJson(report.GetDesign());
    // Bytes that are no JSON, a form cut short, another version, an unknown band kind and a
    // negative size. Each replacement must match the stored text exactly, or the form stays good
    // and nothing is thrown.
    for (const QByteArray& bad :
         {QByteArray("\x01\x02"), good.chopped(5), QByteArray(good).replace("\"version\":1", "\"version\":2"),
          QByteArray(good).replace("\"Master\"", "\"Mister\""),
          QByteArray(good).replace("\"size\":15", "\"size\":-15")})
        EXPECT_THROW(FromJson(bad), UserError) << bad.left(60).toStdString();
}

}  // namespace
}  // namespace platform::report

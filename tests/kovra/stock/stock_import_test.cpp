#include "kovra/procs/stock/stock_import.h"

#include "fixture.h"
#include "tests/support/files/temp_folder.h"

namespace kovra {
namespace {

TEST(StockImportLines, ValuesKeepTheirBlanksAndTheQualifierHoldsTheSeparator) {
    const ImportFormat format;
    EXPECT_EQ(SplitImportLine(R"(SL-300, "A, B","say ""hi""",,12.345)", format),
              QStringList({"SL-300", " \"A", " B\"", "say \"hi\"", "", "12.345"}));
    EXPECT_EQ(SplitImportLine(R"(SL-300,"A, B")", format), QStringList({"SL-300", "A, B"}));
    EXPECT_EQ(SplitImportLine("a;'b;c'", {.separator = ';', .qualifier = '\''}), QStringList({"a", "b;c"}));
    EXPECT_THROW(SplitImportLine(R"(SL-300,"open)", format), UserError);
}

TEST(StockImportLines, ValuesAreConvertedByTheFieldsType) {
    const ImportFormat format{.trueValue = "Y"};
    const struct {
        QString text;
        FieldType type;
        Value value;
    } cases[] = {{"12.345", FieldType::Currency, 12.35},
                 {"abc", FieldType::Float, 0.0},
                 {"7", FieldType::SmallInt, 7},
                 {"7x", FieldType::Integer, 0},
                 {"y", FieldType::Boolean, true},
                 {"Y", FieldType::Boolean, true},
                 {"N", FieldType::Boolean, false},
                 {"", FieldType::Boolean, false},
                 {" Slate ", FieldType::String, QString(" Slate ")}};
    for (const auto& [text, type, value] : cases)
        EXPECT_EQ(ImportedValue(text, type, format), value) << text.toStdString();
    EXPECT_TRUE(ImportedValue("01/02/2024", FieldType::Date, format).IsNull());
}

class StockImportTest : public StockTest {
protected:
    StockImportTest() {
        company.Find(Codes, {basics.manufacturer}).Update({{Codes.Retail, 40.0}});
        WriteFile(file,
                  "Name,Part,Cost\n"
                  "Slate Grey,sl-300,10.00\n"
                  "\n"
                  "Basalt,NEW-1,8\n"
                  "\"Unclosed,BAD-1,5\n"
                  "Lonely\n");
    }

    // Maps a row of the mapping grid, counted from 0, to a column of the file.
    void Map(int row, const QString& column) {
        user.Focus("gMap").Press(Qt::Key_Up, 70).Press(Qt::Key_Down, row);
        user.TypeCell("gMap", "Import File Column", column).Press(Qt::Key_Return);
    }

    TempFolder folder;
    const std::string file = folder.File("prices.csv");
    const int existing = AddItem(company, {.description = "Slate", .more = {{Stock.SuppPartNo, QString("SL-300")}}});
};

TEST_F(StockImportTest, ALineUpdatesItsItemAddsANewOneOrIsListedWithItsReason) {
    Run("fStockImport").Screenshot("stock-import").Click("bNext").Click("bNext");
    user.Click("bNext").Dismiss("Please choose a file to import.");
    user.Type("eFile", QString::fromStdString(file)).Fill("eManufacturer", "Terra Ceramics").Click("bNext");
    EXPECT_EQ(user.Text("eTrueValue"), "Y");
    user.Click("bNext");
    Map(1, "Part");
    Map(3, "Name");
    Map(16, "Cost");
    user.Screenshot("stock-import-mapping").Click("bNext");
    user.Fill("eItemType", "Floor Tile").Fill("eTaxCode", "GST").Click("bNext");
    user.Screenshot("stock-import-pricing");
    user.Choose("rgExisting", "Using Manufacturer Markups").Click("bNext");
    user.Click("bImport").Answer("Start the stock import ?", Yes);
    user.WaitUntil([&] { return user.Title() == "Stock Maintenance"; }).Click("OK");
    user.Screenshot("stock-import-done");

    EXPECT_EQ(company.Lookup(Stock.Description, {existing}), "Slate Grey");
    EXPECT_EQ(company.Lookup(Stock.RetailPrice, {existing}), 14.0);
    EXPECT_EQ(company.Lookup(Stock.RetailPriceInc, {existing}), 15.4);
    const Records added = company.Find(Stock.iManSuppPart, {basics.manufacturer, QString("NEW-1")});
    ASSERT_TRUE(added);
    EXPECT_EQ(added.Get(Stock.LandCost), 8.0);
    EXPECT_TRUE(company.Exists(Shades, {added.Get(Stock.StockId)}));
    EXPECT_EQ(user.Rows("gFailed"), QStringList({"5|The text qualifier \" is not closed.",
                                                 "6|The line has no column 2, which holds the supplier part number."}));
    EXPECT_TRUE(BooksAreInOrder());

    user.Click("bRestart").Click("bNext").Click("bNext").Click("bNext").Dismiss("Please choose a file to import.");
    user.Type("eFile", "x.csv").Click("bNext");
    EXPECT_EQ(user.Text("eTrueValue"), "T");
}

// A part number cut to its 25 characters would make two items one, so such a line is refused, as is any text longer
// than its field. Lines may end in CR alone, and a file that is not UTF-8 is read as Windows-1252.
TEST_F(StockImportTest, LinesEndingInCarriageReturnsAreReadAndTextsTooLongForTheirFieldsRefused) {
    const std::string longPart = std::string(25, 'K');
    WriteFile(file,
              "Name,Part,Cost\r"
              "First," +
                  longPart +
                  "-ONE,5\r"
                  "Second," +
                  longPart + "-TWO,7\r" + std::string(61, 'D') +
                  ",SL-300,9\r"
                  "Basalt \x80,NEW-1,8\r");
    Run("fStockImport").Click("bNext").Click("bNext");
    user.Type("eFile", QString::fromStdString(file)).Fill("eManufacturer", "Terra Ceramics").Click("bNext");
    user.Click("bNext");
    Map(1, "Part");
    Map(3, "Name");
    Map(16, "Cost");
    user.Click("bNext");
    user.Fill("eItemType", "Floor Tile").Fill("eTaxCode", "GST").Click("bNext").Click("bNext");
    user.Click("bImport").Answer("Start the stock import ?", Yes);
    user.WaitUntil([&] { return user.Title() == "Stock Maintenance"; }).Click("OK");

    user.Screenshot("stock-import-refused");
    const QString part = QString::fromStdString(longPart);
    EXPECT_EQ(user.Rows("gFailed"),
              QStringList({"2|The supplier part number " + part + "-ONE is longer than 25 characters.",
                           "3|The supplier part number " + part + "-TWO is longer than 25 characters.",
                           "4|The Description of the line is longer than 60 characters."}));
    EXPECT_EQ(user.Text("lResult"), "0 stock items updated, 1 added, 3 lines not imported.");
    EXPECT_FALSE(company.Exists(Stock.iManSuppPart, {basics.manufacturer, part}));
    EXPECT_EQ(company.Lookup(Stock.Description, {existing}), "Slate");
    const Records added = company.Find(Stock.iManSuppPart, {basics.manufacturer, QString("NEW-1")});
    ASSERT_TRUE(added);
    EXPECT_EQ(added.Get(Stock.Description), "Basalt \u20AC");
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra

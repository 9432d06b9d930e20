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
    EXPECT_EQ(SplitImportLine(QString("Basalt \u20AC,NEW-1"), format), QStringList({"Basalt \u20AC", "NEW-1"}));
}

TEST(StockImportLines, ValuesAreConvertedByTheFieldsType) {
    const ImportFormat format{.trueValue = "Y"};
    // Whole numbers that are none give 0; a decimal number that cannot be read gives none, and its line is refused.
    const struct {
        QString text;
        FieldType type;
        std::optional<Value> value;
    } cases[] = {{"12.345", FieldType::Currency, 12.35},
                 {"", FieldType::Currency, 0.0},
                 {" 8.5 ", FieldType::Float, 8.5},
                 {"1,000.50", FieldType::Currency, 1000.5},
                 {"-12,345,678.9", FieldType::Float, -12345678.9},
                 {"abc", FieldType::Float, std::nullopt},
                 {"ten", FieldType::Currency, std::nullopt},
                 {"nan", FieldType::Currency, std::nullopt},
                 {"inf", FieldType::Float, std::nullopt},
                 {"1,00.5", FieldType::Currency, std::nullopt},
                 {"1,000,0", FieldType::Currency, std::nullopt},
                 {"1.000,50", FieldType::Currency, std::nullopt},
                 {"7", FieldType::SmallInt, 7},
                 {"7x", FieldType::Integer, 0},
                 {"y", FieldType::Boolean, true},
                 {"Y", FieldType::Boolean, true},
                 {"N", FieldType::Boolean, false},
                 {"", FieldType::Boolean, false},
                 {" Slate ", FieldType::String, QString(" Slate ")}};
    for (const auto& [text, type, value] : cases)
        EXPECT_EQ(ImportedValue(text, type, format), value) << text.toStdString();
    EXPECT_TRUE(ImportedValue("01/02/2024", FieldType::Date, format)->IsNull());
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

    // An item of the supplier's part number `number`, stored as given.
    int Item(const char* description, const QString& number) {
        return AddItem(company, {.description = description, .more = {{Stock.SuppPartNo, number}}});
    }

    // Maps a row of the mapping grid, counted from 0, to a column of the file.
    void Map(int row, const QString& column) {
        user.Focus("gMap").Press(Qt::Key_Up, 70).Press(Qt::Key_Down, row);
        user.TypeCell("gMap", "Import File Column", column).Press(Qt::Key_Return);
    }

    // Opens the wizard on the file, for the manufacturer Terra Ceramics, and goes on to its settings.
    void OpenTheFile() {
        Run("fStockImport").Click("bNext").Click("bNext");
        user.Type("eFile", QString::fromStdString(file)).Fill("eManufacturer", "Terra Ceramics").Click("bNext");
    }

    // Maps the file's columns Part, Name and Cost, past the settings.
    void MapPartNameAndCost() {
        user.Click("bNext");
        Map(1, "Part");
        Map(3, "Name");
        Map(16, "Cost");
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

// With the stock maintenance screen closing itself on new items, the import ends with the keyboard where it was.
TEST_F(StockImportTest, AnImportThatClosesTheNewItemsScreensLeavesTheKeyboardOnTheImport) {
    WriteFile(file, "Name,Part,Cost\nBasalt,NEW-1,8\nGranite,NEW-2,9\n");
    OpenTheFile();
    user.Check("cbAutoClose").Click("bNext");
    Map(1, "Part");
    Map(3, "Name");
    user.Click("bNext");
    user.Fill("eItemType", "Floor Tile").Fill("eTaxCode", "GST").Click("bNext").Click("bNext");
    user.Click("bImport").Answer("Start the stock import ?", Yes);

    EXPECT_EQ(user.Text("lResult"), "0 stock items updated, 2 added, 0 lines not imported.");
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(user.Focused(), "bImport");
    user.Press(Qt::AltModifier | Qt::Key_B);
    EXPECT_EQ(user.Focused(), "rgExisting");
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
    OpenTheFile();
    MapPartNameAndCost();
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

// Each line that cannot be read as it stands is refused with its reason, and the lines around it still import.
TEST_F(StockImportTest, LinesThatCannotBeReadAsTheyStandAreRefusedWithTheirReasons) {
    const int items = company.All(Stock).Count();
    const struct {
        std::string line;
        QString reason;  // empty: the line updates the item SL-300
    } lines[] = {
        {"Ten,SL-300,ten", "The CostPrice of the line is not a number: ten."},
        {"Leading,  SL-300,7", {}},
        {"Unknown,SL-300,nan", "The CostPrice of the line is not a number: nan."},
        {"Endless,SL-300,inf", "The CostPrice of the line is not a number: inf."},
        {"Trailing,SL-300  ,7.5", {}},
        {"Misgrouped,SL-300,\"1,00.5\"", "The CostPrice of the line is not a number: 1,00.5."},
        {"Nameless,,5", "The line has no supplier part number."},
        {"Blank,   ,5", "The line has no supplier part number."},
        {std::string("Cut\0Short,SL-300,3", 18), "The line holds a NUL character at position 4."},
        {"Odd \x81,SL-300,3", "The line holds the character 0x81 at position 5, which Windows-1252 does not define."},
        {"Grouped,SL-300,\"1,000.50\"", {}},
    };
    std::string text = "Name,Part,Cost\n";
    QStringList refused;
    for (std::size_t n = 0; n < std::size(lines); ++n) {
        text += lines[n].line + '\n';
        if (!lines[n].reason.isEmpty())
            refused << QString("%1|%2").arg(n + 2).arg(lines[n].reason);
    }
    WriteFile(file, text);
    OpenTheFile();
    MapPartNameAndCost();
    user.Click("bNext").Click("bNext").Click("bNext");
    user.Click("bImport").Answer("Start the stock import ?", Yes);

    EXPECT_EQ(user.Rows("gFailed"), refused);
    EXPECT_EQ(user.Text("lResult"), "3 stock items updated, 0 added, 8 lines not imported.");
    EXPECT_EQ(company.Lookup(Stock.Description, {existing}), "Grouped");
    EXPECT_EQ(company.Lookup(Stock.SuppPartNo, {existing}), "SL-300");
    EXPECT_EQ(company.Lookup(Stock.CostPrice, {existing}), 1000.5);
    EXPECT_EQ(company.Lookup(Stock.SuppPartNo, {slate}), "");
    EXPECT_EQ(company.Lookup(Stock.Description, {slate}), "Slate");
    EXPECT_EQ(company.All(Stock).Count(), items);
    EXPECT_TRUE(BooksAreInOrder());
}

// A line's part number finds an item stored with blanks at either end, as imports once stored them, and the update
// stores it trimmed. Where items differ only by their blanks, the one whose number is the line's, letter case aside,
// is the line's item; where none is, the line cannot tell which it is, and is refused.
TEST_F(StockImportTest, APartNumberFindsItsItemWhateverBlanksEitherHas) {
    const int leading = Item("Oak Board", " PB-1");
    const int trailing = Item("Pine Board", "PB-2\t");
    const int corkRoll = Item("Cork Roll", " PB-3");
    const int corkTile = Item("Cork Tile", "PB-3");
    const int juteRug = Item("Jute Rug", "PB-4\u00A0");
    const int juteMat = Item("Jute Mat", "\u00A0PB-4");
    const int sisalRug = Item("Sisal Rug", "PB-6\t");
    const int sisalMat = Item("Sisal Mat", "PB-6");
    const int items = company.All(Stock).Count();
    WriteFile(file,
              "Name,Part,Cost\n"
              "Oak,PB-1,5\n"
              "Pine, PB-2  ,6\n"
              "Cork,PB-3,7\n"
              "Jute,pb-4,8\n"
              "Ash, PB-1,9\n"
              "Elm, PB-5 ,4\n"
              "Sisal, pb-6,3\n");
    OpenTheFile();
    user.Check("cbAutoClose");
    MapPartNameAndCost();
    user.Click("bNext");
    user.Fill("eItemType", "Floor Tile").Fill("eTaxCode", "GST").Click("bNext").Click("bNext");
    user.Click("bImport").Answer("Start the stock import ?", Yes);

    EXPECT_EQ(user.Text("lResult"), "5 stock items updated, 1 added, 1 lines not imported.");
    EXPECT_EQ(user.Rows("gFailed"),
              QStringList({"5|The supplier part number pb-4 matches 2 stock items, whose part numbers differ only by "
                           "blanks: \"PB-4\u00A0\" (Jute Rug) and \"\u00A0PB-4\" (Jute Mat)."}));
    EXPECT_EQ(company.Lookup(Stock.SuppPartNo, {leading}), "PB-1");
    EXPECT_EQ(company.Lookup(Stock.Description, {leading}), "Ash");
    EXPECT_EQ(company.Lookup(Stock.CostPrice, {leading}), 9.0);
    EXPECT_EQ(company.Lookup(Stock.SuppPartNo, {trailing}), "PB-2");
    EXPECT_EQ(company.Lookup(Stock.Description, {trailing}), "Pine");
    // The line's item is changed, and the one that differs from it only by blanks is left as it was.
    const struct {
        int id;
        QString number;
        QString description;
        double cost;
    } kept[] = {{corkRoll, " PB-3", "Cork Roll", 20.0},    {corkTile, "PB-3", "Cork", 7.0},
                {sisalRug, "PB-6\t", "Sisal Rug", 20.0},   {sisalMat, "pb-6", "Sisal", 3.0},
                {juteRug, "PB-4\u00A0", "Jute Rug", 20.0}, {juteMat, "\u00A0PB-4", "Jute Mat", 20.0}};
    for (const auto& [id, number, description, cost] : kept) {
        SCOPED_TRACE(description.toStdString());
        EXPECT_EQ(company.Lookup(Stock.SuppPartNo, {id}), number);
        EXPECT_EQ(company.Lookup(Stock.Description, {id}), description);
        EXPECT_EQ(company.Lookup(Stock.CostPrice, {id}), cost);
    }
    EXPECT_EQ(company.All(Stock).Count(), items + 1);
    const Records added = company.Find(Stock.iManSuppPart, {basics.manufacturer, QString("PB-5")});
    ASSERT_TRUE(added);
    EXPECT_EQ(added.Get(Stock.SuppPartNo), "PB-5");
    EXPECT_EQ(added.Get(Stock.Description), "Elm");
    EXPECT_TRUE(BooksAreInOrder());
}

// Of items whose part numbers differ only by blanks, the one stored as the line reads, blanks and all, is the line's
// item, and keeps the number that tells it from the others; failing that, the one stored as the line's number trimmed.
TEST_F(StockImportTest, TheItemStoredAsTheLineReadsComesBeforeTheOneStoredTrimmed) {
    const int corkRoll = Item("Cork Roll", " PB-3");
    const int corkTile = Item("Cork Tile", "PB-3");
    const int rugTab = Item("Rug", "PB-7\t");
    const int matPlain = Item("Mat", "PB-7");
    const int loneBlank = Item("Lone", " PB-8");
    const int items = company.All(Stock).Count();
    WriteFile(file,
              "Name,Part,Cost\n"
              "Cork, PB-3,7\n"
              "Tile,PB-3,8\n"
              "Runner,pb-7\t,9\n"
              "Doormat, PB-7,4\n"
              "Single, PB-8,6\n");
    OpenTheFile();
    MapPartNameAndCost();
    user.Click("bNext").Click("bNext").Click("bNext");
    user.Click("bImport").Answer("Start the stock import ?", Yes);

    EXPECT_EQ(user.Text("lResult"), "5 stock items updated, 0 added, 0 lines not imported.");
    const struct {
        int id;
        QString number;
        QString description;
        double cost;
    } updated[] = {{corkRoll, " PB-3", "Cork", 7.0},
                   {corkTile, "PB-3", "Tile", 8.0},
                   {rugTab, "pb-7\t", "Runner", 9.0},
                   {matPlain, "PB-7", "Doormat", 4.0},
                   {loneBlank, "PB-8", "Single", 6.0}};
    for (const auto& [id, number, description, cost] : updated) {
        SCOPED_TRACE(description.toStdString());
        EXPECT_EQ(company.Lookup(Stock.SuppPartNo, {id}), number);
        EXPECT_EQ(company.Lookup(Stock.Description, {id}), description);
        EXPECT_EQ(company.Lookup(Stock.CostPrice, {id}), cost);
    }
    EXPECT_EQ(company.All(Stock).Count(), items);
    EXPECT_TRUE(BooksAreInOrder());
}

// The list of lines not imported cuts a long reason at its edge; the reason of the line that the keyboard is on is
// shown whole below it, however long.
TEST_F(StockImportTest, TheWholeReasonOfTheLineInTheListCanBeRead) {
    const QString number = "KX-2400-CALACATTA-GLD";
    const QString roll = "Porcelain Slab Calacatta Gold Polished 1600 x 3200 x 12 mm";
    const QString tile = "Porcelain Slab Calacatta Gold Honed 1600 x 3200 x 12 mm Bulk";
    AddItem(company, {.description = roll, .more = {{Stock.SuppPartNo, " " + number}}});
    AddItem(company, {.description = tile, .more = {{Stock.SuppPartNo, number + "\u00A0"}}});
    WriteFile(file, "Name,Part,Cost\nLonely\nSlab," + number.toStdString() + ",5\n");
    OpenTheFile();
    MapPartNameAndCost();
    user.Click("bNext").Click("bNext").Click("bNext");
    user.Click("bImport").Answer("Start the stock import ?", Yes);

    const QString reason = "The supplier part number " + number +
                           " matches 2 stock items, whose part numbers differ only by blanks: \" " + number + "\" (" +
                           roll + ") and \"" + number + "\u00A0\" (" + tile + ").";
    ASSERT_GT(reason.size(), 200);
    EXPECT_EQ(user.Rows("gFailed"),
              QStringList({"2|The line has no column 2, which holds the supplier part number.", "3|" + reason}));
    user.Focus("gFailed");
    EXPECT_EQ(user.Text("lReason"), "The line has no column 2, which holds the supplier part number.");
    user.Press(Qt::Key_Down);
    EXPECT_EQ(user.Cell("gFailed", "Line"), "3");
    EXPECT_EQ(user.Text("lReason"), reason);
    user.Screenshot("stock-import-reason");
    // All of it is on the screen: wrapped to the window's width, and as tall as its lines.
    const auto& shown = user.Find<QLabel>("lReason");
    const QWidget& window = *shown.window();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(shown.wordWrap());
    EXPECT_GE(shown.height(), shown.heightForWidth(shown.width()));
    EXPECT_LE(shown.mapTo(&window, QPoint(shown.width(), shown.height())).x(), window.width());
    EXPECT_LE(shown.mapTo(&window, QPoint(shown.width(), shown.height())).y(), window.height());
    user.Press(Qt::Key_Up);
    EXPECT_EQ(user.Text("lReason"), "The line has no column 2, which holds the supplier part number.");
}

}  // namespace
}  // namespace kovra

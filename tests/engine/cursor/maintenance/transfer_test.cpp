// Text files and table streams.

#include "stock_table.h"

namespace dovudu {
namespace {

// Moves rows through text files and streams, mostly into Copy, an empty table with the structure
// of Stock.
class TransferTest : public StockTableTest {
protected:
    // Gives the message, so tests can look for part of it. Other exceptions pass through.
    std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const EDOVUDUEngineError& error) {
            return error.what();
        }
        return "no error";
    }
    // Takes the options by value, since it sets the file name itself, and answers the number of
    // records imported.
    int Import(const std::string& text, TextFileOptions options) {
        options.fileName = folder.File("in.txt");
        WriteFile(options.fileName, text);
        return copy->ImportTable(options);
    }

    // Initialized after the base class has built Stock, so `user` is ready.
    CursorPtr copy = user.Create("Copy", Stock());
};

TEST_F(TransferTest, ExportedTextImportsAgain) {
    TableStructure structure = StructureOf({FieldOf("Name", DataType::String, 20), FieldOf("Price", DataType::Float),
                                            FieldOf("Sold", DataType::TimeStamp), FieldOf("Live", DataType::Boolean)});
    const std::vector<Row> prices{{"6\" tile; matt", "1.5", "2024-03-05 14:30:00", "TRUE"}, {"", "", "", ""}};
    const CursorPtr source = user.Create("Prices", structure);
    AppendRows(*source, prices);
    // The name in the first row holds both the separator and a quote, so it must be quoted with
    // its quote doubled. Times are written without seconds; the round trip is exact only because
    // the sample has none.
    TextFileOptions options{folder.File("out.txt"), ';', {1, 2, 3, 4}, true, "dd/mm/yyyy", "hh:mm", ','};
    EXPECT_EQ(source->ExportTable(options), 2);
    EXPECT_EQ(ReadFile(options.fileName),
              "Name;Price;Sold;Live\r\n\"6\"\" tile; matt\";1,5;05/03/2024 14:30;True\r\n;;;\r\n");

    const CursorPtr target = user.Create("Again", structure);
    // Without a field list the import takes the columns from the header line, whereas an export
    // refuses, as the last line checks.
    options.fields.clear();
    EXPECT_EQ(target->ImportTable(options), 2);
    EXPECT_EQ(AllRows(*target), AllRows(*source));
    EXPECT_THAT(ErrorOf([&] { source->ExportTable(options); }), HasSubstr("No fields specified for export data"));
}

TEST_F(TransferTest, AnImportSkipsColumnsAndEmptyLinesAndCrossesItsBuffer) {
    std::string text = "x, 'A,b',1\r\n\r\n";
    for (int i = 0; i < 3000; ++i) {
        // Thirty dashes fill the column to be skipped and bring the text to more than 110,000
        // bytes.
        text += fmt::format("{:->30},N{},{}\r\n", "", i, i);
    }
    // Field 0 skips a column. The count is 1 + 3000 + 1: the empty line adds no record, and the
    // last line counts though it has no line end and no quantity.
    EXPECT_EQ(Import(text + ",Last", {.fields = {0, kName, kQty}}), 3002);
    const std::vector<Row> imported = AllRows(*copy);
    EXPECT_THAT(imported.front(), ElementsAre("1", "A,b", "1", ""));
    EXPECT_THAT(imported[3000], ElementsAre("3001", "N2999", "2999", ""));
    EXPECT_THAT(imported.back(), ElementsAre("3002", "Last", "", ""));
}

TEST_F(TransferTest, AFaultyTextFileIsRefusedAtItsLine) {
    // The first line is read as field names in every case, so some texts fail there and others at
    // a value.
    const std::pair<std::string, std::string> cases[] = {
        {"\r\n1", "No fields specified"},
        {"Colour\r\n", "9985"},
        {"Qty\r\n1,2\r\n", "Invalid number of fields"},
        {"Name,Qty\r\nKept,1\r\nLost,many\r\n", "Invalid expression many found"},
        {"Name\r\n\"open\r\n", "11309"},
        {"Name\rA", "11309"},
        {"Name\r\n" + std::string(70000, 'x'), "Invalid expression"},
    };
    for (const auto& [text, error] : cases) {
        EXPECT_THAT(ErrorOf([&] { Import(text, {.headers = true}); }), HasSubstr(error));
    }
    // Every case imports into the same table. Only the line before the faulty one in the fourth
    // case was complete, and it stays.
    EXPECT_THAT(ColumnOf(*copy, kName), ElementsAre("Kept"));
}

TEST_F(TransferTest, AStreamLoadsByFieldNameAndConverts) {
    const Bytes stream = user.Open("Stock")->SaveToStream();
    // Order, types and the case of QTY differ from the stream, so only matching by name can put
    // the values in place.
    const CursorPtr wider =
        user.Create("Wider", StructureOf({FieldOf("Note", DataType::Blob), FieldOf("QTY", DataType::String, 5),
                                          FieldOf("Name", DataType::String, 40), FieldOf("Id", DataType::Float)}));
    wider->LoadFromStream(stream);
    EXPECT_THAT(AllRows(*wider), ElementsAre(Row{longNote, "5", "Slate", "1"}, Row{"banded", "7", "Agate", "2"},
                                             Row{"", "5", "Onyx", "3"}));
    const CursorPtr narrow = user.Create("Narrow", StructureOf({FieldOf("Id", DataType::Integer)}));
    EXPECT_EQ(EngineErrorOf([&] { narrow->LoadFromStream(stream); }), DOVUDU_OUTOFRANGE);
}

TEST_F(TransferTest, AStreamThatIsCutOffKeepsTheRecordsBefore) {
    const Bytes stream = user.Open("Stock")->SaveToStream();
    // Each size cuts the stream within the part named beside it. The last takes off one byte, so
    // just the third record is incomplete.
    const std::pair<std::size_t, std::string> cuts[] = {{15, "signature"},
                                                        {20, "engine version number"},
                                                        {25, "field count"},
                                                        {30, "field definitions"},
                                                        {61, "data value"},
                                                        {64, "NULL byte"},
                                                        {86, "BLOB field size"},
                                                        {200, "BLOB data value"},
                                                        {stream.size() - 1, "NULL byte"}};
    for (const auto& [size, what] : cuts) {
        EXPECT_THAT(ErrorOf([&] { copy->LoadFromStream(ConstByteSpan(stream).first(size)); }),
                    HasSubstr("Invalid " + what + " in stream data"));
    }
    // All the cuts load into one table, so a record kept by an earlier one would show here. Only
    // the last gets past the first record.
    EXPECT_THAT(ColumnOf(*copy, kName), ElementsAre("Slate", "Agate"));

    Bytes wrongSize = stream;
    wrongSize[27] = 1;
    EXPECT_THAT(ErrorOf([&] { copy->LoadFromStream(wrongSize); }), HasSubstr("Invalid field definitions"));
}

TEST_F(TransferTest, ACachedChangeOverridesAnothersOnlyWithThePresentHash) {
    const CursorPtr mine = user.Open("Stock");
    TDOVUDUCursor& cache = mine->GetCachedUpdatesCursor();
    cache.SetToRecordNumber(2);
    EditCurrentRow(cache, kQty, "70");
    AppendRows(cache, {{"", "Jade"}});
    // The appended Jade is still the current record, so this changes her quantity and not that of
    // record 2.
    EditCurrentRow(cache, kQty, "1");
    {
        // Another user changes record 2 after it was cached, so the cached change no longer
        // matches the table.
        const CursorPtr theirs = other.Open("Stock");
        theirs->SetToRecordNumber(2);
        EditCurrentRow(*theirs, kQty, "8");
    }
    EXPECT_EQ(EngineErrorOf([&] { cache.ApplyCachedUpdatesToCursor(*mine); }), DOVUDU_KEYORRECDELETED);

    mine->Events().OnCacheError = [&](const CacheFailure& failure) {
        EXPECT_EQ(RowOf(*mine, failure.oldRecord)[kQty - 1], "8");
        // The first failure is retried unchanged and fails again. Only then does the cached record
        // take the hash of the record now in the table, and the next attempt goes through.
        if (failure.retrying) {
            PutRecordHash(failure.record.data(), GetRecordHash(failure.oldRecord.data()));
        }
        return CacheResponse::Retry;
    };
    cache.ApplyCachedUpdatesToCursor(*mine);
    mine->CloseCursor();
    // The cached 70 replaced the other user's 8, and Jade was added once although the changes were
    // applied twice.
    EXPECT_THAT(Column(kQty), ElementsAre("5", "70", "5", "1"));
    EXPECT_THAT(Faults(), IsEmpty());
}

}  // namespace
}  // namespace dovudu

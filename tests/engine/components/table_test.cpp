/*
 * Tests the table component row by row: storing and reading each type, moving, searching, ranges,
 * filters, editing, locking, transactions and cached updates. Several tests do the same work along
 * two paths, such as typed access and plain values, and demand equal results and equal refusals.
 * Others open "Stock" a second time, in the same session or as another user, to see what one
 * cursor notices of another's changes. Expected orders follow from the fixture: by Id, by name, or
 * by bay and then name. The set runs once for each link.
 */
#include <limits>

#include "platform/dataset/blob_stream.h"
#include "shop_test.h"

namespace dovudu {
namespace {

using platform::Date;
using platform::EditRow;
using platform::Time;

using Table = ShopTest;

TEST_P(Table, EveryTypeSurvivesARoundTrip) {
    // Values sit at the edges of their types where there is one, such as -32768 and 65535. The
    // bytes contain a zero, hence the explicit length of 3, and the memo and graphic are far
    // larger than a record's ordinary fields.
    const std::vector<std::tuple<FieldType, int, platform::Value>> cases = {
        {FieldType::String, 10, "m² €"},
        {FieldType::Boolean, 0, true},
        {FieldType::SmallInt, 0, -32768},
        {FieldType::Word, 0, 65535},
        {FieldType::LargeInt, 0, 1LL << 60},
        {FieldType::Currency, 0, -0.1},
        {FieldType::Bcd, 2, 12.35},
        {FieldType::Date, 0, Date(1850, 2, 3)},
        {FieldType::Time, 0, Time(23, 59, 59, 999)},
        {FieldType::DateTime, 0, platform::DateTime(Date(2024, 2, 29), Time(1, 2, 3, 4))},
        {FieldType::Bytes, 3, QByteArray("a\0b", 3)},
        {FieldType::Memo, 0, QString(70'000, u'é')},
        {FieldType::Graphic, 0, QByteArray(200'000, '\xFF')},
    };
    TDOVUDUTable table(database, "Kinds");
    platform::Values values;
    for (const auto& [type, size, value] : cases) {
        // The name is taken before the value is added, so the fields run from F0, while Number()
        // counts from 1; hence the "- 1" in the checks below.
        table.FieldDefs().Add({QString("F%1").arg(values.size()), type, size});
        values.push_back(value);
    }
    table.CreateTable();
    table.Open();
    table.AppendRecord(values);
    table.AppendRecord({});
    table.Close();
    // Reopening makes the checks read stored data rather than anything left over from the append.
    table.Open();
    for (const platform::Field* field : table.Fields()) {
        EXPECT_EQ(field->Type(), std::get<FieldType>(cases[field->Number() - 1]));
        EXPECT_TRUE(field->AsValue() == values[field->Number() - 1]) << field->Name().toStdString();
    }
    table.Next();
    // The second record was appended without values, so each field must come back as null, not as
    // zero or empty text.
    EXPECT_TRUE(std::ranges::all_of(table.Fields(), &platform::Field::IsNull));
}

// What a read gives, or nothing when it refuses.
template <typename Read>
auto Outcome(const Read& read) -> std::optional<decltype(read())> {
    // A refusal becomes an empty result, so two refusals compare equal and a refusal never equals
    // a value. Other kinds of exception pass through and fail the test.
    try {
        return read();
    } catch (const platform::DatasetError&) {
        return std::nullopt;
    }
}

// Whole numbers, fractions and texts are read straight from the record; each must give what its value converts to,
// or refuse as it does.
void ExpectReadsAsValues(const platform::Field& field) {
    // The value is fetched once and converted four ways as the reference for the four direct
    // reads.
    const platform::Value value = field.AsValue();
    const std::string name = field.Name().toStdString();
    EXPECT_EQ(Outcome([&] { return field.AsInteger(); }), Outcome([&] { return value.AsInteger(); })) << name;
    EXPECT_EQ(Outcome([&] { return field.AsLargeInt(); }), Outcome([&] { return value.AsLargeInt(); })) << name;
    EXPECT_EQ(Outcome([&] { return field.AsFloat(); }), Outcome([&] { return value.AsFloat(); })) << name;
    EXPECT_EQ(Outcome([&] { return field.AsString(); }), Outcome([&] { return value.AsString(); })) << name;
}

TEST_P(Table, TypedReadsGiveWhatTheValuesGive) {
    TDOVUDUTable table(database, "Kinds");
    table.FieldDefs() = {{"Text", FieldType::String, 10}, {"Small", FieldType::SmallInt}, {"Word", FieldType::Word},
                         {"Whole", FieldType::Integer},   {"Large", FieldType::LargeInt}, {"Real", FieldType::Float},
                         {"Money", FieldType::Currency},  {"Bcd", FieldType::Bcd, 2},     {"Flag", FieldType::Boolean},
                         {"Day", FieldType::Date},        {"Memo", FieldType::Memo}};
    table.CreateTable();
    constexpr Column<int> Twice{"Twice"};
    // The calculated field is added before the table opens, and is then checked along with the
    // stored ones in the loop below.
    table.AddCalculated(Twice, [&] { return table.Get(Column<int>{"Small"}) * 2; });
    table.Open();
    table.AppendRecord({QString::fromUtf8("€ m²"), -7, 65535, -2147483647 - 1, 1LL << 40, 2.75, -0.1, 12.35, true,
                        Date(2024, 2, 29), "5"});
    // This row holds awkward cases: a number in text with blanks around it, zeros, a negative
    // zero, a missing date and an empty memo. The row after it is null throughout.
    table.AppendRecord({" 42 ", 0, 0, 0, -5, -0.0, 0.0, 0.0, false, {}, ""});
    table.AppendRecord({});
    for (table.First(); !table.Eof(); table.Next()) {
        for (const platform::Field* field : table.Fields())
            ExpectReadsAsValues(*field);
    }
    // The walk has ended, but the cursor still stands on the last row, so this reads a null text,
    // which comes back as empty.
    EXPECT_EQ(table.Get(Column<QString>{"Text"}), "");
    table.First();
    EXPECT_EQ(table.Get(Twice), -14);
    EXPECT_EQ(table.Get(Column<QString>{"Text"}), QString::fromUtf8("€ m²"));

    // While a row is edited the fields read what was written, and once a BLOB value is, through the values alone.
    table.Edit();
    table.Set(Column<int>{"Whole"}, 9);
    table.Set(Column<QString>{"Text"}, "typed");
    EXPECT_EQ(table.Get(Column<int>{"Whole"}), 9);
    EXPECT_EQ(table.Get(Column<QString>{"Text"}), "typed");
    table.Set(Column<QString>{"Memo"}, "61");
    // Written after the memo on purpose: a later plain write must still be seen once the row holds
    // a changed BLOB.
    table.Set(Column<int>{"Whole"}, 10);
    for (const platform::Field* field : table.Fields())
        ExpectReadsAsValues(*field);
    EXPECT_EQ(table.Get(Column<int>{"Memo"}), 61);
    EXPECT_EQ(table.Get(Column<int>{"Whole"}), 10);
    table.Cancel();
    // Cancelling returns the reads to the stored record.
    EXPECT_EQ(table.Get(Column<qint64>{"Large"}), 1LL << 40);
}

// Whole numbers, fractions and texts are written straight into the record where they need no conversion; each write
// must store the same bytes as its value would, refuse as it does, and tell the same handlers.
TEST_P(Table, TypedWritesStoreWhatTheValuesStore) {
    // clang-format off
    const TDOVUDUFieldDefs defs = {
        {"Text", FieldType::String, 10}, {"Small", FieldType::SmallInt}, {"Word", FieldType::Word},
        {"Whole", FieldType::Integer},   {"Large", FieldType::LargeInt}, {"Real", FieldType::Float},
        {"Money", FieldType::Currency},  {"Bcd", FieldType::Bcd, 2},     {"Memo", FieldType::Memo},
        {"Checked", FieldType::Integer}};
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The cases take each type to its limits and just past them: 32768 is one above a SmallInt, -1
    // one below a Word, and 1LL << 31 one above a 32-bit integer. Texts have ten characters, more
    // than ten, trailing blanks, or characters the table may be unable to store. Some values also
    // need converting, such as " 42 " into a whole number.
    const std::vector<std::pair<const char*, platform::Value>> cases = {
        {"Text", "plain"},     {"Text", "ten chars!"}, {"Text", "eleven chars"}, {"Text", ""},
        {"Text", "blanks   "}, {"Text", "   "},        {"Text", "m² €"},         {"Text", QString::fromUtf8("Ā")},
        {"Text", "13"},        {"Small", -32768},      {"Small", 32768},         {"Word", 65535},
        {"Word", -1},          {"Whole", -2147483647 - 1}, {"Whole", 1LL << 31}, {"Checked", 13},
        {"Large", std::numeric_limits<qint64>::min()}, {"Real", -0.0},           {"Real", 2.75},
        {"Real", kNaN},        {"Real", 7},            {"Money", -0.1},          {"Bcd", 12.345},
        {"Memo", "note"},      {"Whole", 2.5},         {"Whole", " 42 "},        {"Large", "x"},
        {"Checked", 12},       {"Text", QString::fromUtf8("abcĀefghi")}, {"Text", QString::fromUtf8("abcdefg€x")},
        {"Text", QString::fromUtf8("ab²defghij")}};
    // clang-format on

    struct Written {
        // Held by pointer so that the open table can leave the lambda and be compared afterwards.
        std::unique_ptr<TDOVUDUTable> table;
        std::vector<std::string> refusals;
        int changes = 0;
    };
    // The same cases into two tables: through the typed sets, and through the values.
    const auto write = [&](const char* name, bool typed) {
        Written written{std::make_unique<TDOVUDUTable>(database, name)};
        TDOVUDUTable& table = *written.table;
        table.FieldDefs() = defs;
        table.CreateTable();
        table.Open();
        // The handler refuses 13 and nothing else, so Checked has one case that must fail, 13, and
        // one that must pass, 12, whichever way the value is written.
        table.FieldByName("Checked").OnValidate += [](const platform::Value& value) {
            if (value.AsInteger() == 13)
                throw platform::DatasetError("Not 13");
        };
        for (platform::Field* field : table.Fields())
            field->OnChange += [&written] { ++written.changes; };
        for (const auto& [column, value] : cases) {
            table.Append();
            try {
                // The kind of the value picks the typed setter, so the column's C++ type often
                // differs from the field's type, as when text is written to a whole number.
                if (!typed)
                    table.FieldByName(column).SetValue(value);
                else if (value.Is<qint64>())
                    table.Set(Column<qint64>{column}, value.AsLargeInt());
                else if (value.Is<double>())
                    table.Set(Column<double>{column}, value.AsFloat());
                else
                    table.Set(Column<QString>{column}, value.AsString());
            } catch (const std::exception& error) {
                written.refusals.push_back(error.what());
            }
            // Posting lies outside the try block, so a refused value still yields a row with that
            // field unset. Both tables therefore keep one row per case and can be walked side by
            // side.
            table.Post();
        }
        return written;
    };
    const Written typed = write("Typed", true);
    const Written valued = write("Valued", false);
    EXPECT_EQ(typed.refusals, valued.refusals);
    // The fixed count keeps the comparison above from passing just because neither table refused
    // anything.
    EXPECT_EQ(typed.refusals.size(), 8u);
    EXPECT_EQ(typed.changes, valued.changes);

    TDOVUDUTable& left = *typed.table;
    TDOVUDUTable& right = *valued.table;
    ASSERT_EQ(left.RecordCount(), std::ssize(cases));
    ASSERT_EQ(right.RecordCount(), std::ssize(cases));
    for (left.First(), right.First(); !left.Eof(); left.Next(), right.Next()) {
        // The hash compares the records as stored; the loop over the fields then shows which field
        // differs.
        EXPECT_EQ(left.RecordHash(), right.RecordHash()) << left.RecNo();
        for (const platform::Field* field : left.Fields()) {
            const platform::Value value = right.FieldByName(field->Name()).AsValue();
            EXPECT_TRUE(field->AsValue() == value) << left.RecNo() << " " << field->Name().toStdString();
        }
    }
}

TEST_P(Table, WalksBothWaysAndKeepsTheRowAtEachEnd) {
    stock.SetIndexName("ByName");
    EXPECT_EQ(stock.Get(Name), "Slate");
    // Switching the index keeps the row and changes its number: Slate is first by Id but fifth by
    // name.
    EXPECT_EQ(stock.RecNo(), 5);
    stock.Next();
    EXPECT_TRUE(stock.Eof());
    // Reaching the end left the cursor on Slate, so one step back gives Sisal, not Slate again.
    stock.Prior();
    EXPECT_EQ(stock.Get(Name), "Sisal");
    // The result is the distance really moved: from the fourth row only three steps back are
    // possible, which ends on Cork.
    EXPECT_EQ(stock.MoveBy(-9), -3);
    stock.Next();
    EXPECT_EQ(stock.Get(Name), "Jute");
    stock.SetRecNo(3);
    EXPECT_EQ(stock.Get(Name), "Oak");
    EXPECT_EQ(EngineErrorOf([&] { stock.SetIndexName("Nothing"); }), 10022);
    // A failed switch leaves the earlier index active.
    EXPECT_EQ(stock.IndexName(), "ByName");
}

TEST_P(Table, FindsKeysAndStaysPutOnAMiss) {
    // Bay is the leading field of "ByBay", which is enough for that index to be chosen.
    stock.SetIndexFieldNames("Bay");
    // A key with fewer values than the index has fields finds the first row that matches them,
    // here Jute in bay 2.
    ASSERT_TRUE(stock.FindKey(2));
    EXPECT_EQ(stock.Get(Name), "Jute");
    ASSERT_TRUE(stock.FindKey(2, "Oak"));
    EXPECT_FALSE(stock.FindKey(2, "Cork"));
    // The miss before this left the cursor on Oak, so the next row in bay 2 is Slate.
    stock.Next();
    EXPECT_EQ(stock.Get(Name), "Slate");
    stock.FindNearest({2, "K"});
    // No name equals "K", so the first row after that point is taken: Jute sorts before it, Oak
    // after.
    EXPECT_EQ(stock.Get(Name), "Oak");

    stock.SetKey();
    // Between SetKey and GotoKey, Set fills the search key instead of the row, so a field outside
    // the index has no place to go.
    ExpectRefusal([&] { stock.Set(Qty, 1.0); }, "Field 'Qty' is not in the current index");
    stock.Set(Bay, 3);
    // Limits the search to Bay; otherwise the name, which was not given, would count as part of
    // the key.
    stock.SetKeyFieldCount(1);
    EXPECT_TRUE(stock.GotoKey());
    EXPECT_EQ(stock.Get(Name), "Sisal");
    // Three values are one more than the index has fields.
    ExpectRefusal([&] { stock.FindKey(1, "a", "b"); }, "Field index out of range");
    ExpectRefusal([&] { stock.SetIndexFieldNames("Qty"); }, "No index for fields 'Qty'");
}

// A key is filled over what the last fill wrote, and takes whole numbers, fractions and short texts straight; each
// fill must find and range as a fill into a fresh key of values that need converting does, and refuse as it does.
TEST_P(Table, KeysFilledOverEarlierOnesFindAsFreshConvertedKeys) {
    TDOVUDUTable keyed(database, "Keyed");
    keyed.FieldDefs() = {{"Text", FieldType::String, 6}, {"Small", FieldType::SmallInt}, {"Word", FieldType::Word},
                         {"Whole", FieldType::Integer},  {"Large", FieldType::LargeInt}, {"Real", FieldType::Float},
                         {"Money", FieldType::Currency}, {"Day", FieldType::Date},       {"Tag", FieldType::Integer}};
    keyed.IndexDefs() = {{"All", "Text;Small;Word;Whole;Large;Real;Money;Day"}};
    keyed.CreateTable();
    keyed.Open();
    const Date day(2026, 3, 1);
    keyed.AppendRecord({"ab", 1, 2, 3, 4, 0.5, 1.25, day, 1});
    keyed.AppendRecord({"ab", 1, 2, 3, 5, 0.5, 1.25, day, 2});
    keyed.AppendRecord({"ab", 1, 2, 3, 4, 0.75, 1.25, day, 3});
    keyed.AppendRecord({"abcdef", 1, 0, 0, 0, 0.0, 0.0, {}, 4});
    // Nulls between filled fields make sure that a null in a key is matched as null and does not
    // keep what an earlier fill wrote there.
    keyed.AppendRecord({{}, 1, 2, {}, 4, {}, {}, {}, 5});
    keyed.AppendRecord({"12", -3, 65535, -7, 1LL << 40, -2.5, -0.1, day, 6});
    keyed.AppendRecord({"b", {}, {}, {}, {}, {}, {}, {}, 7});
    // This table stays open over the cases below, so each key is filled over the one before it.
    keyed.SetIndexName("All");

    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    using platform::Value;
    using platform::Values;
    // Each key as it is filled over the last, and as a fresh key, given in a type that is converted.
    const std::vector<std::pair<Values, Values>> cases = {
        {{"ab", 1, 2, 3, 4, 0.5, 1.25, day}, {"ab", "1", 2.0, " 3 ", 4.0, "0.5", "1.25", day}},
        {{"ab", 1, 2, 3, 5}, {"ab", 1.0, "2", 3.0, "5"}},
        {{"ab"}, {"ab"}},
        {{"b"}, {"b"}},
        {{"ab", 1, 2, 3, 4, 0.75}, {"ab", "1", "2", "3", "4", "0.75"}},
        {{"abcdefgh", 1}, {"abcdefgh", "1"}},
        {{"abcdef", 1, 0, 0, 0, 0.0, 0.0, Value()}, {"abcdef", "1", "0", "0", "0", "0", "0", ""}},
        {{Value(), 1, 2, Value(), 4}, {"", 1.0, 2.0, "", 4.0}},
        {{"12", -3, 65535, -7, 1LL << 40, -2.5, -0.1}, {12, "-3", "65535", -7.0, "1099511627776", "-2.5", "-0.1"}},
        {{"ab", 40000}, {"ab", "40000"}},
        {{"ab", 1, -1}, {"ab", 1.0, "-1"}},
        {{"ab", 1, 2, 1LL << 31}, {"ab", 1.0, 2.0, "2147483648"}},
        {{"ab", 1, 2, 3, 4, kNaN}, {"ab", 1.0, 2.0, 3.0, 4.0, kNaN}},
        {{"ab", 1, 2, 3, 4, 0.5, 1.25, day, 1}, {"ab", 1.0, 2.0, 3.0, 4.0, "0.5", "1.25", day, 1.0}},
        {{}, {}},
        {{"b", Value()}, {"b", ""}},
        {{"ab", 1, 2, 3, 4, 0.5, 1.25, day}, {"ab", "1", 2.0, " 3 ", 4.0, "0.5", "1.25", day}}};

    // What a search, a look-up of the nearest row and both kinds of range of the key give, refusals included.
    const auto searches = [](TDOVUDUTable& table, const Values& key) {
        // Results and error texts go into one string, so a single comparison covers the rows
        // found, their order and the refusals.
        std::string seen;
        const auto step = [&](const std::function<void()>& search) {
            try {
                search();
                table.ForEach([&] { seen += std::to_string(table.Get(Column<int>{"Tag"})) + " "; });
            } catch (const std::exception& error) {
                seen += error.what();
            }
            seen += "; ";
        };
        step([&] {
            if (table.FindKey(key))
                seen += "found " + std::to_string(table.Get(Column<int>{"Tag"})) + " ";
            table.FindNearest(key);
            seen += std::to_string(table.Get(Column<int>{"Tag"})) + " ";
            // A range without bounds makes the listing that follows cover the table and not what
            // an earlier step left selected.
            table.SetRange({}, {});
        });
        step([&] { table.SetRange(key, key); });
        step([&] { table.SetRange(key, {}); });
        step([&] { table.SetRangeOnLast({}, key); });
        // The reused table must start the next case without a range, as the fresh one does.
        table.CancelRange();
        return seen;
    };
    for (const auto& [filled, fresh] : cases) {
        // Opened anew for each case, so its key buffer has no history; that makes it the
        // reference.
        TDOVUDUTable other(database, "Keyed", "All");
        other.Open();
        EXPECT_EQ(searches(keyed, filled), searches(other, fresh));
    }
}

TEST_P(Table, RangesStartAtTheirFirstRowAndHideWhatLeavesThem) {
    stock.SetIndexName("ByBay");
    // The second round starts from the last row, so setting the same range again must still go
    // back to the first.
    for (int round = 0; round < 2; ++round) {
        stock.SetRange({2});
        EXPECT_EQ(stock.Get(Name), "Jute");
        stock.Last();
    }
    EXPECT_EQ(stock.RecordCount(), 3);
    EditRow(stock, [&] { stock.Set(Bay, 9); });
    EXPECT_EQ(Names(stock), "Jute Oak");
    // Slate was last in the range and left it when its bay became 9. With no row after it, the
    // cursor falls back to the one before, Oak.
    EXPECT_EQ(stock.Get(Name), "Oak");
    stock.CancelRange();
    EXPECT_EQ(stock.Get(Name), "Oak");
    stock.SetRange({3}, {});
    // An empty upper bound leaves the range open: Sisal in bay 3, then Slate, now in bay 9.
    EXPECT_EQ(Names(stock), "Sisal Slate");
    stock.SetRange({7});
    EXPECT_TRUE(stock.IsEmpty() && stock.Eof());
    stock.AppendRecord({{}, "Ash", 7});
    // The range was empty, but a new row that fits it becomes visible and current at once.
    EXPECT_EQ(stock.Get(Name), "Ash");
    stock.Delete();
    EXPECT_TRUE(stock.IsEmpty());
}

TEST_P(Table, ARangeSetOnItsLastRowHoldsWhatItWouldFromItsFirst) {
    stock.SetIndexName("ByBay");
    // The bays cover a range of several rows, of one row, of none, and one at the very end of the
    // index.
    for (const int bay : {2, 1, 7, 3}) {
        stock.SetRange({bay});
        const std::string names = Names(stock);
        stock.Last();
        const QString last = stock.IsEmpty() ? "" : stock.Get(Name);

        stock.SetRangeOnLast({bay}, {bay});
        EXPECT_EQ(stock.IsEmpty() ? "" : stock.Get(Name), last) << bay;
        // The cursor must count as being at the end without a further Next, just as it does after
        // Last, and an empty range ends there too.
        EXPECT_TRUE(stock.Eof()) << bay;
        EXPECT_EQ(Names(stock), names) << bay;
    }
    stock.SetRangeOnLast({2}, {2});
    stock.Prior();
    // Starting on the last row must not stop the cursor from walking back: Slate, then Oak.
    EXPECT_EQ(stock.Get(Name), "Oak");
}

TEST_P(Table, KeepViewPutsEverythingBackAlsoAfterAnError) {
    stock.SetIndexName("ByBay");
    stock.SetRange({2});
    stock.Next();
    try {
        // Its destructor runs while the exception unwinds, before the handler is reached, so the
        // checks below see the restored view: index, range, filter and row.
        const TDOVUDUTable::KeepView view(stock);
        stock.SetIndexName("ByName");
        stock.SetFilter("Bay = 1");
        stock.SetFiltered(true);
        stock.Edit();
        stock.Set(Name, "Half typed");
        throw platform::Abort();
    } catch (const platform::Abort&) {
    }
    EXPECT_EQ(Names(stock), "Jute Oak Slate");
    EXPECT_EQ(stock.Get(Name), "Oak");
    // The edit that was open when the exception came has been dropped, not posted.
    EXPECT_TRUE(stock.Lookup("Name", {"Half typed"}, "Id").IsNull());
}

TEST_P(Table, ADetailFollowsItsMasterAndTakesItsKey) {
    TDOVUDUTable neighbours(database, "Stock", "ByBay");
    // The detail shows the rows whose first index field equals the master's Bay: bay 2 while the
    // master stands on Slate.
    neighbours.SetMaster(&stock, Bay);
    neighbours.Open();
    EXPECT_EQ(Names(neighbours), "Jute Oak Slate");
    stock.Next();
    // No bay is given; the new row takes 1 from the master, now on Cork, and so it appears in the
    // detail.
    neighbours.AppendRecord({{}, "Ash"});
    EXPECT_EQ(Names(neighbours), "Ash Cork");
    ExpectRefusal([&] { stock.SetMaster(&neighbours, Bay); }, "Circular data links are not allowed");

    // Both are cursors on the same stored table, so one can be sent to the row the other stands
    // on.
    stock.GotoCurrent(neighbours);
    EXPECT_EQ(stock.Get(Name), "Ash");
    stock.Close();
    // A closed master no longer restricts the detail, which then shows the five original rows and
    // Ash.
    EXPECT_EQ(neighbours.RecordCount(), 6);
}

TEST_P(Table, FiltersCombineAndABadOneChangesNothing) {
    stock.SetFilter("Bay = 2");
    // The filter is set but not switched on: FindNext already searches by it, while the record
    // count still covers the table.
    EXPECT_TRUE(stock.FindNext());
    EXPECT_EQ(stock.Get(Name), "Oak");
    EXPECT_EQ(stock.RecordCount(), 5);
    EXPECT_TRUE(stock.FindLast());
    // A search that finds nothing further leaves the cursor on Jute.
    EXPECT_FALSE(stock.FindNext());
    EXPECT_EQ(stock.Get(Name), "Jute");

    // The handler reads another table of the same session.
    TDOVUDUTable other(database, "Stock");
    other.Open();
    stock.SetOnFilterRecord([&] { return other.Lookup(Id, {stock.Get(Id)}, Name) != "Oak"; });
    stock.SetFiltered(true);
    // Filter text and handler must both accept a row: bay 2 gives Slate, Oak and Jute, and the
    // handler takes out Oak.
    EXPECT_EQ(Names(stock), "Slate Jute");
    EXPECT_THROW(stock.SetFilter("Bay = = 2"), EDOVUDUEngineError);
    // The filter that failed to parse did not replace the earlier one, so two rows remain visible.
    EXPECT_EQ(stock.RecordCount(), 2);

    stock.SetFilterOptions({.caseInsensitive = true});
    // The trailing star matches any ending, and ignoring case lets "s" match Slate and Sisal.
    stock.SetFilter("Name = 's*'");
    EXPECT_EQ(Names(stock), "Slate Sisal");
    stock.SetFiltered(false);
    EXPECT_EQ(stock.RecordCount(), 5);
}

TEST_P(Table, LocatesWithAndWithoutAnIndex) {
    EXPECT_TRUE(stock.Locate({Bay, Name}, {2, "ju"}, {.caseInsensitive = true, .partialKey = true}));
    EXPECT_EQ(stock.Get(Id), 5);
    // Without options the comparison respects case, even though the index on Name ignores it.
    EXPECT_FALSE(stock.Locate(Name, {"oak"}));
    EXPECT_EQ(stock.Lookup(Name, {"Oak"}, Id), 3);
    // The failed Locate and the Lookup must both leave the cursor on Jute.
    EXPECT_EQ(stock.Get(Id), 5);
    // Qty has no index, so this can only be answered by reading rows.
    EXPECT_TRUE(stock.Locate(Qty, {1}));
    ExpectRefusal([&] { stock.Locate(Notes, {"x"}); }, "Blob field 'Notes' not allowed in locate or lookup");
}

TEST_P(Table, AFailedPostKeepsWhatWasTyped) {
    stock.Append();
    stock.Set(Name, "OAK");
    stock.Set(Notes, "A long story");
    // "OAK" collides with "Oak" because the unique index ignores case. The new row stays open for
    // editing, so the name can be corrected and the notes typed before are still there.
    EXPECT_EQ(EngineErrorOf([&] { stock.Post(); }), DOVUDU_KEYVIOL);
    EXPECT_THROW(stock.Set(Name, "Łódź"), platform::UserError);
    stock.Set(Name, "Elm");
    stock.Post();
    EXPECT_EQ(stock.Get(Notes), "A long story");
    EXPECT_EQ(stock.Get(Qty), 1);

    stock.Edit();
    stock[Notes]->Clear();
    // The old value stays readable while the edit is open, although the field has been cleared.
    EXPECT_EQ(stock[Notes].Old(), "A long story");
    stock.Cancel();
    stock.SetCopyOnAppend(true);
    stock.AppendRecord({{}, "Fir"});
    // The new row takes over what was not given from the row the cursor stood on, here the notes
    // of Elm.
    EXPECT_EQ(stock.Get(Notes), "A long story");
    EditRow(stock, [&] { stock[Notes]->Clear(); });
    EXPECT_TRUE(stock.IsNull(Notes));
    // Clearing the copied text in Fir must not touch the text of Elm, so the copy has storage of
    // its own.
    EXPECT_EQ(stock.Lookup(Name, {"Elm"}, Notes), "A long story");
}

TEST_P(Table, BlobStreamsChangeTheValueInPlace) {
    EditRow(stock, [&] { stock.Set(Notes, "0123456789"); });
    stock.Edit();
    stock.CreateBlobStream(stock[Notes], platform::BlobMode::ReadWrite)->SetSize(10);
    // Setting the size the value already has changes nothing and must not mark the row as
    // modified.
    EXPECT_FALSE(stock.Modified());
    {
        const auto stream = stock.CreateBlobStream(stock[Notes], platform::BlobMode::ReadWrite);
        EXPECT_THROW(stream->seek(-5), platform::DatasetError);
        stream->seek(2);
        stream->write("ab");
        // Cuts at the position reached: from 2, two characters lead to 4, so "01ab" is left. The
        // refused seek before it had no effect on that.
        stream->Truncate();
    }
    stock.Post();
    EXPECT_EQ(stock.Get(Notes), "01ab");
}

TEST_P(Table, TwoUsersCannotOverwriteEachOther) {
    auto colleague = shop.AnotherUser();
    TDOVUDUTable theirs(colleague.database, "Stock");
    theirs.Open();
    theirs.Edit();
    // The colleague's edit holds the row lock, so this edit is refused at once.
    EXPECT_EQ(EngineErrorOf([&] { stock.Edit(); }), 10258);
    theirs.Set(Qty, 7.0);
    theirs.Post();
    // The lock is gone, but the row has changed since it was read here. Editing the outdated copy
    // is refused until Refresh fetches the new one.
    EXPECT_EQ(EngineErrorOf([&] { stock.Edit(); }), DOVUDU_KEYORRECDELETED);
    stock.Refresh();
    EXPECT_EQ(stock.Get(Qty), 7);

    // A row that has gone is never mistaken for its neighbour.
    stock.Next();
    theirs.Next();
    theirs.Delete();
    // Both cursors stood on Cork, which the colleague has deleted. Working on whatever row now
    // takes its place would hit Oak, so both calls are refused.
    EXPECT_EQ(EngineErrorOf([&] { stock.Delete(); }), DOVUDU_KEYORRECDELETED);
    EXPECT_EQ(EngineErrorOf([&] { stock.Edit(); }), DOVUDU_KEYORRECDELETED);
    stock.Next();
    EXPECT_EQ(stock.Get(Name), "Oak");

    stock.LockTable();
    EXPECT_TRUE(stock.TableIsLocked());
    EXPECT_NE(EngineErrorOf([&] { theirs.Edit(); }), 0);
    stock.UnlockTable();
    EXPECT_TRUE(stock.LockSemaphore(1));
    EXPECT_FALSE(theirs.LockSemaphore(1));
}

// Every read sees what another session committed before it began, though this session read the same row just before.
TEST_P(Table, EachReadSeesWhatAnotherSessionCommittedBeforeIt) {
    auto colleague = shop.AnotherUser();
    TDOVUDUTable theirs(colleague.database, "Stock");
    theirs.Open();
    theirs.SetIndexFieldNames("Id");
    stock.SetIndexFieldNames("Id");
    // The negative results tell the failures apart: -1 means the cursor landed on another row, -2
    // that the row was not found.
    const auto qtyOfOak = [&](platform::Dataset& rows) { return rows.Get(Id) == 3 ? rows.Get(Qty) : -1.0; };
    const std::vector<std::pair<std::string, std::function<double()>>> reads{
        {"find", [&] { return stock.FindKey(3) ? qtyOfOak(stock) : -2.0; }},
        {"find where it stands",
         [&] {
             stock.FindKey(3);
             return stock.FindKey(3) ? qtyOfOak(stock) : -2.0;
         }},
        {"locate", [&] { return stock.Locate(Name, {"Oak"}) ? qtyOfOak(stock) : -2.0; }},
        {"lookup", [&] { return stock.Lookup(Name, {"Oak"}, Qty).AsFloat(); }},
        {"first",
         [&] {
             stock.First();
             stock.MoveBy(2);
             return qtyOfOak(stock);
         }},
        {"next",
         [&] {
             stock.FindKey(2);
             stock.Next();
             return qtyOfOak(stock);
         }},
        {"bookmark",
         [&] {
             stock.FindKey(3);
             return stock.GotoBookmark(stock.GetBookmark()) ? qtyOfOak(stock) : -2.0;
         }},
        {"range",
         [&] {
             stock.SetRange({3}, {3});
             const double qty = stock.RecordCount() == 1 ? qtyOfOak(stock) : -2.0;
             stock.CancelRange();
             return qty;
         }},
    };
    double qty = 1;
    for (const auto& [name, read] : reads) {
        // The first read puts the row into whatever this session keeps; the change follows from
        // outside, and the second read must show it. Qty grows by one each round, from 1 to 2 and
        // on, so a value left from an earlier round cannot pass.
        read();
        ASSERT_TRUE(theirs.FindKey(3));
        EditRow(theirs, [&] { theirs.Set(Qty, ++qty); });
        EXPECT_EQ(read(), qty) << name;
    }
}

TEST_P(Table, AWalkSeesWhatItsOwnSessionChangesAhead) {
    TDOVUDUTable writer(database, "Stock");
    writer.Open();
    // Lets a remote link fetch up to 50 rows at once, more than the table has, so the rows ahead
    // may be read before the writer changes them.
    stock.SetRemoteReadSize(50);
    double total = 0;
    for (const auto& row : stock.Rows()) {
        total += row.Get(Qty);
        if (writer.FindKey(row.Get(Id) + 1))
            EditRow(writer, [&] { writer.Set(Qty, 10.0); });
    }
    // The first row counts 1 and the four after it 10 each, since each was changed just before the
    // walk reached it. Rows taken from a stale read-ahead would give less.
    EXPECT_EQ(total, 41);
}

TEST_P(Table, TransactionsAreAllOrNothing) {
    ExpectRefusal([&] { database.Commit(); }, "Database 'Test' has no active transaction");
    database.StartTransaction();
    ExpectRefusal([&] { database.StartTransaction(); }, "Database 'Test' already has an active transaction");
    while (!stock.IsEmpty())
        stock.Delete();
    database.Rollback();
    stock.Refresh();
    EXPECT_EQ(stock.RecordCount(), 5);

    database.StartTransaction({"Stock"});
    stock.AppendRecord({{}, "Elm"});
    database.Commit();
    database.StartTransaction();
    // Closing the database with this transaction open rolls it back and closes its tables, so the
    // deleted row returns: five rows and the committed Elm make six.
    stock.Delete();
    database.Close();
    EXPECT_FALSE(stock.Active());
    stock.Open();
    EXPECT_EQ(stock.RecordCount(), 6);
}

TEST_P(Table, CachedUpdatesReachTheTableOnlyWhenApplied) {
    stock.SetIndexName("ByBay");
    stock.SetRange({2});
    stock.SetOnFilterRecord([&] { return stock.Get(Name) != "Oak"; });
    stock.SetFiltered(true);
    stock.BeginCachedUpdates();
    stock.Delete();
    EXPECT_TRUE(stock.CachedUpdatesModified());
    stock.CancelCachedUpdates();
    // Cancelling brings back the deleted row and leaves the range and the handler's filter in
    // force: bay 2 without Oak.
    EXPECT_EQ(Names(stock), "Jute Slate");

    stock.BeginCachedUpdates();
    stock.First();
    stock.Delete();
    // Jute was just deleted, so the cursor has moved to Slate, and that row gets the note.
    EditRow(stock, [&] { stock.Set(Notes, "cached"); });
    stock.AppendRecord({{}, "Elm", 2});
    TDOVUDUTable stored(database, "Stock");
    stored.Open();
    // The second cursor reads the stored table, where none of the three cached changes has arrived
    // yet.
    EXPECT_EQ(stored.RecordCount(), 5);
    stock.ApplyCachedUpdates();
    EXPECT_EQ(Names(stock), "Elm Slate");
    stored.Refresh();
    // After applying, Jute is gone and Elm comes last, because rows here follow their Id.
    EXPECT_EQ(Names(stored), "Slate Cork Oak Sisal Elm");
    EXPECT_EQ(stored.Get(Notes), "cached");
}

TEST_P(Table, ARefusedCachedChangeIsOfferedToTheHandler) {
    stock.SetFilter("Bay = 1");
    stock.SetFiltered(true);
    stock.OnCachedUpdateError +=
        [](TriggerRecord& record, const std::exception&, TUpdateType type, TUpdateAction& action) {
            record.SetFieldValue("Name", "Oak 2");
            action = type == utInsert ? uaRetry : uaFail;
        };
    stock.BeginCachedUpdates();
    // The cache accepts the duplicate name; the unique index objects only when the updates are
    // applied.
    stock.AppendRecord({{}, "Oak", 1});
    // A server does not call back with these.
    const bool local = GetParam() == testing_support::Link::Local;
    EXPECT_EQ(EngineErrorOf([&] { stock.ApplyCachedUpdates(); }), local ? 0 : DOVUDU_KEYVIOL);
    EXPECT_FALSE(stock.CachingUpdates());
    // Locally the handler renames the row and asks for a retry, so it is stored as "Oak 2".
    // Through a server the handler is not asked, the key violation reaches the caller and the row
    // is not added. Caching ends in both cases.
    EXPECT_EQ(Names(stock), local ? "Cork Oak 2" : "Cork");
}

INSTANTIATE_TEST_SUITE_P(, Table, testing_support::kEveryLink, testing_support::LinkName);

}  // namespace
}  // namespace dovudu

/*
 * Checks the behaviour of datasets on an in-memory one with three rows: the order of events,
 * moving and locating, posting and cancelling, filters, derived fields, master and detail links,
 * sorting, and the window of rows a grid shows. Moving off a row first settles any pending edit,
 * posting it if something changed and cancelling it otherwise. Many of the tests rest on that
 * step.
 */
#include <gmock/gmock.h>

#include "platform/core/format.h"
#include "platform/dataset/guards.h"
#include "platform/dataset/memory_dataset.h"
#include "platform/dataset/row_window.h"

namespace platform {
namespace {

using testing::ElementsAre;

constexpr Column<int> Id{"Id"};
constexpr Column<QString> Name{"Name"};
constexpr Column<double> Qty{"Qty"};

std::vector<int> Ids(Dataset& dataset) {
    std::vector<int> ids;
    dataset.ForEach([&] { ids.push_back(dataset.Get(Id)); });
    return ids;
}

class DatasetTest : public testing::Test {
protected:
    DatasetTest() {
        // The ids come out as 1, 2 and 3, since the count is read before the row is added.
        // Appending leaves the last row current, hence the return to the first.
        for (const char* name : {"one", "two", "three"})
            rows.AppendRecord({rows.RecordCount() + 1, name, 1.5});
        rows.First();
    }

    void Trace() {
        const std::pair<Event<>*, const char*> events[] = {
            {&rows.BeforeScroll, "<scroll"}, {&rows.AfterScroll, "scroll>"},  {&rows.BeforeInsert, "<insert"},
            {&rows.OnNewRecord, "new"},      {&rows.AfterInsert, "insert>"},  {&rows.BeforeEdit, "<edit"},
            {&rows.AfterEdit, "edit>"},      {&rows.BeforePost, "<post"},     {&rows.AfterPost, "post>"},
            {&rows.AfterCancel, "cancel>"},  {&rows.BeforeDelete, "<delete"}, {&rows.AfterDelete, "delete>"}};
        // The name is copied into the handler, which runs long after the loop variable is gone.
        for (const auto& [event, name] : events)
            *event += [this, name = name] { trace += std::string(trace.empty() ? "" : " ") + name; };
    }
    // Empties the trace as it returns it, so each expectation sees only the events since the last
    // call.
    std::string Traced() { return std::exchange(trace, {}); }

    MemoryDataset rows{Id, Name, Qty};
    std::string trace;
};

TEST_F(DatasetTest, EventsComeInTheirOrder) {
    Trace();
    rows.Edit();
    rows.Set(Qty, 2);
    // The changed row is posted before the scroll begins.
    rows.Next();
    EXPECT_EQ(Traced(), "<edit edit> <post post> <scroll scroll>");
    rows.Edit();
    // Nothing was set this time, so the edit is cancelled and no post events fire.
    rows.Next();
    EXPECT_EQ(Traced(), "<edit edit> cancel> <scroll scroll>");
    rows.Append();
    EXPECT_EQ(Traced(), "<insert <scroll new insert> scroll>");
    rows.Cancel();
    // Throws away the events of the cancel.
    Traced();
    rows.Delete();
    EXPECT_EQ(Traced(), "<delete <scroll delete> scroll>");
    EXPECT_EQ(rows.Get(Id), 2) << "after the last row is deleted, the one before it is current";
}

TEST_F(DatasetTest, EndsAndMissesLeaveTheRowCurrent) {
    // Returns the rows actually moved, 2 of the 5 asked for.
    EXPECT_EQ(rows.MoveBy(5), 2);
    EXPECT_TRUE(rows.Eof());
    // "TW" is neither a whole name nor in the right case, so it is found only with both options. A
    // miss leaves the row as it was.
    EXPECT_FALSE(rows.Locate(Name, {"TW"}));
    EXPECT_EQ(rows.Get(Id), 3);
    EXPECT_TRUE(rows.Locate(Name, {"TW"}, {.caseInsensitive = true, .partialKey = true}));
    EXPECT_FALSE(rows.Eof());
    EXPECT_EQ(rows.RecNo(), 2);

    rows.Clear();
    EXPECT_TRUE(rows.Bof() && rows.Eof());
    EXPECT_EQ(rows.Get(Qty), 0);
    EXPECT_THROW(rows.Delete(), DatasetError);
    // With no row to edit, Edit starts an insert.
    rows.Edit();
    EXPECT_TRUE(rows.Inserting());
}

TEST_F(DatasetTest, ARefusedPostKeepsWhatWasTyped) {
    rows[Name]->SetRequired();
    rows[Qty]->OnValidate += [](const Value& qty) {
        if (qty.AsFloat() < 0)
            throw UserError("negative");
    };
    rows.Edit();
    EXPECT_THROW(rows.Set(Qty, -1), UserError);
    EXPECT_THROW(rows[Qty]->SetValue("lots"), DatasetError);
    rows[Qty]->SetValue("1,250.5");
    rows.Set(Name, "");
    // Name is required and now blank, so the post that Next needs is refused. The row stays in
    // edit with the typed 1250.5, and the old value remains available until Cancel.
    EXPECT_THROW(rows.Next(), DatasetError);
    EXPECT_EQ(rows.State(), DatasetState::Edit);
    EXPECT_EQ(rows.Get(Qty), 1250.5);
    EXPECT_EQ(rows[Qty].Old(), 1.5);
    rows.Cancel();
    EXPECT_EQ(rows.Get(Name), "one");
}

TEST_F(DatasetTest, TheErrorEventAnswersRetryAbortOrFail) {
    int failures = 0;
    // Stands in for a locked table: the write fails as long as the counter is above zero.
    rows.AroundPost = [&](const auto& write) { failures-- > 0 ? throw std::runtime_error("locked") : write(); };
    ErrorAction answer = ErrorAction::Fail;
    rows.OnPostError += [&](const std::exception&, ErrorAction& action) { action = answer; };
    rows.Edit();
    rows.Set(Qty, 9);

    // Fail and Abort use up one failure each and leave the edit pending. Retry then meets the
    // other two and succeeds on its third attempt.
    failures = 4;
    EXPECT_THROW(rows.Post(), std::runtime_error);
    answer = ErrorAction::Abort;
    EXPECT_THROW(rows.Post(), Abort);
    answer = ErrorAction::Retry;
    rows.Post();
    EXPECT_EQ(rows.Lookup(Id, {1}, Qty), Value(9));
}

TEST_F(DatasetTest, ARowPostedOutOfTheFilterVanishes) {
    rows.SetOnFilterRecord([&] { return rows.Get(Qty) > 0; });
    rows.SetFiltered(true);
    rows.Next();
    const Bookmark second = rows.GetBookmark();
    EditRow(rows, [&] { rows.Set(Qty, 0); });
    // Row 2 no longer passes the filter once posted, so the row after it becomes current and its
    // bookmark leads nowhere.
    EXPECT_EQ(rows.Get(Id), 3);
    EXPECT_FALSE(rows.GotoBookmark(second));
    EXPECT_THAT(Ids(rows), ElementsAre(1, 3));
}

TEST_F(DatasetTest, DerivedFieldsFollowTheRowAndLookupsMoveNothing) {
    constexpr Column<int> ItemId{"ItemId"};
    constexpr Column<double> Twice{"Twice"};
    MemoryDataset lines{ItemId, Qty};
    lines.AddLookup(Name, ItemId, rows, Id, Name);
    lines.AddCalculated(Twice);
    lines.OnCalcFields += [&] { lines.Set(Twice, lines.Get(Qty) * 2); };
    // The looked-up dataset has an edit pending. Reading names from it must not move it, post it
    // or raise its events.
    rows.Edit();
    rows.Set(Qty, 7);
    Trace();

    lines.AppendRecord({3, 4});
    EXPECT_EQ(lines.Get(Name), "three");
    lines.Edit();
    lines.Set(ItemId, 99);
    lines.Set(Qty, 5);
    // No row has id 99, so the lookup is null.
    EXPECT_TRUE(lines.IsNull(Name));
    EXPECT_EQ(lines.Get(Twice), 10);
    EXPECT_EQ(Traced(), "");
    rows.Post();
    EXPECT_EQ(rows.Lookup(Id, {1}, Qty), Value(7));
}

TEST_F(DatasetTest, DetailsFollowTheirMasterAndTakeItsKey) {
    constexpr Column<int> Owner{"Owner"};
    MemoryDataset lines{Id, Owner};
    lines.LinkTo(rows, Id, Owner);
    // The handler edits and posts the master while the master itself is being moved, so the move
    // has to withstand a change to its own row.
    lines.BeforePost += [&] { EditRow(rows, [&] { rows.Set(Qty, 0); }); };
    lines.Append();
    lines.Set(Id, 10);
    rows.Next();
    EXPECT_TRUE(lines.IsEmpty()) << "the pending line is posted under the row that was left";
    // Only the id is given; the owner, 2, comes from the master's current row.
    lines.AppendRecord({20});
    {
        // While the place is kept the details do not follow: the master stands on row 1 but the
        // lines are still those of row 2. The end of the block brings the master back.
        const KeepPlace keep(rows);
        rows.First();
        EXPECT_THAT(Ids(lines), ElementsAre(20));
    }
    EXPECT_EQ(rows.Get(Id), 2);
    rows.First();
    EXPECT_THAT(Ids(lines), ElementsAre(10));
}

TEST_F(DatasetTest, SortingPlacesLaterRowsToo) {
    rows.SortBy({{Name, true}});
    rows.AppendRecord({4, "Ten"});
    // Case is ignored: descending, "Ten" falls between "three" and "one". By character code the
    // capital would have put it last.
    EXPECT_EQ(rows.RecNo(), 3);
    EXPECT_THAT(Ids(rows), ElementsAre(2, 3, 4, 1));
}

TEST_F(DatasetTest, TheWindowScrollsOnlyWhenTheCurrentRowLeavesIt) {
    for (int id = 4; id <= 9; ++id)
        rows.AppendRecord({id});
    RowWindow window;
    const auto shown = [&] {
        // The window holds three rows; the marker > stands before the current one.
        window.Read(rows, 3);
        std::string text;
        for (int i = 0; i < window.Count(); ++i) {
            // Makes the row readable through the dataset for the length of this pass without
            // changing the current row.
            const Dataset::RowView view(rows, window[i]);
            text += (i == window.CurrentIndex() ? ">" : "") + std::to_string(rows.Get(Id));
        }
        return text;
    };
    rows.First();
    EXPECT_EQ(shown(), ">123");
    rows.MoveBy(3);
    // Row 4 is one past the window, which scrolls just far enough to show it at the bottom.
    EXPECT_EQ(shown(), "23>4");
    rows.Prior();
    EXPECT_EQ(shown(), "2>34");
    rows.Insert();
    // The new row has no id yet and reads as 0; it takes a place in the window ahead of row 3.
    EXPECT_EQ(shown(), "2>03");
    rows.Cancel();
    EXPECT_EQ(shown(), "2>34");
    rows.Append();
    EXPECT_EQ(shown(), "89>0");
    rows.Cancel();
    // Cancelling an append leaves the last row current, not the one it was started from.
    EXPECT_EQ(shown(), "78>9");
    EXPECT_TRUE(window.AtEnd());
}

// A date's text follows the settings of the moment, and is what the picture gives.
TEST(Value, ShowsADateAsTheDisplaySays) {
    const DisplaySettings before = Display();
    DisplaySettings display;
    SetDisplay(display);
    const Value date(Date(2024, 3, 5));
    EXPECT_EQ(date.AsString(), "05/03/2024");
    display.dateOrder = DateOrder::MonthDayYear;
    SetDisplay(display);
    // The same Value gives new text after the settings change, so text made earlier must not be
    // reused.
    EXPECT_EQ(date.AsString(), "03/05/2024");
    display.dateSeparator = '-';
    SetDisplay(display);
    EXPECT_EQ(date.AsString(), "03-05-2024");
    for (const DateOrder order : {DateOrder::DayMonthYear, DateOrder::MonthDayYear, DateOrder::YearMonthDay}) {
        display.dateOrder = order;
        SetDisplay(display);
        // Years of fewer than four digits, both ends of the calendar and the empty date.
        for (const Date day : {Date(2024, 12, 31), Date(812, 1, 9), Date(1, 1, 1), Date(9999, 12, 31), Date()}) {
            EXPECT_EQ(Value(day).AsString(), FormatDateTime(display.ShortDatePicture(), day));
        }
    }
    SetDisplay(before);
}

}  // namespace
}  // namespace platform

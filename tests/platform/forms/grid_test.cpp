/*
 * Tests the grid in two windows: one whose lines are typed, refused, posted and deleted, and one
 * that is searched, narrowed, grouped and unfolded. The dataset holds the rows and the current
 * position, and the grid shows them and moves it, so most tests check both sides. Counters in
 * style, filter and text handlers tell how many rows a step has read, which keeps long lists from
 * being read needlessly. The skimming tests run one script on several lists and compare what each
 * shows.
 */
#include "platform/forms/grid/grid.h"

#include <gmock/gmock.h>

#include <QHeaderView>
#include <QScrollBar>
#include <utility>

#include "platform/dataset/guards.h"
#include "platform/dataset/memory_dataset.h"
#include "platform/forms/forms.h"
#include "platform/forms/grid/arrangement.h"
#include "platform/forms/grid/find_panel.h"
#include "tests/support/robot/robot.h"

namespace platform {
namespace {

using testing::ElementsAre;

constexpr Column<QString> Product{"Product"};
constexpr Column<QString> Unit{"Unit"};
constexpr Column<double> Qty{"Qty"};
constexpr Column<bool> Taken{"Taken"};
constexpr Column<QString> Note{"Note", FieldType::Memo};

struct Lines : Window {
    Lines() : Window("fLines", "Lines") {
        rows.BeforePost += [this] {
            // Counted before the check, so an attempt that is then refused counts too.
            ++posts;
            if (rows.Get(Qty) == 0)
                cQty.Refuse("A quantity must be chosen.");
        };
        grid.SetEditable({.deleting = true});
        Stack{grid, Buttons{bOther}}.AttachTo(this);
        SetPreferredSize(640, 300);
    }

    int posts = 0;
    MemoryDataset rows{Product, Unit, Qty, Taken, Note};
    // The grid is built over the rows, and the column references below come from its Add, so this
    // order of members has to stay.
    Grid grid{"grid", rows};
    GridColumn& cProduct = grid.Add(Product);
    // A typed letter picks the choice that it begins, so "p" gives "P".
    GridColumn& cUnit = grid.Add(Unit).SetChoices({"M", "P", "B"}).SetWidth(4);
    GridColumn& cQty = grid.Add(Qty).SetFormat(kTwoDecimals);
    // The keyboard passes this column by, so a Tab from the quantity goes on to the next line; a
    // click still ticks it.
    GridColumn& cTaken = grid.Add(Taken).SetFocusable(false);
    GridColumn& cNote = grid.Add(Note).Hide();
    // Somewhere for the focus to go when Ctrl+Tab leaves the grid.
    Button bOther{"bOther", "Other"};
};

class EditableGridTest : public testing::Test {
protected:
    testing_support::Robot user;
    Lines window;
};

TEST_F(EditableGridTest, LinesAreTypedWithTheKeyboardAlone) {
    user.Show(window).Keys("Slate").Press(Qt::Key_Tab).Keys("p").Press(Qt::Key_Tab).Keys("12.5").Press(Qt::Key_Tab);
    EXPECT_EQ(user.FocusedColumn("grid"), "Product");
    // Return goes on to the unit as Tab would, and Right passes it, which leaves the unit empty.
    // Down then posts the line and starts a third.
    user.Keys("Grout").Press(Qt::Key_Return).Press(Qt::Key_Right).Keys("2").Press(Qt::Key_Down);
    // Nothing is typed in the third row, so Down adds no fourth and Up drops it without a post.
    user.Press(Qt::Key_Down).Press(Qt::Key_Up).Screenshot("grid-lines");

    EXPECT_THAT(user.Rows("grid"), ElementsAre("Slate|P|12.50|[ ]", "Grout||2.00|[ ]"));
    EXPECT_EQ(user.Cell("grid", "Product"), "Grout");
    EXPECT_EQ(window.posts, 2) << "the untouched third row is dropped";
    user.Press(Qt::CTRL | Qt::Key_Delete).Answer("Delete record?", testing_support::Yes);
    EXPECT_EQ(window.rows.RecordCount(), 1);
    user.Press(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(user.Focused(), "bOther");
}

TEST_F(EditableGridTest, ARefusalCancelsTheMoveAndKeepsWhatWasTyped) {
    window.rows.AppendRecord({"Slate", "M", 1});
    // Down from the last row starts a new one. The click on the first row has to post it, which
    // fails as its quantity is missing.
    user.Show(window).Press(Qt::Key_Down).Keys("Grout").ClickCell("grid", 0, "Product");
    user.Dismiss("A quantity must be chosen.");
    // The focus goes to the column that refused, not to the cell that was clicked.
    EXPECT_EQ(user.FocusedColumn("grid"), "Qty");
    EXPECT_EQ(user.Cell("grid", "Product"), "Grout");

    user.Keys("3").Press(Qt::Key_Up);
    EXPECT_THAT(user.Rows("grid"), ElementsAre("Slate|M|1.00|[ ]", "Grout||3.00|[ ]"));
    EXPECT_EQ(user.Cell("grid", "Product"), "Slate");
}

TEST_F(EditableGridTest, EscapeClosesTheEditorAndThenCancelsTheRow) {
    window.rows.AppendRecord({"Slate", "M", 1});
    // The Tab has written "Tile" into the row, while the 7 is still in an open editor. The first
    // Escape drops the 7 alone and the second takes the whole row back.
    user.Show(window).Keys("Tile").Press(Qt::Key_Tab).TypeCell("grid", "Qty", "7").Press(Qt::Key_Escape);
    EXPECT_THAT(user.Rows("grid"), ElementsAre("Tile|M|1.00|[ ]"));
    user.Press(Qt::Key_Escape);
    EXPECT_THAT(user.Rows("grid"), ElementsAre("Slate|M|1.00|[ ]"));
    EXPECT_FALSE(window.rows.Editing());
}

TEST_F(EditableGridTest, PickersAndAfterPostRowsCauseNoSecondPostOrPicker) {
    int pickers = 0;
    // Set once the first row is posted, so that the row appended by the handler, and rows after
    // it, open no picker.
    bool adding = false;
    const auto pick = [&] {
        ++pickers;
        Window picker("fPicker", "Picker");
        Stack{picker.OkButton()}.AttachTo(&picker);
        if (picker.ShowModal())
            window.rows.Set(Product, "Picked");
    };
    window.cProduct.SetButton(pick);
    window.rows.OnNewRecord += [&] { adding ? void() : pick(); };
    window.rows.AfterPost += [&] {
        // The exchange gives the old value and sets the flag in one step. Posting the appended row
        // comes back to this handler, which would otherwise append without end.
        if (!std::exchange(adding, true))
            window.rows.AppendRecord({"Message", "P", 1});
    };

    user.Show(window).Press(Qt::Key_F3).Click("bOK");
    EXPECT_EQ(user.Title(), "Lines");
    user.TypeCell("grid", "Qty", "3").Press(Qt::Key_Tab);
    EXPECT_THAT(user.Cells("grid", "Product"), ElementsAre("Picked", "Message", ""));
    // Both the new record and F3 can open the picker; together they must open it once.
    EXPECT_EQ(pickers, 1);
    // One post for the picked row and one for the message row; the empty row at the end has none.
    EXPECT_EQ(window.posts, 2);
}

TEST_F(EditableGridTest, RightsByRowDecideWhatCanBeReachedAndChanged) {
    window.rows.AppendRecord({"Text", "P", 1});
    window.rows.AppendRecord({"Slate", "M", 1});
    // Looks at the dataset's current row, so the grid has to ask while it stands on the row in
    // question.
    const auto isText = [&] { return window.rows.Get(Product) == "Text"; };
    window.cUnit.SetFocusableWhen(isText);
    window.cQty.SetReadOnlyWhen(isText);

    // In the Text row the unit cannot take the focus, so Right goes from the product straight to
    // the quantity. There the 9 is ignored, as that cell is read-only for this row.
    user.Show(window).Press(Qt::Key_Right);
    EXPECT_EQ(user.FocusedColumn("grid"), "Qty");
    user.Press(Qt::Key_Up).Keys("9").ClickCell("grid", 1, "Taken").Press(Qt::Key_Up);
    EXPECT_THAT(user.Rows("grid"), ElementsAre("Text|P|1.00|[ ]", "Slate|M|1.00|[x]"));
}

struct List : Window {
    List() : Window("fList", "List") {
        for (const Values& row : {Values{"Slate grey", "M", 4}, {"Grout grey", "P", 1}, {"Marble", "M", 2}})
            rows.AppendRecord(row);
        rows.First();
        grid.SetTools({.filtering = true, .grouping = true});
        Stack{find, grid}.AttachTo(this);
        SetPreferredSize(640, 360);
    }

    MemoryDataset rows{Product, Unit, Qty};
    Grid grid{"grid", rows};
    GridColumn& cProduct = grid.Add(Product);
    GridColumn& cUnit = grid.Add(Unit);
    GridColumn& cQty = grid.Add(Qty).SetFormat(kTwoDecimals);
    FindPanel find{grid};

    // A skim's walk over the rows, each given with its quantity as its id.
    bool WalkRows(const Bookmark& after, const RowSkim::Visit& visit) {
        // The quantity doubles as the id, so a test can tell from a number which rows may match.
        // The walk goes on from the given bookmark and ends when a visit returns false; the result
        // is true either way.
        rows.ForEachWhile([&] { return visit(rows.GetBookmark(), static_cast<int>(rows.Get(Qty))); }, after);
        return true;
    }
};

class ListGridTest : public testing::Test {
protected:
    testing_support::Robot user;
    List window;
};

TEST_F(ListGridTest, OnlyTheRowsOnScreenAreRead) {
    for (int i = 0; i < 5000; ++i)
        window.rows.AppendRecord({QString("Item %1").arg(i), "P", i});
    window.rows.First();
    int reads = 0;
    int scrolls = 0;
    // The style is asked for as a cell is prepared, which makes it a count of the rows read.
    window.cQty.SetStyle([&] { return ++reads, CellStyle{}; });
    window.rows.AfterScroll += [&] { ++scrolls; };

    user.Show(window).Focus("grid").Press(Qt::Key_End);
    EXPECT_EQ(user.Cell("grid", "Product"), "Item 4999");
    // End goes past some 5,000 rows, yet fewer than 100 styles are asked for and the dataset makes
    // a single move.
    EXPECT_LT(reads, 100);
    EXPECT_EQ(scrolls, 1);
}

TEST_F(ListGridTest, TheFindPanelNarrowsOrGoesFromMatchToMatch) {
    window.find.SetDelay(1);
    // Words match in any order and case, inside longer ones too: "gr" stands in "grey", so both
    // grey rows stay and Marble goes. No F5 is pressed, as the short delay starts the search.
    user.Show(window).Type("eSearch", "GREY gr").WaitUntil([&] { return user.Rows("grid").size() == 2; });
    user.Press(Qt::Key_Down).Screenshot("grid-find");
    EXPECT_EQ(window.rows.Get(Product), "Grout grey");
    // F5 searches at once. No row has the word, so the grid is left without a current one.
    user.Type("eSearch", "granite").Press(Qt::Key_F5);
    EXPECT_FALSE(window.grid.HasRow());

    // Without filtering the three rows stay in the list and the current row moves to the match.
    window.find.SetFiltering(false);
    user.Type("eSearch", "ma").Press(Qt::Key_F5);
    EXPECT_EQ(user.Rows("grid").size(), 3);
    EXPECT_EQ(window.rows.Get(Product), "Marble");
    // The search starts from Marble, the last row, and still finds Slate grey above it; the button
    // then goes on to the next match.
    user.Type("eSearch", "grey").Press(Qt::Key_F5).Click("bNext");
    EXPECT_EQ(window.rows.Get(Product), "Grout grey");
}

TEST_F(ListGridTest, EachWordStandsInOneColumnOrAnotherWhateverItsCase) {
    window.rows.AppendRecord({"Ébène Straße", "M", 1});
    // The words are looked for in the dataset's current row, so it has to stand on the new one.
    window.rows.Last();
    const std::vector<GridColumn*> columns{&window.cProduct, &window.cUnit, &window.cQty};
    // Case is ignored for accented letters, but "ss" does not stand for "ß". Numbers are matched
    // as shown, with their two decimals. One cell may serve two words, as in "1.00 1.00", while
    // "p" fails since no cell of the row has it.
    const std::pair<const char*, bool> cases[] = {
        {"éBÈNE", true},    {"STRAßE ÉBÈNE", true}, {"strasse", false},      {"ébène m 1.00", true},
        {"ébène p", false}, {"NE ST", true},        {"Ébène_Straße", false}, {"1.00 1.00", true},
    };
    for (const auto& [text, found] : cases)
        EXPECT_EQ(RowHasWords(columns, QString(text).split(' ')), found) << text;
}

// Numbers and dates are left out of the search for a word whose letters they cannot show; whatever their picture, and
// whichever letters it or a handler does show, the search finds what a look at every cell finds.
TEST_F(ListGridTest, AWordIsFoundInEveryCellThatShowsItWhateverThePicture) {
    constexpr Column<int> Number{"Number"};
    constexpr Column<Date> Day{"Day"};
    MemoryDataset rows{Product, Number, Day, Qty};
    rows.AppendRecord({"Slate", 1205, Date(2026, 12, 29), 1234.5});
    rows.AppendRecord({"Grout", -7, Date(2026, 3, 5), 1e20});
    // Nulls show nothing, whatever the picture, and must not be found by a word that the picture
    // would give.
    rows.AppendRecord({"Tile", Value(), Value(), -0.25});
    Grid grid{"grid", rows};
    const std::vector<GridColumn*> columns{&grid.Add(Product), &grid.Add(Number), &grid.Add(Day), &grid.Add(Qty)};
    // These pictures bring letters into numbers: a quoted unit and an exponent. A rule that
    // numbers hold only digits would miss them.
    const QString numberPictures[] = {"", "0;-0", "0 \"kg\"", "0.00E+00"};
    const QString dayPictures[] = {"", "dd/mm/yyyy", "d mmm yyyy", "dddd", "yyyy-mm-dd hh:nn am/pm", "'week' d"};
    const QString qtyPictures[] = {"", "$#,##0.00", "0.0 cr"};
    const QStringList words = {"slate",   "KG",       "dec",    "December", "tuesday", "29/12/2026",
                               "2026-03", "1,234.50", "nan",    "E+03",     "cr",      "-7",
                               "MAR",     "e",        "week 5", "pm",       "$",       "grout 05/03"};
    // The measure for the search: a plain look at the text of each cell, with no shortcut.
    const auto shown = [&](const QString& word) {
        return std::ranges::any_of(
            columns, [&](auto* column) { return column->CellText().contains(word, Qt::CaseInsensitive); });
    };
    const auto check = [&](const QString& pictures) {
        for (rows.First(); !rows.Eof(); rows.Next()) {
            for (const QString& text : words) {
                const QStringList split = text.split(' ');
                EXPECT_EQ(RowHasWords(columns, split), std::ranges::all_of(split, shown))
                    << text.toStdString() << " in row " << rows.RecNo() << " with " << pictures.toStdString();
            }
        }
    };
    // Each combination of pictures is tried, 4 x 6 x 3 = 72, on three rows with 18 searches each,
    // since a shortcut could go wrong in one mix alone.
    for (const QString& number : numberPictures) {
        for (const QString& day : dayPictures) {
            for (const QString& qty : qtyPictures) {
                columns[1]->SetFormat(number);
                columns[2]->SetFormat(day);
                columns[3]->SetFormat(qty);
                check(number + " | " + day + " | " + qty);
            }
        }
    }
    // Letters can also come from a handler or from the field's own format. The column formats are
    // emptied so that the field's format is the one used.
    rows.FieldOf(Number).OnGetText += [](QString& text) { text += " boxes"; };
    rows.FieldOf(Day).SetDisplayFormat("mmmm");
    columns[1]->SetFormat({});
    columns[2]->SetFormat({});
    check("a handler and the field's own picture");
}

TEST_F(ListGridTest, ASearchInANarrowedListReadsOnlyAsFarAsItsMatch) {
    for (int i = 0; i < 5000; ++i)
        window.rows.AppendRecord({QString("Item %1").arg(i), "P", i});
    window.rows.First();
    int judged = 0;
    // Counts each time a row is judged, and hides the rows whose unit is M.
    window.grid.ShowOnly([&] { return ++judged, window.rows.Get(Unit) == "P"; });
    window.find.SetFiltering(false);

    user.Show(window).Type("eSearch", "item 20").Press(Qt::Key_F5);
    EXPECT_EQ(window.rows.Get(Product), "Item 20");
    EXPECT_LT(judged, 1000);
    // The match near the end must still be found, though the first search stopped early.
    user.Type("eSearch", "item 4999").Press(Qt::Key_F5);
    EXPECT_EQ(window.rows.Get(Product), "Item 4999");
}

// A search that is told which rows cannot hold its words passes them unread, and makes their lines only once they are
// shown: what the list then shows, where it stands, how far it scrolls and where its keys take it are as when every row
// is read, through hidden rows, gaps of several thousand rows, a row unfolded and a second search.
TEST_F(ListGridTest, ASkimmingSearchShowsTheRowsThatItPassedAsAReadingOneDoes) {
    int judged = 0;
    int judgedByTheFirst = 0;
    // Runs one script on a list and returns what was seen as text, so that lists which read their
    // rows in different ways can be compared as a whole.
    const auto observe = [&](List& list) {
        // One row in a thousand has the unit B and is hidden, twelve in all, so a line's place
        // differs from its row's number.
        for (int i = 0; i < 12000; ++i)
            list.rows.AppendRecord({QString("Item %1").arg(i), i % 1000 == 997 ? "B" : "P", i});
        list.rows.First();
        list.grid.ShowOnly([&] { return ++judged, list.rows.Get(Unit) != "B"; });
        list.grid.SetDetails({"Shade"}, [&] { return std::vector<QStringList>{{list.rows.Get(Unit) + "1"}}; });
        list.find.SetFiltering(false);
        QStringList seen;
        // Notes the current product, the scroll bar's place and range, and the lines on screen.
        const auto look = [&] {
            const QScrollBar& bar = *list.grid.verticalScrollBar();
            seen << QString("%1 at %2 of %3: %4")
                        .arg(user.Cell("grid", "Product"))
                        .arg(bar.value())
                        .arg(bar.maximum())
                        .arg(user.Cells("grid", "Product").join(','));
        };
        user.Show(list);
        // Showing the window judges rows as well; the count is to cover the first search alone.
        judged = 0;
        user.Type("eSearch", "item 9000").Press(Qt::Key_F5);
        judgedByTheFirst = judged;
        look();
        // Goes up from the match into the rows that a skim has passed, whose lines must be made
        // now.
        user.Focus("grid").Press(Qt::Key_Up);
        look();
        user.Press(Qt::Key_PageUp, 300);
        look();
        user.Type("eSearch", "item 11500").Press(Qt::Key_F5);
        look();
        // Unfolding adds lines below the match, which shifts what follows and has to be counted in
        // the scroll bar.
        user.Focus("grid").Keys("+").Press(Qt::Key_Up, 2);
        look();
        user.Press(Qt::Key_Home).Click("bNext");
        look();
        user.Focus("grid").Press(Qt::Key_End);
        look();
        int shown = 0;
        // A walk over the shown rows has to include those that were passed unread.
        list.grid.ForEachShownRow([&] { ++shown; });
        seen << QString::number(shown);
        return seen.join('\n').toStdString();
    };
    const std::string read = observe(window);
    // The list without a skim does read nearly all rows before the match, so the low counts below
    // mean something.
    EXPECT_GT(judgedByTheFirst, 8900);
    // Three rows from the window and 9,000 items come before the match; nine of them are hidden,
    // which makes 9003 - 9 = 8994.
    EXPECT_EQ(read.substr(0, read.find(':')), "Item 9000 at 8994 of 9029");

    // The rows that may hold the words: the one numbered by the last of them, and a few others.
    const auto mayHoldTheNumber = [](const QStringList& words, const std::vector<GridColumn*>&) -> RowSkim::MayHold {
        const int number = words.back().toInt();
        // Rows may be offered that do not match, here hidden ones and some without the number, so
        // the list still has to check them. A row left out is never looked at, so no match may be
        // missing.
        return [number](int id) { return id == number || id % 1000 == 997 || id % 4000 == 1; };
    };
    List skimming;
    skimming.grid.SetSkim(
        {.walk = [&](const Bookmark& after, const RowSkim::Visit& visit) { return skimming.WalkRows(after, visit); },
         .mayHold = mayHoldTheNumber});
    // The script sets the count of its first search anew, so the check of that count has to follow
    // it.
    EXPECT_EQ(observe(skimming), read);
    EXPECT_LT(judgedByTheFirst, 4200) << "the rows after the first 4,096 are passed unread";

    // The same, where the walk gives the rows passed as counted runs, which end every 700 rows as well as before each
    // row given.
    List running;
    running.grid.SetSkim(
        {.walk = [&](const Bookmark& after, const RowSkim::Visit& visit) { return running.WalkRows(after, visit); },
         .mayHold = mayHoldTheNumber,
         .runs =
             [&](const Bookmark& after, const RowSkim::MayHold& mayHold, const RowSkim::Passed& passed,
                 const RowSkim::Visit& visit) {
                 // The rows passed since the last report; the bookmark below is that of the latest
                 // of them.
                 int count = 0;
                 Bookmark last;
                 bool goOn = true;
                 running.rows.ForEachWhile(
                     [&] {
                         const int id = static_cast<int>(running.rows.Get(Qty));
                         if (!mayHold(id)) {
                             last = running.rows.GetBookmark();
                             // A full run is reported at once and the count starts again. Between
                             // the rows 4997 and 5997, for instance, lie 999 that are passed,
                             // given as runs of 700 and 299.
                             if (++count == 700) {
                                 goOn = passed(std::exchange(count, 0), last);
                             }
                             return goOn;
                         }
                         // What was passed has to be reported before the row that follows it, or
                         // the lines would be counted out of order.
                         if (count > 0 && !passed(std::exchange(count, 0), last))
                             return goOn = false;
                         // The answer is kept as well as returned, since the end of the walk must
                         // know whether it was stopped.
                         return goOn = visit(running.rows.GetBookmark(), id);
                     },
                     after);
                 // The rows after the last one given are reported here, but not when the walk was
                 // stopped.
                 if (goOn && count > 0)
                     passed(count, last);
                 return true;
             }});
    EXPECT_EQ(observe(running), read);
    EXPECT_LT(judgedByTheFirst, 4200) << "the rows after the first 4,096 are passed unread";
}

// A list narrowed by words reads its first rows before it asks which rows may hold them, as working that out may cost
// as much as reading some thousands, unless the window says that it tells them quickly; the lines are those of reading
// every row in both.
TEST_F(ListGridTest, ANarrowedListReadsItsFirstRowsOnlyWhereItsWindowTellsTheRowsSlowly) {
    // Narrows a fresh list to "ivory" and returns the products shown. Without a value the list
    // gets no skim; otherwise the value is what the skim answers when asked whether it is quick.
    const auto narrowed = [&](std::optional<bool> quick, int& judged) {
        List list;
        // The items 7, 1007 and so on up to 11007 are Ivory, twelve rows.
        for (int i = 0; i < 12000; ++i)
            list.rows.AppendRecord({QString(i % 1000 == 7 ? "Ivory %1" : "Item %1").arg(i), "P", i});
        list.rows.First();
        // The product's text is made when a row is searched for words, so this counts the rows
        // read.
        list.rows.FieldOf(Product).OnGetText += [&](QString&) { ++judged; };
        if (quick) {
            list.grid.SetSkim(
                {.walk = [&](const Bookmark& after,
                             const RowSkim::Visit& visit) { return list.WalkRows(after, visit); },
                 .mayHold = [](const QStringList&, const std::vector<GridColumn*>&) -> RowSkim::MayHold {
                     return [](int id) { return id % 1000 == 7; };
                 },
                 .quick = [quick](const QStringList&, const std::vector<GridColumn*>&) { return *quick; }});
        }
        user.Show(list);
        // Drawing the window has made texts too, which are not part of the search.
        judged = 0;
        list.grid.Find("ivory");
        QStringList shown;
        // Walking the shown rows also makes the list finish its reading, so the count is that of
        // the whole list.
        list.grid.ForEachShownRow([&] { shown << list.rows.Get(Product); });
        return shown;
    };
    int read = 0;
    int readFirst = 0;
    int told = 0;
    const QStringList all = narrowed(std::nullopt, read);
    ASSERT_EQ(all.size(), 12);
    EXPECT_EQ(narrowed(false, readFirst), all);
    EXPECT_EQ(narrowed(true, told), all);
    EXPECT_GE(read, 12000);
    // 12000 / 32 = 375 rows are read first, and the upper limit below leaves room for the matches
    // and the lines drawn.
    EXPECT_GE(readFirst, 12000 / 32) << "a thirty-second of the rows, read before asking";
    EXPECT_LT(readFirst, 12000 / 32 + 100);
    EXPECT_LT(told, 100) << "no row read before asking";
}

TEST_F(ListGridTest, AScreenThatFewRowsFillIsShownBeforeThePagesAfterItAreRead) {
    for (int i = 0; i < 5000; ++i)
        window.rows.AppendRecord({QString(i % 100 == 0 ? "Ivory %1" : "Item %1").arg(i), "P", i});
    window.rows.First();
    int judged = 0;
    window.rows.FieldOf(Product).OnGetText += [&](QString&) { ++judged; };
    user.Show(window);

    judged = 0;
    window.grid.Find("ivory");
    // Right after the search the grid holds just the lines that fill its screen.
    const int screen = static_cast<int>(window.grid.Lines().size());
    ASSERT_GT(screen, 1);
    // The matches are 100 rows apart, so the last on the screen is item (screen - 1) * 100, and
    // reading stops there.
    EXPECT_LT(judged, screen * 100) << "read only as far as the screen's last row";
    // The following pages are read while the program waits, with no key pressed. The wait ends
    // once reading has come as far as the last row of the third screen.
    user.WaitUntil([&] { return judged >= (3 * screen - 1) * 100; });
    EXPECT_EQ(window.grid.Lines().size(), screen);
}

// Counts the events of one kind that reach a widget.
class EventCount : public QObject {
public:
    EventCount(QWidget& widget, QEvent::Type type) : type_(type) { widget.installEventFilter(this); }
    int count = 0;

protected:
    // Returning false lets the event go on to the widget, which therefore behaves as if it were
    // not watched.
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type_;
        return false;
    }

private:
    QEvent::Type type_;
};

TEST_F(ListGridTest, LinesReadAgainArePaintedOnlyWhereWhatTheyShowHasChanged) {
    auto& header = *window.grid.findChild<QHeaderView*>();
    double low = 0;
    // The cases run in this order on one window, each starting from what the one before it left.
    const struct {
        const char* change;
        std::function<void()> make;
        bool painted;
    } cases[] = {
        {"the same lines read again", [&] { window.grid.Refresh(); }, false},
        {"a row's value", [&] { EditRow(window.rows, [&] { window.rows.Set(Qty, 7); }); }, true},
        {"the same again", [&] { window.grid.Refresh(); }, false},
        {"the words marked in the same lines", [&] { window.grid.Find("grey", false); }, true},
        {"a column's width", [&] { header.resizeSection(header.logicalIndex(1), header.sectionSize(1) + 40); }, true},
        {"the current row", [&] { window.rows.Next(); }, true},
        {"what a line shows from outside its row",
         [&] {
             // Nothing in the dataset changes here: the rows with 1 and 2 turn bold because the
             // limit is now 3, so comparing values alone would miss it.
             low = 3;
             window.grid.Refresh();
         },
         true},
    };
    window.cQty.SetStyle([&] { return CellStyle{.bold = window.rows.Get(Qty) < low}; });
    user.Show(window).Focus("grid");
    const EventCount paints(*window.grid.viewport(), QEvent::Paint);
    for (const auto& [change, make, painted] : cases) {
        const int before = paints.count;
        // Qt puts off painting until the event loop runs, so the empty step gives a late paint
        // time to arrive before the count is read.
        user.Do(make).Do([] {});
        EXPECT_EQ(paints.count > before, painted) << change;
    }
    EXPECT_THAT(user.Cells("grid", "Qty"), ElementsAre("7.00", "1.00", "2.00"));
}

TEST_F(ListGridTest, AListStillBeingReadKeepsItsScrollBarWhileItsFirstScreenIsShown) {
    for (int i = 0; i < 5000; ++i)
        window.rows.AppendRecord({QString(i % 100 == 0 ? "Ivory %1" : "Item %1").arg(i), "P", i});
    window.rows.First();
    user.Show(window);
    const QScrollBar& bar = *window.grid.verticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    // Watched from after the first show, so that hiding counts only if the search causes it.
    const EventCount hidden(*window.grid.verticalScrollBar(), QEvent::Hide);

    window.grid.Find("ivory");
    const int screen = static_cast<int>(window.grid.Lines().size());
    // The first screen alone would leave nothing to scroll, and the bar would vanish and come back
    // as more pages are read. It has to stay up while its range grows to three screens.
    user.WaitUntil([&] { return bar.maximum() == 3 * screen - 1; });
    EXPECT_EQ(hidden.count, 0);
    EXPECT_EQ(window.grid.Lines().size(), screen);
}

TEST_F(ListGridTest, GroupsAreSortedTotalledAndFolded) {
    window.cQty.SetSummary(Summary::Sum);
    window.grid.GroupBy({&window.cUnit});
    window.grid.SortBy(&window.cQty);
    user.Show(window).Focus("grid").Screenshot("grid-groups");
    // Each group has a heading, its rows by quantity and a footer with its sum.
    EXPECT_THAT(user.Cells("grid", "Qty"), ElementsAre("Unit: M", "2.00", "4.00", "6.00", "Unit: P", "1.00", "1.00"));

    // Left on the heading folds the group M. Two steps down lead over the heading of P to its row,
    // as the footer between them is passed.
    user.Press(Qt::Key_Home).Press(Qt::Key_Left).Press(Qt::Key_Down, 2);
    EXPECT_THAT(user.Cells("grid", "Qty"), ElementsAre("Unit: M", "6.00", "Unit: P", "1.00", "1.00"));
    EXPECT_EQ(window.rows.Get(Product), "Grout grey");

    EditRow(window.rows, [&] { window.rows.Set(Qty, 10); });
    // The total follows the edit, 2 + 4 + 10 = 16, and after the filter below covers the rows of M
    // alone, 2 + 4 = 6.
    EXPECT_EQ(window.grid.FooterText(window.cQty), "16.00");
    window.grid.FilterBy(window.cUnit, "M");
    EXPECT_EQ(window.grid.FooterText(window.cQty), "6.00");
}

TEST_F(ListGridTest, ARowUnfoldsToItsDetails) {
    window.grid.SetDetails({"Shade", "Left"}, [&] {
        return std::vector<QStringList>{{window.rows.Get(Unit) + "1", "5"}};
    });
    user.Show(window).ClickRow("grid", "Grout grey").Keys("+");
    // The details stand right below their row as a heading line and a value line, whose first
    // cells fall under the product.
    EXPECT_THAT(user.Cells("grid", "Product"), ElementsAre("Slate grey", "Grout grey", "Shade", "P1", "Marble"));
}

TEST_F(ListGridTest, ASavedLayoutNeverShowsAColumnThatIsNotAllowed) {
    // Choosing the unit takes away its tick, so the saved layout hides it but still shows the
    // quantity.
    user.Show(window).Do([&] { window.grid.ChooseColumns(); }).Choose("lbColumns", "Unit").Click("bOK");
    window.grid.SortBy(&window.cProduct, true);

    List other;
    // Forbidden before the layout is restored, so the layout's wish to show the column must give
    // way.
    other.cQty.SetAllowed(false);
    other.grid.SetState(window.grid.State());
    // Both windows have a grid of the same name, so the first is closed before the robot reads the
    // second.
    user.Do([&] { window.Close(); }).Show(other);
    EXPECT_THAT(user.Rows("grid"), ElementsAre("Slate grey", "Marble", "Grout grey"));
}

}  // namespace
}  // namespace platform

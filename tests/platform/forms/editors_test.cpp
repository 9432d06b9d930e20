/*
 * Types into the editors of an order window and checks when their text reaches the dataset, what
 * is refused and what the other controls then show. Several controls share a field, such as the
 * name's edit and label or the kind's combo box and radio group, so a change made in one has to
 * appear in the other. The tests tell apart the text in an editor, the value in the field and the
 * state of the edit, which change at different moments. A fixed clock settles the dates that are
 * completed from today's.
 */
#include <gmock/gmock.h>

#include "platform/core/clock.h"
#include "platform/dataset/guards.h"
#include "platform/dataset/memory_dataset.h"
#include "platform/forms/forms.h"
#include "tests/support/robot/robot.h"

namespace platform {
namespace {

using testing::ElementsAre;

constexpr Column<int> Id{"Id"};
constexpr Column<QString> Name{"Name"};
constexpr Column<QString> Kind{"Kind"};
constexpr Column<QString> Notes{"Notes"};
constexpr Column<int> CustomerId{"CustomerId"};
constexpr Column<double> Amount{"Amount", FieldType::Currency};
constexpr Column<Date> Due{"Due"};
constexpr Column<bool> Paid{"Paid"};

struct OrderWindow : Window {
    OrderWindow() : Window("fOrder", "Order") {
        int id = 0;
        // The ids run from 1 to 5, so the two customers named Bolt are 3 and 4 and can be told
        // apart by id alone.
        for (const char* name : {"Acme", "Acme Tiles", "Bolt", "Bolt", "Crest"})
            customers.AppendRecord({++id, name});
        orders.AppendRecord({"First", "A", "one\r\ntwo", 3, 10.0, Date(2024, 1, 31), false});
        orders.AppendRecord({"Second", "C", {}, 5, 20.0, {}, true});
        orders.First();
        Stack{
            Group{"Order",
                  Form{
                      {"Name", eName, "Amount", Bound(orders[Amount])},
                      {"Customer", eCustomer, "Due", eDue},
                      {"Kind", eKind, "From", eFrom},
                      {"", BoundCheck("Paid", orders[Paid])},
                      {"Notes", eNotes},
                  }},
            rgKind,
            Buttons{new Navigator("nav", orders), lName, Stretch,
                    NewButton("bSave", "&Save", [this] { orders.Post(); }), CloseButton()},
        }
            .AttachTo(this);
    }

    // The choices and the datasets stand before the controls, as members are constructed in the
    // order of declaration and the controls are built from them.
    const Choices kinds{{"Account", "A"}, {"Layby", "L"}, {"Cash", "C"}};
    MemoryDataset customers{{Id, Name}};
    MemoryDataset orders{{Name, Kind, Notes, CustomerId, Amount, Due, Paid}};
    TextEdit eName{"eName", orders[Name]};
    Label lName{"lName", orders[Name]};
    LookupBox eCustomer{"eCustomer", orders[CustomerId], std::make_shared<LookupList>(customers, Id, Name)};
    DateEdit eDue{"eDue", orders[Due]};
    DateEdit eFrom{"eFrom"};
    ComboBox eKind{"eKind", orders[Kind], kinds};
    RadioGroup rgKind{"rgKind", "Account Type", orders[Kind], kinds, 3};
    MemoEdit eNotes{"eNotes", orders[Notes]};
};

class EditorsTest : public testing::Test {
protected:
    // The window is shown in the body, when the members declared below have been constructed.
    EditorsTest() { user.Show(window); }

    // Today for the date tests: F12, an arrow key in an empty box and a date typed in part take
    // what they need from it.
    FixedClock clock{Date(2024, 4, 20)};
    testing_support::Robot user;
    OrderWindow window;
    Dataset& orders = window.orders;
};

TEST_F(EditorsTest, TypingStartsTheEditAndLeavingWritesTheField) {
    user.Screenshot("editors").Type("eName", "Renamed");
    // The first key puts the dataset into edit mode, but the field keeps its old value until the
    // focus leaves the box.
    EXPECT_TRUE(orders.Editing());
    EXPECT_EQ(orders.Get(Name), "First");
    user.Press(Qt::Key_Tab);
    EXPECT_EQ(user.Text("lName"), "Renamed");

    user.Fill("Amount", "1234.5").Check("Paid").Choose("rgKind", "Layby").Type("eNotes", "a\nb").Click("bSave");
    EXPECT_FALSE(orders.Editing());
    EXPECT_EQ(user.Text("Amount"), "$1,234.50");
    EXPECT_EQ(user.Text("eKind"), "Layby");
    EXPECT_TRUE(orders.Get(Paid));
    // The memo's line break is stored as a carriage return and a line feed, whatever the editor
    // uses.
    EXPECT_EQ(orders.Get(Notes), "a\r\nb");
}

TEST_F(EditorsTest, LeavingTheRowTakesWhatWasTypedAndCancellingDropsIt) {
    // The focus never leaves the box here: the move to the next row itself has to write the text
    // and post it.
    user.Type("eName", "Kept").Do([&] { orders.Next(); });
    EXPECT_EQ(user.Text("eName"), "Second");
    EXPECT_EQ(user.Text("eCustomer"), "Crest");
    user.Type("eName", "Dropped").Do([&] { orders.Cancel(); });
    EXPECT_EQ(user.Text("eName"), "Second");
    // Going back to the first row shows that its change was posted, while the two typed in the
    // second were dropped.
    user.Type("eName", "Escaped").Press(Qt::Key_Escape).Click("bPrior");
    EXPECT_EQ(user.Text("eName"), "Kept");
}

TEST_F(EditorsTest, ARefusedValueStaysAsTypedAndARefusedEditChangesNothing) {
    orders[Amount]->OnValidate += [](const Value& value) {
        if (value.AsFloat() < 0)
            throw UserError("Too little.");
    };
    // The box keeps the plain -5, not a formatted amount, and gets the focus back so that it can
    // be corrected.
    user.Fill("Amount", "-5").Dismiss("Too little.");
    EXPECT_EQ(user.Focused(), "eAmount");
    EXPECT_EQ(user.Text("Amount"), "-5");

    user.Do([&] { orders.Cancel(); });
    // The edit itself is refused now, so a text box, a check box and a radio group must each go
    // back to what the row holds.
    orders.BeforeEdit += [] { throw UserError("Locked."); };
    user.Type("eName", "x")
        .Dismiss("Locked.")
        .Click("Paid")
        .Dismiss("Locked.")
        .Choose("rgKind", "Cash")
        .Dismiss("Locked.");
    EXPECT_EQ(user.Text("eName"), "First");
    EXPECT_FALSE(user.Checked("Paid"));
    EXPECT_TRUE(user.Checked("Account"));
}

TEST_F(EditorsTest, DateKeysStepTheDate) {
    // Page Up goes forward and Page Down back, by a month or, with Ctrl, by a year, and the day is
    // cut to the length of the month reached: 31 January gives 29 February 2024, and a year after
    // that is 28 February 2025. Shift with Page Up does nothing. A date typed in part takes the
    // rest from the clock, so "5/" becomes 05/04/2024.
    const struct {
        const char* from;
        QKeyCombination key;
        const char* to;
    } cases[] = {
        {"31/01/2024", Qt::Key_PageUp, "29/02/2024"},
        {"31/01/2024", Qt::Key_PageDown, "31/12/2023"},
        {"31/01/2024", Qt::Key_Up, "01/02/2024"},
        {"01/03/2024", Qt::Key_Down, "29/02/2024"},
        {"29/02/2024", Qt::ControlModifier | Qt::Key_PageUp, "28/02/2025"},
        {"31/01/2024", Qt::ShiftModifier | Qt::Key_PageUp, "31/01/2024"},
        {"31/01/2024", Qt::Key_F12, "20/04/2024"},
        {"", Qt::Key_Down, "20/04/2024"},
        {"5/", Qt::Key_Tab, "05/04/2024"},
        {"5/3/", Qt::Key_Tab, "05/03/2024"},
        {"6/3", Qt::Key_Tab, "06/03/2024"},
        {"", Qt::Key_Tab, ""},
    };
    for (const auto& [from, key, to] : cases)
        EXPECT_EQ(user.Type("eDue", from).Press(key).Text("eDue"), to) << from;
    // The last case emptied the box, which has to leave a null in the field.
    EXPECT_TRUE(orders.IsNull(Due));

    // This box is bound to no field, so completing and refusing are shown to be the editor's own
    // work.
    EXPECT_EQ(user.Fill("eFrom", "5").Text("eFrom"), "05/04/2024");
    // With the clock in April, "31/" would be the 31st of a month of 30 days.
    for (const QString bad : {"31/", "15", "5//"}) {
        EXPECT_THAT(user.Fill("eFrom", bad).Message().toStdString(), testing::HasSubstr(bad.toStdString()));
        EXPECT_EQ(user.Dismiss(user.Message()).Text("eFrom"), bad);
    }
    // F3 opens the calendar on the typed date, Right goes on a day and Return takes it.
    user.Type("eFrom", "10/5/2024").Press(Qt::Key_F3).Press(Qt::Key_Right).Press(Qt::Key_Return);
    EXPECT_EQ(window.eFrom.GetDate(), Date(2024, 5, 11));
}

TEST_F(EditorsTest, ALookupFindsByFirstLettersAndFromItsList) {
    // The letters "acme t" pass over Acme, which comes first, and fit Acme Tiles, whose id is 2.
    EXPECT_EQ(user.Fill("eCustomer", "acme t").Text("eCustomer"), "Acme Tiles");
    EXPECT_EQ(orders.Get(CustomerId), 2);
    // The letter finds the first Bolt, id 3, and Down steps to the other. Both show the same text,
    // so the id is checked.
    user.Type("eCustomer", "b").Press(Qt::Key_Down).Press(Qt::Key_Tab);
    EXPECT_EQ(orders.Get(CustomerId), 4) << "the second of two with one name";
    // Escape shuts the list and drops the step made in it.
    user.Focus("eCustomer").Press(Qt::Key_F3).Press(Qt::Key_Down).Press(Qt::Key_Escape);
    EXPECT_EQ(user.Text("eCustomer"), "Bolt");
    user.Press(Qt::Key_F3).Press(Qt::Key_PageUp).Press(Qt::Key_Return);
    EXPECT_EQ(orders.Get(CustomerId), 1);
    user.Fill("eCustomer", "");
    EXPECT_TRUE(orders.IsNull(CustomerId));
    EXPECT_EQ(window.customers.Get(Id), 5) << "the list's dataset has not moved";

    // A key in the combo box writes the field at once, without the focus leaving.
    user.Focus("eKind").Press(Qt::Key_Down);
    EXPECT_EQ(orders.Get(Kind), "L");
    user.Choose("eKind", "Cash");
    EXPECT_EQ(user.Text("rgKind"), "Cash");
}

// A narrowable box is as wide as its longest choice where its row has room, narrower where it has not, and never
// narrower than a box without choices, so that a window laid out for short choices looks the same.
TEST(ComboBox, ANarrowableBoxNarrowsToItsRowButNotBelowTheWidthOfOneWithoutChoices) {
    QWidget row;
    ComboBox empty{"empty"};
    ComboBox shortOnes{"shortOnes", {"Cash", "Layby"}};
    ComboBox narrowable{"narrowable", {"Cash", "SystemAcctExport.AddDateTimeToFileName"}};
    narrowable.SetNarrowable();
    shortOnes.SetNarrowable();
    EXPECT_EQ(shortOnes.minimumSizeHint(), empty.sizeHint());
    EXPECT_EQ(shortOnes.minimumSizeHint(), shortOnes.sizeHint());

    // The layout is given its size by hand, so no window is shown. Its margins are zero, which
    // makes its minimum width that of the box.
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins({});
    layout->addWidget(&narrowable);
    layout->addStretch();
    const int full = narrowable.sizeHint().width();
    const int least = empty.sizeHint().width();
    // Keeps the second case, 50 above the least width, well between the two limits.
    ASSERT_GT(full, least + 100);
    for (const auto& [room, width] : {std::pair{full + 200, full}, {least + 50, least + 50}}) {
        layout->setGeometry({0, 0, room, 30});
        EXPECT_EQ(narrowable.width(), width) << "in a row of " << room;
    }
    EXPECT_EQ(layout->minimumSize().width(), least);
}

TEST_F(EditorsTest, ATextThatIsNotInTheListIsRefusedOrHandedToItsHandler) {
    user.Fill("eCustomer", "Dune").Dismiss("\"Dune\" is not in the list.");
    // A handler that returns without setting a value leaves the text refused; one that sets a
    // value settles it.
    window.eCustomer.NotInList += [&](const QString& text) {
        if (!Question("Add " + text + " ?"))
            return;
        window.customers.AppendRecord({9, text});
        window.eCustomer.SetValue(9);
    };
    // The click on Save first takes the focus from the box. Answering No puts Bolt back and stops
    // the save, so the row is still being edited.
    user.Click("bSave").Answer("Add Dune ?", testing_support::No);
    EXPECT_EQ(user.Text("eCustomer"), "Bolt");
    EXPECT_EQ(user.Focused(), "eCustomer");
    EXPECT_TRUE(orders.Editing());

    // Delete removes what was completed after the typed letters, leaving "Ac" itself. After Yes
    // the same click goes on to post the row.
    user.Type("eCustomer", "Ac").Press(Qt::Key_Delete).Click("bSave").Answer("Add Ac ?", testing_support::Yes);
    EXPECT_EQ(orders.Get(CustomerId), 9);
    EXPECT_EQ(user.Text("eCustomer"), "Ac");
    EXPECT_FALSE(orders.Editing());
}

TEST_F(EditorsTest, ASearchTakesThePlaceOfTheList) {
    // The search gives id 5 whatever was typed, so "zzz" is not refused, and F4 has no list to
    // open.
    window.eCustomer.SetSearch([] { return std::optional<Value>(5); });
    user.Type("eCustomer", "zzz").Press(Qt::Key_F3);
    EXPECT_EQ(orders.Get(CustomerId), 5);
    EXPECT_FALSE(user.Press(Qt::Key_F4).Find<LookupBox>("eCustomer").ListIsOpen());
}

}  // namespace
}  // namespace platform

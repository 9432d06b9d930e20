/*
 * Drives the code list windows as a user would: a test runs a window by its key, works its buttons
 * and fields, then checks the grid or the company's stored rows. The fixture's constructor
 * registers the lists before a test body starts, and windows stay open between statements, so each
 * step depends on the focus, selection and dialogs left by the one before.
 */
#include "kovra/shell/lists/code_kinds.h"
#include "kovra/shell/lists/lists.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

class CodeLists : public OfficeTest {
protected:
    CodeLists() { RegisterLists(registry); }
};

TEST_F(CodeLists, ACodeIsAddedChangedAndDeleted) {
    // The refusal leaves the dialog open, so the next statement fills in the same new record.
    Run("fManCodes").Click("bNew").Click("OK").Dismiss("A manufacturer description must be entered.");
    user.Fill("Description", "Alpine Stone").Fill("Short Code", "alp").Screenshot("manufacturer").Click("OK");
    EXPECT_EQ(user.Cell("gList", "Short Code"), "ALP");

    // Return edits the selected row, which is the one just added: Alpine Stone becomes Zenith and
    // Terra Ceramics stays as it was.
    user.Screenshot("manufacturers").Press(Qt::Key_Return).Fill("Description", "Zenith").Click("OK");
    EXPECT_THAT(user.Cells("gList", "Description"), ElementsAre("Terra Ceramics", "Zenith"));

    user.Click("bDelete").Answer("Are you sure you want to delete the manufacturer \"Zenith\" ?", Yes);
    EXPECT_THAT(user.Cells("gList", "Description"), ElementsAre("Terra Ceramics"));
}

// The loop is driven by CodeKinds(), so a kind added there is tested here too.
TEST_F(CodeLists, EveryKindAsksForWhatItNeedsAndThenSavesARowOfItsOwn) {
    for (const CodeKindDef& def : CodeKinds()) {
        SCOPED_TRACE(def.dialogName);
        std::optional<int> id;
        Ask(Windows::CodeRecord, {def.kind}, id).Screenshot(def.dialogName);
        // The bay is asked for before any of the inputs in the definition, so it has to be
        // satisfied first.
        if (def.kind == QString(CodeKind::WarehouseLocation))
            user.Click("OK").Dismiss("A warehouse bay must be chosen.").Keys("Bay A");
        // Each refusal must put the focus on the input it names, because the keys go to whatever
        // has the focus. The required inputs must therefore be defined in the order in which the
        // dialog checks them. A list input gets its first item, the others the text NEW.
        for (const CodeKindDef::Input& input : def.inputs) {
            if (input.required)
                user.Click("OK")
                    .Dismiss(Worded(company, input.required))
                    .Keys(input.list ? user.Items(user.Focused())[0] : "NEW");
        }
        user.Click("OK");
        // Stops the test before an empty id is dereferenced below.
        ASSERT_TRUE(id);
        EXPECT_EQ(company.Lookup(Codes.CodeType, {*id}), def.kind);
        // Holds only while every kind has a required description that is typed, not picked from a
        // list.
        EXPECT_EQ(company.Lookup(Codes.Description, {*id}), "NEW");
    }
}

TEST_F(CodeLists, ACodeInUseStays) {
    const int slate = AddItem(company, {"Slate"});
    const int acme = AddCustomer(company, "Acme");
    AddOrder(company, acme, {{slate, 1}});
    const int sales = AddListCode(company, CodeKind::AccountCode, "Sales");
    // Puts the account code in use. The customer's field holds the code's id as text, and the
    // refusal names where it was found: (Customers).
    company.Find(Debtors, {acme}).Update({{Debtors.AccountCode, QString::number(sales)}});

    for (const auto& [list, message] : {
             std::pair("fManCodes", "This manufacturer code is in use and cannot be deleted."),
             {"fTaxCodes", "This tax code is in use and cannot be deleted."},
             {"fStaffCodes", "This staff is in use and cannot be deleted."},
             {"fAccountCodes", "This account code is in use and cannot be deleted. (Customers)"},
         })
        Run(list).Click("bDelete").Dismiss(message).Click("Close");

    // The question shows the rate to two places, so 12.345 reads as 12.35%. Typing "o" in the list
    // selects Odd first.
    AddListCode(company, CodeKind::Tax, "Odd", {{Codes.Amount, 12.345}});
    Run("fTaxCodes")
        .Keys("o")
        .Click("bDelete")
        .Answer("Are you sure you want to delete the tax code \"Odd\" (12.35%) ?", No);
}

TEST_F(CodeLists, TheFiltersAreRemembered) {
    // Hall is active but not for colour selections, Kitchen is both, and Loft is inactive. The
    // first run thus hides Loft; with Col Sel and Show All, Hall goes and Loft appears.
    AddListCode(company, CodeKind::Location, "Hall", {{Codes.UseLocColourSel, false}});
    AddListCode(company, CodeKind::Location, "Kitchen");
    AddListCode(company, CodeKind::Location, "Loft", {{Codes.Active, false}});
    EXPECT_THAT(Run("fLocCode").Rows("gList"), ElementsAre("Hall", "Kitchen"));
    user.Choose("rgShow", "Col Sel").Check("Show All").Click("Close");
    // A second run must start with the filters left by the first.
    EXPECT_THAT(Run("fLocCode").Rows("gList"), ElementsAre("Kitchen", "Loft"));
}

TEST_F(CodeLists, RoomLocationsKeepAnUnbrokenOrder) {
    Run("fRoomLocationCode").Click("bUp").Click("bDown").Click("bDown");
    // Wall is still selected after the moves, so the deletion below takes it from third place.
    EXPECT_THAT(user.Rows("gList").mid(0, 4), ElementsAre("1|Decor", "2|Listello", "3|Wall", "4|Skirting"));
    user.Click("bDelete").Answer("Are you sure you want to delete the location code \"Wall\" ?", Yes);
    user.Click("bNew").Keys("Ceiling").Click("OK");
    // Skirting moves from 4 to 3 to close the gap, and the new code takes the last number.
    EXPECT_EQ(user.Rows("gList")[2], "3|Skirting");
    EXPECT_EQ(user.Rows("gList").back(), "11|Ceiling");
}

TEST_F(CodeLists, ALocationsWarehouseFollowsItsBay) {
    const int annex = AddListCode(company, CodeKind::Warehouse, "Annex");
    Run("fWHouseLocCode").Click("bNew").Fill("Warehouse Bay", "Yard");
    // Yes opens a dialog for the new bay, and its OK returns to the location, where Y1 is entered.
    user.Answer("This warehouse bay does not exist. Add it now ?", Yes).Fill("Warehouse", "Annex").Click("OK");
    user.Fill("Location", "Y1").Click("OK");
    // Annex was given only to the bay, yet the location shows it.
    EXPECT_EQ(user.Rows("gList").back(), "Y1|Yard|Annex");

    std::optional<int> found;
    Ask(Windows::WarehouseLocationSearch, {.warehouseId = annex}, found).Screenshot("location-search");
    EXPECT_THAT(user.Cells("gList", "Location"), ElementsAre("Y1"));
    user.Press(Qt::Key_Return);
    // If nothing was chosen, 0 is looked up and the comparison fails, with no empty optional read.
    EXPECT_EQ(GetCodeDescription(company, found.value_or(0)), "Y1");

    // Only the bay is changed, from Yard to Bay A, and the warehouse goes from Annex to Main
    // Warehouse with it.
    user.Click("bEdit").Press(Qt::Key_F3).Keys("Bay").Press(Qt::Key_F5).Click("OK").Click("OK");
    EXPECT_EQ(user.Rows("gList").back(), "Y1|Bay A|Main Warehouse");

    // Without this right an unknown bay is refused outright instead of being offered for adding,
    // and the warehouse of the former bay is cleared.
    LogOnWithout({Rights.WarehouseLocations});
    user.Click("bEdit").Fill("Warehouse Bay", "Roof").Dismiss("This warehouse bay does not exist.");
    EXPECT_EQ(user.Text("eWarehouseId"), "");
}

TEST_F(CodeLists, ACountryIsAddedFromTheManufacturer) {
    const QString question = "This country does not exist. Add it now ?";
    Run("fManCodes").Click("bEdit").Fill("Country of Origin", "Spain").Answer(question, No);
    user.Dismiss("This country does not exist in your list.").Fill("Country of Origin", "Italy").Answer(question, Yes);
    user.Click("OK");
    // Reads the saved manufacturer, whose country id must lead to the code added by answering Yes.
    EXPECT_EQ(GetCodeDescription(company, company.Lookup(Codes.CountryId, {basics.manufacturer})), "Italy");
}

}  // namespace
}  // namespace testing_support

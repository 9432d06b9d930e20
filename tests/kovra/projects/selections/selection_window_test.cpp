#include "selection_fixture.h"

namespace testing_support {
namespace {

using SelectionEditor = SelectionTest;

TEST_F(SelectionEditor, RoomsAreChosenAndTheirProductsPricedForTheBuilderAndTheClient) {
    NewSelection({"Kitchen", "Bathroom"}).Screenshot("colour-selection");
    const TranKey selection{1, "LCS"};
    EXPECT_EQ(company.Lookup(CSel.BranchId, selection), basics.branch);
    EXPECT_EQ(company.Range(CSelLoc, selection).Count(), 2);

    ShowTab(2);  // rooms in the order of their codes: Kitchen, then Bathroom
    AddProduct("Slate", "Grey").Screenshot("colour-selection-room");
    EXPECT_THAT(StoredLines(selection, bathroom), ElementsAre("1 Slate 50/55 Grey Grout"));
    AddProduct("Slate");
    EXPECT_THAT(StoredLines(selection, bathroom), ElementsAre("1 Slate 50/55 Grey Grout", "2 Slate 50/55"));

    // Ticking Laundry and unticking Kitchen leaves Bathroom and Laundry.
    user.Click("bLocations");
    EXPECT_THAT(user.Items("lbLoc"),
                ElementsAre(QString("Bathroom\t%1").arg(bathroom), QString("Kitchen\t%1").arg(kitchen),
                            QString("Laundry\t%1").arg(laundry)));
    TickRoom("Kitchen");
    TickRoom("Laundry");
    user.Screenshot("colour-selection-rooms").Click("OK");
    EXPECT_FALSE(company.Exists(CSelLoc, {1, "LCS", kitchen}));
    EXPECT_TRUE(company.Exists(CSelLoc, {1, "LCS", laundry}));
}

TEST_F(SelectionEditor, ThePricesOfAPairFollowEachOther) {
    NewSelection({"Kitchen"});
    ShowTab(1);
    AddProduct("Slate");
    user.Focus(kRoomLines).TypeCell(kRoomLines, "Builders (ex)", "100").Press(Qt::Key_Tab);
    user.TypeCell(kRoomLines, "Client (ex)", "50");
    SaveRoomLine();
    const Records line = company.Find(CSelLocDetail, {1, "LCS", kitchen, 1});
    EXPECT_EQ(line.Get(CSelLocDetail.BuildersPriceInc), 110);
    EXPECT_EQ(line.Get(CSelLocDetail.ClientPriceInc), 55);
}

TEST_F(SelectionEditor, AHeaderIsCheckedBeforeItIsSaved) {
    Run("fColourSel").Click("bSave").Dismiss("A customer id must be entered.");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    company.Find(Debtors, {acme}).Update({{Debtors.ForceClientId, true}});
    user.Fill("eDebtorId", "Acme").Click("bSave").Dismiss("A client id must be entered for this customer.");
    EXPECT_EQ(user.Focused(), "eClientId");
    EXPECT_FALSE(company.Exists(CSel, {1, "LCS"}));
    user.Click("bUndo").Click("Close");
    EXPECT_EQ(company.All(CSel).Count(), 0) << "a header that was never saved is dropped";
}

TEST_F(SelectionEditor, DeletingAndRestoringGoThroughTheViewerOfDeletedSelections) {
    NewSelection({"Kitchen"});
    user.Click("bDelete").Answer("Are you sure you want to delete colour selection # 1 ?", Yes);
    EXPECT_TRUE(company.Exists(CSelLoc, {1, "DCS", kitchen}));
    user.Click("Close");

    Run("fColourSelDel").Screenshot("deleted-colour-selections");
    EXPECT_EQ(user.Text("eTranNo"), "1");
    user.Click("bRestore").Answer("Are you sure you want to restore deleted colour selection # 1 ?", Yes);
    EXPECT_TRUE(company.Exists(CSel, {1, "LCS"}));
    EXPECT_TRUE(company.Exists(CSelLoc, {1, "LCS", kitchen}));
    user.Click("bRestore").Dismiss("A colour selection first be chosen to restore.");
}

}  // namespace
}  // namespace testing_support

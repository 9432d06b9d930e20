/*
 * Drives the colour selection editor, its viewers, room chooser and search by keys and clicks,
 * then compares the stored rows with what was entered. The suites are aliases of one fixture, so a
 * test in any of them starts from the same customers, rooms and items. The usual path is
 * NewSelection, which saves the header and its rooms, then ShowTab to reach a room, AddProduct to
 * enter lines and StoredLines to read them back. With automatic numbers on, the first selection
 * saved is 1. Its key pairs that number with a type, LCS while live, FCS once finalised and DCS
 * once deleted.
 */
#include <QTabBar>

#include "selection_fixture.h"

namespace testing_support {
namespace {

using SelectionEditor = SelectionTest;

// Follows a selection from its header to its rooms and lines, then changes the rooms. Rooms are
// compared through CSelLoc and products through CSelLocDetail.
TEST_F(SelectionEditor, RoomsAreChosenAndTheirProductsPricedForTheBuilderAndTheClient) {
    NewSelection({"Kitchen", "Bathroom"}).Screenshot("colour-selection");
    const TranKey selection{1, "LCS"};
    EXPECT_EQ(company.Lookup(CSel.BranchId, selection), basics.branch);
    EXPECT_EQ(company.Range(CSelLoc, selection).Count(), 2);

    ShowTab(2);  // rooms in the order of their codes: Kitchen, then Bathroom
    AddProduct("Slate", "Grey").Screenshot("colour-selection-room");
    EXPECT_THAT(StoredLines(selection, bathroom), ElementsAre("1 Slate 50/55 Grey Grout"));
    AddProduct("Slate");
    // Without a grout the last part is empty and the trailing space is trimmed.
    EXPECT_THAT(StoredLines(selection, bathroom), ElementsAre("1 Slate 50/55 Grey Grout", "2 Slate 50/55"));

    // Ticking Laundry and unticking Kitchen leaves Bathroom and Laundry.
    user.Click("bLocations");
    // Items are a name, a tab and the code's id, sorted by name. Shop Front is left out because
    // its UseLocColourSel is false.
    EXPECT_THAT(user.Items("lbLoc"),
                ElementsAre(QString("Bathroom\t%1").arg(bathroom), QString("Kitchen\t%1").arg(kitchen),
                            QString("Laundry\t%1").arg(laundry)));
    // TickRoom presses Space, which toggles. Kitchen was ticked when the selection was made, so
    // this unticks it, while the same call for Laundry ticks it.
    TickRoom("Kitchen");
    TickRoom("Laundry");
    user.Screenshot("colour-selection-rooms").Click("OK");
    // Kitchen has no product lines at this point, so what goes is the room's own row.
    EXPECT_FALSE(company.Exists(CSelLoc, {1, "LCS", kitchen}));
    EXPECT_TRUE(company.Exists(CSelLoc, {1, "LCS", laundry}));
}

// The product is picked but SaveRoomLine is left out on purpose: the line is still being edited
// when the tab changes, and the change itself has to save it.
TEST_F(SelectionEditor, ANewLineTypedIntoIsSavedWhenTheRoomChanges) {
    NewSelection({"Kitchen", "Bathroom"});
    ShowTab(1).Focus(kRoomLines).GoToCell(kRoomLines, "Product").Press(Qt::Key_F3).Keys("Slate").Press(Qt::Key_Return);
    ShowTab(2);
    EXPECT_THAT(StoredLines({1, "LCS"}, kitchen), ElementsAre("1 Slate 50/55"));
}

// Typing the ex price of a pair sets the inc price with 10 per cent added: 100 gives 110, and 50
// gives 55. The stored line is read, so SaveRoomLine must come first.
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

// The customer is checked first, then the client, and each refusal moves the focus to the field at
// fault.
TEST_F(SelectionEditor, AHeaderIsCheckedBeforeItIsSaved) {
    Run("fColourSel").Click("bSave").Dismiss("A customer id must be entered.");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    // A client is demanded because of this flag on the customer. It is set before Acme is entered
    // in the editor.
    company.Find(Debtors, {acme}).Update({{Debtors.ForceClientId, true}});
    user.Fill("eDebtorId", "Acme").Click("bSave").Dismiss("A client id must be entered for this customer.");
    EXPECT_EQ(user.Focused(), "eClientId");
    // A refused save must not leave a header behind, and the number 1 stays unused.
    EXPECT_FALSE(company.Exists(CSel, {1, "LCS"}));
    user.Click("bUndo").Click("Close");
    EXPECT_EQ(company.All(CSel).Count(), 0) << "a header that was never saved is dropped";
}

// Deleting changes the type in the key from LCS to DCS and keeps the number; restoring changes it
// back. The rooms must move with the header, so CSelLoc is checked both ways.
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
    // The restored selection was the one deleted selection there was, so the viewer now has
    // nothing chosen and a second restore is refused.
    user.Click("bRestore").Dismiss("A colour selection first be chosen to restore.");
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

using SelectionLines = SelectionTest;

TEST_F(SelectionLines, AProductTooLargeForTheRoomIsRefusedUntilAManagerOverRides) {
    // The limit belongs to a customer and a room location together, and WarningMsg is the text
    // shown when a product exceeds it.
    company.Insert(DebtorSpecs, {{DebtorSpecs.DebtorId, acme},
                                 {DebtorSpecs.RoomLocationId, floor},
                                 {DebtorSpecs.MaxArea, 0.2},
                                 {DebtorSpecs.WarningMsg, "Floors take 400 x 400 at most."}});
    // This user can log in but lacks the right to over-ride, which separates a refused right from
    // a failed login.
    AddUserWithout(company, "Clerk", {Rights.OverrideCustomerSpecs});
    NewSelection({"Kitchen"});
    // The location is typed before the product is picked, because the limit applies to Floor.
    ShowTab(1).Focus(kRoomLines).Press(Qt::Key_Insert).TypeCell(kRoomLines, "Location", "Floor");
    user.GoToCell(kRoomLines, "Product").Press(Qt::Key_F3).Keys("Slate").Press(Qt::Key_Return);
    user.Dismiss("Floors take 400 x 400 at most.");
    // After the refusal the line must not keep the product, so its stock id is still 0.
    EXPECT_EQ(user.Find<platform::Grid>(kRoomLines).Rows()->Get(CSelLocDetail.StockId), 0);

    // The grout is never checked.
    user.GoToCell(kRoomLines, "Grout").Press(Qt::Key_F3).Keys("Slate").Press(Qt::Key_Return);
    EXPECT_EQ(user.Message(), "");

    // A refused over-ride changes nothing: picking Slate again brings the same warning.
    user.Command("Over-Ride Customer Specifications").Type("eUserName", "Clerk").Click("Login");
    user.Dismiss("You do not have permission to over-ride a customers specifications.");
    user.GoToCell(kRoomLines, "Product").Press(Qt::Key_F3).Keys("Slate").Press(Qt::Key_Return);
    user.Dismiss("Floors take 400 x 400 at most.");

    user.Command("Over-Ride Customer Specifications").Type("eUserName", "Manager").Click("Login");
    user.GoToCell(kRoomLines, "Product").Press(Qt::Key_F3).Keys("Slate").Press(Qt::Key_Return);
    SaveRoomLine();
    // The grout reads "Slate" because it was picked earlier on this same line, which stayed open
    // through the refusals and is saved here for the first time.
    EXPECT_THAT(StoredLines({1, "LCS"}, kitchen), ElementsAre("1 Slate 50/55 Slate"));
    EXPECT_EQ(company.User().UserName(), "Manager") << "the program's own logon is left alone";
}

// "Grey" picks Grey Grout as a product in its own right, at 12 ex and 13.2 inc. The grid stands on
// that second line when sbUp is clicked.
TEST_F(SelectionLines, LinesMoveUpAndDownAndAFailedMoveIsShown) {
    NewSelection({"Kitchen"});
    ShowTab(1);
    AddProduct("Slate");
    AddProduct("Grey");
    user.Click("sbUp");
    EXPECT_THAT(StoredLines({1, "LCS"}, kitchen), ElementsAre("1 Grey Grout 12/13.2", "2 Slate 50/55"));
    // The grid follows the line that moved, so its current row is now number 1. A further click on
    // sbUp has nowhere to go and must change nothing.
    EXPECT_EQ(user.Find<platform::Grid>(kRoomLines).Rows()->Get(CSelLocDetail.LineNo), 1);
    user.Click("sbUp");
    EXPECT_THAT(StoredLines({1, "LCS"}, kitchen), ElementsAre("1 Grey Grout 12/13.2", "2 Slate 50/55"));

    // The move needs number 9999 to be free, as the message below says. A row placed there makes
    // it fail, and the lines must then keep the order and numbers they had.
    company.Insert(CSelLocDetail, {{CSelLocDetail.TranNo, 1},
                                   {CSelLocDetail.TranType, "LCS"},
                                   {CSelLocDetail.CSLocId, kitchen},
                                   {CSelLocDetail.LineNo, 9999},
                                   {CSelLocDetail.StockId, kTextItem},
                                   {CSelLocDetail.Description, "Parked"}});
    user.Click("sbDown").Dismiss("The line could not be moved: Line 9999 is in the way of the move.");
    EXPECT_THAT(StoredLines({1, "LCS"}, kitchen),
                ElementsAre("1 Grey Grout 12/13.2", "2 Slate 50/55", "9999 Parked 0/0"));
}

// The second line would be number 2, but the other workstation takes 2 just before the write. The
// line must therefore be stored as 3, and neither line may be lost.
TEST_F(SelectionLines, ANewLineTakesTheNumberThatIsFreeWhenItIsWritten) {
    NewSelection({"Kitchen"});
    ShowTab(1);
    AddProduct("Slate");
    // Another workstation adds line 2 to the room while this one is saving its own second line.
    bool first = true;
    // The handler runs just before the grid writes its row. std::exchange returns true the first
    // time and false after that, so the rival line is inserted once even if another row is posted.
    user.Find<platform::Grid>(kRoomLines).Rows()->BeforePost += [&] {
        if (std::exchange(first, false))
            OtherWorkstation()->Insert(CSelLocDetail, {{CSelLocDetail.TranNo, 1},
                                                       {CSelLocDetail.TranType, "LCS"},
                                                       {CSelLocDetail.CSLocId, kitchen},
                                                       {CSelLocDetail.LineNo, 2},
                                                       {CSelLocDetail.StockId, kTextItem},
                                                       {CSelLocDetail.Description, "Theirs"}});
    };
    AddProduct("Grey");
    EXPECT_THAT(StoredLines({1, "LCS"}, kitchen), ElementsAre("1 Slate 50/55", "2 Theirs 0/0", "3 Grey Grout 12/13.2"));
}

TEST_F(SelectionLines, ATextLineNeedsItsTextAndAnItemBringsItsMessages) {
    // This message belongs to the item Slate, and saving a line with that item adds it to the room
    // as a line of its own.
    company.Insert(
        StockMessage,
        {{StockMessage.StockId, slate}, {StockMessage.LineNo, 1}, {StockMessage.StockMessage, "Seal first"}});
    NewSelection({"Kitchen"});
    // Ctrl+T in the Product cell makes this a text line, which has no item to supply a
    // description.
    ShowTab(1).Focus(kRoomLines).Press(Qt::Key_Insert).GoToCell(kRoomLines, "Product").Press(Qt::CTRL | Qt::Key_T);
    // The refused line stays open, so the text can be typed into it and saved next.
    user.GoToCell(kRoomLines, "Location").Press(Qt::Key_Down).Dismiss("A description must be entered.");
    user.TypeCell(kRoomLines, "Description", "Owner supplies the tapware");
    SaveRoomLine();
    AddProduct("Slate");
    EXPECT_THAT(StoredLines({1, "LCS"}, kitchen),
                ElementsAre("1 Owner supplies the tapware 0/0", "2 Slate 50/55", "3 Seal first 0/0"));
    // The added line is number 3, just after its product, and is marked with kMessageLine in
    // ManCodeId.
    EXPECT_EQ(company.Lookup(CSelLocDetail.ManCodeId, {1, "LCS", kitchen, 3}), kMessageLine);
    // Saving the product line again adds no more.
    user.ClickRow(kRoomLines, "Slate").TypeCell(kRoomLines, "Description", "Slate, honed");
    SaveRoomLine();
    // Still three: the text, the product and its one message.
    EXPECT_EQ(company.Range(CSelLocDetail, {1, "LCS", kitchen}).Count(), 3);
}

using SelectionCommands = SelectionTest;

// The setting is switched off after NewSelection, which relies on automatic numbers. The copy then
// has no number to use, and the count of 1 is the original alone.
TEST_F(SelectionCommands, ACopyWithNumbersTypedByHandStopsBeforeItWritesAnything) {
    NewSelection({"Kitchen"});
    company.ChangeSettings(System, {{System.cbAutoIncOrders, false}});
    user.Command("Copy Colour Selection").Answer("Copy this colour selection ?", Yes);
    user.Dismiss("A colour selection number must be entered.");
    EXPECT_EQ(company.All(CSel).Count(), 1);
}

// Selection 1 stays live and 2 is finalised, so the viewer has to open at the key it is given.
TEST_F(SelectionCommands, TheFinalisedViewerOpensAtTheSelectionAskedForAndRestoresItWithItsPictures) {
    NewSelection({"Kitchen"}).Click("Close");
    NewSelection({"Bathroom"});
    ShowTab(1);
    AddProduct("Slate");
    // The picture is stored under the live key, and after finalising and restoring it must be
    // found under that key again.
    company.Insert(TranImages, {{TranImages.TranNo, 2}, {TranImages.TranType, "LCS"}, {TranImages.ImageNo, 1}});
    company.ChangeSettings(System, {{System.AutoOpenEstimate, 0}});
    user.Click("bFinalise").Answer("Convert this colour selection to an estimate ?", Yes).Click("Close");
    // The estimate's key is noted before the restore, to check afterwards that the restore did not
    // remove it.
    const TranKey estimate{company.Last(Tran.iTranType, {"LES"}).Get(Tran.TranNo), "LES"};

    user.Do([this] { office.Open(Windows::FinalColourSelection, TranKey{2, "FCS"}); });
    EXPECT_EQ(user.Title(), "Colour Selections - Finalised");
    EXPECT_EQ(user.Text("eTranNo"), "2");
    EXPECT_EQ(user.Focused(), "bFind");
    user.Screenshot("finalised-colour-selection").Click("Print");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(printers.jobs.front().Text(), HasSubstr("Bathroom"));

    user.Click("bRestore").Answer("Are you sure you want to restore finalised colour selection # 2 ?", Yes);
    EXPECT_TRUE(company.Exists(CSelLoc, {2, "LCS", bathroom}));
    EXPECT_TRUE(company.Exists(TranImages, {2, "LCS", 1}));
    EXPECT_TRUE(company.Exists(Tran, estimate)) << "the estimate stays as it is";
}

// Typing in an empty room adds a line without Insert or SaveRoomLine: changing the tab saves the
// first and Close saves the second. Both must be number 1, since numbering is by room, and the tab
// number in the text would show a line stored in the wrong room.
TEST_F(SelectionCommands, AViewerGivesTheLineItAddsToAnEmptyRoomItsNumber) {
    company.Insert(CSel,
                   {{CSel.TranNo, 5}, {CSel.TranType, "FCS"}, {CSel.DebCredId, acme}, {CSel.BranchId, basics.branch}});
    for (const int room : {kitchen, bathroom})
        company.Insert(CSelLoc, {{CSelLoc.TranNo, 5}, {CSelLoc.TranType, "FCS"}, {CSelLoc.CSLocId, room}});
    Run("fColourSelFin");
    for (const int tab : {1, 2}) {
        ShowTab(tab).Focus(kRoomLines).TypeCell(kRoomLines, "Description", QString("Owner's tiles %1").arg(tab));
    }
    user.Click("Close");
    EXPECT_THAT(StoredLines({5, "FCS"}, kitchen), ElementsAre("1 Owner's tiles 1 0/0"));
    EXPECT_THAT(StoredLines({5, "FCS"}, bathroom), ElementsAre("1 Owner's tiles 2 0/0"));
}

TEST_F(SelectionCommands, TheSearchListsOneKindInNumberOrder) {
    // The numbers go in out of order, and 2 is of another kind, so the list must both sort and
    // filter to give 1 and 3.
    for (const auto& [no, kind] : std::vector<std::pair<int, QString>>{{3, "FCS"}, {1, "FCS"}, {2, "LCS"}})
        company.Insert(CSel, {{CSel.TranNo, no}, {CSel.TranType, kind}, {CSel.DebCredId, acme}});
    std::optional<TranKey> found;
    Ask(Windows::ColourSelectionSearch, {"FCS"}, found);
    EXPECT_EQ(user.Title(), "Finalised Colour Selection Search");
    EXPECT_EQ(user.Cells("gList", "TranNo"), QStringList({"1", "3"}));
    // The list opens on its first row, so one Down reaches 3.
    user.Screenshot("colour-selection-search").Press(Qt::Key_Down).Click("bOK");
    EXPECT_EQ(found, (TranKey{3, "FCS"}));
    Ask(Windows::ColourSelectionSearch, {"FCS"}, found).Click("Cancel");
    // `found` still held selection 3 from the first search, so Cancel has to clear it.
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

using SelectionRooms = SelectionTest;

TEST_F(SelectionRooms, TwoRoomsOfOneNameKeepTheirOwnLines) {
    const int upstairs = AddListCode(company, CodeKind::Location, "Ensuite", {{Codes.UseLocColourSel, true}});
    const int downstairs = AddListCode(company, CodeKind::Location, "Ensuite", {{Codes.UseLocColourSel, true}});
    // The name alone would match the first Ensuite both times and toggle it back off. With a tab
    // in the text TickRoom compares the whole item, id included.
    NewSelection({QString("Ensuite\t%1").arg(upstairs), QString("Ensuite\t%1").arg(downstairs)});
    ShowTab(2);
    AddProduct("Slate");
    EXPECT_THAT(StoredLines({1, "LCS"}, downstairs), ElementsAre("1 Slate 50/55"));
    EXPECT_TRUE(StoredLines({1, "LCS"}, upstairs).empty());
    ShowTab(1).Focus(kRoomLines);
    // Focusing an empty room may open a blank new line, so either no rows or a first row with
    // empty leading cells is accepted.
    EXPECT_TRUE(user.Rows(kRoomLines).isEmpty() || user.Rows(kRoomLines).front().startsWith("||"));
    ShowTab(2);  // the new line that was never typed into goes
    EXPECT_EQ(user.Message(), "");
    EXPECT_THAT(user.Cells(kRoomLines, "Description"), ElementsAre("Slate"));
    EXPECT_TRUE(StoredLines({1, "LCS"}, upstairs).empty());
}

// The chooser was opened when Bathroom was the one room. By the time OK is clicked Kitchen already
// has a row, which must be accepted without an error while Laundry is added.
TEST_F(SelectionRooms, ARoomThatAnotherWorkstationAddedMeanwhileIsTakenAsItIs) {
    NewSelection({"Bathroom"}).Click("bLocations");
    TickRoom("Kitchen");
    TickRoom("Laundry");
    // Meanwhile another workstation gives the selection its kitchen.
    OtherWorkstation()->Insert(CSelLoc, {{CSelLoc.TranNo, 1}, {CSelLoc.TranType, "LCS"}, {CSelLoc.CSLocId, kitchen}});
    user.Click("OK");
    EXPECT_EQ(company.Range(CSelLoc, {1, "LCS"}).Count(), 3);
    // Three rooms and the "Job Information" tab make four.
    EXPECT_EQ(user.Find<QTabBar>("tcLocations").count(), 4);
}

}  // namespace
}  // namespace testing_support

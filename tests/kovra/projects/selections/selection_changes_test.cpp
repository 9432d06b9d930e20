/*
 * Checks the rules for converting, copying, moving, deleting and restoring colour selections
 * directly on the tables, with no window involved. The fixture stores one selection under number 5
 * and kind LCS, spread over a header, rooms, lines and an attached document that share the number
 * and kind as the start of their keys. Each test calls one of the operations and reads the tables
 * back, often through helpers that turn rows into short texts. Failures are provoked by planting a
 * row under a key the operation needs, after which counters and tables must be as they were.
 */
#include "kovra/projects/selections/selection_changes.h"

#include "kovra/procs/counters.h"
#include "tests/support/company/company_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

// What AddRoom needs for one selection line. Price 0 means that the selection holds no builder
// price, and groutId 0 that the product has no grout; a text line gives just the first two fields.
struct Line {
    int stockId;
    QString description;
    double builderEx = 0;
    double builderInc = 0;
    int groutId = 0;
};

// Colour selection 5 for Acme: a kitchen with a product and a grouted product, and a laundry with a text line.
class SelectionRules : public CompanyTest {
protected:
    // Uses the customer, rooms and items declared at the end of the class. Those are initialised
    // before this body runs, wherever they stand.
    SelectionRules() {
        // The counters hold the last number used, not the next one: from 5 a copy becomes
        // selection 6, and from 20 a conversion makes estimate 21.
        company.ChangeSettings(SysNexts, {{SysNexts.NextColourSelNo, 5}, {SysNexts.NextInvoiceNo, 20}});
        // The optional fields are filled so that the tests can tell which are carried over. An
        // estimate takes the address, notes and loyalty account but not the reference, and a copy
        // leaves the loyalty account at 0.
        company.Insert(CSel, {{CSel.TranNo, 5},
                              {CSel.TranType, "LCS"},
                              {CSel.DebCredId, acme},
                              {CSel.TranDate, Date(2024, 3, 1)},
                              {CSel.BranchId, basics.branch},
                              {CSel.LotAddress, "Lot 7 Hill St"},
                              {CSel.Notes, "Keys with the builder"},
                              {CSel.LoyaltyId, 3},
                              {CSel.Reference, "R-1"}});
        // Slate brings its own builder prices and a grout, marble neither, so this room covers
        // both sources of a price.
        AddRoom(kitchen, "Grey for the splashback", {{slate, "Slate", 40, 44, grout}, {marble, "Marble", 0, 0}});
        AddRoom(laundry, "", {{kTextItem, "Owner supplies the tapware"}});
        company.Insert(TranImages, {{TranImages.TranNo, 5},
                                    {TranImages.TranType, "LCS"},
                                    {TranImages.ImageNo, 1},
                                    {TranImages.Document, QByteArray("%PDF-1.4 plan")}});
    }

    void AddRoom(int room, const QString& notes, const std::vector<Line>& lines) {
        company.Insert(
            CSelLoc, {{CSelLoc.TranNo, 5}, {CSelLoc.TranType, "LCS"}, {CSelLoc.CSLocId, room}, {CSelLoc.Notes, notes}});
        // Line numbers start again at 1 in each room, so a line is identified by its room and
        // number together.
        int lineNo = 0;
        for (const Line& line : lines) {
            // The grout text differs from the item's own description, Grout, which lets the
            // conversion test see that the text comes from the selection.
            company.Insert(CSelLocDetail, {{CSelLocDetail.TranNo, 5},
                                           {CSelLocDetail.TranType, "LCS"},
                                           {CSelLocDetail.CSLocId, room},
                                           {CSelLocDetail.LineNo, ++lineNo},
                                           {CSelLocDetail.StockId, line.stockId},
                                           {CSelLocDetail.Description, line.description},
                                           {CSelLocDetail.BuildersPriceEx, line.builderEx},
                                           {CSelLocDetail.BuildersPriceInc, line.builderInc},
                                           {CSelLocDetail.GroutStockId, line.groutId},
                                           {CSelLocDetail.GroutDescription, line.groutId ? "Grey grout" : ""}});
        }
    }

    // "line: item description price/inc @location" for each line of the document.
    std::vector<QString> EstimateLines(const TranKey& estimate) {
        // Runs of spaces and line breaks in a description are collapsed, so the expected texts
        // need not know how it was laid out. The arguments are filled in one after another, so a
        // description must not itself contain a marker such as %5.
        std::vector<QString> lines;
        for (const Records& line : company.Range(TranDetail, estimate)) {
            lines.push_back(QString("%1: %2 %3 %4/%5 @%6")
                                .arg(line.Get(TranDetail.LineNo))
                                .arg(line.Get(TranDetail.StockId))
                                .arg(line.Get(TranDetail.Description).simplified())
                                .arg(line.Get(TranDetail.Price))
                                .arg(line.Get(TranDetail.PriceInc))
                                .arg(line.Get(TranDetail.LocCodeId)));
        }
        return lines;
    }

    // Gives one text per table, in the order header, rooms, lines, images, naming the kinds under
    // which the number has rows. A selection moved halfway would show as LCS in some places and
    // FCS in others, or as "LCS,FCS" where both are present; no rows give an empty text.
    std::vector<QString> KindsOf(int no) {
        std::vector<QString> kinds;
        // The table objects have different types, so each is cast to the shared base to fit in one
        // list.
        for (const TableSchema* table :
             {static_cast<const TableSchema*>(&CSel), static_cast<const TableSchema*>(&CSelLoc),
              static_cast<const TableSchema*>(&CSelLocDetail), static_cast<const TableSchema*>(&TranImages)}) {
            QStringList found;
            for (const char* kind : {"LCS", "FCS", "DCS"}) {
                // Number and kind are just the start of the key for rooms, lines and images, so a
                // single row is enough to count.
                if (company.Exists(*table, {no, kind}))
                    found << kind;
            }
            kinds.push_back(found.join(','));
        }
        return kinds;
    }

    const int acme = AddCustomer(company, "Acme");
    // The two rooms differ in whether orders may use them. Converted kitchen lines carry the
    // kitchen's id, while laundry lines carry 0.
    const int kitchen = AddListCode(company, CodeKind::Location, "Kitchen", {{Codes.UseLocOrders, true}});
    const int laundry = AddListCode(company, CodeKind::Location, "Laundry", {{Codes.UseLocOrders, false}});
    // Slate is given no retail price, so the 40/44 expected in the estimates has to come from the
    // selection. Marble and grout have one to fall back on: 80 and 12, which with 10% tax become
    // 88 and 13.2.
    const int slate = AddItem(company, {.description = "Slate"});
    const int marble = AddItem(company, {.description = "Marble", .retail = 80});
    const int grout = AddItem(company, {.description = "Grout", .retail = 12, .unit = QtyUnit::Pieces});
};

TEST_F(SelectionRules, ConversionMakesAnEstimateOfEveryRoomAndFinalisesTheSelectionWithIt) {
    company.ChangeSettings(System, {{System.cbColSelRoomsToText, true}, {System.cbColSelRoomNotesToText, true}});
    // The estimate numbers its lines straight through the rooms. Each room gives its name, then
    // its notes if it has any, then its products, each followed at once by its grout.
    const TranKey estimate = ConvertSelection(company, {5, "LCS"});

    EXPECT_EQ(estimate, (TranKey{21, "LES"}));
    // The room names and notes become text lines; a product without a builder price takes the customer's, and the
    // grout, which the selection never priced, takes the customer's too.
    EXPECT_THAT(EstimateLines(estimate),
                ElementsAre(QString("1: -99 Kitchen 0/0 @%1").arg(kitchen),
                            QString("2: -99 Grey for the splashback 0/0 @%1").arg(kitchen),
                            QString("3: %1 Slate 40/44 @%2").arg(slate).arg(kitchen),
                            QString("4: %1 Grey grout 12/13.2 @%2").arg(grout).arg(kitchen),
                            QString("5: %1 Marble 80/88 @%2").arg(marble).arg(kitchen), "6: -99 Laundry 0/0 @0",
                            "7: -99 Owner supplies the tapware 0/0 @0"));
    const Records header = company.Find(Tran, estimate);
    EXPECT_EQ(header.Get(Tran.ColourSelectionNo), 5);
    EXPECT_EQ(header.Get(Tran.DeliveryAddress), "Lot 7 Hill St");
    EXPECT_EQ(header.Get(Tran.InstallationMemo), "Keys with the builder");
    EXPECT_EQ(header.Get(Tran.LoyaltyId), 3);
    EXPECT_EQ(header.Get(Tran.Reference), "");
    // The attached plan arrives whole.
    EXPECT_EQ(company.Lookup(TranImages.Document, {21, "LES", 1}), QByteArray("%PDF-1.4 plan"));
    // The selection has changed kind in all four tables, with nothing left under LCS. Its image is
    // therefore kept with the finalised selection as well as copied to the estimate.
    EXPECT_THAT(KindsOf(5), ElementsAre("FCS", "FCS", "FCS", "FCS"));
}

TEST_F(SelectionRules, ConversionWithoutTheRoomTextsAndOfASelectionWithoutRooms) {
    // With both settings off, the name and notes lines go and the rest close up to 1 to 4. The
    // text line typed in the laundry stays, since it is a line of the selection and not made from
    // the room.
    company.ChangeSettings(System, {{System.cbColSelRoomsToText, false}, {System.cbColSelRoomNotesToText, false}});
    EXPECT_THAT(EstimateLines(ConvertSelection(company, {5, "LCS"})),
                ElementsAre(QString("1: %1 Slate 40/44 @%2").arg(slate).arg(kitchen),
                            QString("2: %1 Grey grout 12/13.2 @%2").arg(grout).arg(kitchen),
                            QString("3: %1 Marble 80/88 @%2").arg(marble).arg(kitchen),
                            "4: -99 Owner supplies the tapware 0/0 @0"));

    // A header without rooms is no error: it converts to an estimate with a header and no lines.
    company.Insert(CSel, {{CSel.TranNo, 9}, {CSel.TranType, "LCS"}, {CSel.DebCredId, acme}});
    const TranKey bare = ConvertSelection(company, {9, "LCS"});
    EXPECT_TRUE(company.Exists(Tran, bare));
    EXPECT_TRUE(EstimateLines(bare).empty());
}

TEST_F(SelectionRules, AFailedConversionLeavesTheSelectionTheCounterAndTheEstimatesAlone) {
    // Another workstation has already used the next invoice number for a line: the conversion cannot finish.
    company.Insert(TranDetail, {{TranDetail.TranNo, 21}, {TranDetail.TranType, "LES"}, {TranDetail.LineNo, 4}});
    EXPECT_ANY_THROW(ConvertSelection(company, {5, "LCS"}));
    // The counter must be back at 20 too; otherwise number 21 would be skipped by the next
    // document.
    EXPECT_EQ(company.Setting(SysNexts.NextInvoiceNo), 20);
    EXPECT_FALSE(company.Exists(Tran, {21, "LES"}));
    EXPECT_FALSE(company.Exists(TranImages, {21, "LES"}));
    EXPECT_THAT(KindsOf(5), ElementsAre("LCS", "LCS", "LCS", "LCS"));
}

TEST_F(SelectionRules, ACopyTakesTheNextNumberWithEveryRoomAndLineOrNothingAtAll) {
    // Changes the item after the selection was entered, so the 77 expected below cannot have come
    // from the selection's own line.
    company.Find(Stock, {grout}).Update({{Stock.ManCodeId, 77}});
    // With false the number comes from the counter; true stands for a number typed by hand.
    const TranKey copy = CopySelection(company, {5, "LCS"}, false);
    EXPECT_EQ(copy, (TranKey{6, "LCS"}));
    const Records header = company.Find(CSel, copy);
    EXPECT_EQ(header.Get(CSel.LotAddress), "Lot 7 Hill St");
    EXPECT_EQ(header.Get(CSel.LoyaltyId), 0) << "the loyalty account, job and supervisor are the copy's own";
    EXPECT_EQ(company.Range(CSelLoc, copy).Count(), 2);
    const Records line = company.Find(CSelLocDetail, {6, "LCS", kitchen, 1});
    EXPECT_EQ(line.Get(CSelLocDetail.Description), "Slate");
    EXPECT_EQ(line.Get(CSelLocDetail.BuildersPriceInc), 44);
    EXPECT_EQ(line.Get(CSelLocDetail.GroutManCodeId), 77) << "taken afresh from the item";
    EXPECT_TRUE(company.Exists(CSelLocDetail, {6, "LCS", laundry, 1}));

    // A room that is already there under the next number stops the copy halfway: nothing of it stays.
    company.Insert(CSelLoc, {{CSelLoc.TranNo, 7}, {CSelLoc.TranType, "LCS"}, {CSelLoc.CSLocId, laundry}});
    EXPECT_ANY_THROW(CopySelection(company, {5, "LCS"}, false));
    EXPECT_FALSE(company.Exists(CSel, {7, "LCS"}));
    EXPECT_FALSE(company.Exists(CSelLocDetail, {7, "LCS", kitchen}));
    // The first copy raised the counter from 5 to 6, and the failed one must leave it there.
    EXPECT_EQ(company.Setting(SysNexts.NextColourSelNo), 6);
}

TEST_F(SelectionRules, ACopyIsRefusedWithoutItsSourceOrANumberTypedByHand) {
    // Returns the message of a refusal, or an empty text if the copy went through. Exceptions of
    // another type are not caught and fail the test.
    const auto refusal = [this](const TranKey& source, bool manual) {
        try {
            CopySelection(company, source, manual);
        } catch (const VQ_Error& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    };
    EXPECT_EQ(refusal({4, "LCS"}, false), "There was an error copying the colour selection.");
    EXPECT_EQ(refusal({5, "LCS"}, true), "A colour selection number must be entered.");
    // Neither refusal may use up a number or leave a header behind, so the counter and the count
    // are those of the fixture.
    EXPECT_EQ(company.Setting(SysNexts.NextColourSelNo), 5);
    EXPECT_EQ(company.All(CSel).Count(), 1);
}

TEST_F(SelectionRules, MovingALineSwapsItWithItsNeighbourAndNeverLeavesTheParkingNumber) {
    // Pairs each line number with its description, so the checks show both that the products
    // changed places and that the numbers stayed 1 and 2.
    const auto descriptions = [this] {
        std::vector<QString> texts;
        for (const Records& line : company.Range(CSelLocDetail, {5, "LCS", kitchen}))
            texts.push_back(
                QString("%1 %2").arg(line.Get(CSelLocDetail.LineNo)).arg(line.Get(CSelLocDetail.Description)));
        return texts;
    };
    // The result is the number the line has afterwards: 2 moved up becomes 1. At either end there
    // is no neighbour to swap with, so the line keeps its number and nothing changes.
    EXPECT_EQ(MoveSelectionLine(company, {5, "LCS"}, kitchen, 2, Step::Prior), 1);
    EXPECT_THAT(descriptions(), ElementsAre("1 Marble", "2 Slate"));
    EXPECT_EQ(MoveSelectionLine(company, {5, "LCS"}, kitchen, 1, Step::Prior), 1);
    EXPECT_EQ(MoveSelectionLine(company, {5, "LCS"}, kitchen, 2, Step::Next), 2);
    EXPECT_THAT(descriptions(), ElementsAre("1 Marble", "2 Slate"));

    // Two lines cannot hold one number at the same time, so a swap sets one aside under the
    // parking number first. A row already there blocks that step.
    company.Insert(CSelLocDetail, {{CSelLocDetail.TranNo, 5},
                                   {CSelLocDetail.TranType, "LCS"},
                                   {CSelLocDetail.CSLocId, kitchen},
                                   {CSelLocDetail.LineNo, kParkedLineNo},
                                   {CSelLocDetail.Description, "Parked"}});
    EXPECT_THROW(MoveSelectionLine(company, {5, "LCS"}, kitchen, 1, Step::Next), VQ_Error);
    // Both lines keep their places after the failed swap, and the row that was in the way, under
    // 9999, is untouched.
    EXPECT_THAT(descriptions(), ElementsAre("1 Marble", "2 Slate", "9999 Parked"));
}

TEST_F(SelectionRules, DeletingAndRestoringMoveTheRoomsLinesAndPicturesWithTheHeader) {
    // The key passed in names the kind the selection has now, so restoring has to ask for DCS.
    ChangeSelectionKind(company, {5, "LCS"}, "DCS");
    EXPECT_THAT(KindsOf(5), ElementsAre("DCS", "DCS", "DCS", "DCS"));
    ChangeSelectionKind(company, {5, "DCS"}, "LCS");
    EXPECT_THAT(KindsOf(5), ElementsAre("LCS", "LCS", "LCS", "LCS")) << "the pictures come back too";
    // The selection is back under LCS, so nothing is found under DCS, and that is reported as an
    // error instead of passing as a change of no rows.
    EXPECT_THROW(ChangeSelectionKind(company, {5, "DCS"}, "LCS"), VQ_Error);
}

TEST_F(SelectionRules, APriceWorksOutItsPartnerAtTheItemsRate) {
    // The last argument tells whether the given price includes tax. At 10%, 100 without tax gives
    // 110 and 55 with tax gives 50; 10.01 gives 11.011, rounded to 11.01.
    EXPECT_EQ(PartnerPrice(company, slate, 100, false), 110);
    EXPECT_EQ(PartnerPrice(company, slate, 55, true), 50);
    EXPECT_EQ(PartnerPrice(company, slate, 10.01, false), 11.01);
}

TEST_F(SelectionRules, MessageLinesFollowTheLastLineInTheRoomLocationOfTheProduct) {
    const int floor = AddListCode(company, CodeKind::RoomLocation, "Floor");
    for (int i = 1; i <= 3; ++i)
        company.Insert(StockMessage, {{StockMessage.StockId, slate},
                                      {StockMessage.LineNo, i},
                                      {StockMessage.StockMessage, QString("Note %1").arg(i)}});
    AddSelectionMessages(company, {5, "LCS"}, kitchen, slate, floor);
    const Records line = company.Find(CSelLocDetail, {5, "LCS", kitchen, 5});
    EXPECT_EQ(line.Get(CSelLocDetail.Description), "Note 3");
    // A message line is marked by a special value in ManCodeId, where the line of a product would
    // have a code of its own.
    EXPECT_EQ(line.Get(CSelLocDetail.ManCodeId), kMessageLine);
    EXPECT_EQ(line.Get(CSelLocDetail.RoomLocationId), floor);
    EXPECT_EQ(company.Range(CSelLocDetail, {5, "LCS", kitchen}).Count(), 5);
}

}  // namespace
}  // namespace testing_support

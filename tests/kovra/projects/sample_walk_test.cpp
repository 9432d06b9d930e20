/*
 * Takes freshly generated sample companies through two journeys, from project sections to a
 * finalised order and from a colour selection to an estimate. Each fixture generates its company
 * in a temporary folder of its own and opens it as a second company beside what ProjectTest
 * supplies. The tests pick customers, items and codes out of the generated data instead of
 * assuming ids, then insert project or selection rows straight into the tables. The conversions
 * under test run on those rows, and the result is read back from the same company.
 */
#include "devtools/sample/sample_company.h"
#include "fixture.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/projects/selections/selection_changes.h"
#include "tests/support/files/temp_folder.h"

namespace kovra {
namespace {

// The company that has traded for a year, with warehouses: an order made from a project is finalised like any other.
class SampleProject : public ProjectTest {
protected:
    // Runs after the members below are initialised, so the company is already open when the user
    // logs on.
    SampleProject() { sample.User().Logon("Manager", ""); }

    // Called while the members are still being initialised: it may read folder, which comes before
    // sample, but nothing declared after it.
    Connection MakeSample() {
        return CreateSampleCompany(QString::fromStdString(folder.File("sample")),
                                   {.invoices = 24, .items = 12, .customers = 4});
    }

    // Must stay above sample. Members are built in the order of declaration and destroyed in
    // reverse, so the folder exists before the company is made in it and outlives the open
    // company.
    const TempFolder folder;
    Company sample{MakeSample(), prompts};
};

TEST_F(SampleProject, AnOrderFromTheSampleCompanysProjectIsInvoicedAndTheBooksAgree) {
    ASSERT_TRUE(sample.Setting(System.UseWarehouse));
    const int builder = sample.All(Debtors).Get(Debtors.DebtorId);
    std::vector<ShadeKey> shades;
    // Takes the first two shades with at least 5 in stock. Each section below orders 2 of its own
    // shade, so either line leaves at least 3.
    for (const Records& shade : sample.All(Shades)) {
        if (shade.Get(Shades.InStock) >= 5 && shades.size() < 2)
            shades.push_back(ShadeKeyOf(shade));
    }
    // An assertion that stops the test, because shades[section - 1] below would read past the end
    // with fewer than two.
    ASSERT_EQ(shades.size(), 2U);
    const auto& line = pmsProjectDetails;
    sample.Insert(pmsProjects, {{pmsProjects.ProjectID, QString("LOT9")},
                                {pmsProjects.Description, QString("Lot 9")},
                                {pmsProjects.DebtorId, builder}});
    sample.Insert(pmsProjectParts, {{pmsProjectParts.ProjectID, QString("LOT9")}, {pmsProjectParts.PartNo, 1}});
    for (int section = 1; section <= 2; ++section) {
        sample.Insert(pmsProjectSections, {{pmsProjectSections.ProjectID, QString("LOT9")},
                                           {pmsProjectSections.PartNo, 1},
                                           {pmsProjectSections.SectionNo, section}});
        const ShadeKey& shade = shades[section - 1];
        Records row = sample.Insert(line, {{line.ProjectID, QString("LOT9")},
                                           {line.PartNo, 1},
                                           {line.SectionNo, section},
                                           {line.LineNo, 1},
                                           {line.ItemID, shade.stockId},
                                           {line.Shade, shade.shade},
                                           {line.SummaryType, QString("S")},
                                           {line.Unit, sample.Lookup(Stock.Unit, {shade.stockId})},
                                           {line.Qty, 2.0},
                                           {line.DefQty, 2.0},
                                           {line.Price, 30.0},
                                           {line.PriceInc, 33.0}});
        // The amounts are worked out from a stored row, so the line is inserted without them and
        // updated afterwards.
        const LineAmounts amounts = ProjectLineAmounts(sample, row, IncludeGST(sample));
        row.Update({{line.LinePrice, amounts.linePrice},
                    {line.LineTax, amounts.lineTax},
                    {line.LinePriceInc, amounts.linePriceInc}});
    }

    // The pairs are part and section number: both sections go into one order, whose number is then
    // finalised. The books are checked before and after, so a failure shows which step upset them.
    const TranKey order = ConvertProjectSections(sample, "LOT9", {{1, 1}, {1, 2}});
    EXPECT_TRUE(testing_support::BooksAreInOrder(sample));
    ASSERT_TRUE(FinaliseOrder(sample, order.no, DebtorSystemDate(sample, false)));
    EXPECT_TRUE(testing_support::BooksAreInOrder(sample));
}

// A sample company with grouts among its sundries.
class SampleSelection : public ProjectTest {
protected:
    Connection MakeSample() {
        return CreateSampleCompany(QString::fromStdString(folder.File("sample")),
                                   {.invoices = 4, .items = 16, .customers = 4});
    }

    const TempFolder folder;
    Company sample{MakeSample(), prompts};
};

TEST_F(SampleSelection, HasTheRoomsRoomLocationsAndGroutsThatAColourSelectionNeeds) {
    // Gathers the locations flagged for colour selections; other locations are passed over.
    std::vector<int> rooms;
    for (const Records& code : sample.Range(Codes.iCodeType, {CodeKind::Location})) {
        if (code.Get(Codes.UseLocColourSel))
            rooms.push_back(code.Get(Codes.CodeId));
    }
    ASSERT_GE(rooms.size(), 3U);
    const Records place = sample.Find(Codes.iCodeType, {CodeKind::RoomLocation});
    ASSERT_TRUE(place) << "where in a room a product goes";

    int tile = 0;
    int grout = 0;
    // The conditional picks which variable to assign, so each item overwrites one of the two and
    // the last of each sort wins. Without a grout the variable stays 0, which the assertion below
    // catches.
    for (const Records& item : sample.All(Stock))
        (item.Get(Stock.Description).contains("Grout") ? grout : tile) = item.Get(Stock.StockId);
    ASSERT_NE(grout, 0);
    const Records builder = sample.All(Debtors);
    const TranKey selection{1, "LCS"};
    sample.Insert(CSel, {{CSel.TranNo, 1},
                         {CSel.TranType, "LCS"},
                         {CSel.DebCredId, builder.Get(Debtors.DebtorId)},
                         {CSel.ClientId, sample.All(Clients).Get(Clients.ClientId)},
                         {CSel.BranchId, builder.Get(Debtors.BranchId)},
                         {CSel.TranDate, Today()}});
    sample.Insert(CSelLoc, {{CSelLoc.TranNo, 1}, {CSelLoc.TranType, "LCS"}, {CSelLoc.CSLocId, rooms.front()}});
    // The grout rides on the tile's line through GroutStockId and has no selection line or price
    // of its own.
    sample.Insert(CSelLocDetail, {{CSelLocDetail.TranNo, 1},
                                  {CSelLocDetail.TranType, "LCS"},
                                  {CSelLocDetail.CSLocId, rooms.front()},
                                  {CSelLocDetail.LineNo, 1},
                                  {CSelLocDetail.RoomLocationId, place.Get(Codes.CodeId)},
                                  {CSelLocDetail.StockId, tile},
                                  {CSelLocDetail.Description, sample.Lookup(Stock.Description, {tile})},
                                  {CSelLocDetail.GroutStockId, grout}});
    const TranKey estimate = ConvertSelection(sample, selection);
    // The conversion writes a grout straight after its product, so with one product in one room
    // the grout is the last line of the estimate.
    const Records groutLine = sample.Last(TranDetail, estimate);
    EXPECT_EQ(groutLine.Get(TranDetail.StockId), grout);
    EXPECT_GT(groutLine.Get(TranDetail.Price), 0) << "the grout is priced for the builder";
}

}  // namespace
}  // namespace kovra

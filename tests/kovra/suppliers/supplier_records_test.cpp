/*
 * Drives the supplier list, record, search and monthly purchases windows as a user would, then
 * checks the rows they leave in the company's books. The fixture registers the pickers and
 * supplier windows before a test opens one by name.
 */
#include "kovra/common/pickers/pickers.h"
#include "kovra/suppliers/suppliers.h"
#include "tests/support/office/office_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;

class SupplierRecordsTest : public OfficeTest {
protected:
    SupplierRecordsTest() {
        RegisterPickers(registry);
        RegisterSupplierWindows(registry);
    }
};

TEST_F(SupplierRecordsTest, ASupplierTypedByKeysAloneGetsAnAccountAndIsFoundBySearch) {
    // A second supplier, so that the list and the search have something to tell Smith apart from.
    AddSupplier(company, "Alpine Stone");
    Run("fCreditors").Press(Qt::AltModifier | Qt::Key_N).Keys("\n").Dismiss("A company or a surname must be entered.");
    user.Keys("\t\tSmith\tJo\t4 Kiln Rd\t\tGeelong\t3220\t\t\t\t\t03 5550 9876\t").Screenshot("supplier-record");
    // With no company typed, the list shows the surname and first name in its place.
    EXPECT_EQ(user.Keys("\n").Screenshot("supplier-list").Cell("gList", "Company"), "Smith, Jo");
    user.Keys("\n").Fill("eFax", "1").Click("OK");

    std::optional<int> id;
    // The search matches the town whatever its case, and choosing the row hands its id back
    // through the last argument.
    Ask(Windows::SupplierSearch, {}, id).Keys("geelong\n");
    EXPECT_TRUE(company.Exists(CreditorFin, {id.value()}));
    Records ledger = company.Range(CreditorLedger.iCreditor, {*id});
    EXPECT_EQ(ledger.Get(CreditorLedger.Type), "Opening Balance");
    // Exactly one ledger entry: saving the record again with a fax number must not open the
    // account twice.
    EXPECT_FALSE(ledger.Next());

    user.Click("bArchive").Answer("Are you sure you want to mark the supplier \"Smith, Jo\" for archiving ?", Yes);
    EXPECT_TRUE(company.Lookup(Creditors.Archive, {*id}));
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(SupplierRecordsTest, MonthlyPurchasesLeaveOutPaymentsAndEmptyMonths) {
    const int alpine = AddSupplier(company, "Alpine Stone");
    Finalise(company, AddPurchaseOrder(company, alpine, {{AddItem(company, {.description = "Slate"}), 100}}));
    PaySupplier(company, alpine, 200);
    // An entry without an amount, in a month with no purchases, which must not produce a row.
    company.Insert(CreditorLedger, {{CreditorLedger.CreditorId, alpine}, {CreditorLedger.LDate, Date(2023, 12, 1)}});

    Run("fCreditors").Click("bFinancial").Screenshot("supplier-financials");
    // March shows the full 2,200 purchased; the 200 paid is not taken off it.
    EXPECT_THAT(user.Rows("gMonths"), ElementsAre("2024|March|$2,200.00"));
    EXPECT_EQ(user.Text("eTotal"), "$2,000.00");
    EXPECT_EQ(user.Click("bGraph").Screenshot("supplier-graph").Title(), "Creditor Purchases Graph");
}

}  // namespace
}  // namespace kovra

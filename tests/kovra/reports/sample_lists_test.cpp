/*
 * Builds a sample company in a temporary folder and compares the last total on three printed lists
 * with sums read straight from its tables. The fixture gives that company an Office of its own and
 * logs on; Open starts a list there, and ExpectTotal prints it, compares the amount and clicks
 * Close. The test adds an unpaid delivery before the second list, so its parts depend on their
 * order.
 */
#include "devtools/sample/sample_company.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// The lists of a small company that has traded for a year, read against its ledgers.
class SampleLists : public ReportTest {
protected:
    SampleLists() { sample.User().Logon("Manager", ""); }
    // Members are destroyed after this body, so the windows close while sample and sampleOffice
    // still exist.
    ~SampleLists() override {
        user.Do([this] { host.CloseAll(); });
    }

    Connection MakeSample() {
        return CreateSampleCompany(QString::fromStdString(folder.File("sample")),
                                   {.invoices = 48, .items = 24, .customers = 8});
    }

    Robot& Open(const QString& name) {
        return user.Do([=, this] { sampleOffice.Run(name); });
    }

    // The last line that begins with `label` ends with the amount.
    void ExpectTotal(const QString& label, double total) {
        SCOPED_TRACE(label.toStdString());
        // A zero would let an empty list agree with an empty ledger.
        EXPECT_GT(total, 0);
        const QString text = QString::fromStdString(Printed());
        const QString line = text.mid(text.lastIndexOf(label)).section('\n', 0, 0);
        // The space and dollar sign fix where the amount starts: 234.50 does not pass for
        // 1,234.50.
        EXPECT_THAT(line.toStdString(), testing::EndsWith(" $" + FormatFloat("#,##0.00", total).toStdString()));
        user.Click("Close");
    }

    // Must stay above sample, whose initialiser MakeSample asks it for a path.
    const TempFolder folder;
    Company sample{MakeSample(), prompts};
    Office sampleOffice{sample, host, registry};
};

TEST_F(SampleLists, TotalsAgreeWithTheLedgersAndTheOpenDocuments) {
    double receivedInFebruary = 0;
    // Payments stand in the ledger as negative amounts, so subtracting them gives the positive sum
    // that ExpectTotal demands.
    for (const Records& entry : sample.All(DebtorLedger)) {
        const Date day = entry.Get(DebtorLedger.LDate);
        if (entry.Get(DebtorLedger.Type) == "Payment" && day >= Date(2024, 2, 1) && day <= Date(2024, 2, 29))
            receivedInFebruary -= entry.Get(DebtorLedger.Amount);
    }
    Open("frDPaymentList").Fill("eFrom", "1/2/2024").Fill("eTo", "29/2/2024");
    ExpectTotal("Report Total", Round2(receivedInFebruary));

    // A delivery that is not paid for yet.
    const int supplier = sample.All(Creditors).Get(Creditors.CreditorId);
    Finalise(sample, AddPurchaseOrder(sample, supplier, {{sample.All(Stock).Get(Stock.StockId), 20}}));
    double owed = 0;
    for (const Records& balance : sample.All(CreditorFin)) {
        for (const auto& column :
             {CreditorFin.Forward, CreditorFin.Out00, CreditorFin.Out30, CreditorFin.Out60, CreditorFin.Out90})
            owed += balance.Get(column);
    }
    Open("frCredFin");
    ExpectTotal("Report Totals", Round2(owed));

    double ordered = 0;
    // An order's total counts only if a detail line of the kind Order exists for its number,
    // whatever its date.
    for (const Records& order : sample.Range(Tran.iTType, {TranKind::Order})) {
        if (sample.Exists(TranDetail, {order.Get(Tran.TranNo), TranKind::Order}))
            ordered += order.Get(Tran.TranTotal);
    }
    Open("frOutstandOrders").Fill("eFrom", "").Fill("eTo", "");
    ExpectTotal("Total Value :", Round2(ordered));
}

}  // namespace
}  // namespace kovra

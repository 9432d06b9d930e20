#include "devtools/sample/sample_company.h"

#include "kovra/procs/stock/shades.h"
#include "kovra/procs/xprocs.h"
#include "platform/core/format.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// The reports of a small company that has traded for a year.
class SampleReports : public ReportTest {
protected:
    SampleReports() {
        sample.User().Logon("Manager", "");
        // So that no list is empty.
        for (const int stockId : {1, 2, 5})
            sample.Find(Stock, {stockId}).Update({{Stock.OnSale, true}, {Stock.SalePrice, 29.95}});
        for (const int stockId : {3, 6, 8})
            sample.Find(Stock, {stockId}).Update({{Stock.DateDiscontinued, Today()}});
    }
    ~SampleReports() override {
        user.Do([this] { host.CloseAll(); });
    }

    Connection MakeSample() {
        const QString path = QString::fromStdString(folder.File("sample"));
        CreateSampleCompany(path, {.invoices = 48, .items = 24, .customers = 8});
        return Installation(path).ConnectionTo(path);
    }

    // With what the report cannot run without.
    void OpenReport(const QString& name) {
        user.Do([=, this] { sampleOffice.Run(name); });
        if (name == "frBanking")
            user.Fill("eFrom", "1/1/2023").Fill("eFromTime", "0:00").Fill("eTo", "31/3/2024").Fill("eToTime", "23:59");
        else if (name == "frDebFinHistory")
            user.Choose("eMonth", "February").Fill("eYear", "2024");
        else if (name == "frStockDevalue")
            user.Fill("eAmt", "25").Check("cbShades");
        else if (name == "frStockChoice" || name == "frDebHold")
            user.Click("bAll");
        else if (name == "frDebLabels")
            user.Click("bNext").Click("bAll").Click("bNext");
        else if (name == "frPurchByUnit")
            user.Click("bAll")
                .Choose("rgReportOn", "Finalised Purchase Orders")
                .Fill("eFrom", "1/1/2023")
                .Fill("eTo", "31/3/2024");
    }

    void ExpectTotal(const QString& name, double total) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_GT(total, 0);
        OpenReport(name);
        const QString text = QString::fromStdString(Printed());
        const QString lastTotals = text.mid(text.lastIndexOf("Report Total")).section('\n', 0, 0);
        EXPECT_THAT(lastTotals.toStdString(), testing::EndsWith(" $" + FormatFloat("#,##0.00", total).toStdString()));
        user.Click("Close");
    }

    const TempFolder folder;
    Company sample{MakeSample(), prompts};
    Office sampleOffice{sample, host, registry};
};

// Preparing a report resolves every name in its design.
TEST_F(SampleReports, EveryReportPrintsAndOpensInTheDesigner) {
    for (const QString& name : registry.Names()) {
        SCOPED_TRACE(name.toStdString());
        OpenReport(name);
        const QString caption = user.Screenshot(name).Title();
        const std::string printed = Printed();
        EXPECT_THAT(printed, Lacks("[", "undefined", "NaN"));
        if (!name.endsWith("Labels"))  // a sheet of labels has no footer
            EXPECT_THAT(printed, Shows("Page 1 of "));
        else
            EXPECT_NE(printed, "");
        EXPECT_NE(user.Click("bDesign").Title(), caption);
        EXPECT_NE(user.Click("bPreview").Text("ePage"), "");
        user.CloseBox().CloseBox().Click("Close");
    }
}

TEST_F(SampleReports, TotalsAgreeWithTheLedgers) {
    double owed = 0;
    double owedInFebruary = 0;
    double received = 0;
    for (const Records& entry : sample.All(DebtorLedger)) {
        const QString type = entry.Get(DebtorLedger.Type);
        const double amount = type == "Month Opening" ? 0 : entry.Get(DebtorLedger.Amount);
        owed += amount;
        owedInFebruary += entry.Get(DebtorLedger.LDate) < Date(2024, 3, 1) ? amount : 0;
        received -= type == "Payment" ? amount : 0;
    }
    ExpectTotal("frDebFin", owed);
    ExpectTotal("frDebFinHistory", owedInFebruary);
    ExpectTotal("frBanking", received);

    double value = 0;
    double valueOnHand = 0;
    for (const Records& item : sample.All(Stock)) {
        const ShadeQty shades = ShadeQuantities(sample, item.Get(Stock.StockId));
        const auto worth = [&](double qty) { return Round2(std::max(Round2(qty), 0.0) * item.Get(Stock.CostPrice)); };
        value += worth(shades.inStock);
        valueOnHand += worth(shades.inStock + shades.onHold);
    }
    ExpectTotal("frStockValue", value);

    // The stock ledger and the locations count what is on hold too.
    ExpectTotal("frStockValueDate", valueOnHand);
    ExpectTotal("frStockValueWH", valueOnHand);
}

}  // namespace
}  // namespace kovra

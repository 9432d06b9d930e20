/*
 * Asks for a number of months and rebuilds the monthly sales totals from the start date worked out
 * from it, showing the progress. The window does no summing itself: SalesRebuildStart gives the
 * date and RebuildMonthlySales does the work, reporting through a callback.
 */
#include "kovra/common/kovra_window.h"
#include "kovra/posting/stock/sales_totals.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/shell/upkeep/upkeep.h"

namespace kovra {
namespace {

class ReCalcSalesWindow : public KovraWindow {
public:
    explicit ReCalcSalesWindow(Office& office)
        : KovraWindow(office, "fReCalcSales", "ReCalculate Monthly Sales (Debtors and Stock)") {
        // The upper limit of 1200 months is a hundred years. Zero is a valid entry, as the form
        // says.
        eMonths.SetWhole().SetRange(0, 1200).SetNeverEmpty();
        eMonths.SetValue(0);
        Stack{
            Form{{"Months", Across{eMonths, "(0 = Current Month Only)", Stretch}}},
            lStatus,
            pb,
            Buttons{NewButton("bStart", "Start", [this] { Start(); }), CloseButton()},
        }
            .AttachTo(this);
        SetFirstFocus(eMonths);
        SetPreferredSize(460, 0);
    }

private:
    void Start() {
        CommitEditor();
        if (!Question("ReCalculate the previous " + eMonths.Text() + " months sales ?"))
            return;
        const WaitCursor busy;
        DebtorSystemDate(company_, false);
        const Date start = SalesRebuildStart(LedgerMonth(company_, kCustomers), eMonths.GetValue().AsInteger());
        lStatus.SetText("Clearing sales data...");
        // The first report, with done at 0, marks the end of the clearing: it changes the text and
        // gives the bar its length before the first step.
        RebuildMonthlySales(company_, start, [this](int done, int total) {
            if (done == 0) {
                lStatus.SetText("Re-Calculating sales data...");
                pb.Start(total);
            }
            pb.Step();
        });
        pb.Reset();
        lStatus.SetText("Finished.");
    }

    NumberEdit eMonths{"eMonths"};
    Label lStatus{"lStatus", "Enter months to calculate and click Start..."};
    ProgressBar pb{"pb"};
};

}  // namespace

void RegisterReCalcSales(WindowRegistry& registry) {
    registry.AddChild<ReCalcSalesWindow>("fReCalcSales");
}

}  // namespace kovra

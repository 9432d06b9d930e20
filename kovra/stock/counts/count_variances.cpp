// The variances of a stocktake: the counts are typed over in the grid, so it is a window of its own rather than an
// enquiry.

#include "kovra/common/kovra_window.h"
#include "kovra/common/lookups/list_lookup.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/conditions.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/stock_balance.h"
#include "kovra/stock/counts/counts.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Both names are fields that the constructor adds to the ledger table: Description is looked up
// from the stock item, and OldQty is worked out by Before.
constexpr Column<QString> Description{"Description"};
constexpr Column<double> OldQty{"OldQty"};
constexpr int kDaysRemembered = 90;

// The counts since a date that changed a shade by more than a quantity or a value, with what they replaced. A count
// typed over is written to the ledger, and the shade follows it.
class CountVariances : public KovraWindow {
public:
    explicit CountVariances(Office& office) : KovraWindow(office, Windows::CountVariances.name, "Stock Take Variance") {
        AddLookupField(company_, tSLed, Description, StockLedger.StockId, Stock.Description);
        tSLed.AddCalculated(OldQty, [this] { return Before(); });
        tSLed.Open();
        // Opens on the range of key -1 rather than on the whole ledger; Next cancels this range
        // before it sets its own filter.
        tSLed.SetRange({-1});
        // A count states what the shade holds, so the row's balance is the typed quantity itself,
        // rounded to 2 decimals, and not a sum with the balance before it. Shows compares this
        // Balance with Before.
        tSLed.BeforePost += [this] { tSLed.Set(StockLedger.Balance, Round2(tSLed.Get(StockLedger.Qty))); };
        // Wraps the write of a typed count in one transaction with the two steps that depend on
        // it. The row must be written first, as the rework of the ledger and the fixing of the
        // shade's quantity have to find the new figure. Commit comes last, so an exception in any
        // step leaves before it.
        tSLed.AroundPost = [this](const std::function<void()>& write) {
            // Shade and date are read before the write, so the rework is aimed at the row that was
            // typed over, wherever the table stands afterwards.
            const ShadeKey shade{tSLed.Get(StockLedger.StockId), tSLed.Get(StockLedger.Shade)};
            const Date date = tSLed.Get(StockLedger.MoveDate);
            Transaction transaction(company_);
            write();
            ReDoStockLedgerPartial(company_, shade, date);
            FixShadeQty(company_, shade, kNoLocation);
            transaction.Commit();
        };
        eDate.SetValue(RememberedDate());
        eQty.SetWhole();
        // Columns passed through this can be neither edited nor entered, which leaves New Qty as
        // the one that takes typing.
        const auto fixed = [](GridColumn& column) -> GridColumn& { return column.SetReadOnly().SetFocusable(false); };
        fixed(gVar.Add(StockLedger.StockId, "Stock")).SetWidth(8);
        fixed(gVar.Add(Description, "Description")).SetGrows();
        fixed(gVar.Add(StockLedger.Shade, "Shade")).SetWidth(8);
        fixed(gVar.Add(OldQty, "Old Qty")).SetFormat(kTwoDecimals).SetWidth(10);
        gVar.Add(StockLedger.Qty, "New Qty").SetFormat(kTwoDecimals).SetWidth(10);
        gVar.SetEditable(Grid::Editing{.appending = false});
        gVar.SetTools({.sorting = false});
        RememberLayout(gVar);
        BeforeClose +=
            [this] { Settings().WriteDate("fStockTakeVar", "eHoldDate_Text", eDate.GetDate().value_or(Today())); };
        nbMain.Add(Stack{Form{{"Manufacturer Filter", eManCode},
                              {"Minimum Variance Value", eValue},
                              {"Minimum Variance Quantity", eQty},
                              {"Date Stock Take Started", eDate}},
                         Stretch});
        nbMain.Add(gVar);
        nbMain.Changed += [this] { ShowButtons(); };
        Stack all;
        all.Add(nbMain, 1);
        all.Add(Buttons{bBack, bNext, Stretch, CloseButton()});
        all.AttachTo(this);
        ShowButtons();
        SetPreferredSize(800, 560);
        SetFirstFocus(eManCode);
    }

private:
    static IniFile& Settings() {
        static IniFile file("Kovra.ini");
        return file;
    }

    // A kept date is used again from 90 days back up to today, both ends included: one from 90
    // days ago stands, while one from 91 days ago or from tomorrow gives today.
    static Date RememberedDate() {
        const Date kept = Settings().ReadDate("fStockTakeVar", "eHoldDate_Text", Today());
        return kept >= Today().AddDays(-kDaysRemembered) && kept <= Today() ? kept : Today();
    }

    // The shade's balance before the row; 0 when it is the shade's first.
    double Before() {
        // The range ends at this row's own date and time, so Last lands on it and Prior on the row
        // before. With balances of 10, 4 and 7 in turn, the third row gives 4.
        Records earlier = company_.Range(StockLedger, {tSLed.Get(StockLedger.StockId), tSLed.Get(StockLedger.Shade)},
                                         {tSLed.Get(StockLedger.StockId), tSLed.Get(StockLedger.Shade),
                                          tSLed.Get(StockLedger.MoveDate), tSLed.Get(StockLedger.MoveTime)});
        if (!earlier.Last() || !earlier.Prior())
            return 0;
        return earlier.Get(StockLedger.Balance);
    }

    bool Shows() {
        const int maker = eManCode.GetValue().AsInteger();
        if (maker != 0 && company_.Lookup(Stock.ManCodeId, {tSLed.Get(StockLedger.StockId)}) != maker)
            return false;
        const double before = Round2(Before());
        const double after = Round2(tSLed.Get(StockLedger.Balance));
        const double cost = company_.Lookup(Stock.CostPrice, {tSLed.Get(StockLedger.StockId)});
        const double qty = Round2(before - after);
        const double value = Round2(Round2(cost * before) - Round2(cost * after));
        // Either limit is enough, and it must be exceeded, not just met. From 10 to 7 at a cost of
        // 2.50, the quantity differs by 3 and the value by 25.00 - 17.50 = 7.50: limits of 3 and 5
        // show the row, 3 and 7.50 hide it.
        return std::abs(qty) > eQty.GetValue().AsFloat() || std::abs(value) > eValue.GetValue().AsFloat();
    }

    // Next leads from the setup to the grid, and Back from the grid to the setup.
    void ShowButtons() {
        const bool setup = nbMain.currentIndex() == 0;
        bNext.setVisible(setup);
        bBack.setVisible(!setup);
    }

    void Back() {
        // An edit still open in the grid is settled before its page goes out of view.
        tSLed.CheckBrowseMode();
        nbMain.setCurrentIndex(0);
        eManCode.setFocus();
    }

    void Next() {
        const WaitCursor wait;
        tSLed.CancelRange();
        FilterRows(tSLed,
                   {Equals("TransType", "StockTake"), Compared("MoveDate", ">=", eDate.GetDate().value_or(Today()))});
        // Shows reads the manufacturer and both minimums from the editors whenever it is called,
        // while the date was fixed into the condition above.
        tSLed.SetOnFilterRecord([this] { return Shows(); });
        nbMain.setCurrentIndex(1);
        gVar.Refresh();
        gVar.setFocus();
    }

    // Must stay above gVar, which takes its address: members are initialised in the order they are
    // declared.
    CompanyTable& tSLed = Table(StockLedger);
    ListLookup eManCode{"eManCode", office_, Lists::Manufacturers};
    MoneyEdit eValue{"eValue"};
    NumberEdit eQty{"eQty", "0"};
    DateEdit eDate{"eDate"};
    Pages nbMain{"nbMain"};
    Grid gVar{"gVar", &tSLed};
    Button bBack{"bBack", "&Back", [this] { Back(); }};
    Button bNext{"bNext", "&Next", [this] { Next(); }};
};

}  // namespace

void RegisterCountVariances(WindowRegistry& registry) {
    registry.Add<CountVariances>(Windows::CountVariances);
}

}  // namespace kovra

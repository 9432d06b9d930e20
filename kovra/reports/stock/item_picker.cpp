/*
 * Shows the stock items as a list to tick, with a second page of conditions that narrows it. OK
 * compiles the conditions into a test, returns to the list and refills it with the rows that pass.
 * Each entry carries its StockId as value, and TickedItems later finds the list in the window by
 * its name and collects the ticked ids.
 */
#include "kovra/reports/stock/item_picker.h"

#include <QScopeGuard>

#include "kovra/procs/company/datasets.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/reports/stock/item_conditions.h"
#include "kovra/schema/tables.h"

namespace kovra {
namespace {

// The list is created under this name and looked up by it in TickedItems, so both must use the
// same constant.
constexpr char kListName[] = "lbStock";

class ItemPicker : public QGroupBox {
public:
    explicit ItemPicker(FilterPanel& panel) : QGroupBox("Choose Stock"), panel_(panel) {
        lbStock.SetTabStops({24, 66, 80});
        lbStock.setUniformItemSizes(true);
        lbStock.setMinimumSize(94 * fontMetrics().averageCharWidth(), 18 * fontMetrics().height());
        bFilter.SetHint("Filter stock item list");
        bAll.SetHint("Select all stock items");
        bNone.SetHint("Deselect all stock items");
        Button* clear = NewButton("bClear", "Clear", [this] { conditions_.Clear(); });
        // Cancel only changes the page: the boxes keep what was typed and the list stays as it
        // was.
        Button* cancel = NewButton("bCancel", "Cancel", [this] { ShowConditions(false); });
        pages_.Add(Stack{lbStock, buttons_.With(Buttons{bFilter, bAll, bNone, Stretch}),
                         loading_.With(Across{"Loading Stock Items...", pbLoading})});
        pages_.Add(Stack{conditions_, Buttons{clear->SetCancels().SetHint("Clear the filter"), Stretch,
                                              NewButton("bOK", "OK", [this] { Apply(); }), cancel->SetCancels()}});
        Stack{pages_}.AttachTo(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        ShowLoading(false);
        // The first fill waits until the window is shown. With no condition entered, the compiled
        // test passes every item.
        panel.GetWindow().AfterShow += [this] { FillListBox(conditions_.Compile()); };
    }

private:
    void ShowConditions(bool shown) {
        pages_.setCurrentIndex(shown ? 1 : 0);
        panel_.OnReady(!shown);
        shown ? conditions_.Focus() : bFilter.Focus();
    }

    void ShowLoading(bool loading) {
        loading_.setVisible(loading);
        buttons_.setVisible(!loading);
    }

    void Apply() {
        // Compiled before the page changes: if a line is refused, the exception leaves the
        // conditions open for correction and the list untouched.
        const ItemConditions::Test wanted = conditions_.Compile();
        ShowConditions(false);
        FillListBox(wanted);
    }

    void FillListBox(const ItemConditions::Test& wanted) {
        const WaitCursor busy;
        ShowLoading(true);
        // Runs on an exception as well, so the buttons come back even if reading the stock fails.
        const QScopeGuard done([this] {
            ShowLoading(false);
            bFilter.Focus();
        });
        Company& company = panel_.GetOffice().Books();
        CompanyTable stock(company, Stock);
        // Conditions may test derived fields such as the manufacturer, so these must be added
        // before rows are tested.
        AddStockFields(company, stock);
        stock.Open();
        lbStock.Clear();
        pbLoading.Start(stock.RecordCount());
        for (const Dataset& item : stock.Rows()) {
            // Counts rejected rows too, because the bar was started with the count of all records.
            pbLoading.Step();
            if (!wanted(item))
                continue;
            const QStringList parts{item.Get(Derived::Manufacturer), item.Get(Stock.Description),
                                    item.Get(Derived::Size), QString::number(item.Get(Stock.StockId))};
            lbStock.Add(parts.join('\t'), item.Get(Stock.StockId));
        }
    }

    // Must stay declared before conditions_, whose initialiser reads it; members are initialised
    // in order of declaration.
    FilterPanel& panel_;
    Pages pages_{"pcStock"};
    CheckList lbStock{kListName};
    Panel buttons_{"pButtons"};
    Button bFilter{"bFilter", "&Filter", [this] { ShowConditions(true); }};
    Button bAll{"bAll", "&All", [this] { lbStock.CheckAll(true); }};
    Button bNone{"bNone", "&None", [this] { lbStock.CheckAll(false); }};
    Panel loading_{"pLoading"};
    ProgressBar pbLoading{"pbLoading"};
    ItemConditions conditions_{panel_.GetOffice()};
};

}  // namespace

FormLines PickItems(FilterPanel& panel) {
    return {{new ItemPicker(panel)}};
}

std::set<int> TickedItems(const FilterPanel& panel) {
    const auto& list = dynamic_cast<const CheckList&>(*panel.GetWindow().findChild<QListWidget*>(kListName));
    std::set<int> ids;
    for (const Value& id : list.CheckedValues())
        ids.insert(id.AsInteger());
    return ids;
}

}  // namespace kovra

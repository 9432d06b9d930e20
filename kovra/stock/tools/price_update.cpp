/*
 * Walks the user through a change of stock prices and applies it to the ticked items of the list.
 * Most pages just gather choices; Choices turns them into a PriceUpdate, and Apply hands that to
 * UpdateItemPrices once per item. The on sale reset is the exception, as it acts from its own page
 * after a question. Ticks live in a set of stock ids shared by the tick column, the select buttons
 * and Apply. Restart empties that set and the grid's filters, but leaves the GST, base, row and
 * rounding choices as they were.
 */
#include "kovra/procs/stock/price_update.h"

#include <set>

#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/settings.h"
#include "kovra/stock/tools/tools.h"

namespace kovra {
namespace {

// Changes the prices of the items ticked in a list, by a percentage or an amount, from a chosen base price.
class PriceUpdateWizard : public StockWizard {
public:
    explicit PriceUpdateWizard(Office& office) : StockWizard(office, "fPriceUpdate", "Global Stock Price Update") {
        AddOpeningPages("Kovra Zandor Global Stock Price Update");
        // Index 1 is the inclusive choice, which Choices tests for. Restart does not set it again,
        // so a change by the user stays in force for a second run.
        rgGST.SetIndex(IncludeGST(company_) ? 1 : 0);
        wizard.AddPage({.title = "GST"},
                       Stack{Paragraph("Are the amounts you will enter, and the prices they start from, exclusive or "
                                       "inclusive of GST ?"),
                             rgGST, Stretch});
        wizard.AddPage({.title = "On Sale"},
                       Stack{Paragraph("The on sale indicator of every stock item can be reset before prices are "
                                       "changed."),
                             Buttons{bResetOnSale, Stretch}, Stretch});
        AddChooseStockPage();
        wizard.AddPage({.title = "Base Changes"}, Stack{rgBase, Stretch});
        AddPricesPage();
        wizard.AddPage({.title = "Rounding"}, Stack{rgRounding, Stretch});
        wizard.AddPage({.title = "Finish"}, Stack{Buttons{bUpdate, Stretch}, pb, Stretch});
        SetPreferredSize(1000, 560);
        Arrange([this] { Restart(); });
    }

private:
    void AddChooseStockPage() {
        AddStockListFields(company_, tStock);
        // The tick is no field of the table: it is looked up by stock id in ticked_, so sorting,
        // filtering or refreshing the list does not lose it.
        gStock.AddTick(
            "cUpdate", "Update", [this] { return ticked_.contains(tStock.Get(Stock.StockId)); },
            [this](bool tick) { Tick(tStock.Get(Stock.StockId), tick); });
        gStock.Add(Stock.StockId, "Product");
        gStock.Add(Stock.Description).SetWidth(36).SetGrows();
        gStock.Add(Derived::Manufacturer).SetWidth(20);
        gStock.Add(Derived::Size).SetWidth(14);
        gStock.Add(Stock.Unit);
        gStock.Add(Stock.SuppPartNo, "Supp Part No");
        gStock.Add(Derived::ItemType, "Item Type").Hide();
        gStock.Add(Derived::StockGroup, "Stock Group").Hide();
        gStock.Add(Derived::PeiCode, GetPeiCaption(company_)).Hide();
        gStock.Add(Derived::Variance).Hide();
        gStock.Add(Derived::RRating, "Slip Rating").Hide();
        gStock.Add(Stock.DateDiscontinued, "Discontinued").Hide();
        gStock.Add(Stock.Unavailable).Hide();
        gStock.Add(Stock.NonStockItem, "Non Stock Item").Hide();
        gStock.Add(Stock.Hide).Hide();
        gStock.Add(Stock.Faces).Hide();
        gStock.Add(Stock.SubDescription, "Sub Description").Hide();
        gStock.SetTools({.sorting = true, .filtering = true, .customising = true});
        pmGrid.Add("pmCustomise", "Customise Columns", [this] { gStock.ChooseColumns(); });
        pmGrid.PopUpOn(gStock);
        RememberLayout(gStock);
        bSelectAll.setToolTip("Select all stock items");
        bSelectNone.setToolTip("Deselect all stock items");
        wizard.AddPage({.title = "Choose Stock", .arrive = [this] { gStock.GoToFirstRow(); }},
                       Stack{gStock, Buttons{bSelectAll, bSelectNone, Stretch}});
    }

    void AddPricesPage() {
        Form prices;
        // The order has to be that of UpdatedPrice, because a row's index becomes its index in
        // PriceUpdate::changes and Apply finds the sale price there by its enum value.
        const QString captions[] = {"Cost Price", "Wholesale Price", "Retail Price", "Sale Price",
                                    levels_[0],   levels_[1],        levels_[2],     levels_[3]};
        for (int p = 0; p < kUpdatedPrices; ++p) {
            Row& row = rows_[p];
            row.update.setText(captions[p]);
            row.amount.SetFormat("0.00");
            row.amount.SetValue(0.0);
            // `row` names an element of rows_, so the captured reference stays valid after the
            // loop has moved on.
            row.update.Changed += [&row] {
                for (QWidget* editor : {static_cast<QWidget*>(&row.how), static_cast<QWidget*>(&row.sign),
                                        static_cast<QWidget*>(&row.amount)})
                    editor->setEnabled(row.update.Checked());
            };
            row.update.SetChecked(false);
            // Disabled directly as well, so the starting state does not depend on Changed being
            // raised for a check box that was already clear.
            row.how.setEnabled(false);
            row.sign.setEnabled(false);
            row.amount.setEnabled(false);
            prices.Add({row.update, row.how, row.sign, "By How Much", Across{row.amount.SetWidth(10), Stretch}});
        }
        wizard.AddPage({.title = "Standard Prices"}, Stack{prices, Stretch});
    }

    void Tick(int stockId, bool tick) {
        if (tick)
            ticked_.insert(stockId);
        else
            ticked_.erase(stockId);
    }

    void TickShown(bool tick) {
        // Covers the rows the grid shows, so ticks on items hidden by a filter stay as they are.
        // With items 10 and 20 ticked and just 20 shown, Select None leaves 10 ticked.
        gStock.ForEachShownRow([&] { Tick(tStock.Get(Stock.StockId), tick); });
        gStock.Refresh();
    }

    void ResetOnSaleFlags() {
        if (!Question("Reset the on sale indicator for all stock items ?"))
            return;
        {
            // The block ends the wait cursor before the refresh and the message.
            const WaitCursor busy;
            ResetOnSale(company_);
        }
        tStock.Refresh();
        Information("Reset on sale indicated has been completed.");
    }

    PriceUpdate Choices() const {
        PriceUpdate update{.inclusive = rgGST.Index() == 1,
                           .base = static_cast<PriceBase>(std::max(rgBase.Index(), 0)),
                           .rounding = static_cast<PriceRounding>(std::max(rgRounding.Index(), 0))};
        for (int p = 0; p < kUpdatedPrices; ++p) {
            const Row& row = rows_[p];
            // The row's direction is carried by `minus` and its unit by `dollars`, so 5 with
            // "Percent" and "Minus" means five percent off. Rows that are not ticked are copied
            // too, with `update` false.
            update.changes[p] = {.update = row.update.Checked(),
                                 .dollars = row.how.Index() == 1,
                                 .minus = row.sign.Index() == 1,
                                 .amount = row.amount.AsFloat()};
        }
        return update;
    }

    void Apply() {
        if (!Question("Apply the price updates now ?"))
            return;
        PriceUpdate update = Choices();
        // Asked just when the sale price row is ticked. Answering no leaves the flag unset and the
        // update still goes ahead.
        if (update.changes[static_cast<int>(UpdatedPrice::Sale)].update)
            update.setOnSale = Question(
                "You have chosen to update the sale price. Would you like the on sale indicator set for stock items "
                "that are updated ?");
        // An item has to be both ticked and shown to be updated: with 10, 20 and 30 ticked and a
        // filter showing 20, 30 and 40, the list is 20 and 30. The ids are gathered first, so no
        // price changes while the grid is walking its rows, and the progress bar knows its total.
        std::vector<int> items;
        gStock.ForEachShownRow([&] {
            if (ticked_.contains(tStock.Get(Stock.StockId)))
                items.push_back(tStock.Get(Stock.StockId));
        });
        {
            const WaitCursor busy;
            pb.Start(static_cast<int>(items.size()));
            for (const int stockId : items) {
                UpdateItemPrices(company_, stockId, update);
                pb.Step();
            }
        }
        tStock.Refresh();
        Information("Stock item price updating has been completed.");
        // Clears the ticks, so pressing the button again does not apply the same percentage twice
        // to these items.
        Restart();
        wizard.ShowPage(0);
    }

    void Restart() {
        // A filter left on would hide items from the next run, and Apply passes over hidden ones.
        for (GridColumn* column : gStock.Columns())
            gStock.FilterBy(*column, std::nullopt);
        ticked_.clear();
        gStock.Refresh();
        pb.Reset();
    }

    // The editors for one price. The index is added to their names to keep them apart: row 3, the
    // sale price, has cbUpdate3, rgHow3, rgSign3 and eAmount3.
    struct Row {
        explicit Row(int p)
            : update("cbUpdate" + QString::number(p), {}),
              how("rgHow" + QString::number(p), {}, {"Percent", "Dollar"}, 2),
              sign("rgSign" + QString::number(p), {}, {"Plus", "Minus"}, 2),
              amount("eAmount" + QString::number(p)) {}

        CheckBox update;
        RadioGroup how;
        RadioGroup sign;
        NumberEdit amount;
    };

    // What the company calls its four price levels; "Price 1" for one it has not named.
    static std::array<QString, 4> LevelNames(Company& company) {
        std::array<QString, 4> names;
        for (int level = 1; level <= 4; ++level) {
            const QString label = PriceLabel(company, level);
            // Levels count from 1 and the array from 0, so level 3 goes to names[2].
            names[level - 1] = label.isEmpty() ? QString("Price %1").arg(level) : label;
        }
        return names;
    }

    // Has to stay above rgBase, whose captions are read from it while the members are being
    // initialised in the order they are declared.
    const std::array<QString, 4> levels_ = LevelNames(company_);
    std::set<int> ticked_;
    CompanyTable& tStock = Table(Stock);
    RadioGroup rgGST{"rgGST", {}, {"GST Exclusive Prices", "GST Inclusive Prices"}};
    Button bResetOnSale{"bResetOnSale", "Reset  On  Sale  Indicator", [this] { ResetOnSaleFlags(); }};
    Grid gStock{"gStock", tStock};
    Menu pmGrid;
    Button bSelectAll{"bSelectAll", "Select &All", [this] { TickShown(true); }};
    Button bSelectNone{"bSelectNone", "Select &None", [this] { TickShown(false); }};
    RadioGroup rgBase{
        "rgBase",
        "Base Price",
        {"Cost Price", "Wholesale Price", "Retail Price", levels_[0], levels_[1], levels_[2], levels_[3], "Itself"}};
    // Row has no default constructor, so the number of entries here has to equal kUpdatedPrices. A
    // new price needs a Row here, a caption in AddPricesPage and a value in UpdatedPrice.
    std::array<Row, kUpdatedPrices> rows_{Row(0), Row(1), Row(2), Row(3), Row(4), Row(5), Row(6), Row(7)};
    RadioGroup rgRounding{"rgRounding", "Round Final Price", {"No Rounding", "5 Cents", "10 Cents", "50 Cents"}};
    Button bUpdate{"bUpdate", "Apply  Price  Updates", [this] { Apply(); }};
    ProgressBar pb{"pb"};
};

}  // namespace

void RegisterPriceUpdate(WindowRegistry& registry) {
    registry.AddChild<PriceUpdateWizard>("fPriceUpdate");
}

}  // namespace kovra

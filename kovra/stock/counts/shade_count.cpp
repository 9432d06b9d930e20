/*
 * Walks through the shades of the stock items one at a time and writes a count for each. WriteSQL
 * builds the query from the filters and opens it, ShowRow copies the current row into the editors,
 * and Count writes what they hold through CountShade. Moving off a row is what ties them together:
 * the query's scroll events write a typed count before the move and show the new row after it. The
 * flag typed_ tells whether the row has an entry still to be written, and refiltering_ keeps the
 * focus still while the rows are read afresh.
 */
#include "engine/base/scope_exit.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/lookups/list_lookup.h"
#include "kovra/posting/stock/stock_counts.h"
#include "kovra/procs/conditions.h"
#include "kovra/procs/stock/units.h"
#include "kovra/stock/counts/count_options.h"
#include "kovra/stock/counts/counts.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The inner join leaves out items without a shade, while the outer join keeps items whose
// manufacturer has no code record. Both descriptions are renamed, as Stock and Codes each have a
// Description; the columns below and the ORDER BY in WriteSQL rely on those aliases.
constexpr char kShadesOfItems[] =
    "SELECT Stock.StockId, Stock.Description AS StockDescription, Stock.ManCodeId, Stock.StockCodeId, Stock.Unit, "
    "Stock.SuppPartNo, Stock.MeasureUnit, Stock.Measure1, Stock.Measure2, Stock.Measure3, Shades.Shade, "
    "Shades.InStock, Shades.OnHold, Shades.Archive, MCodes.Description AS Manufacturer "
    "FROM Stock INNER JOIN Shades ON Shades.StockId = Stock.StockId "
    "LEFT OUTER JOIN Codes AS MCodes ON MCodes.CodeId = Stock.ManCodeId";

constexpr Column<QString> StockDescription{"StockDescription"};
constexpr Column<QString> Manufacturer{"Manufacturer"};

// Every shade of every item in turn, each counted as a whole: the count is typed, and Next writes it and moves on.
class ShadeCountWindow : public KovraWindow {
public:
    explicit ShadeCountWindow(Office& office)
        : KovraWindow(office, Windows::ShadeCount.name, "Stock Take Maintenance") {
        eDate.SetValue(Today());
        Remember(modes.rgCounted, cbByPce, cbHide, cbHideNonStock);
        for (Editor* filter : std::initializer_list<Editor*>{&eManCode, &eStockCode, &cbHide, &cbHideNonStock})
            filter->Exit += [this] { WriteSQL(); };
        eDate.Exit += [this] { CheckDate(); };
        qStockTake.AfterScroll += [this] { ShowRow(); };
        // Leaving a row, by Next or by the navigator, writes the count that was typed on it.
        qStockTake.BeforeScroll += [this] {
            // Next has already written its count and reset typed_ by the time it moves, so the row
            // is not written twice. An exception from Count stops the move.
            if (typed_)
                Count();
        };
        // Marks the row for writing when the user changes one of these three. The date is not
        // among them, so changing it alone does not make the navigator write a count.
        for (Editor* entry : std::initializer_list<Editor*>{&eQty, &eUnit, &cbArchive})
            entry->UserChanged += [this] { typed_ = true; };
        for (NumberEdit* shown : {&eInStock, &eOnHold}) {
            shown->SetReadOnly();
            shown->setFocusPolicy(Qt::NoFocus);
        }
        // The box is set by code here and not by the user's own click, so typed_ is set by hand.
        OnKey(Qt::Key_F5, [this] {
            cbArchive.SetChecked(!cbArchive.Checked());
            typed_ = true;
        });
        Stack{
            Across{
                Group{
                    "Filters",
                    Form{{"Manufacturer", eManCode}, {"Stock Group", eStockCode}, {"", cbHide}, {"", cbHideNonStock}}},
                Stack{modes.Layout(), cbByPce}},
            Group{"Shade", Form{{"Product", lProduct},
                                {"Shade", lShade},
                                {"Available", eInStock, "On Hold", eOnHold},
                                {"Stock Take Date", eDate},
                                {"Count", eQty, "Unit", eUnit},
                                {"", cbArchive}}},
            Buttons{new Navigator("navStockTake", qStockTake, "nav"), Stretch, bNext, CloseButton()},
        }
            .AttachTo(this);
        SetDefaultButton(bNext);
        BeforeShow += [this] { WriteSQL(); };
        SetFirstFocus(eQty);
    }

private:
    ShadeKey Shade() const { return {qStockTake.Get(Stock.StockId), qStockTake.Get(Shades.Shade)}; }

    void WriteSQL() {
        Conditions conditions;
        // A discontinued item with 3 in stock stays in the list; one with 0, or with a quantity
        // below 0, is left out.
        if (cbHide.Checked())
            conditions << "(Stock.DateDiscontinued IS NULL) OR (Shades.InStock > 0)";
        if (cbHideNonStock.Checked())
            conditions << "Stock.NonStockItem = False";
        // A lookup with nothing chosen gives 0, which means no filter; the stock group works the
        // same way.
        if (const int maker = eManCode.GetValue().AsInteger(); maker != 0)
            conditions << Equals("Stock.ManCodeId", maker);
        if (const int group = eStockCode.GetValue().AsInteger(); group != 0)
            conditions << Equals("Stock.StockCodeId", group);
        Condition::Parameters parameters;
        const Condition where = AllOf(conditions);
        QString sql = kShadesOfItems;
        // SqlText also fills parameters, which the loop further down sets on the query by name.
        if (!where.IsEmpty())
            sql += " WHERE " + where.SqlText(parameters);
        qStockTake.Close();
        qStockTake.SetSQL(sql + " ORDER BY Manufacturer, StockDescription, Shades.Shade");
        for (const auto& [name, value] : parameters)
            qStockTake.SetParam(name, value);
        // A filter that is left hands the focus on by Tab, so reading the rows afresh leaves the focus where it goes.
        refiltering_ = true;
        // Resets the flag however the function is left, so a query that fails to open does not
        // keep later rows from taking the focus.
        const dovudu::ScopeExit done([this] { refiltering_ = false; });
        qStockTake.Open();
        // Runs while refiltering_ is still set, so the first row is shown without pulling the
        // focus to the count.
        ShowRow();
    }

    void ShowRow() {
        const bool any = !qStockTake.IsEmpty();
        lProduct.SetText(any ? QString("%1  %2").arg(Shade().stockId).arg(qStockTake.Get(StockDescription)) : "");
        lShade.SetText(Shade().shade);
        eInStock.SetValue(qStockTake.Get(Shades.InStock));
        eOnHold.SetValue(qStockTake.Get(Shades.OnHold));
        eQty.SetValue(qStockTake.Get(Shades.InStock));
        cbArchive.SetChecked(qStockTake.Get(Shades.Archive));
        Choices units;
        const QString valid = ValidUnits(company_, Shade().stockId);
        for (const QChar unit : valid)
            units.emplace_back(QString(unit));
        eUnit.SetChoices(units);
        // Pieces are preset only if the option is ticked and the item can be counted in them;
        // otherwise the item's default unit is used.
        const bool pieces = cbByPce.Checked() && valid.contains(QtyUnit::Pieces);
        eUnit.SetValue(pieces ? QString(QtyUnit::Pieces) : GetDefaultUnit(company_, Shade().stockId));
        // Filling the editors is not an entry, so the flag is cleared once they all hold the new
        // row's values.
        typed_ = false;
        if (!refiltering_)
            eQty.Focus();
    }

    // Accepts today or any earlier date. An empty or later one is replaced by today, but the
    // answer is still false, so the caller stops and the user sees the new date before anything is
    // written.
    bool CheckDate() {
        const std::optional<Date> date = eDate.GetDate();
        if (date && *date <= Today())
            return true;
        eDate.SetValue(Today());
        eDate.Focus();
        ErrorInfo("The date chosen cannot be greater than today");
        return false;
    }

    // Throws, and the row stays, when the date is wrong.
    void Count() {
        if (!CheckDate())
            throw Abort();
        const double counted = DefaultQty(company_, Shade(), eUnit.Text(), Round2(eQty.GetValue().AsFloat()));
        // The date can be dereferenced here because CheckDate has returned true, which it does
        // only when there is one.
        CountShade(company_, Shade(), counted, modes.Mode(), *eDate.GetDate(), cbArchive.Checked());
        // Reached only if CountShade returns; after an exception the entry still counts as
        // unwritten.
        typed_ = false;
    }

    // A count that agrees is a count too. On the last row the count stays in view, as it has been written.
    void Next() {
        if (qStockTake.IsEmpty())
            return;
        // Called whether or not anything was typed, unlike the navigator's route, which writes
        // only a row with typed_ set.
        Count();
        // A move of 0 rows means that this was the last one. No new row is shown then, so the
        // focus is put back on the count here and not by ShowRow.
        if (qStockTake.MoveBy(1) == 0)
            eQty.Focus();
    }

    CompanyQuery qStockTake{company_};
    ListLookup eManCode{"eManCode", office_, Lists::Manufacturers};
    ListLookup eStockCode{"eStockCode", office_, Lists::StockGroups};
    CheckBox cbHide{"cbHide", "Hide Discontinued Items With No Quantity"};
    CheckBox cbHideNonStock{"cbHideNonStock", "Hide Non-Stock Items"};
    CountModeChoice modes{true};
    CheckBox cbByPce{"cbByPce", "Default all data entry to pieces"};
    Label lProduct{"lProduct"};
    Label lShade{"lShade"};
    NumberEdit eInStock{"eInStock", kTwoDecimals};
    NumberEdit eOnHold{"eOnHold", kTwoDecimals};
    DateEdit eDate{"eDate"};
    NumberEdit eQty{"eQty", ",0.00;-,0.00"};
    ComboBox eUnit{"eUnit"};
    CheckBox cbArchive{"cbArchive", "Archive Shade  (Press F5 To Mark This Shade For Archiving)"};
    Button bNext{"bNext", "&Next", [this] { Next(); }};
    // True from the user's first change on a row until Count has written it or ShowRow has shown
    // another.
    bool typed_ = false;
    // True only while WriteSQL opens the query and shows its first row.
    bool refiltering_ = false;
};

}  // namespace

void RegisterShadeCount(WindowRegistry& registry) {
    registry.Add<ShadeCountWindow>(Windows::ShadeCount);
}

}  // namespace kovra

// What the keys and buttons of each column do.

#include "kovra/common/appearance.h"
#include "kovra/common/documents/lines/line_entry.h"

namespace kovra {

using enum LineColumn;

// Product and Qty are reached with grid_[...], which throws where the column is absent, so a kind
// of document must have the columns named that way. The optional ones go through With instead,
// which passes over a column that this kind lacks.
void LineEntry::SetUpColumns() {
    grid_[Product].SetButton([this] { values_.ChooseProduct(); }).OnKey(Qt::CTRL | Qt::Key_T, [this] {
        if (!tDetail.Editing())
            StartChosenLine(true);
        values_.MakeTextLine();
    });
    grid_.With(Shade, [this](GridColumn& column) { column.SetButton([this] { values_.ChooseShade(); }); });
    grid_.With(Unit, [this](GridColumn& column) { column.SetChoicesFrom([this] { return UnitChoices(document_); }); });
    grid_.With(WhLocation, [this](GridColumn& column) { SetUpLocation(column); });
    grid_.With(WhLocationTo, [this](GridColumn& column) {
        column.SetButton([this] { values_.ChooseAnyLocation(TranDetail.WHLocationIdTo); });
        // Zero stands for no location, here and in the other clearing keys below.
        column.OnKey(Qt::Key_Backspace, [this] { values_.Fill({{TranDetail.WHLocationIdTo, 0}}); });
    });
    grid_.With(Price, [this](GridColumn& column) {
        SetUpPrice(column, TranDetail.Price);
        column.OnKey(Qt::Key_F9, [this] {
            if (!grid_.PriceIsLocked())
                values_.TakeTaxOffPrice();
        });
    });
    grid_.With(PriceInc, [this](GridColumn& column) { SetUpPrice(column, TranDetail.PriceInc); });

    grid_.With(Location, [this](GridColumn& column) {
        column.SetButton([this] { values_.ChooseRoom(); });
        column.OnKey(Qt::Key_Backspace, [this] { values_.Fill({{TranDetail.LocCodeId, 0}}); });
    });
    grid_.With(Problem, [this](GridColumn& column) { column.SetButton([this] { values_.ChooseProblem(); }); });
    // The discount right is tested once, as the columns are set up. The price lock is asked again
    // each time, because it also depends on whether the current line is a text line.
    grid_.With(Discount, [this](GridColumn& column) {
        if (policy_.discountRight && !company_.TestAccess(*policy_.discountRight))
            column.SetReadOnly().SetFocusable(false).SetStyle([] { return cxsNonFocusing; });
    });
    if (policy_.salesAids)
        SetUpSalesAids();
}

// The button offers the shade's own locations unless the policy allows any, while F4 reaches all
// locations under either policy.
void LineEntry::SetUpLocation(GridColumn& column) {
    column.SetButton([this] { policy_.anyLocation ? values_.ChooseAnyLocation() : values_.ChooseShadeLocation(); });
    column.OnKey(Qt::Key_F4, [this] { values_.ChooseAnyLocation(); });
    for (const Qt::Key clear : {Qt::Key_Backspace, Qt::Key_Insert})
        column.OnKey(clear, [this] { values_.Fill({{TranDetail.WHLocationId, 0}}); });
}

// The handlers keep a reference to `price`, not a copy, so it must be a column that outlives the
// grid, as the TranDetail members are.
void LineEntry::SetUpPrice(GridColumn& column, const Column<double>& price) {
    column.SetReadOnlyWhen([this] { return grid_.PriceIsLocked(); });
    column.SetFocusableWhen([this] { return !grid_.PriceIsLocked(); });
    if (!policy_.salesAids)
        return;
    // The calculator writes to the line itself and does not pass through the cell, so the lock is
    // tested here as well as on the column.
    const auto calculate = [this, &price] {
        if (!grid_.PriceIsLocked())
            values_.CalculatePrice(price);
    };
    column.OnKey(Qt::Key_F3, calculate);
    column.Enter += [this, calculate] {
        if (company_.Setting(System.AutoOpenPricing))
            calculate();
    };
}

void LineEntry::SetUpSalesAids() {
    grid_[Product].OnKey(Qt::Key_5, [this] { ScanBarCode(); });
    grid_[Product].OnKey(Qt::Key_F4, [this] { values_.LoadTextItemTemplate(); });
    grid_[Qty].OnKey(Qt::Key_F3, [this] { values_.CalculateQty(); });
    // One of the three is enough to open the calculator. CalculateQty returns at once unless the
    // line is in metres, so entering the cell of a line in another unit opens nothing.
    grid_[Qty].Enter += [this] {
        if (company_.Setting(System.AutoOpenQtyRounding) || Options::OpenCalculator.Get() ||
            document_.tStock.Get(Stock.cbFullBoxOnly))
            values_.CalculateQty();
    };
    if (Options::FastEntryOrders.Get())
        SetUpFastEntry();
}

// Tab skips the shade when the line already has one. Shade is reached with grid_[...] here, so a
// policy with sales aids must have that column when fast entry is on.
void LineEntry::SetUpFastEntry() {
    grid_[Product].OnKey(Qt::Key_Tab, [this] { grid_.MoveTo(grid_[document_.Shade().shade.isEmpty() ? Shade : Qty]); });
    grid_[Shade].OnKey(Qt::Key_Tab, [this] { grid_.MoveTo(grid_[Qty]); });
    grid_[Qty].OnKey(Qt::Key_Tab, [this] {
        // The editor belongs to the present line, so it is closed before Append starts the next
        // one.
        grid_.CloseEditor();
        tDetail.Append();
    });
}

void LineEntry::ScanBarCode() {
    if (!values_.ScanBarCode())
        return;
    // All three conditions are needed to skip the shade: with both switches on and a shade on the
    // line the focus goes to Qty, but with an empty shade it goes to Shade. A cancelled or
    // unlinked scan has returned above and leaves the focus where it was.
    const bool skipShade = policy_.barCodeToQty && Options::FastEntry.Get() && !document_.Shade().shade.isEmpty();
    grid_.MoveTo(grid_[skipShade ? Qty : Shade]);
}

}  // namespace kovra

/*
 * Writes values from searches, scans and calculators to the current line and keeps the price with
 * tax and the price without it in step. Values that belong together go through Fill, which raises
 * filling_ so that the change handlers stay quiet. A single price that the other must follow goes
 * straight to ChangeLine, so that its handler does run. The dialogs return an optional, and an
 * empty one leaves the line untouched.
 */
#include "kovra/common/documents/lines/line_values.h"

#include <QScopedValueRollback>

#include "kovra/common/kovra_window.h"
#include "kovra/common/pickers/line_pickers.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/stock/shades.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// System.MaxDiscountMode: from this one on, an item's maximum also holds for what is typed on a line.
constexpr int kLimitLineDiscounts = 2;

}  // namespace

// The handlers stay on the dataset and hold `this`, so the object must live as long as the line
// can change. They pass on the TranDetail members themselves, since FollowPrice tells the two
// prices apart by address.
LineValues::LineValues(Document& document) : document_(document) {
    for (const auto* price : {&TranDetail.Price, &TranDetail.PriceInc})
        tDetail[*price]->OnChange += [this, price] { FollowPrice(*price); };
    if (document.policy.lines.salesAids)
        tDetail[TranDetail.Discount]->OnValidate += [this](const Value& typed) { CheckDiscount(typed.AsFloat()); };
}

void LineValues::Fill(const Changes& values) {
    // The rollback puts back the earlier value, even when ChangeLine throws. FollowPrice relies on
    // the flag too: its own write to the other price raises OnChange again, which finds filling_
    // set and stops instead of going back and forth.
    const QScopedValueRollback filling(filling_, true);
    document_.ChangeLine(values);
}

void LineValues::ChooseProduct() {
    const std::optional<FoundStock> found = office_.Ask(Windows::StockSearch, {.textItems = true});
    if (!found)
        return;
    if (found->stockId != kTextItem)
        return TakeItem(found->stockId);
    MakeTextLine(found->manCodeId);
    // A total line needs nothing more from the user, so it is saved at once. Other text lines stay
    // in edit for their description.
    if (found->manCodeId == kTotalLine) {
        tDetail.Set(TranDetail.Description, "Sub Total");
        tDetail.Post();
    }
}

bool LineValues::ScanBarCode() {
    const std::optional<QString> barCode = AskBarCode(office_);
    if (!barCode)
        return false;
    const int stockId = GetProductFromBarCode(company_, *barCode).stockId;
    if (stockId == 0) {
        Information("This bar code is not linked to a stock item.");
        return false;
    }
    // Scanning the item that is already on the line changes nothing, so what was typed there is
    // kept, and the scan still counts as a success.
    if (stockId != document_.StockId()) {
        TakeItem(stockId);
        tDetail.Set(TranDetail.Description, company_.Lookup(Stock.Description, {stockId}));
    }
    return true;
}

void LineValues::TakeItem(int stockId) {
    Fill(document_.policy.lines.itemValues(company_, stockId, document_.AccountId()));
    // Fill has kept the prices from following each other, so for an exempt document the inclusive
    // price is worked out again at rate 0: a price of 10.00 filled in with 12.00 inclusive ends as
    // 10.00 and 10.00. It must come after Fill, while the flag is down.
    if (document_.TaxExempt())
        FollowPrice(TranDetail.Price);
}

// Shade and location are emptied in the same change, so that nothing of an earlier stock item
// stays on the text line.
void LineValues::MakeTextLine(int textKind) {
    Fill({{TranDetail.StockId, kTextItem},
          {TranDetail.ManCodeId, textKind},
          {TranDetail.Shade, ""},
          {TranDetail.WHLocationId, 0},
          {TranDetail.Unit, QtyUnit::Pieces}});
}

void LineValues::LoadTextItemTemplate() {
    if (const std::optional<QString> text = office_.Ask(Windows::TextTemplateSearch)) {
        MakeTextLine();
        tDetail.Set(TranDetail.Description, *text);
    }
}

void LineValues::ChooseShade() {
    const std::optional<QString> shade = office_.Ask(Windows::ShadeSearch, document_.StockId());
    if (!shade)
        return;
    Fill({{TranDetail.Shade, *shade}});
    // This comes after Fill because the default location is looked up for the shade now on the
    // line. An emptied shade leaves the location as it was.
    if (!shade->isEmpty() && !document_.policy.lines.anyLocation)
        tDetail.Set(TranDetail.WHLocationId, GetDefaultShadeLoc(company_, document_.Shade()));
}

void LineValues::ChooseShadeLocation() {
    if (const std::optional<int> location = AskShadeLocation(office_, document_.Shade()))
        Fill({{TranDetail.WHLocationId, *location}});
}

void LineValues::ChooseAnyLocation(const TableColumn<int>& into) {
    if (const std::optional<int> location = office_.Ask(Windows::WarehouseLocationSearch))
        Fill({{into, *location}});
}

void LineValues::ChooseRoom() {
    if (const std::optional<int> room = office_.Ask(Windows::LocationCodeSearch))
        Fill({{TranDetail.LocCodeId, *room}});
}

// A problem code is stored in LocCodeId, the same field that ChooseRoom writes, so a line can hold
// one or the other but not both.
void LineValues::ChooseProblem() {
    if (const std::optional<int> problem = office_.Ask(Windows::ProblemCodeSearch))
        Fill({{TranDetail.LocCodeId, *problem}});
}

void LineValues::CalculateQty() {
    if (tDetail.Get(TranDetail.Unit) != QtyUnit::Metres)
        return;
    if (const std::optional<double> qty = AskQuantity(office_, document_.Shade()))
        Fill({{TranDetail.Qty, Round2(*qty)}});
}

void LineValues::CalculatePrice(const Column<double>& price) {
    if (!document_.OnStockLine())
        return;
    // ChangeLine is used and not Fill, so that FollowPrice brings the other price along.
    // TakeTaxOffPrice does the same.
    if (const std::optional<double> chosen = AskPrice(office_, document_.AccountId(), document_.StockId()))
        document_.ChangeLine({{price, Round2(*chosen)}});
}

void LineValues::TakeTaxOffPrice() {
    document_.ChangeLine({{TranDetail.Price, RemoveTax(company_, document_.StockId(), tDetail.Get(TranDetail.Price))}});
}

// Works in both directions: with tax at 20%, a Price of 50.00 gives a PriceInc of 60.00, and a
// PriceInc of 60.00 gives a Price of 50.00. An exempt document uses rate 0, which makes the two
// equal.
void LineValues::FollowPrice(const Column<double>& changed) {
    if (filling_)
        return;
    const double rate = document_.TaxExempt() ? 0 : ItemTax(company_, document_.StockId());
    if (&changed == &TranDetail.Price)
        Fill({{TranDetail.PriceInc, WithTax(tDetail.Get(changed), rate)}});
    else
        Fill({{TranDetail.Price, WithoutTax(tDetail.Get(changed), rate)}});
}

void LineValues::CheckDiscount(double discount) const {
    if (filling_ || !document_.OnStockLine() || company_.Setting(System.MaxDiscountMode) < kLimitLineDiscounts)
        return;
    // Both sides are rounded, so that a difference beyond the second decimal refuses nothing: with
    // a maximum of 12.50, 12.504 passes and 12.51 is refused. A maximum of 0 refuses every
    // discount above zero.
    const double most = Round2(company_.Lookup(Stock.MaxDiscount, {document_.StockId()}));
    if (Round2(discount) > most)
        throw VQ_Error("The discount entered is more than the stock item's maximum discount of " +
                       FormatFixed(most, 2) + "%.");
}

}  // namespace kovra

// The lines of a room: their grid and keys, the pickers, the price pairs, the checks and the moves.

#include <QScopedValueRollback>

#include "kovra/common/dialogs/logon_dialogs.h"
#include "kovra/common/lookups/lists.h"
#include "kovra/common/pickers/line_pickers.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/documents/line_checks.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/settings.h"
#include "kovra/projects/selections/selection_changes.h"
#include "kovra/projects/selections/selection_window.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr char kMoney[] = ",0.00;-,0.00";

// Holds a reference to the schema's own column and not a copy, because FollowPrice recognises the
// changed column by its address.
struct PriceColumn {
    const char* caption;
    const TableColumn<double>& price;
    bool inc;
};
// The order matters: the two sides of a pair stand next to each other, ex at an even place and inc
// at the odd one after it. FollowPrice finds the partner from that, so entries must be added in
// pairs.
const PriceColumn kPrices[] = {
    {"Builders (ex)", CSelLocDetail.BuildersPriceEx, false},
    {"Builders (inc)", CSelLocDetail.BuildersPriceInc, true},
    {"Client (ex)", CSelLocDetail.ClientPriceEx, false},
    {"Client (inc)", CSelLocDetail.ClientPriceInc, true},
};

// The description of an item as a line takes it.
QString DescriptionOf(Company& company, int stockId) {
    // An empty sub-description falls back to the main one even with the setting on; CheckLine
    // refuses a line without a description.
    const QString sub = company.Lookup(Stock.SubDescription, {stockId});
    if (company.Setting(System.cbUseSubDescription) && !sub.isEmpty())
        return sub;
    return company.Lookup(Stock.Description, {stockId});
}

}  // namespace

// Builds the columns and hooks for every mode, then returns early unless the selection is live;
// pickers, checks and message lines are hooked up after that point. It adds handlers to the
// events, so calling it twice would run them twice.
void SelectionWindow::SetUpLines() {
    const bool withTax = IncludeGST(company_);
    gColSelTV.SetTools({.sorting = false, .customising = false});
    gColSelTV.SetRowsShown(8);
    gColSelTV.Add(CSelLocDetail.RoomLocationId, "Location")
        .SetLookup(MakeLookupList(company_, Lists::RoomLocations))
        .SetWidth(16);
    GridColumn& product = gColSelTV.Add(Derived::Product, "Product").SetWidth(12).SetReadOnly();
    gColSelTV.Add(CSelLocDetail.Description, "Description").SetWidth(28).SetGrows();
    gColSelTV.Add(Derived::Size, "Size").SetWidth(10).SetReadOnly().SetFocusable(false);
    // The four prices get a column each, but the tax setting decides which are allowed: with tax
    // included, Builders (inc) and Client (inc). The lambdas keep a reference to the entry, which
    // is sound because kPrices is static.
    for (const PriceColumn& column : kPrices) {
        GridColumn& price = gColSelTV.Add(column.price, column.caption)
                                .SetWidth(10)
                                .SetFormat(kMoney)
                                .SetAllowed(column.inc == withTax);
        if (mode_.live)
            price.OnKey(Qt::Key_F3, [this, &column] { CalculatePrice(column.price); });
        // Columns that are not allowed are followed too: ChooseProduct sets the client's ex price
        // alone, and its inc side is worked out here.
        tDetail[column.price]->OnChange += [this, &column] { FollowPrice(column.price, column.inc); };
    }
    GridColumn& grout = gColSelTV.Add(Derived::Text{"GroutProduct"}, "Grout").SetWidth(12).SetReadOnly();
    gColSelTV.Add(CSelLocDetail.GroutDescription, "Grout Description").SetWidth(20);

    // A new line takes the room's next number as it is written, so that two workstations adding to one room never
    // draw the same number.
    tDetail.AroundPost = [this](const std::function<void()>& write) {
        Transaction transaction(company_);
        // Zero marks a line that has no number yet. A line being changed keeps its number, and
        // with it its place in the room.
        if (tDetail.Get(CSelLocDetail.LineNo) == 0)
            tDetail.Set(CSelLocDetail.LineNo,
                        GetNextColSelDetailLineNo(company_, Key(), tCSelLoc.Get(CSelLoc.CSLocId)));
        write();
        transaction.Commit();
    };
    gColSelTV.Enter += [this] {
        // The header is stored before work on its lines begins.
        if (tCSel.Editing())
            tCSel.Post();
        // A room without lines opens with a new one ready for typing; without a room there is
        // nothing to attach a line to.
        if (!tCSelLoc.IsEmpty() && tDetail.IsEmpty())
            tDetail.Append();
    };

    if (!mode_.live) {
        gColSelTV.SetEditable({.appending = false, .deleting = false});
        return;
    }
    gColSelTV.SetEditable({.appending = true, .deleting = true});
    product.SetButton([this] { ChooseProduct(); }).OnKey(Qt::CTRL | Qt::Key_T, [this] { AppendTextLine(); });
    grout.SetButton([this] { ChooseGrout(); });

    // The line has to carry the same kind as its header, or it would not be found under the
    // selection's key.
    tDetail.OnNewRecord += [this] { tDetail.Set(CSelLocDetail.TranType, mode_.kind); };
    tDetail.BeforePost += [this] { CheckLine(); };
    tDetail.AfterPost += [this] { LineSaved(); };
    // A Refusal is left with the message it already has. Other failures are reported with the
    // line's full key, so that the row can be traced, and the post is then aborted.
    tDetail.OnPostError += [this](const std::exception& error, ErrorAction& action) {
        if (dynamic_cast<const Refusal*>(&error))
            return;
        ErrorInfo(QString("An error occured saving the detail line.\r\nNo : %1 : %2 LC= %3 Line #%4")
                      .arg(tDetail.Get(CSelLocDetail.TranNo))
                      .arg(tDetail.Get(CSelLocDetail.TranType))
                      .arg(tDetail.Get(CSelLocDetail.CSLocId))
                      .arg(tDetail.Get(CSelLocDetail.LineNo)));
        action = ErrorAction::Abort;
    };
    // Deleting a line or a room first writes changes waiting on the room row.
    for (Event<>* event : {&tDetail.BeforeDelete, &tCSelLoc.BeforeDelete})
        *event += [this] {
            if (tCSelLoc.Editing())
                tCSelLoc.Post();
        };
}

// The checks of a line, before every save.
void SelectionWindow::CheckLine() {
    const QString product = tDetail.Get(Derived::Product);
    if (product.isEmpty() || product == "--")
        RefuseField(tDetail[CSelLocDetail.StockId], "A product must be chosen.");
    if (tDetail.Get(CSelLocDetail.Description).isEmpty())
        RefuseField(tDetail[CSelLocDetail.Description], "A description must be entered.");
    // Both values are taken down before the save because LineSaved needs them after it, when the
    // table is no longer inserting. Text lines are left out, as they have no item whose messages
    // could follow.
    lastLocation_ = tDetail.Get(CSelLocDetail.RoomLocationId);
    detailInsert_ = tDetail.Inserting() && tDetail.Get(CSelLocDetail.StockId) != kTextItem;
}

// The flag is cleared by the very test that reads it, so whichever way this returns, a later save
// of the same line does not bring the messages again.
void SelectionWindow::LineSaved() {
    if (!std::exchange(detailInsert_, false) || copying_)
        return;
    const int stockId = tDetail.Get(CSelLocDetail.StockId);
    if (!company_.Exists(StockMessage, {stockId}))
        return;
    const WaitCursor busy;
    AddSelectionMessages(company_, Key(), tCSelLoc.Get(CSelLoc.CSLocId), stockId, lastLocation_);
    // The message lines were written behind the grid's back, so it is read again; moving to the
    // last line shows them, as they go after the room's last line.
    tDetail.Refresh();
    tDetail.Last();
}

// The pickers --------------------------------------------------------------------------------------------------------

void SelectionWindow::ChooseProduct() {
    const std::optional<FoundStock> found = office_.Ask(Windows::StockSearch, {.textItems = true});
    if (!found)
        return;
    // The check looks at the customer, the line's room location and the item found. It comes
    // before Edit, so a refused item leaves the line untouched.
    if (!overrideOn_) {
        if (const auto warning = CustSpecNotOk(company_, tCSel.Get(CSel.DebCredId),
                                               tDetail.Get(CSelLocDetail.RoomLocationId), found->stockId)) {
            Warning(*warning);
            return;
        }
    }
    tDetail.Edit();
    // The item goes in before the prices: setting a price calls FollowPrice, which reads the item
    // from the line to find its rate.
    tDetail.Set(CSelLocDetail.StockId, found->stockId);
    // A text line takes just the manufacturer from the search; its description and prices are left
    // for typing.
    if (found->stockId == kTextItem)
        return tDetail.Set(CSelLocDetail.ManCodeId, found->manCodeId);
    tDetail.Set(CSelLocDetail.ManCodeId, company_.Lookup(Stock.ManCodeId, {found->stockId}));
    tDetail.Set(CSelLocDetail.Description, DescriptionOf(company_, found->stockId));
    const CustomerPrice price = GetDebtorsStockPrice(company_, tCSel.Get(CSel.DebCredId), found->stockId);
    tDetail.Set(CSelLocDetail.BuildersPriceEx, price.price);
    tDetail.Set(CSelLocDetail.BuildersPriceInc, price.priceInc);
    // Only the ex side is set, and FollowPrice adds the other: at a rate of 10%, 45.00 gives
    // 49.50.
    tDetail.Set(CSelLocDetail.ClientPriceEx, Round2(company_.Lookup(Stock.RetailPrice, {found->stockId})));
}

// Works like ChooseProduct, but without the check of the customer's specifications and without
// prices, since a line has no price columns for its grout.
void SelectionWindow::ChooseGrout() {
    const std::optional<FoundStock> found = office_.Ask(Windows::StockSearch, {.textItems = true});
    if (!found)
        return;
    tDetail.Edit();
    tDetail.Set(CSelLocDetail.GroutStockId, found->stockId);
    if (found->stockId == kTextItem)
        return tDetail.Set(CSelLocDetail.GroutManCodeId, found->manCodeId);
    tDetail.Set(CSelLocDetail.GroutManCodeId, company_.Lookup(Stock.ManCodeId, {found->stockId}));
    tDetail.Set(CSelLocDetail.GroutDescription, DescriptionOf(company_, found->stockId));
}

void SelectionWindow::AppendTextLine() {
    if (tCSelLoc.IsEmpty())
        return;
    // A line already in edit is turned into a text line instead of starting another one.
    if (!tDetail.Editing())
        tDetail.Append();
    tDetail.Set(CSelLocDetail.StockId, kTextItem);
}

// The price pairs ----------------------------------------------------------------------------------------------------

void SelectionWindow::CalculatePrice(const Column<double>& price) {
    const int stockId = tDetail.Get(CSelLocDetail.StockId);
    if (stockId == kTextItem || stockId == 0)
        return;
    if (const std::optional<double> chosen = AskPrice(office_, tCSel.Get(CSel.DebCredId), stockId)) {
        tDetail.Edit();
        tDetail.Set(price, Round2(*chosen));
    }
}

// A change to one side of a pair works out the other, and goes no further.
void SelectionWindow::FollowPrice(const Column<double>& changed, bool inc) {
    if (!calcGST_ || !tDetail.Editing())
        return;
    // Setting the partner raises its own change event, which comes back here and stops at the test
    // above. Without this the two sides would go on recalculating each other. The flag is restored
    // even if the rate lookup throws.
    const QScopedValueRollback quiet(calcGST_, false);
    const double partner = PartnerPrice(company_, tDetail.Get(CSelLocDetail.StockId), tDetail.Get(changed), inc);
    for (std::size_t i = 0; i < std::size(kPrices); ++i) {
        // Flipping the lowest bit of the place gives the other side: a change to Client (ex) at 2
        // sets Client (inc) at 3, and a change at 3 sets 2.
        if (&kPrices[i].price == &changed)
            tDetail.Set(kPrices[i ^ 1].price, partner);
    }
}

// Moving a line ------------------------------------------------------------------------------------------------------

void SelectionWindow::MoveLine(Step direction) {
    // A line still in edit may have no number yet, and the swap works on stored rows.
    tDetail.CheckBrowseMode();
    if (tDetail.IsEmpty())
        return;
    const int roomId = tCSelLoc.Get(CSelLoc.CSLocId);
    int lineNo = tDetail.Get(CSelLocDetail.LineNo);
    try {
        // Without a neighbour the same number comes back, so Locate below finds the line where it
        // was.
        lineNo = MoveSelectionLine(company_, Key(), roomId, lineNo, direction);
    } catch (const std::exception& error) {
        tDetail.Refresh();
        throw UserError("The line could not be moved: " + QString::fromUtf8(error.what()));
    }
    tDetail.Refresh();
    // The line is found again by its new number, so the cursor follows it and repeated moves carry
    // the same line along.
    tDetail.Locate(CSelLocDetail.LineNo, {lineNo});
}

// The supervisor's override ------------------------------------------------------------------------------------------

void SelectionWindow::Override() {
    // The manager signs in on a separate Login, so the user at work stays signed on. Cancelling
    // leaves the override as it was, while a manager without the right switches off one that was
    // already on.
    auto manager = std::make_unique<Login>(company_);
    if (!Logon(*manager, "Manager Over-Ride Login"))
        return;
    if (manager->TestAccess(Rights.OverrideCustomerSpecs)) {
        overrideOn_ = true;
        return;
    }
    overrideOn_ = false;
    ErrorInfo("You do not have permission to over-ride a customers specifications.");
}

// From here on ChooseProduct checks the customer's specifications again.
void SelectionWindow::ClearOverride() {
    overrideOn_ = false;
}

}  // namespace kovra

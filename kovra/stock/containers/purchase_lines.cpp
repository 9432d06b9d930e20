/*
 * Lets the user choose a purchase order, tick some of its lines and tie them to one container.
 * ChooseOrder sets order_ and moves the range of tLines to that order; the tick column and the All
 * and None buttons then change only ticked_, never the lines themselves. Nothing is tied until the
 * dialog is accepted, when TieTicked hands the order and the ticked line numbers to
 * TieLinesToContainer.
 */
#include <set>

#include "kovra/common/kovra_window.h"
#include "kovra/posting/stock/container_costs.h"
#include "kovra/procs/settings.h"
#include "kovra/stock/containers/containers.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

// The lines of one live purchase order that are on no container, to tick those that go on this one.
class PurchaseLinesPicker : public KovraWindow {
public:
    PurchaseLinesPicker(Office& office, const int& cogNo)
        : KovraWindow(office, Windows::ContainerPurchaseLines.name, "COG - Choose Purchase Items"), cogNo_(cogNo) {
        // Order number 0 stands for no order chosen, so the grid has no order's lines to show at
        // first. TieTicked tests for the same 0.
        tLines.SetRange({0, QString(TranKind::PurchaseOrder)});
        FilterRows(tLines, {"CogNo = 0 and CogLink = 0"});
        gLines.AddTick(
            "Select", "Select", [this] { return ticked_.contains(tLines.Get(TranDetail.LineNo)); },
            [this](bool tick) {
                const int lineNo = tLines.Get(TranDetail.LineNo);
                // insert and erase return different types, so both are cast to void to give the
                // conditional expression a single type.
                tick ? void(ticked_.insert(lineNo)) : void(ticked_.erase(lineNo));
            });
        const auto fixed = [](GridColumn& column) -> GridColumn& { return column.SetReadOnly().SetFocusable(false); };
        fixed(gLines.Add(TranDetail.StockId, "Product")).SetWidth(8);
        fixed(gLines.Add(TranDetail.Shade, "Shade")).SetWidth(8);
        fixed(gLines.Add(TranDetail.Description, "Description")).SetGrows();
        fixed(gLines.Add(TranDetail.DefQty, "Quantity")).SetFormat(kTwoDecimals).SetWidth(9);
        if (IncludeGST(company_))
            fixed(gLines.Add(TranDetail.PriceInc, "Price (Inc)")).SetFormat(kTwoDecimals).SetWidth(10);
        else
            fixed(gLines.Add(TranDetail.Price, "Price")).SetFormat(kTwoDecimals).SetWidth(10);
        gLines.SetTools({.sorting = false});
        gLines.SetRowsShown(12);
        RememberLayout(gLines);

        bChoose.setEnabled(office_.Has(Windows::SupplierDocumentSearch.name));
        for (Label* shown : {&lPurchaseNo, &lSupplier, &lPurchaseDate})
            shown->setFocusPolicy(Qt::NoFocus);
        BeforeAccept += [this] { TieTicked(); };
        Stack{
            Across{bChoose, Stretch},
            Form{{"Purchase No", lPurchaseNo, "Purchase Date", lPurchaseDate}, {"Supplier", lSupplier}},
            gLines,
            Buttons{bAll, bNone, Stretch, OkButton(), CancelButton()},
        }
            .AttachTo(this);
        SetFirstFocus(bChoose);
        SetPreferredSize(760, 480);
    }

private:
    void ChooseOrder() {
        const std::optional<TranKey> found =
            office_.Ask(Windows::SupplierDocumentSearch, {.searchType = TranKind::PurchaseOrder});
        if (!found)
            return;
        order_ = *found;
        const Records header = company_.Find(Tran, order_);
        lPurchaseNo.SetText(QString::number(order_.no));
        lSupplier.SetText(company_.Lookup(Creditors.Company, {header.Get(Tran.DebCredId)}));
        lPurchaseDate.SetText(DateToStr(header.Get(Tran.TranDate)));
        tLines.SetRange({order_.no, order_.type});
        // Must follow SetRange, because TickAll goes through the rows that tLines has at that
        // moment.
        TickAll(company_.Setting(CogOptions.cbAutoOpenAdd));
        gLines.Focus();
    }

    void TickAll(bool tick) {
        ticked_.clear();
        if (tick)
            tLines.ForEach([this] { ticked_.insert(tLines.Get(TranDetail.LineNo)); });
        gLines.Refresh();
    }

    void TieTicked() {
        tLines.Cancel();
        // Accepting with no ticks or no order is allowed and ties nothing.
        if (ticked_.empty() || order_.no == 0)
            return;
        // The set gives its numbers in ascending order and each once: ticking 5, then 2, hands
        // over 2 and 5.
        TieLinesToContainer(company_, cogNo_, order_, {ticked_.begin(), ticked_.end()});
    }

    const int cogNo_;
    TranKey order_;
    std::set<int> ticked_;  // by LineNo
    CompanyTable& tLines = Table(TranDetail);
    Grid gLines{"gLines", tLines};
    Label lPurchaseNo{"lPurchaseNo"};
    Label lSupplier{"lSupplier"};
    Label lPurchaseDate{"lPurchaseDate"};
    Button bChoose{"bChoose", "&Choose Purchase Order", [this] { ChooseOrder(); }};
    Button bAll{"bAll", "A&ll", [this] { TickAll(true); }};
    Button bNone{"bNone", "&None", [this] { TickAll(false); }};
};

}  // namespace

void RegisterContainerPurchaseLines(WindowRegistry& registry) {
    registry.Add<PurchaseLinesPicker>(Windows::ContainerPurchaseLines);
}

}  // namespace kovra

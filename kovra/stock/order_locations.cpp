// The warehouse locations of an order's lines: each line unfolds into its locations, as details of the order's
// tables, so it is a window of its own rather than an enquiry.

#include "kovra/common/kovra_window.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/stock/stock.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The lines of live orders, each over the warehouse locations of its shade. It changes nothing.
class OrderLocations : public KovraWindow {
public:
    // The lookup fields go onto the tables first, because the form and the grid set up below are
    // bound to Derived columns as well as stored ones.
    explicit OrderLocations(Office& office) : KovraWindow(office, "fOrderSetLoc", "Orders - Set Locations") {
        AddTranFields(company_, tTran, Debtors.Company);
        AddDetailFields(company_, tDetail);
        AddLocationNames(company_, tShadesLoc);
        AddColumns();
        if (office.Has(Windows::DocumentSearch.name))
            eTranNo.SetSearch([this] { return ChooseOrder(); });
        // Choosing a number moves tTran, and a move of tTran by any route, the navigator included,
        // comes back through AfterScroll to ShowOrder, so the number box and the grid follow the
        // row.
        eTranNo.UserChanged += [this] { GoToOrder(); };
        tTran.AfterScroll += [this] { ShowOrder(); };
        BeforeShow += [this] { ShowOrder(); };
        SetPreferredSize(1040, 540);
        Stack{
            Form{
                {"Order No", eTranNo.SetWidth(12), "Date", Shown(tTran[Tran.TranDate])},
                {"Customer", Shown(tTran[Derived::Company]), "Sales Person", Shown(tTran[Derived::Staff])},
                {"Client", Shown(tTran[Derived::ClientCompany]), "Branch", Shown(tTran[Derived::Branch])},
            },
            gOrder,
            Buttons{bExpand.SetIcon("go-down"), bCollapse.SetIcon("go-up"), Stretch, new Navigator("navOrders", tTran),
                    CloseButton()},
        }
            .AttachTo(this);
    }

private:
    static Condition LiveOrders() { return Equals("TranType", TranKind::Order); }

    void AddColumns() {
        gOrder.SetTools({.sorting = false});
        gOrder.Add(Derived::Product).SetWidth(10);
        gOrder.Add(TranDetail.Shade);
        gOrder.Add(Derived::WHLocation, "Location").SetWidth(12);
        gOrder.Add(TranDetail.Description).SetWidth(30).SetGrows();
        gOrder.Add(TranDetail.Unit);
        gOrder.Add(TranDetail.Qty, "Quantity").SetFormat(kTwoDecimals);
        gOrder.Add(TranDetail.Price);
        gOrder.Add(TranDetail.LineTax, "GST");
        gOrder.Add(TranDetail.LinePrice, "Nett Price");
        // The five headings match by position the five strings that LocationsOf puts in each row,
        // so change them together. The callback takes no argument: it reads the shade from the row
        // that tDetail stands on.
        gOrder.SetDetails({"Warehouse", "Bay", "Location", "Available Stock", "Boxes"},
                          [this] { return LocationsOf(ShadeKeyOf(tDetail)); });
    }

    // Narrows tShadesLoc to one shade and walks what is left; a shade without locations gives an
    // empty list. The range stays set afterwards, so another use of this table must set its own.
    std::vector<QStringList> LocationsOf(const ShadeKey& shade) {
        std::vector<QStringList> rows;
        tShadesLoc.SetRange(Key(shade));
        tShadesLoc.ForEach([&] {
            const double inStock = tShadesLoc.Get(ShadesLoc.InStock);
            rows.push_back({tShadesLoc.Get(Derived::Warehouse), tShadesLoc.Get(Derived::Bay),
                            tShadesLoc.Get(Derived::Location), FormatFixed(inStock, 2),
                            FormatFixed(ConvertDefaultQty(company_, shade, QtyUnit::Boxes, inStock), 2)});
        });
        return rows;
    }

    std::optional<Value> ChooseOrder() {
        const std::optional<TranKey> found = office_.Ask(Windows::DocumentSearch, {TranKind::Order});
        // tOrders is read again after the search, whether or not an order was chosen, so that the
        // list is fresh when the number reaches the box.
        eTranNo.List().Refresh();
        return found ? std::optional<Value>(found->no) : std::nullopt;
    }

    // The key is number and type together, as in the link to the details. ShowOrder then writes
    // back the number of the row tTran really stands on, so the box does not keep one that was not
    // found.
    void GoToOrder() {
        tTran.FindKey(eTranNo.AsInteger(), TranKind::Order);
        ShowOrder();
    }

    void ShowOrder() {
        eTranNo.SetValue(tTran[Tran.TranNo]->AsValue());
        // Lines are unfolded afresh for each order shown, so the Close button holds just until the
        // next move.
        gOrder.UnfoldAll(true);
    }

    // tTran is the order on show, while tOrders is a second table under the same condition that
    // feeds the drop-down list, so searching the list does not move the window. The tables stay
    // declared above the box and grid, which take them when they are constructed.
    CompanyTable& tTran = Table(Tran, LiveOrders());
    CompanyTable& tOrders = Table(Tran, LiveOrders());
    CompanyTable& tDetail = DetailTable(TranDetail, tTran, {Tran.TranNo, Tran.TranType});
    CompanyTable& tShadesLoc = Table(ShadesLoc);
    LookupBox eTranNo{"eTranNo", std::make_shared<LookupList>(tOrders, Tran.TranNo, Tran.TranNo)};
    Grid gOrder{"gOrder", tDetail};
    Button bExpand{"bExpand", "Open", [this] { gOrder.UnfoldAll(true); }};
    Button bCollapse{"bCollapse", "Close", [this] { gOrder.UnfoldAll(false); }};
};

}  // namespace

void RegisterOrderLocations(WindowRegistry& registry) {
    registry.AddChild<OrderLocations>("fOrderSetLoc");
}

}  // namespace kovra

// Purchase orders that are not yet paid in full.

#include "kovra/common/accounts/outstanding_list.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

// Neither column is stored; both are calculated for each row. The report refers to them by the
// texts "Owing" and "Type", so a new name here must be carried into its columns and sums.
constexpr Column<double> Owing{"Owing", FieldType::Currency};
constexpr Column<QString> Kind{"Type"};

// Shared by the filter the list opens with and by the "Both" choice in Refresh, so the two cover
// the same kinds.
const Condition kPurchases = Condition::In("TranType", {TranKind::PurchaseOrder, TranKind::FinalPurchaseOrder});

// Lists purchase orders that are not fully paid, with the sum owing. The base class gets the
// report's layout and an opening filter; Refresh then builds the real conditions from the boxes
// and shows the total.
class OutstandingPurchases : public OutstandingList {
public:
    explicit OutstandingPurchases(Office& office)
        : OutstandingList(office, "feCOutstand", "Suppliers Outstanding Purchase Orders",
                          FilterText({kPurchases, "DebCredId = -999"}),
                          {.reportName = "Outstanding Purchase Orders",
                           .title = "Suppliers Outstanding Purchase Orders Report",
                           .columns = {{"Tran No", "TranNo"},
                                       {"Supplier", "Company"},
                                       {"Type", "Type"},
                                       {"Order Date", "TranDate"},
                                       {"Finalised", "FinalisedDate"},
                                       {"Tran Total", "TranTotal"},
                                       {"Owing", "Owing"}},
                           .summed = {"TranTotal", "Owing"}}) {
        AddTranFields(company_, tTran, Creditors.Company);
        // Calculated by the table for each row, so the grid, the total and the report can use them
        // like stored fields.
        tTran.AddCalculated(Owing, [this] { return OwingOn(false); });
        tTran.AddCalculated(Kind, [this] { return ExpandedType(tTran.Get(Tran.TranType)); });
        AddColumns();
        print_.OfferStoredDesignsOnRequest();
        // The stock choice has an effect for open purchase orders alone, which is index 1, so the
        // box is disabled for the other two.
        eShow.Changed += [this] { cbIncStock.setEnabled(eShow.Index() == 1); };
        eShow.SetIndex(0);
        Remember(eShow);
        Arrange();
        cbIncStock.setEnabled(false);
    }

private:
    void AddColumns() {
        constexpr char kMoney[] = "$,0.00;-$,0.00";
        gOutstanding.Add(Tran.TranNo, "Tran No").SetWidth(9);
        gOutstanding.Add(Derived::Company, "Supplier").SetWidth(28).SetGrows();
        gOutstanding.Add(Kind, "Open/Fin").SetWidth(22);
        gOutstanding.Add(Tran.TranDate, "Order Date").SetWidth(11);
        gOutstanding.Add(Tran.FinalisedDate, "Finalise Date").SetWidth(11);
        gOutstanding.Add(Tran.TranTotal, "Tran Total").SetWidth(12).SetFormat(kMoney);
        gOutstanding.Add(Owing, "Owing").SetWidth(12).SetFormat(kMoney);
        gOutstanding.Add(Derived::Staff, "Staff Name").SetWidth(14);
    }

    void Arrange() {
        eCreditorId.SearchWith(Windows::SupplierSearch);
        Stack all{Across{Form{{"Supplier", eCreditorId}, {"Show", eShow}, {"", cbIncStock}},
                         Stack{bRefresh, print_.bPrint, CloseButton(), Stretch}}};
        all.Add(gOutstanding, 1);
        all.Add(Across{Stretch, "Total Owing", lOwing});
        all.AttachTo(this);
        SetPreferredSize(900, 560);
    }

    // Builds the filter from nothing each time, so no condition lingers from an earlier choice.
    // With "Purchase Order", the box unticked and supplier 42, it asks for open orders with
    // AllocNo 0, not fully paid, of supplier 42.
    void Refresh() override {
        // Takes the focus out of the boxes first, so that an entry still being typed is finished
        // before it is read below.
        bRefresh.setFocus();
        // The indexes follow the order of the texts in eShow: 0 is both kinds, 1 the open orders,
        // 2 the finalised ones. Reordering the texts would change what each choice shows.
        const Condition kinds = eShow.Index() == 2   ? Equals("TranType", TranKind::FinalPurchaseOrder)
                                : eShow.Index() == 1 ? Equals("TranType", TranKind::PurchaseOrder)
                                                     : kPurchases;
        Conditions conditions{kinds};
        // Index 1 is tested again because the tick box keeps its state while disabled; without the
        // test an unticked box would also narrow "Both" and "Finalised PO".
        if (eShow.Index() == 1 && !cbIncStock.Checked())
            conditions << "AllocNo = 0";
        conditions << "FullyPaid = False";
        // An empty box adds no condition, so the orders of all suppliers are shown.
        if (!eCreditorId.IsEmpty())
            conditions << Equals("DebCredId", eCreditorId.AsInteger());
        // Show gives one sum for each column asked for. Owing is the sole one here, so its sum is
        // at index 0.
        lOwing.SetText(MoneyText(Show(conditions, {}, {Owing})[0]));
    }

    ListLookup eCreditorId{"eCreditorId", office_, Lists::Suppliers};
    ComboBox eShow{"eShow", Numbered({"Both", "Purchase Order", "Finalised PO"})};
    // Starts ticked, so choosing "Purchase Order" at first leaves the AllocNo condition out.
    CheckBox cbIncStock{"cbIncStock", "Include Stock Finalised Orders", true};
    Label lOwing{"lOwing"};
};

}  // namespace

void RegisterOutstandingPurchases(WindowRegistry& registry) {
    registry.AddChild<OutstandingPurchases>("feCOutstand");
}

}  // namespace kovra

// One client's sales, with what has been paid into each, and its returns.
// Not on the enquiry frame: grids on tabs over live tables, the allocations following the focused document.

#include "kovra/common/kovra_window.h"
#include "kovra/customers/enquiries/documents_of.h"
#include "kovra/customers/enquiries/enquiries.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/tran_kinds.h"

namespace kovra {
namespace {

constexpr Column<QString> Debtor{"Debtor"};
constexpr Column<QString> ClientName{"Client"};
constexpr Column<QString> MasterType{"MasterType"};
constexpr Column<QString> AllocatedType{"AllocatedType"};

const Condition kSales = Condition::In("TranType", {TranKind::Estimate, TranKind::Order, TranKind::Invoice});
const Condition kReturns = Condition::In("TranType", {TranKind::CustomerCredit, TranKind::FinalCustomerCredit});

class ClientTransactions : public KovraWindow {
public:
    explicit ClientTransactions(Office& office)
        : KovraWindow(office, "feClientTran", "Client Transactions Enquiry"),
          tClient(Table(Clients, "ClientId = -1")),
          tTran(Table(Tran.iClientId)),
          tAlloc(DetailTable(Allocation.iATranNo, tTran, {Tran.TranNo, Tran.TranType})) {
        AddTranFields(company_, tTran, Debtors.Company);
        AddLookupField(company_, tTran, Debtor, Tran.DebCredId, Debtors.Company);
        AddLookupField(company_, tTran, ClientName, Tran.ClientId, Clients.Company);
        tAlloc.AddCalculated(MasterType, [this] { return ShortName(tAlloc.Get(Allocation.TranType)); });
        tAlloc.AddCalculated(AllocatedType, [this] { return ShortName(tAlloc.Get(Allocation.ATranType)); });
        for (Grid* grid : {&gSales, &gReturns})
            AddDocumentColumns(*grid);
        gAlloc.Add(Allocation.TranNo, "Tran No").SetWidth(9);
        gAlloc.Add(MasterType, "Master Type").SetWidth(10);
        gAlloc.Add(Allocation.ATranNo, "Allocated Tran No").SetWidth(12);
        gAlloc.Add(AllocatedType, "Allocated Type").SetWidth(10);
        gAlloc.Add(Allocation.Amount, "Amount").SetWidth(12).SetFormat("$,0.00;-$,0.00");
        for (Grid* grid : {&gSales, &gReturns})
            grid->Activated += [this] { OpenDocument(TranKeyOf(tTran)); };
        gAlloc.Activated += [this] {
            if (!tAlloc.IsEmpty() && !IsOneOf(tAlloc.Get(Allocation.TranType), {TranKind::CustomerAdjustment}))
                OpenDocument(TranKeyOf(tAlloc));
        };
        eClientId.SearchWith(Windows::ClientSearch);
        eClientId.Changed += [this] { Refilter(); };
        pcPages.Changed += [this] { Refilter(); };
        Arrange();
        Remember(spSales);
        Refilter();
        SetFirstFocus(eClientId);
    }

private:
    void AddDocumentColumns(Grid& grid) {
        grid.Add(Tran.TranNo, "Tran No").SetWidth(9);
        grid.Add(Tran.TranType, "Type").SetWidth(6);
        grid.Add(Debtor, "Debtor").SetWidth(24).SetGrows();
        grid.Add(Tran.TranDate, "Date").SetWidth(11);
        grid.Add(Derived::Staff, "Staff").SetWidth(14);
        grid.Add(Tran.RequiredDate, "Required").SetWidth(11);
        grid.Add(Tran.FinalisedDate, "Finalised").SetWidth(11);
        grid.Add(Tran.TranTotal, "Tran Total").SetWidth(12).SetFormat("$,0.00;-$,0.00");
        for (const auto& [column, caption] :
             std::initializer_list<std::pair<AnyColumn, const char*>>{{Tran.DeliveryCharge, "Del. Charge"},
                                                                      {Tran.DeliveryAddress, "Delivery Address"},
                                                                      {Tran.OrderNo, "Order No"},
                                                                      {Derived::Branch, "Branch"},
                                                                      {Tran.JobNo, "Job No"},
                                                                      {Tran.ExtraInfo, "Extra Info"},
                                                                      {Tran.TaxTotal, "Tax Total"},
                                                                      {Tran.ParentTran, "Parent Tran"},
                                                                      {Tran.ChildTran, "Child Tran"},
                                                                      {ClientName, "Client"}})
            grid.Add(column, caption).Hide();
    }

    void Arrange() {
        const auto shown = [this](const char* column) { return Shown(tClient[Column<QString>{column}]); };
        Stack header{Form{{"Client", eClientId},
                          {"Address", shown("Address1"), "Town", shown("Town")},
                          {"", shown("Address2"), "Post Code", shown("PCode")},
                          {"Phone", shown("Phone"), "Surname", shown("Surname")},
                          {"", "", "First", shown("First")}}};
        spSales.With(gSales, gAlloc);
        pcPages.Add("Sales", spSales);
        pcPages.Add("Returns", gReturns);
        Stack all{Across{header, Stretch, Stack{CloseButton(), Stretch}}};
        all.Add(pcPages, 1);
        all.AttachTo(this);
        SetPreferredSize(1000, 600);
    }

    // No client, no documents.
    void Refilter() {
        const ControlsDisabled still(tTran);
        const bool chosen = !eClientId.IsEmpty();
        const int clientId = chosen ? eClientId.AsInteger() : -1;
        FilterRows(tClient, {Equals("ClientId", clientId)});
        tTran.SetRange({clientId});
        FilterRows(tTran, {chosen ? (pcPages.currentIndex() == 0 ? kSales : kReturns) : Condition()});
    }

    void OpenDocument(const TranKey& document) {
        if (document.no != 0)
            OpenCustomerDocument(office_, document);
    }

    CompanyTable& tClient;
    CompanyTable& tTran;
    CompanyTable& tAlloc;
    ListLookup eClientId{"eClientId", office_, Lists::Clients};
    Tabs pcPages{"pcPages"};
    Splitter spSales{"spSales", Qt::Vertical, 70};
    Grid gSales{"gSales", tTran};
    Grid gReturns{"gReturns", tTran};
    Grid gAlloc{"gAlloc", tAlloc};
};

}  // namespace

void RegisterClientTransactions(WindowRegistry& registry) {
    registry.AddChild<ClientTransactions>("feClientTran");
}

}  // namespace kovra

// Finding customer documents of any kind by customer, client, dates and text, and opening them.
// Not on the enquiry frame: it browses the documents table through a filter panel that opens over the list.

#include "kovra/common/kovra_window.h"
#include "kovra/customers/enquiries/documents_of.h"
#include "kovra/customers/enquiries/enquiries.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr Column<QString> Client{"Client"};
constexpr Column<QString> Transaction{"Transaction"};

struct Kind {
    const char* caption;
    const char* kind;
};
constexpr Kind kKinds[] = {
    {"Customer Estimates", TranKind::Estimate},
    {"Customer Orders", TranKind::Order},
    {"Customer Invoices", TranKind::Invoice},
    {"Open Receipts", TranKind::Receipt},
    {"Finalised Receipts", TranKind::FinalReceipt},
    {"Open Adjustments", TranKind::CustomerAdjustment},
    {"Finalised Adjustments", TranKind::FinalCustomerAdjustment},
    {"Open Customer Credits", TranKind::CustomerCredit},
    {"Finalised Customer Credits", TranKind::FinalCustomerCredit},
};

class FindTransactions : public KovraWindow {
public:
    explicit FindTransactions(Office& office)
        : KovraWindow(office, "feFindDebTran", "Find Customer Transactions"), tTran(Table(Tran, "TranType in ('')")) {
        AddTranFields(company_, tTran, Debtors.Company);
        AddLookupField(company_, tTran, Client, Tran.ClientId, Clients.Company);
        tTran.AddCalculated(Transaction, [this] { return ExpandedType(tTran.Get(Tran.TranType)); });
        AddColumns();
        for (const Kind& kind : kKinds)
            cbKinds.emplace_back(std::make_unique<CheckBox>(QString("cb") + kind.kind, kind.caption, true));
        eDebtorId.SearchWith(Windows::CustomerSearch);
        eClientId.SearchWith(Windows::ClientSearch);
        gList.Activated += [this] {
            if (!tTran.IsEmpty())
                OpenCustomerDocument(office_, TranKeyOf(tTran));
        };
        Arrange();
        RememberLayout(gList);
        pFilter.hide();
        SetDefaultButton(bOK);  // Enter in any box of the filter applies it
        SetFirstFocus(bFilter);
    }

private:
    void AddColumns() {
        gList.Add(Tran.TranNo, "Tran No").SetWidth(9);
        gList.Add(Derived::Company, "Customer").SetWidth(26).SetGrows();
        gList.Add(Client, "Client").SetWidth(20);
        gList.Add(Tran.TranDate, "Tran Date").SetWidth(11);
        gList.Add(Tran.FinalisedDate, "Finalised Date").SetWidth(11);
        gList.Add(Transaction, "Transaction").SetWidth(20);
        gList.Add(Tran.ExtraInfo, "Extra Info").SetWidth(20);
        for (const auto& [column, caption] :
             std::initializer_list<std::pair<AnyColumn, const char*>>{{Derived::Staff, "Staff"},
                                                                      {Tran.RequiredDate, "Req Date"},
                                                                      {Tran.DeliveryCharge, "Delivery Charge"},
                                                                      {Tran.DeliveryAddress, "Delivery Address"},
                                                                      {Tran.OrderNo, "Order No"},
                                                                      {Derived::Branch, "Branch"},
                                                                      {Tran.TaxExempt, "Tax Exempt"},
                                                                      {Tran.Payment, "Payment"},
                                                                      {Tran.Discount, "Discount"},
                                                                      {Tran.JobNo, "Job No"},
                                                                      {Tran.TaxTotal, "Tax Total"},
                                                                      {Tran.TranTotal, "Tran Total"},
                                                                      {Tran.InstallationMemo, "Installation Memo"},
                                                                      {Tran.ParentTran, "Parent Tran"},
                                                                      {Tran.ChildTran, "Child Tran"},
                                                                      {Tran.FullyPaid, "Fully Paid"},
                                                                      {Tran.Sample, "Sample"},
                                                                      {Tran.Suspended, "Suspended"},
                                                                      {Tran.HandFee, "Handling Fee"},
                                                                      {Tran.OldTranNo, "Old Tran No"}})
            gList.Add(column, caption).Hide();
    }

    void Arrange() {
        Stack kinds;
        for (const auto& box : cbKinds)
            kinds.Add(box.get());
        kinds.Add(Across{bTickAll, bClearAll, Stretch});
        pFilter.With(Across{
            Form{{"Customer", eDebtorId},
                 {"Client", eClientId},
                 {"Cust Order No", eOrderNo},
                 {"Order Date From", eFrom, "Order Date To", eTo},
                 {"Required From", eReqFrom, "Required To", eReqTo},
                 {"Delivery Address", eDelivery},
                 {"Extra Information", eExtra}},
            Group{"Transaction Types", kinds},
            Stack{bOK, bCancel, bClear, Stretch},
        });
        Stack all{Across{bFilter, Stretch, CloseButton()}, pFilter};
        all.Add(gList, 1);
        all.AttachTo(this);
        SetPreferredSize(1000, 560);
    }

    void ShowFilter(bool shown) {
        pFilter.setVisible(shown);
        gList.setVisible(!shown);
        bFilter.setEnabled(!shown);
        shown ? eDebtorId.Focus() : bFilter.setFocus();
    }

    void Apply() {
        std::vector<Value> kinds;
        for (size_t n = 0; n < std::size(kKinds); ++n) {
            if (cbKinds[n]->Checked())
                kinds.emplace_back(QString(kKinds[n].kind));
        }
        if (kinds.empty()) {
            cbKinds.front()->setFocus();
            return Information("Please choose at least one transaction type before continuing.");
        }
        Conditions filter{Condition::In("TranType", kinds)};
        if (!eDebtorId.IsEmpty())
            filter << Equals("DebCredId", eDebtorId.AsInteger());
        if (!eClientId.IsEmpty())
            filter << Equals("ClientId", eClientId.AsInteger());
        const auto containing = [&filter](const char* column, const TextEdit& box) {
            if (!box.Text().isEmpty())
                filter << Containing(column, box.Text(), Letters::AnyCase);
        };
        const auto dated = [&filter](const char* column, const char* relation, const DateEdit& date) {
            if (!date.IsEmpty())
                filter << Compared(column, relation, date.GetValue().AsDate());
        };
        containing("OrderNo", eOrderNo);
        dated("TranDate", ">=", eFrom);
        dated("TranDate", "<=", eTo);
        dated("RequiredDate", ">=", eReqFrom);
        dated("RequiredDate", "<=", eReqTo);
        containing("DeliveryAddress", eDelivery);
        containing("ExtraInfo", eExtra);

        ShowFilter(false);
        const WaitCursor busy;
        FilterRows(tTran, filter);
        tTran.First();
        gList.setFocus();
    }

    void Clear() {
        for (Editor* box :
             std::initializer_list<Editor*>{&eDebtorId, &eClientId, &eOrderNo, &eFrom, &eTo, &eDelivery, &eExtra})
            box->Clear();
        eDebtorId.Focus();
    }

    void TickAll(bool ticked) {
        for (const auto& box : cbKinds)
            box->SetValue(ticked);
    }

    CompanyTable& tTran;
    Grid gList{"gList", tTran};
    Panel pFilter{"pFilter"};
    ListLookup eDebtorId{"eDebtorId", office_, Lists::Customers};
    ListLookup eClientId{"eClientId", office_, Lists::Clients};
    TextEdit eOrderNo{"eOrderNo"};
    DateEdit eFrom{"eFrom"};
    DateEdit eTo{"eTo"};
    DateEdit eReqFrom{"eReqFrom"};
    DateEdit eReqTo{"eReqTo"};
    TextEdit eDelivery{"eDelivery"};
    TextEdit eExtra{"eExtra"};
    std::vector<std::unique_ptr<CheckBox>> cbKinds;
    Button bTickAll{"bTickAll", "Tick All", [this] { TickAll(true); }};
    Button bClearAll{"bClearAll", "Clear All", [this] { TickAll(false); }};
    Button bFilter{"bFilter", "&Filter", [this] { ShowFilter(true); }};
    Button bOK{"bFilterOK", "OK", [this] { Apply(); }};
    Button bCancel{"bFilterCancel", "Cancel", [this] { ShowFilter(false); }};
    Button bClear{"bFilterClear", "Clear", [this] { Clear(); }};
};

}  // namespace

void RegisterFindTransactions(WindowRegistry& registry) {
    registry.AddChild<FindTransactions>("feFindDebTran");
}

}  // namespace kovra

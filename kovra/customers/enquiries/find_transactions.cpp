// Finding customer documents of any kind by customer, client, dates and text, and opening them.
// Not on the enquiry frame: it browses the documents table through a filter panel that opens over the list; the
// panel's boxes are the enquiries' filters, each carrying its column.

#include "kovra/common/kovra_window.h"
#include "kovra/common/reports/filters.h"
#include "kovra/customers/enquiries/documents_of.h"
#include "kovra/customers/enquiries/enquiries.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Neither column is stored in the documents table. The constructor adds both to tTran, Client as a
// lookup and Transaction as a calculated field, before the grid refers to them.
constexpr Column<QString> Client{"Client"};
constexpr Column<QString> Transaction{"Transaction"};

// The kind is used twice: as the value compared with TranType, and after "cb" as the name of the
// check box.
struct Kind {
    const char* caption;
    const char* kind;
};
// KindsFilter makes one box from each row and TickAll goes through the same rows, so a kind added
// here gets its box and is covered by both buttons. The order is that of the boxes on the screen.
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

// The filter panel and the list take turns in the window. Editing the boxes changes no rows; Apply
// checks them, turns them into conditions and only then filters tTran.
class FindTransactions : public KovraWindow {
public:
    // The table starts under Condition::Nothing(), and rows are asked for once Apply has set real
    // conditions.
    explicit FindTransactions(Office& office)
        : KovraWindow(office, "feFindDebTran", "Find Customer Transactions"), tTran(Table(Tran, Condition::Nothing())) {
        AddTranFields(company_, tTran, Debtors.Company);
        AddLookupField(company_, tTran, Client, Tran.ClientId, Clients.Company);
        // Worked out from the current row of tTran whenever the field is read, so the grid shows
        // the expanded wording and not the stored code.
        tTran.AddCalculated(Transaction, [this] { return ExpandedType(tTran.Get(Tran.TranType)); });
        AddColumns();
        // The boxes exist by now, because boxes_ is initialised before this body runs. The cast to
        // a reference throws std::bad_cast if the box is ever made something other than a
        // ListLookup.
        dynamic_cast<ListLookup&>(filters_["eDebtorId"]).SearchWith(Windows::CustomerSearch);
        dynamic_cast<ListLookup&>(filters_["eClientId"]).SearchWith(Windows::ClientSearch);
        gList.Activated += [this] {
            // An empty list has no current row to take a key from.
            if (!tTran.IsEmpty())
                OpenCustomerDocument(office_, TranKeyOf(tTran));
        };
        Arrange();
        RememberLayout(gList);
        // Starts in the state that ShowFilter(false) gives: list visible, panel hidden and the
        // Filter button enabled.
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
        // AnyColumn lets columns of different value types stand in one list. These columns are
        // added but hidden at first.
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
        // The ticks are placed on the same filters_ as boxes_, so OnCheck and Where take them in
        // too. They get a separate form so that the two buttons can follow them inside the group.
        Form kinds = filters_.Place({KindsFilter()});
        kinds.Add({Across{bTickAll, bClearAll, Stretch}});
        pFilter.With(Across{
            boxes_,
            Group{"Transaction Types", kinds},
            Stack{bOK, bCancel, bClear, Stretch},
        });
        Stack all{Across{bFilter, Stretch, CloseButton()}, pFilter};
        all.Add(gList, 1);
        all.AttachTo(this);
        SetPreferredSize(1000, 560);
    }

    // Makes a ticked box for each kind, whose condition is that TranType equals that kind. The
    // refusal text is for the case where no box is ticked.
    static Filter KindsFilter() {
        std::vector<Filters::Tick> ticks;
        for (const Kind& kind : kKinds)
            ticks.push_back(Filters::Tick(QString("cb") + kind.kind, kind.caption)
                                .Checked()
                                .When(Equals(Tran.TranType.Name(), QString(kind.kind))));
        return Filters::Kinds{.ticks = ticks,
                              .refusal = "Please choose at least one transaction type before continuing.",
                              .coverAllRows = false};
    }

    // Visibility and enabling are changed before the focus moves, because Qt gives no focus to a
    // disabled button. Moving the focus first would leave it off bFilter when the panel closes.
    void ShowFilter(bool shown) {
        pFilter.setVisible(shown);
        gList.setVisible(!shown);
        bFilter.setEnabled(!shown);
        shown ? filters_["eDebtorId"].Focus() : bFilter.setFocus();
    }

    // A refused filter returns before the panel is hidden, so the user can correct the boxes while
    // the rows of the last search stay as they were.
    void Apply() {
        try {
            filters_.OnCheck();
        } catch (const UserError& refusal) {
            return Information(refusal.Message());
        }
        ShowFilter(false);
        // Created after the check, so that a refusal message is not shown under the wait cursor.
        const WaitCursor busy;
        FilterRows(tTran, filters_.Where());
        tTran.First();
        // ShowFilter(false) has just put the focus on the Filter button; this moves it on to the
        // rows found, and so has to come later.
        gList.setFocus();
    }

    void Clear() {
        for (const char* box : {"eDebtorId", "eClientId", "eOrderNo", "eFrom", "eTo", "eDelivery", "eExtra"})
            filters_[box].Clear();
        filters_["eDebtorId"].Focus();
    }

    // Changes the boxes only. The list follows when OK is pressed.
    void TickAll(bool ticked) {
        for (const Kind& kind : kKinds)
            filters_[QString("cb") + kind.kind].SetValue(ticked);
    }

    // Members are built in the order of their declaration: the table comes before the grid that is
    // built on it.
    CompanyTable& tTran;
    Grid gList{"gList", tTran};
    Panel pFilter{"pFilter"};
    // Has to stay above boxes_, whose initialiser already calls Place on it.
    FilterPanel filters_{office_, *this};
    // Each box restricts the documents by its column; the kinds are placed apart, in a group of their own.
    Form boxes_ = filters_.Place({
        Filters::Lookup{"eDebtorId", "Customer", Lists::Customers, "DebCredId"},
        Filters::Lookup{"eClientId", "Client", Lists::Clients, "ClientId"},
        Filters::Text{"eOrderNo", "Cust Order No", "OrderNo"},
        Filters::Dates{"eFrom", "eTo", "Order Date From", "Order Date To", "TranDate"},
        Filters::Dates{"eReqFrom", "eReqTo", "Required From", "Required To", "RequiredDate"},
        Filters::Text{"eDelivery", "Delivery Address", "DeliveryAddress"},
        Filters::Text{"eExtra", "Extra Information", "ExtraInfo"},
    });
    Button bTickAll{"bTickAll", "Tick All", [this] { TickAll(true); }};
    Button bClearAll{"bClearAll", "Clear All", [this] { TickAll(false); }};
    Button bFilter{"bFilter", "&Filter", [this] { ShowFilter(true); }};
    Button bOK{"bFilterOK", "OK", [this] { Apply(); }};
    // Hides the panel without restoring the boxes. Values changed before Cancel are still there
    // when the panel opens again, though the list was not filtered by them.
    Button bCancel{"bFilterCancel", "Cancel", [this] { ShowFilter(false); }};
    Button bClear{"bFilterClear", "Clear", [this] { Clear(); }};
};

}  // namespace

// The name repeats the one the constructor gives to KovraWindow, so the two are changed together.
void RegisterFindTransactions(WindowRegistry& registry) {
    registry.AddChild<FindTransactions>("feFindDebTran");
}

}  // namespace kovra

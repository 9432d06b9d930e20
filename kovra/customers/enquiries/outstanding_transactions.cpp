// Customers' orders, invoices and credits that are not yet paid or used up.

#include "kovra/common/accounts/outstanding_list.h"
#include "kovra/customers/enquiries/enquiries.h"
#include "kovra/procs/conditions.h"
#include "kovra/procs/derived_fields.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The report's column list and its summed fields refer to these calculated fields by their text,
// such as "calcTranTotal" and "Owing". Renaming one here means renaming it there.
constexpr Column<double> Owing{"Owing", FieldType::Currency};
constexpr Column<double> CalcTranTotal{"calcTranTotal", FieldType::Currency};
constexpr Column<double> Paid{"Paid", FieldType::Currency};
constexpr Column<QString> Kind{"Type"};
constexpr Column<double> TranCostValue{"TranCostValue", FieldType::Currency};
constexpr Column<QString> Client{"Client"};

// One choice of the Show What group: the caption of its box, the kind of document it selects, and
// the name shown in the Transaction column.
struct Shown {
    const char* caption;
    const char* kind;
    const char* name;
    bool credit;
};
// The positions carry meaning. The first two are ticked at the start, ShowTotalsFor reads
// positions 2 and 3 as the credits, and the number is part of the name under which a choice is
// kept. Inserting a row in the middle would attach kept choices to other kinds.
constexpr Shown kShown[] = {
    {"Orders", TranKind::Order, "Order", false},
    {"Invoices", TranKind::Invoice, "Invoice", false},
    {"Credits", TranKind::CustomerCredit, "Credit", true},
    {"Credits (Fin)", TranKind::FinalCustomerCredit, "Credit (Fin)", true},
};

// Decides the sign of a document's amounts, for open and finalised credits alike.
bool IsCredit(const QString& kind) {
    return kind == TranKind::CustomerCredit || kind == TranKind::FinalCustomerCredit;
}

// Its choices are kept under the names of the items of the group: "cgShow_Item_0".
class ShowItem : public CheckBox {
public:
    using CheckBox::CheckBox;
    // The object name is the key, so the names given in the constructor must stay as they are for
    // kept choices to be found again.
    QString StateKey() const override { return objectName(); }
};

// Refresh gathers the kinds, filters and account type and passes them to Show, which returns the
// sums for the labels. The calculated fields give credits a negative total, so that they reduce
// the sum instead of adding to it.
class OutstandingTransactions : public OutstandingList {
public:
    explicit OutstandingTransactions(Office& office)
        : OutstandingList(office, "feDOutstand", "Customers Outstanding Transactions", Condition::Nothing(),
                          {.reportName = "Outstanding Orders and Invoices",
                           .title = "Customers Outstanding Transactions Report",
                           .columns = {{"Tran No", "TranNo"},
                                       {"Customer", "Customer"},
                                       {"Tran Type", "Type"},
                                       {"Order Date", "TranDate"},
                                       {"Inv Date", "FinalisedDate"},
                                       {"Tran Total", "calcTranTotal"},
                                       {"Owing", "Owing"},
                                       {"Req Date", "RequiredDate"},
                                       {"Branch", "Branch"}},
                           .summed = {"calcTranTotal", "Owing"}}) {
        // The calculated fields come before the columns that show them. Likewise the boxes of
        // cgShow are made before Arrange, which puts them in the layout and would otherwise find
        // none.
        AddFields();
        AddColumns();
        for (size_t n = 0; n < std::size(kShown); ++n) {
            cgShow.emplace_back(std::make_unique<ShowItem>(QString("cgShow_Item_%1").arg(n), kShown[n].caption, n < 2));
            Remember(*cgShow.back());
            // A changed box alters at once which totals are visible, but the rows stay until the
            // next Refresh.
            cgShow.back()->Changed += [this] { ShowTotalsFor(); };
        }
        Arrange();
        gOutstanding.SetTools({.grouping = true});
        RememberLayout(gOutstanding);
        OnKey(Qt::Key_F5, [this] { Refresh(); });
        // Called once directly, so that the labels fit the ticks the boxes start with, before any
        // of them has changed.
        ShowTotalsFor();
    }

private:
    void AddFields() {
        AddTranFields(company_, tTran, Debtors.Company);
        AddLookupField(company_, tTran, Client, Tran.ClientId, Clients.Company);
        tTran.AddCalculated(Owing, [this] { return OwingOn(IsCredit(tTran.Get(Tran.TranType))); });
        // The amount is rounded first and then given its sign. An invoice of 200.00 and a credit
        // of 50.00 become 200.00 and -50.00, which add up to 150.00.
        tTran.AddCalculated(CalcTranTotal, [this] {
            const double total = Round2(tTran.Get(Tran.TranTotal));
            return IsCredit(tTran.Get(Tran.TranType)) ? -total : total;
        });
        // Derived from the other two calculated fields and not stored: a total of 110.00 with
        // 30.00 owing gives 80.00 paid. The difference is rounded again because subtracting
        // doubles can leave a tiny remainder.
        tTran.AddCalculated(
            Paid, [this] { return Round2(tTran.FieldOf(CalcTranTotal).AsFloat() - tTran.FieldOf(Owing).AsFloat()); });
        // A kind that is not in kShown gives an empty name. Refresh loads only kinds from that
        // table, so the rows it asks for have one.
        tTran.AddCalculated(Kind, [this] {
            for (const Shown& shown : kShown) {
                if (tTran.Get(Tran.TranType) == shown.kind)
                    return QString(shown.name);
            }
            return QString();
        });
        // Values the document's lines at the cost price now on the stock record. Each line is
        // rounded before it is added: three lines of 0.334 count 0.33 each and give 0.99, where
        // rounding only the sum would give 1.00. The lines are read anew each time the field is
        // worked out.
        tTran.AddCalculated(TranCostValue, [this] {
            double cost = 0;
            for (const Records& line : company_.Range(TranDetail, TranKeyOf(tTran)))
                cost += Round2(line.Get(TranDetail.DefQty) *
                               company_.Lookup(Stock.CostPrice, {line.Get(TranDetail.StockId)}));
            return Round2(cost);
        });
    }

    void AddColumns() {
        // The part after the semicolon is for negative amounts, which credits bring in: -50 is
        // shown as -$50.00.
        constexpr char kMoney[] = "$,0.00;-$,0.00";
        gOutstanding.Add(Tran.TranNo, "Tran No").SetWidth(9);
        gOutstanding.Add(Derived::Company, "Customer").SetWidth(22);
        gOutstanding.Add(Client, "Client").SetWidth(12);
        gOutstanding.Add(Kind, "Transaction").SetWidth(11);
        gOutstanding.Add(Tran.TranDate, "Order Date").SetWidth(11);
        gOutstanding.Add(Tran.RequiredDate, "Req Date").SetWidth(11);
        gOutstanding.Add(Tran.FinalisedDate, "Inv Date").SetWidth(11);
        gOutstanding.Add(CalcTranTotal, "Tran Total").SetWidth(12).SetFormat(kMoney);
        gOutstanding.Add(Paid, "Amount Paid").SetWidth(12).SetFormat(kMoney);
        gOutstanding.Add(Owing, "Owing").SetWidth(12).SetFormat(kMoney);
        gOutstanding.Add(Derived::Branch, "Branch").SetWidth(12);
        gOutstanding.Add(Derived::Staff, "Staff").SetWidth(10);
        for (const auto& [column, caption] :
             std::initializer_list<std::pair<AnyColumn, const char*>>{{Tran.TaxTotal, "GST"},
                                                                      {Tran.DeliveryCharge, "Delivery Charge"},
                                                                      {Tran.DeliveryAddress, "Delivery Address"},
                                                                      {Tran.OrderNo, "Order No"},
                                                                      {Tran.TaxExempt, "Tax Exempt"},
                                                                      {Tran.Discount, "Discount"},
                                                                      {Tran.JobNo, "Job No"},
                                                                      {Tran.ExtraInfo, "Extra Info"},
                                                                      {Tran.Sample, "Sample"},
                                                                      {Derived::Supervisor, "Supervisor"},
                                                                      {TranCostValue, "Cost Value"}})
            gOutstanding.Add(column, caption).Hide();
    }

    void Arrange() {
        // A filter is a function that puts boxes on the panel and returns their lines. This one
        // runs the supervisor lookup and appends the account type to its first line, so that both
        // share a row. The account type adds no condition of its own; Refresh reads it directly.
        const Filter supervisorAndType = [this](FilterPanel& panel) {
            FormLines lines = Filters::Lookup{"eSupervisor", "Supervisor", Lists::Supervisors, "SupervisorId"}(panel);
            lines.front().insert(lines.front().end(), {"Acct Type", eAcctType});
            return lines;
        };
        const Form boxes = filters_.Place({
            Filters::Beside(Filters::Lookup{"eDebtorId", "Customer", Lists::Customers, "DebCredId"},
                            Filters::Lookup{"eClientId", "Client", Lists::Clients, "ClientId"}),
            Filters::Beside(Filters::Lookup{"eBranch", "Branch", Lists::Branches, "BranchId"},
                            Filters::Lookup{"eStaff", "Sales Person", Lists::Staff, "StaffId"}),
            supervisorAndType,
            Filters::Text{"eJobNo", "Job No", "JobNo", Letters::AsTyped},
            Filters::Dates{"eReqFrom", "eReqTo", "Required From", "Required To", "RequiredDate"},
        });
        dynamic_cast<ListLookup&>(filters_["eDebtorId"]).SearchWith(Windows::CustomerSearch);
        Stack show;
        for (const auto& box : cgShow)
            show.Add(box.get());
        Stack all{Across{
            boxes,
            Group{"Show What...", show},
            Stack{bRefresh, print_.bPrint, CloseButton(), Stretch},
        }};
        all.Add(gOutstanding, 1);
        all.Add(Across{Stretch, lTotalsCaption, lTotal, lPaidCaption, lPaid, lOwingCaption, lOwing});
        all.AttachTo(this);
        SetPreferredSize(1100, 600);
        // Begins with "All Customers", for which Refresh sets no account filter.
        eAcctType.SetIndex(0);
    }

    // Amounts paid and owing mean nothing added up with credits.
    void ShowTotalsFor() {
        // Positions 2 and 3 are the open and the finalised credits of kShown.
        const bool credits = cgShow[2]->Checked() || cgShow[3]->Checked();
        for (QWidget* label : std::initializer_list<QWidget*>{&lPaidCaption, &lPaid, &lOwingCaption, &lOwing})
            label->setVisible(!credits);
    }

    void Refresh() override {
        // F5 can arrive while a box is still being edited. Moving the focus makes that box lose it
        // before the filters are read.
        bRefresh.setFocus();
        std::vector<Value> kinds;
        for (size_t n = 0; n < std::size(kShown); ++n) {
            if (cgShow[n]->Checked())
                kinds.emplace_back(QString(kShown[n].kind));
        }
        // With nothing ticked there is no kind to ask for. Returning here leaves the rows and
        // totals of the last run in place.
        if (kinds.empty()) {
            cgShow.front()->setFocus();
            return ErrorInfo("Please choose a transaction type in the \"Show What\".");
        }

        // These two conditions hold for every run, and what the user filled in is added to them.
        Conditions conditions{Condition::In("TranType", kinds), "FullyPaid = False"};
        conditions << filters_.Where();

        const int type = eAcctType.Index();
        // The account type belongs to the customer and not to the document, so it is tested row by
        // row through a lookup instead of being one of the conditions. For all customers the
        // filter stays unset.
        Dataset::RecordFilter keep;
        if (type > 0) {
            // Index 0 means all customers, so the letters begin at index 1: "Layby" is 2 and takes
            // position 1, the L. The order of eAcctType's items and that of the letters must
            // agree.
            const QString letter = QString("ALC")[type - 1];
            keep = [this, letter] {
                return company_.Lookup(Debtors.AccountType, {tTran.Get(Tran.DebCredId)}) == letter;
            };
        }
        // The sums come back in the order the columns are listed here, which the three labels
        // below rely on.
        const std::vector<double> sums = Show(conditions, keep, {CalcTranTotal, Paid, Owing});
        lTotal.SetText(MoneyText(sums[0]));
        lPaid.SetText(MoneyText(sums[1]));
        lOwing.SetText(MoneyText(sums[2]));
    }

    ComboBox eAcctType{"eAcctType", Numbered({"All Customers", "Account", "Layby", "Cash"})};
    // Held by pointer, so a box keeps its address while the vector grows; Remember and the layout
    // are given the boxes themselves.
    std::vector<std::unique_ptr<CheckBox>> cgShow;
    Label lTotalsCaption{"lTotalsCaption", "Total Transactions"};
    Label lTotal{"lTotal"};
    Label lPaidCaption{"lPaidCaption", "Total Paid"};
    Label lPaid{"lPaid"};
    Label lOwingCaption{"lOwingCaption", "Total Owing"};
    Label lOwing{"lOwing"};
};

}  // namespace

void RegisterOutstandingTransactions(WindowRegistry& registry) {
    registry.AddChild<OutstandingTransactions>("feDOutstand");
}

}  // namespace kovra

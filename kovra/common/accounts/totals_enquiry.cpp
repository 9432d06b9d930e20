/*
 * Sums the Tran rows of the ticked kinds over an optional date range and branch, and shows the
 * result in read-only boxes. The constructor makes one tick box per kind of the definition, sets
 * the dates and then lays out the window; nothing is summed until Calculate runs from its button.
 * Calculate collects the kinds, builds the SELECT and its conditions from the current boxes, binds
 * the parameters and fills the totals.
 */
#include "kovra/common/accounts/totals_enquiry.h"

#include "kovra/common/kovra_window.h"
#include "kovra/procs/accounts/periods.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

class TotalsEnquiry : public KovraWindow {
public:
    TotalsEnquiry(Office& office, const TotalsEnquiryDef& enquiry)
        : KovraWindow(office, enquiry.window, enquiry.caption), enquiry_(enquiry) {
        // boxes_ runs parallel to enquiry_.kinds, and Calculate pairs the two by index. Arrange
        // lays these boxes out, so it must come after this loop.
        for (const TotalledKind& kind : enquiry.kinds)
            Remember(*boxes_.emplace_back(std::make_unique<CheckBox>(kind.box, kind.caption, true)));
        // The side is told by its address, so a customer definition must refer to kCustomers
        // itself; a copy of it would be given the creditors' date.
        const Date posting =
            &enquiry.side == &kCustomers ? DebtorSystemDate(company_, false).date : CreditorSystemDate(company_, false);
        eFrom.SetValue(posting.StartOfMonth());
        eTo.SetValue(posting.EndOfMonth());
        Arrange();
    }

private:
    void Arrange() {
        Form period{{"Date From", eFrom}, {"Date To", eTo}};
        if (enquiry_.byBranch)
            period.Add({"Branch", eBranch});
        Stack include;
        for (const auto& box : boxes_)
            include.Add(box.get());
        const char* totalCaption = enquiry_.credits ? "Credits Total" : "Sales Total";
        Form results{{enquiry_.totalCaption ? enquiry_.totalCaption : totalCaption, eTotal}};
        if (enquiry_.credits)
            results.Add({"Handling Charges Total", eHandling});
        Stack all{SideBySide{period, Group{"Include", include}}};
        if (enquiry_.exTax)
            all.Add(cbGstEx);
        all.Add(results);
        all.Add(Buttons{bCalculate, Stretch, CloseButton()});
        all.AttachTo(this);
        for (MoneyEdit* box : {&eTotal, &eHandling}) {
            box->SetReadOnly();
            box->setFocusPolicy(Qt::NoFocus);
        }
    }

    void Calculate() {
        std::vector<Value> kinds;
        const TotalledKind* only = nullptr;
        for (size_t n = 0; n < boxes_.size(); ++n) {
            if (boxes_[n]->Checked()) {
                kinds.emplace_back(QString(enquiry_.kinds[n].kind));
                // Ends up non-null just when one kind is ticked: the first tick sets it, a second
                // makes the size 2 and clears it.
                only = kinds.size() == 1 ? &enquiry_.kinds[n] : nullptr;
            }
        }
        // The focus goes to the first box, so a definition must list at least one kind.
        if (kinds.empty()) {
            boxes_.front()->setFocus();
            return Information("Please choose what to include.");
        }

        // A document of 110 with tax of 10 adds 100 to the total when the box is ticked, else 110.
        const QString total = cbGstEx.Checked() ? "TranTotal-TaxTotal" : "TranTotal";
        QString select = enquiry_.credits
                             ? QString("SELECT SUM(%1) AS CreditTotal, SUM(DeliveryCharge) AS HandTotal").arg(total)
                             : QString("SELECT SUM(%1) AS SalesTotal").arg(total);
        Conditions conditions{Condition::In("Tran.TranType", kinds)};
        if (enquiry_.byBranch && !eBranch.IsEmpty())
            conditions << Equals("Tran.BranchId", eBranch.GetValue());
        const QString dated = only && only->finalised ? "Tran.FinalisedDate" : "Tran.TranDate";
        // An empty date leaves that end of the period open; a date that is given is itself
        // included.
        if (!eFrom.IsEmpty())
            conditions << Compared(dated, ">=", eFrom.GetValue());
        if (!eTo.IsEmpty())
            conditions << Compared(dated, "<=", eTo.GetValue());

        Condition::Parameters parameters;
        // SqlText fills `parameters` while it writes the conditions, so it has to run before the
        // loop that binds them.
        CompanyQuery sums(company_, select + "  FROM Tran  WHERE " + AllOf(conditions).SqlText(parameters));
        for (const auto& [name, value] : parameters)
            sums.SetParam(name, value);
        const WaitCursor busy;
        sums.Open();
        eTotal.SetValue(Round2(sums.Get(Column<double>{enquiry_.credits ? "CreditTotal" : "SalesTotal"})));
        if (enquiry_.credits)
            eHandling.SetValue(Round2(sums.Get(Column<double>{"HandTotal"})));
    }

    const TotalsEnquiryDef enquiry_;
    DateEdit eFrom{"eFrom"};
    DateEdit eTo{"eTo"};
    ListLookup eBranch{"eBranch", office_, Lists::Branches};
    std::vector<std::unique_ptr<CheckBox>> boxes_;
    CheckBox cbGstEx{"cbGstEx", "Show Total as GST Ex"};
    MoneyEdit eTotal{"eTotal"};
    MoneyEdit eHandling{"eHandling"};
    Button bCalculate{"bCalculate", "C&alculate", [this] { Calculate(); }};
};

}  // namespace

void RegisterTotalsEnquiry(WindowRegistry& registry, const TotalsEnquiryDef& enquiry) {
    // The definition is captured by value and may be a temporary, but its `side` is a reference,
    // whose object must outlive the registry.
    registry.AddChild(enquiry.window,
                      [enquiry](Office& office) { return std::make_unique<TotalsEnquiry>(office, enquiry); });
}

}  // namespace kovra

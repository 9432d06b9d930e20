/*
 * Shows customer adjustments, both open and finalised, and opens the chosen one in the adjustment
 * dialog. The constructor does all the work: the extra fields and the filter go onto tTran before
 * it is opened, then the rows and columns are set up on it. Editing hands a key to the dialog and
 * gives the number that comes back to the list. Registering the list registers the dialog too.
 */
#include "kovra/common/frames/list_window.h"
#include "kovra/customers/adjustments/adjustments.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"

namespace kovra {
namespace {

class AdjustmentList : public ListWindow {
public:
    explicit AdjustmentList(Office& office) : ListWindow(office, "fDAdjust", "Customer Adjustments") {
        AddTranFields(company_, tTran, Debtors.Company);
        FilterRows(tTran, {"TranType = 'LDA' or TranType = 'FDA'"});
        tTran.Open();
        SetRows(tTran, Tran.TranNo);
        AddColumns({{Tran.TranNo, "Adjustment No"},
                    {Derived::Company, "Customer"},
                    {Tran.TranDate, "Adjustment Date"},
                    {Derived::Staff, "Adjustment"},
                    {Tran.TaxTotal, "GST"},
                    {Tran.TranTotal, "Amount (Inc GST)"}});
        AddHiddenColumns({{Tran.TaxExempt, "Exempt"},
                          {Tran.FinalisedDate, "Finalised"},
                          {Tran.TranType, "Type"},
                          {Tran.ExtraInfo, "Comment"}});

        SearchByText("Customer Adjustments");
        EditWith([this](const Value& number) {
            // A null number stands for a new adjustment and becomes an empty key. Otherwise the
            // key is taken from the row on which tTran stands, not from the number itself.
            const auto adjustment = number.IsNull() ? std::nullopt : std::optional(TranKeyOf(tTran));
            return Value(office_.Ask(Windows::AdjustmentRecord, adjustment));
        });
        bEdit.setText("&View");
        Arrange();
        SetPreferredSize(900, 480);
    }

private:
    CompanyTable tTran{company_, Tran};
};

}  // namespace

void RegisterCustomerAdjustments(WindowRegistry& registry) {
    registry.AddChild<AdjustmentList>("fDAdjust");
    RegisterCustomerAdjustmentDialog(registry);
}

}  // namespace kovra

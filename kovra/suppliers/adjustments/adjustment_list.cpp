/*
 * Lists supplier adjustments, open and final, and opens the chosen one in the record dialog. The
 * constructor adds the derived fields and the filter, opens the table, and then sets up the
 * columns, searches and editing on it. Registering the list registers the dialog too, since the
 * list asks for it by key.
 */
#include "kovra/common/frames/list_window.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/suppliers/adjustments/adjustments.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

class AdjustmentList : public ListWindow {
public:
    explicit AdjustmentList(Office& office) : ListWindow(office, "fCAdjust", "Supplier Adjustments") {
        AddTranFields(company_, tTran, Creditors.Company);
        // Set before the table is opened, so the list starts with no rows of other kinds.
        FilterRows(tTran,
                   {Condition::In("TranType", {TranKind::SupplierAdjustment, TranKind::FinalSupplierAdjustment})});
        tTran.Open();
        SetRows(tTran, Tran.TranNo);
        AddColumns({{Tran.TranNo, "Adj. No"},
                    {Derived::Company, "Supplier"},
                    {Tran.TranDate, "Adj. Date"},
                    {Derived::Staff, "Adjustment"},
                    {Tran.TaxTotal, "GST"},
                    {Tran.TranTotal, "Total"}});
        AddHiddenColumns({{Tran.TaxExempt, "Exempt"},
                          {Tran.FinalisedDate, "Finalised"},
                          {Tran.TranType, "Type"},
                          {Tran.ExtraInfo, "Comment"}});

        SearchByPrefix({{"Adjustment No", Tran.TranNo, &Tran.primary},
                        {"Supplier", Tran.DebCredId, &Tran.iDebCredTranNo},
                        {"Adjustment Date", Tran.TranDate, &Tran.iTranDate},
                        {"Adjustment Code", Tran.StaffId, &Tran.primary}});
        // A null number asks for a new adjustment. Otherwise the key comes from the current row,
        // because the dialog needs the type as well as the number. The number it gives back is
        // returned to the list.
        EditWith([this](const Value& number) {
            const auto adjustment = number.IsNull() ? std::nullopt : std::optional(TranKeyOf(tTran));
            return Value(office_.Ask(Windows::SupplierAdjustmentRecord, adjustment));
        });
        bEdit.setText("&View");
        Arrange();
        SetPreferredSize(900, 480);
    }

private:
    CompanyTable tTran{company_, Tran};
};

}  // namespace

void RegisterSupplierAdjustments(WindowRegistry& registry) {
    registry.AddChild<AdjustmentList>("fCAdjust");
    RegisterSupplierAdjustmentDialog(registry);
}

}  // namespace kovra

/*
 * Lists a ledger's open and final adjustments together and opens one, or a new one, in the dialog
 * registered under the definition's record. The definition supplies kinds, captions and manner of
 * searching, so the same window serves either ledger. The list does no editing itself: it passes
 * the current row's key to the dialog and hands back the number that comes from it.
 */
#include "kovra/common/accounts/adjustment_windows.h"
#include "kovra/common/frames/list_window.h"
#include "kovra/procs/derived_fields.h"

namespace kovra {
namespace {

class AdjustmentList : public ListWindow {
public:
    AdjustmentList(Office& office, const AdjustmentDef& def)
        : ListWindow(office, def.list, def.listCaption), def_(def) {
        // Adds the derived fields ahead of Open; the account and Adjustment columns below show
        // them.
        AddTranFields(company_, tTran, def.accountName);
        FilterRows(tTran, {Condition::In("TranType", {def.openKind, def.finalKind})});
        tTran.Open();
        SetRows(tTran, Tran.TranNo);
        AddColumns({{Tran.TranNo, def.columns.number},
                    {Derived::Company, def.columns.account},
                    {Tran.TranDate, def.columns.date},
                    {Derived::Staff, "Adjustment"},
                    {Tran.TaxTotal, "GST"},
                    {Tran.TranTotal, def.columns.total}});
        AddHiddenColumns({{Tran.TaxExempt, "Exempt"},
                          {Tran.FinalisedDate, "Finalised"},
                          {Tran.TranType, "Type"},
                          {Tran.ExtraInfo, "Comment"}});

        if (def.searchByText) {
            SearchByText(def.listCaption);
            FocusTypedNumber();
        } else {
            SearchByPrefix({{"Adjustment No", Tran.TranNo, &Tran.primary},
                            {def.columns.account, Tran.DebCredId, &Tran.iDebCredTranNo},
                            {"Adjustment Date", Tran.TranDate, &Tran.iTranDate},
                            {"Adjustment Code", Tran.StaffId, &Tran.primary}});
        }
        // A null number asks for a new adjustment. Otherwise the key is taken from the current
        // row, as the dialog needs the kind beside the number.
        EditWith([this](const Value& number) {
            const auto adjustment = number.IsNull() ? std::nullopt : std::optional(TranKeyOf(tTran));
            return Value(office_.Ask(def_.record, adjustment));
        });
        bEdit.setText("&View");
        Arrange();
        SetPreferredSize(900, 480);
    }

private:
    // Held by reference, as EditWith reads the record key from it long after construction.
    const AdjustmentDef& def_;
    CompanyTable tTran{company_, Tran};
};

}  // namespace

void RegisterAdjustmentList(WindowRegistry& registry, const AdjustmentDef& def) {
    registry.AddChild(def.list, [&def](Office& office) { return std::make_unique<AdjustmentList>(office, def); });
}

}  // namespace kovra

/*
 * Shows the Tran rows of an open and a finalised kind in a grid whose captions, optional columns
 * and buttons come from a PaymentListDef. The constructor does the whole set-up: the table is
 * filtered and opened, then columns, search, editing and deletion are attached to it. Later work
 * runs in the callbacks given there, which read the focused row of tTran and the definition.
 */
#include "kovra/common/accounts/payment_list.h"

#include "kovra/common/frames/list_window.h"
#include "kovra/procs/derived_fields.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

class PaymentList : public ListWindow {
public:
    PaymentList(Office& office, const PaymentListDef& def) : ListWindow(office, def.list, def.caption), def_(def) {
        AddTranFields(company_, tTran, def.accountName);
        FilterRows(tTran, {Kinds(), Recent()});
        tTran.Open();
        SetRows(tTran, Tran.TranNo);
        AddColumns({{Tran.TranNo, def.columns.number},
                    {Tran.TranDate, def.columns.date},
                    {Derived::Company, def.columns.account},
                    {Derived::ReceiptType, def.columns.type},
                    {Tran.Discount, def.columns.discount},
                    {Tran.Payment, def.columns.amount}});
        if (def.kindShown)
            AddColumns({{Tran.TranType, "Type"}});
        else
            gList.AddComputed("Fin", "Fin.", FieldType::Boolean,
                              [this] { return tTran.Get(Tran.TranType) == def_.finalKind; });
        AddHiddenColumns({{Derived::Staff, "Salesperson"}, {Tran.OrderNo, "Cheque No"}, {Tran.JobNo, "Bank"}});
        if (def.parentTranHidden)
            AddHiddenColumns({{Tran.ParentTran}});
        if (def.newestFirst)
            gList.SortBy(gList.FindColumn(Tran.TranNo.Name()), true);

        if (def.searchWithSwitch)
            SearchByTextWithSwitch();
        else
            SearchByText(def.caption);
        FocusTypedNumber();
        // A row that has a number is opened by its key; a null number passes no key to the dialog.
        // The dialog's answer goes back to the list as a Value.
        EditWith([this](const Value& number) {
            const auto payment = number.IsNull() ? std::nullopt : std::optional(TranKeyOf(tTran));
            return Value(office_.Ask(def_.record, payment));
        });
        AddDeleteButton({
            .what = "receipt number",
            .name = [this] { return QString::number(tTran.Get(Tran.TranNo)); },
            .inUse = [this] { return tTran.Get(Tran.TranType) == def_.openKind ? QString() : def_.finalised; },
            .refusedAs = MessageKind::Information,
            .remove =
                [this] {
                    const WaitCursor busy;
                    // The check in inUse judges the row as the list has it, while deleteOpen can
                    // still find that the payment is no longer open. The same refusal is then
                    // shown.
                    if (!def_.deleteOpen(company_, tTran.Get(Tran.TranNo)))
                        Information(def_.finalised);
                },
        });
        if (def.email)
            AddRowButton("bEMail", "E&Mail", [this] { def_.email(company_, tTran); });
        if (def.daysListed != 0)
            AddButton("bLoadAll", "Load All", [this] {
                const WaitCursor busy;
                // Setting the filter again without Recent() lifts the date limit. Kinds() has to
                // stay, or other Tran rows would join the payments.
                FilterRows(tTran, {Kinds()});
            });
        Arrange();
        SetPreferredSize(900, 480);
    }

private:
    Condition Kinds() const { return Condition::In("TranType", {def_.openKind, def_.finalKind}); }
    Condition Recent() const {
        // With 30 days listed, on 31 March the rows dated from 1 March on are kept, that day
        // included.
        return def_.daysListed == 0 ? Condition() : Compared("TranDate", ">=", Today() - def_.daysListed);
    }

    const PaymentListDef& def_;
    CompanyTable tTran{company_, Tran};
};

}  // namespace

void RegisterPaymentList(WindowRegistry& registry, const PaymentListDef& def) {
    registry.AddChild(def.list, [&def](Office& office) { return std::make_unique<PaymentList>(office, def); });
}

}  // namespace kovra

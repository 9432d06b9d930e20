#include "kovra/common/frames/list_window.h"
#include "kovra/customers/money/money.h"
#include "kovra/customers/money/receipt_form.h"
#include "kovra/posting/accounts/receipts.h"
#include "kovra/procs/derived_fields.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

const Condition kReceipts = Condition::In("TranType", {TranKind::Receipt, TranKind::FinalReceipt});
constexpr int kDaysListed = 400;

class ReceiptList : public ListWindow {
public:
    ReceiptList(Office& office, const char* name) : ListWindow(office, name, "Customer Receipts") {
        AddTranFields(company_, tTran, Debtors.Company);
        FilterRows(tTran, {kReceipts, Compared("TranDate", ">=", Today() - kDaysListed)});
        tTran.Open();
        SetRows(tTran, Tran.TranNo);
        AddColumns({{Tran.TranNo, "Receipt No"},
                    {Tran.TranDate, "Receipt Date"},
                    {Derived::Company, "Customer Id"},
                    {Derived::ReceiptType, "Receipt Type"},
                    {Tran.Discount},
                    {Tran.Payment},
                    {Tran.TranType, "Type"}});
        AddHiddenColumns(
            {{Derived::Staff, "Salesperson"}, {Tran.OrderNo, "Cheque No"}, {Tran.JobNo, "Bank"}, {Tran.ParentTran}});
        // The newest receipt first, and the list opens on it.
        gList.SortBy(gList.FindColumn(Tran.TranNo.Name()), true);

        SearchByTextWithSwitch();
        EditWith([this](const Value& number) {
            const auto receipt = number.IsNull() ? std::nullopt : std::optional(TranKeyOf(tTran));
            return Value(office_.Ask(Windows::ReceiptRecord, receipt));
        });
        AddRowButton("bDelete", "&Delete", [this] { Delete(); });
        AddRowButton("bEMail", "E&Mail", [this] { EMailReceipt(company_, tTran); });
        AddButton("bLoadAll", "Load All", [this] {
            const WaitCursor busy;
            FilterRows(tTran, {kReceipts});
        });
        Arrange();
        SetPreferredSize(900, 480);
    }

private:
    void Delete() {
        const TranKey receipt = TranKeyOf(tTran);
        const bool open = receipt.type == TranKind::Receipt;
        if (open && !ConfirmDelete("receipt number", QString::number(receipt.no)))
            return;
        if (!open || !DeleteOpenReceipt(company_, receipt.no))
            Information("This receipt has been finalisd. Cannot delete.");
        Reload(tTran);
    }

    CompanyTable tTran{company_, Tran};
};

}  // namespace

void RegisterReceiptList(WindowRegistry& registry) {
    registry.AddChild<ReceiptList>("fDPayments");
}

}  // namespace kovra

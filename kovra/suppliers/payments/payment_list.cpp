#include "kovra/common/frames/list_window.h"
#include "kovra/posting/accounts/supplier_payments.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/suppliers/payments/payments.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

class PaymentList : public ListWindow {
public:
    explicit PaymentList(Office& office) : ListWindow(office, "fCPayments", "Supplier Payments") {
        AddTranFields(company_, tTran, Creditors.Company);
        FilterRows(tTran, {Condition::In("TranType", {TranKind::SupplierPayment, TranKind::FinalSupplierPayment})});
        tTran.Open();
        SetRows(tTran, Tran.TranNo);
        AddColumns({{Tran.TranNo, "Payment No."},
                    {Tran.TranDate, "Payment Date"},
                    {Derived::Company, "Supplier"},
                    {Derived::ReceiptType, "Payment Type"},
                    {Tran.Discount, "Discount"},
                    {Tran.Payment, "Amount"}});
        gList.AddComputed("Fin", "Fin.", FieldType::Boolean,
                          [this] { return tTran.Get(Tran.TranType) == TranKind::FinalSupplierPayment; });
        AddHiddenColumns({{Derived::Staff, "Salesperson"}, {Tran.OrderNo, "Cheque No"}, {Tran.JobNo, "Bank"}});

        SearchByText("Supplier Payments");
        EditWith([this](const Value& number) {
            const auto payment = number.IsNull() ? std::nullopt : std::optional(TranKeyOf(tTran));
            return Value(office_.Ask(Windows::SupplierPayment, payment));
        });
        AddRowButton("bDelete", "&Delete", [this] { Delete(); });
        Arrange();
        SetPreferredSize(900, 480);
    }

private:
    void Delete() {
        const TranKey payment = TranKeyOf(tTran);
        if (payment.type != TranKind::SupplierPayment)
            return Information("This payment has been finalisd. Cannot delete.");
        if (!Question(QString("Are you sure you want to delete receipt number \"%1\" ?").arg(payment.no)))
            return;
        const WaitCursor busy;
        if (!DeleteOpenSupplierPayment(company_, payment.no))
            Information("This payment has been finalisd. Cannot delete.");
        Reload(tTran);
    }

    CompanyTable tTran{company_, Tran};
};

}  // namespace

void RegisterPaymentList(WindowRegistry& registry) {
    registry.AddChild<PaymentList>("fCPayments");
}

void RegisterSupplierPayments(WindowRegistry& registry) {
    RegisterPaymentDialog(registry);
    RegisterPaymentList(registry);
}

}  // namespace kovra

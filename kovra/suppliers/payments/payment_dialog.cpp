// A payment to a supplier is entered, allocated and finalised here. Until it is finalised it can be saved and opened
// again; a settlement discount keeps a live credit of its own.
// Not finalised through FinaliseDocument, which takes a document of lines: a payment is one row, allocated in full.

#include "kovra/common/accounts/aged_balances.h"
#include "kovra/common/accounts/allocation_dialog.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/prints.h"
#include "kovra/posting/accounts/supplier_payments.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/counters.h"
#include "kovra/suppliers/payments/payments.h"
#include "kovra/suppliers/suppliers.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// The payment is the current row of tTran, which the edits are bound to. Any post of that row,
// whether from OK, Allocate, Finalise or Print, goes through CheckPayment before it and
// KeepDiscountCredit after it. ShowState then sets what can still be changed from the row's type.
class PaymentDialog : public KovraWindow {
public:
    PaymentDialog(Office& office, const std::optional<TranKey>& payment);

    int Result() const { return tTran.Get(Tran.TranNo); }

private:
    void Arrange();
    void CheckPayment();
    void ShowState();

    // Read from the current row at each call, so the key changes type once Finalise has moved
    // tTran to the finalised row.
    TranKey Payment() const { return TranKeyOf(tTran); }
    // The value that has to be allocated: a payment of 95.00 with a discount of 5.00 settles
    // documents worth 100.00.
    double PaidValue() const { return Round2(tTran.Get(Tran.Payment) + tTran.Get(Tran.Discount)); }
    void Save();
    // False, having said why, while the payment has no number or no supplier.
    bool Chosen();
    void Allocate();
    void Finalise();

    // Members are built in the order declared, so the tables and the setting must stay above the
    // controls, whose initialisers use them.
    CompanyTable& tTran = Table(Tran);
    CompanyTable& tAlloc = DetailTable(Allocation, tTran, {Tran.TranNo, Tran.TranType});
    const bool dateCanChange_ = company_.Setting(System.AlterDPayDate);

    ListLookup eCreditorId{"eCreditorId", office_, Lists::Suppliers, tTran[Tran.DebCredId]};
    DateEdit eTranDate{"eTranDate", tTran[Tran.TranDate]};
    MoneyEdit ePayment{"ePayment", tTran[Tran.Payment]};
    MoneyEdit eDiscount{"eDiscount", tTran[Tran.Discount]};
    ListLookup eReceiptType{"eReceiptType", office_, Lists::PaymentTypes, tTran[Tran.ReceiptTypeId]};
    // The cheque number is stored in OrderNo and the bank in JobNo, the field that holds the
    // supplier's invoice number on a purchase order.
    TextEdit eChequeNo{"eChequeNo", tTran[Tran.OrderNo]};
    TextEdit eBank{"eBank", tTran[Tran.JobNo]};
    ListLookup eStaff{"eStaff", office_, Lists::Staff, tTran[Tran.StaffId]};
    AgedBalances gFinancials{company_, kSuppliers, "Supplier Financials"};
    Grid gAlloc{"gAlloc", tAlloc};
    MoneyEdit* eAlloc = ShownAmount("eAlloc");
    Button bAllocate{"bAllocate", "&Allocate", [this] { Allocate(); }};
    Button bFinalise{"bFinalise", "&Finalise", [this] { Finalise(); }};
    // Saved first, so that a new payment has its number and the print shows what is on the screen.
    Button bPrint{"bPrint", "&Print", [this] {
                      Save();
                      PrintDocument(company_, Prints::SupplierPayment, Payment(),
                                    GetCopies(company_, System.CopiesCPay));
                  }};
};

PaymentDialog::PaymentDialog(Office& office, const std::optional<TranKey>& payment)
    : KovraWindow(office, "fCPaymentsMnt", "Supplier Payment Maintenance") {
    FilterRows(tAlloc, {"Hide = False"});
    AddPaidDocumentColumns(gAlloc);
    AddLeftOwingColumn(company_, gAlloc);
    gAlloc.Add(Allocation.Amount, "Amount");
    eCreditorId.OfferToAdd().SearchWith(Windows::SupplierSearch);
    eReceiptType.OfferToAdd({"payment type", &Rights.PaymentTypes});
    eStaff.OfferToAdd();
    Arrange();

    // An early check as the user leaves the field; CheckPayment tests the date again at posting.
    // If the ledger month starts on 1 March, 1 to 31 March pass and 1 April is cleared and
    // refused. An empty date is let through here, as CheckPayment asks for it.
    eTranDate.Exit += [this] {
        if (!tTran.Editing() || tTran.IsNull(Tran.TranDate))
            return;
        const Date first = LedgerMonth(company_, kSuppliers);
        const Date date = tTran.Get(Tran.TranDate);
        if (date >= first && date <= first.EndOfMonth())
            return;
        eTranDate.Clear();
        eTranDate.Refuse("Please choose a date within the current system month.");
    };
    tTran.OnDataChange += [this](const Field* field) {
        if (!field || field == &tTran.FieldOf(Tran.DebCredId))
            gFinancials.Show(tTran.Get(Tran.DebCredId));
    };
    tTran.BeforePost += [this] { CheckPayment(); };
    // Runs after the post because the credit is kept under the payment's key, and a new payment
    // gets its number only in CheckPayment.
    tTran.AfterPost += [this] { KeepDiscountCredit(company_, Payment()); };
    BeforeAccept += [this] { Save(); };
    // Only edits not yet posted are dropped. What Allocate or Print has already saved stays.
    BeforeReject += [this] { tTran.Cancel(); };
    IgnoreCloseBox();

    // A key that is no longer found starts a new payment, just as no key does. The number stays 0
    // until the first post, so a payment that is abandoned before then takes none.
    if (!payment || !tTran.FindKey(payment->no, payment->type)) {
        tTran.Append();
        tTran.Set(Tran.TranType, TranKind::SupplierPayment);
        tTran.Set(Tran.TranDate, Today());
    }
    gFinancials.Show(tTran.Get(Tran.DebCredId));
    ShowState();
    if (!eTranDate.isEnabled() && !eCreditorId.isEnabled())
        SetFirstFocus(OkButton());
}

void PaymentDialog::Arrange() {
    gAlloc.SetRowsShown(5).setFocusPolicy(Qt::ClickFocus);
    Stack{
        Across{
            Group{"Payment",
                  Form{
                      {"Payment No", Shown(tTran[Tran.TranNo]), "Payment Date", eTranDate},
                      {"Supplier", eCreditorId},
                      {"Amount", ePayment, "Discount", eDiscount},
                      {"Payment Type", eReceiptType, "Cheque No", eChequeNo},
                      {"Bank", eBank},
                      {"Salesperson", eStaff},
                  }},
            gFinancials,
        },
        gAlloc,
        Buttons{bAllocate, bFinalise, bPrint, Stretch, OkButton(), CancelButton()},
        Across{Stretch, "Total\nAllocated", eAlloc},
    }
        .AttachTo(this);
    SetPreferredSize(780, 480);
}

// Runs before each post of the row. The number is drawn after the checks, and only while it is 0,
// so a payment that is saved again keeps the one it has.
void PaymentDialog::CheckPayment() {
    RequireField(tTran[Tran.DebCredId], "A supplier must be chosen.");
    RequireField(tTran[Tran.TranDate], "A payment date must be entered.");
    if (!SupplierPaymentDateAllowed(company_, tTran.Get(Tran.TranDate))) {
        // A date that the user cannot type stays, or there would be no way to go on.
        if (dateCanChange_)
            eTranDate.Clear();
        RefuseField(tTran[Tran.TranDate], "Please choose a date within the current system month and not after today.");
    }
    RequireField(tTran[Tran.ReceiptTypeId], "A payment type must be chosen.");
    if (company_.Setting(System.StaffCompulsory))
        RequireField(tTran[Tran.StaffId], "A sales person must be entered.");

    if (tTran.Get(Tran.TranNo) == 0)
        tTran.Set(Tran.TranNo, GetNextTranNo(company_, SysNexts.NextCReceiptNo));
    tTran.Set(Tran.TranTotal, tTran.Get(Tran.Payment) + tTran.Get(Tran.Discount));
}

// Called again whenever the allocations or the type may have changed. A finalised payment has
// another type, which locks all these controls at once.
void PaymentDialog::ShowState() {
    const bool open = Payment().type == TranKind::SupplierPayment;
    for (QWidget* control : std::initializer_list<QWidget*>{&ePayment, &eDiscount, &eReceiptType, &eChequeNo, &eBank,
                                                            &eStaff, &bAllocate, &bFinalise})
        control->setEnabled(open);
    eTranDate.setEnabled(open && dateCanChange_);
    // The supplier is fixed once anything is allocated, since the allocations point to documents
    // on that supplier's account.
    eCreditorId.setEnabled(open && ReceiptHasNoAllocations(company_, Payment()));
    eAlloc->SetValue(AllocatedAmount(company_, Payment(), false));
}

// A row that is not being edited is left alone, so neither CheckPayment nor KeepDiscountCredit
// runs for it.
void PaymentDialog::Save() {
    if (tTran.Editing())
        tTran.Post();
}

// Meant to be called after Save, which gives an edited payment its number. A number of 0 here
// means that there was nothing to post.
bool PaymentDialog::Chosen() {
    if (tTran.Get(Tran.TranNo) == 0) {
        Information("A payment must first be chosen to finalise.");
        return false;
    }
    if (tTran.Get(Tran.DebCredId) == 0) {
        Information("A supplier must first be chosen to finalise.");
        return false;
    }
    return true;
}

// The payment is saved first because the allocation window is given its key, not its row. The
// discount credit is brought up to date by hand afterwards, as no post of tTran follows the
// allocation, and both tables are read again before ShowState uses them.
void PaymentDialog::Allocate() {
    Save();
    if (!Chosen())
        return;
    office_.Ask(Windows::SupplierAllocation, {Payment(), tTran.Get(Tran.DebCredId), PaidValue()});
    KeepDiscountCredit(company_, Payment());
    tTran.Refresh();
    tAlloc.Refresh();
    ShowState();
}

void PaymentDialog::Finalise() {
    Save();
    if (!Chosen())
        return;
    const int number = Payment().no;
    // Both sides are rounded so that tiny differences in the sums do not count. With 95.00 paid
    // and 5.00 discount, 100.00 allocated goes on and 99.99 is refused.
    if (Round2(AllocatedAmount(company_, Payment(), false)) != PaidValue())
        return Information(kPaymentNotAllocated);
    // The posting is the second operand, so it runs only after the user has said yes.
    if (!Question(QString("Finalise payment receipt number %1 ?").arg(number)) ||
        !FinaliseCreditorPayment(company_, number))
        return;
    // The row now has the finalised type, so it is looked up again by the number kept above. This
    // must come before ShowState and the print, as both take their key from the current row.
    tTran.FindKey(number, TranKind::FinalSupplierPayment);
    tAlloc.Refresh();
    ShowState();
    PrintOnFinalise(company_, Prints::SupplierPayment, Payment(), PrintControl.CPay);
}

}  // namespace

void RegisterPaymentDialog(WindowRegistry& registry) {
    registry.Add<PaymentDialog>(Windows::SupplierPayment);
}

}  // namespace kovra

// A receipt is entered, allocated and finalised here. Until it is finalised it can be saved and opened again.
// Not finalised through FinaliseDocument, which takes a document of lines: a receipt is one row, posted on its date.

#include "kovra/common/accounts/allocation_dialog.h"
#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/prints.h"
#include "kovra/customers/money/money.h"
#include "kovra/customers/money/receipt_form.h"
#include "kovra/posting/accounts/finalise_receipts.h"
#include "kovra/posting/accounts/receipts.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/counters.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Keeps one receipt in the current row of tTran from first entry to finalising. Save posts the
// row, Allocate and Finalise both save before they hand its key to other code, and ShowState then
// sets the controls to match. Finalising changes the kind from Receipt to FinalReceipt, and that
// kind alone tells whether the receipt is still open.
class ReceiptDialog : public ReceiptForm {
public:
    ReceiptDialog(Office& office, const std::optional<TranKey>& receipt);

    int Result() const { return tTran.Get(Tran.TranNo); }

private:
    void Arrange();
    void HandleExits();
    void CheckReceipt();
    void ShowState();

    // Read from the row on each call, so it gives the new kind once Finalise has moved to the
    // finalised row. Before the first save the number is still 0.
    TranKey Receipt() const { return TranKeyOf(tTran); }
    // What the receipt settles, not just the money taken: a payment of 95.00 with a discount of
    // 5.00 covers 100.00.
    double Received() const { return Round2(tTran.Get(Tran.Payment) + tTran.Get(Tran.Discount)); }
    void Save();
    void Allocate();
    void Finalise();
    void PrintFinalised();
    void EMail();

    // Linked by number and kind, since the number alone does not tell an open receipt from a
    // finalised one.
    CompanyTable& tAlloc = DetailTable(Allocation, tTran, {Tran.TranNo, Tran.TranType});

    ListLookup eDebtorId{"eDebtorId", office_, Lists::Customers, tTran[Tran.DebCredId]};
    MoneyEdit eDiscount{"eDiscount", tTran[Tran.Discount]};
    Grid gAlloc{"gAlloc", tAlloc};
    MoneyEdit* eAlloc = ShownAmount("eAlloc");
    CheckBox cbAutoClose{"cbAutoClose", "Automatically Close On Finalise", true};
    Button bAllocate{"bAllocate", "&Allocate", [this] { Allocate(); }};
    Button bFinalise{"bFinalise", "&Finalise", [this] { Finalise(); }};
    Button bPrint{"bPrint", "&Print", [this] {
                      PrintDocument(company_, Prints::Receipt, Receipt(), GetCopies(company_, System.CopiesDPay));
                  }};
    Button bEMail{"bEMail", "&EMail", [this] { EMail(); }};
};

ReceiptDialog::ReceiptDialog(Office& office, const std::optional<TranKey>& receipt)
    : ReceiptForm(office, "fDPaymentsMnt", "Customer Receipt Maintenance", "receipt type", Tran.ExtraInfo) {
    FilterRows(tAlloc, {"Hide = False"});
    AddPaidDocumentColumns(gAlloc);
    AddLeftOwingColumn(company_, gAlloc);
    gAlloc.Add(Allocation.Amount, "Amount");
    eDebtorId.OfferToAdd();
    Remember(cbAutoClose);
    Arrange();
    HandleExits();

    // Attached to the table and not to a button, so the checks run whichever of OK, Allocate,
    // Finalise or EMail causes the save.
    tTran.BeforePost += [this] { CheckReceipt(); };
    BeforeAccept += [this] { Save(); };
    // A key that is not found starts a new receipt, just as no key does.
    if (!receipt || !tTran.FindKey(receipt->no, receipt->type))
        BeginReceipt(TranKind::Receipt);
    gFinancials.Show(tTran.Get(Tran.DebCredId));
    ShowState();
    // Neither of the first two boxes can take the focus when the receipt is finalised, or when it
    // is open but has allocations and the date is not the user's to change.
    if (!eTranDate.isEnabled() && !eDebtorId.isEnabled())
        SetFirstFocus(OkButton());
}

void ReceiptDialog::Arrange() {
    // The grid takes the focus from a mouse click only, so Tab passes it by.
    gAlloc.SetRowsShown(5).setFocusPolicy(Qt::ClickFocus);
    Stack{
        Across{
            Group{"Receipt",
                  Form{
                      {"Receipt No", Shown(tTran[Tran.TranNo]), "Receipt Date", eTranDate},
                      {"Customer Id", eDebtorId},
                      {"Amount", ePayment, "Discount", eDiscount},
                      {"Receipt Type", eReceiptType, "Cheque No", eChequeNo},
                      {"Bank", eBank},
                      {"Salesperson", eStaff, "Branch", eBranch},
                  }},
            gFinancials,
        },
        gAlloc,
        Buttons{bAllocate, bFinalise, bPrint, bEMail, Stretch, OkButton(), CancelButton()},
        Across{cbAutoClose, Stretch, "Total Allocated", eAlloc},
    }
        .AttachTo(this);
    SetPreferredSize(780, 480);
}

void ReceiptDialog::HandleExits() {
    eTranDate.Exit += [this] {
        // A row that is not being edited is left alone, so tabbing through an old receipt does not
        // question its date.
        if (!tTran.Editing() || ReceiptDateAllowed(company_, tTran.Get(Tran.TranDate)))
            return;
        eTranDate.Clear();
        eTranDate.Refuse("Please choose a date within the current system month.");
    };
    eDebtorId.Exit += [this] {
        if (tTran.Get(Tran.DebCredId) != 0)
            DefaultBranchFrom("D");
    };
    eStaff.Exit += [this] { DefaultBranchFrom("S"); };
}

void ReceiptDialog::CheckReceipt() {
    RequireField(tTran[Tran.DebCredId], "A customer must be chosen.");
    CheckDate();
    RequireField(tTran[Tran.ReceiptTypeId], "A receipt type must be chosen.");
    if (company_.Setting(System.StaffCompulsory))
        RequireField(tTran[Tran.StaffId], "A sales person must be entered.");
    if (tTran.Get(Tran.BranchId) < 1)
        RefuseField(tTran[Tran.BranchId], "A branch must be chosen.");

    // The number is taken after the checks, so a refused receipt uses none up. A receipt saved
    // again keeps the number it has.
    if (tTran.Get(Tran.TranNo) == 0)
        tTran.Set(Tran.TranNo, GetNextTranNo(company_, SysNexts.NextDReceiptNo));
    tTran.Set(Tran.TranTotal, tTran.Get(Tran.Payment) + tTran.Get(Tran.Discount));
}

// Has to run after anything that may change the receipt's kind or its allocations, as both decide
// what can still be edited.
void ReceiptDialog::ShowState() {
    const bool open = Receipt().type == TranKind::Receipt;
    for (QWidget* control : std::initializer_list<QWidget*>{&ePayment, &eDiscount, &eReceiptType, &eChequeNo, &eBank,
                                                            &eStaff, &eBranch, &bAllocate, &bFinalise})
        control->setEnabled(open);
    eTranDate.setEnabled(open && dateCanChange_);
    // Allocations tie the receipt to documents of its customer, so the customer can be changed
    // only while there are none.
    eDebtorId.setEnabled(open && ReceiptHasNoAllocations(company_, Receipt()));
    eAlloc->SetValue(AllocatedAmount(company_, Receipt(), false));
}

void ReceiptDialog::Save() {
    if (tTran.Editing())
        tTran.Post();
}

// The save comes first because allocations refer to the receipt by its number, which a new receipt
// gets only when posted. Afterwards both tables are read again, since the dialog and
// UpdateDiscountLink work on the stored data and not through these rows, and ShowState may now
// have to lock the customer.
void ReceiptDialog::Allocate() {
    Save();
    office_.Ask(Windows::CustomerAllocation, {Receipt(), tTran.Get(Tran.DebCredId), Received()});
    UpdateDiscountLink(company_, Receipt());
    tTran.Refresh();
    tAlloc.Refresh();
    ShowState();
}

void ReceiptDialog::Finalise() {
    Save();
    const int number = Receipt().no;
    if (OverAllocated(company_, {Receipt(), Received()}))
        return Information(kOverAllocated);

    // Stays empty unless the user confirms an over receipt. With 500.00 received and 420.00
    // allocated, Yes passes on 420.00, the point beyond which it is overpaid. No does not stop the
    // finalising; it goes on without that figure.
    std::optional<double> overPaidBeyond;
    if (const double allocated = AllocatedAmount(company_, Receipt(), false);
        Received() > allocated && Question("The receipt has not been fully allocated.\nIs this an over receipt ?"))
        overPaidBeyond = allocated;
    const Date date = tTran.Get(Tran.TranDate);
    // The order of the two tests matters: the posting runs only after a Yes. A false result from
    // it leaves the receipt on screen with nothing printed. The flag beside the date is true when
    // the date falls outside the customer ledger's current month.
    if (!Question(QString("Finalise receipt number %1 ?").arg(number)) ||
        !FinaliseDebtorPayment(company_, number, {date, !TransactionInDebtorCurrentMonth(company_, date)},
                               overPaidBeyond))
        return;

    // The receipt keeps its number but now has another kind, so the row has to be found again
    // before ShowState and the printing read its key.
    tTran.FindKey(number, TranKind::FinalReceipt);
    ShowState();
    PrintFinalised();
    if (cbAutoClose.Checked())
        Accept();
}

void ReceiptDialog::PrintFinalised() {
    PrintOnFinalise(company_, Prints::Receipt, Receipt(), PrintControl.DPay);
    // ChildTran holds the number of a credit that goes with the receipt, and 0 means there is
    // none. Guard keeps a failed print of it from stopping the automatic close.
    if (const int creditNo = tTran.Get(Tran.ChildTran))
        Guard([&] { PrintDocument(company_, Prints::Credit, {creditNo, TranKind::FinalCustomerCredit}); });
}

void ReceiptDialog::EMail() {
    // Asked before saving, so that a missing customer takes the user straight to that box.
    if (tTran.Get(Tran.DebCredId) == 0) {
        eDebtorId.Focus();
        return Information("A customer must be chosen.");
    }
    Save();
    if (!EMailReceipt(company_, tTran))
        eDebtorId.Focus();
}

}  // namespace

void RegisterReceiptDialog(WindowRegistry& registry) {
    registry.Add<ReceiptDialog>(Windows::ReceiptRecord);
}

}  // namespace kovra

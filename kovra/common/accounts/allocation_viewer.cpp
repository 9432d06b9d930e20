// One document's allocations beside its figures, over tables ranged on the document: a window of its own rather than
// an enquiry.

#include "kovra/common/accounts/aged_balances.h"
#include "kovra/common/accounts/allocation_dialog.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/documents/tran_kinds.h"

namespace kovra {
namespace {

// The figures and the grid both belong to the document handed in. The grid's rows are the receipts
// and credits allocated to it, and what a row says of its payer beyond the number, kind and amount
// is looked up in Tran as the cell is computed.
class AllocationViewer : public KovraWindow {
public:
    AllocationViewer(Office& office, const TranKey& document)
        : KovraWindow(office, "fTranAllocations", "Transaction Allocations") {
        // Both tables take the same key. tAlloc runs on iATranNo, the index by the document that
        // is paid, so the range leaves the allocations made to this document and not those made by
        // it.
        tTran.SetRange(Key(document));
        tAlloc.SetRange(Key(document));
        MoneyEdit* ePaid = ShownAmount("ePaidSoFar");
        MoneyEdit* eOwing = ShownAmount("eLeftOwing");
        // The two amounts are worked out once, as the window opens, and do not follow later
        // changes to the allocations.
        ePaid->SetValue(PaidSoFar(company_, document));
        eOwing->SetValue(LeftOwing(company_, document));
        AddColumns();

        Stack{
            Form{
                {"Transaction No", Shown(tTran[Tran.TranNo]), "Amount Paid So Far", ePaid},
                {"Transaction Total", Shown(tTran[Tran.TranTotal]), "Amount Left Owing", eOwing},
            },
            gAlloc,
            Buttons{CloseButton()},
        }
            .AttachTo(this);
        RememberLayout(gAlloc);
        SetPreferredSize(680, 380);
    }

private:
    // Reads a Tran column of the document that paid, keyed by the current allocation row's own
    // number and type.
    template <typename T>
    T OfPayer(const TableColumn<T>& column) const {
        return company_.Lookup(column, TranKeyOf(tAlloc));
    }

    // The cell function keeps `code` by reference, so pass a column that outlives the grid, such
    // as a member of Tran, and not a temporary.
    GridColumn& AddPayerCode(const QString& name, const QString& caption, const TableColumn<int>& code) {
        return gAlloc.AddComputed(name, caption, FieldType::String,
                                  [this, &code] { return GetCodeDescription(company_, OfPayer(code)); });
    }

    void AddColumns() {
        gAlloc.Add(Allocation.TranNo, "Receipt/Credit No");
        gAlloc.AddComputed("Type", "Type", FieldType::String,
                           [this] { return ExpandedType(tAlloc.Get(Allocation.TranType)); });
        gAlloc.AddComputed("Date", "Date", FieldType::Date, [this] {
            const Date date = OfPayer(Tran.TranDate);
            // A zero date becomes an empty value, so the cell stays blank.
            return date.IsZero() ? Value() : Value(date);
        });
        AddPayerCode("ReceiptType", "Payment Type", Tran.ReceiptTypeId);
        gAlloc.Add(Allocation.Amount, "Amount");
        AddPayerCode("Staff", "Staff", Tran.StaffId).Hide();
    }

    CompanyTable& tTran = Table(Tran);
    CompanyTable& tAlloc = Table(Allocation.iATranNo);
    Grid gAlloc{"gAlloc", tAlloc};
};

}  // namespace

void RegisterAllocationViewer(WindowRegistry& registry) {
    registry.Add<AllocationViewer>(Windows::Allocations);
}

}  // namespace kovra

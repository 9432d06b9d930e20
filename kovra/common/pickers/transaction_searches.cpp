// The searches of the documents of a kind or of a few: the customers' and the suppliers'. A search of one state of a
// kind takes its letters and captions from the kinds table (document_kinds.h); the few over several kinds are listed
// with the dialog that they share.

#include "kovra/common/pickers/pickers.h"
#include "kovra/common/pickers/transaction_search.h"
#include "kovra/procs/documents/tran_kinds.h"

namespace kovra {
namespace {

constexpr Derived::Text Supplier{"Supplier"};
constexpr Derived::Text SupplierPhone{"SupplierPhone"};
constexpr Derived::Text SupplierMobile{"SupplierMobile"};

// A type of its own, so that office.Kept gives the supplier search a different object from the
// customer search's, and neither overwrites the other's text.
struct KeptSupplierCriteria : KeptCriteria {};

// Lists the documents of one search type with their customer columns. The arguments are used up in
// the constructor, so type, caption and filter are fixed once the dialog is built.
class DocumentSearch : public TransactionSearch {
public:
    DocumentSearch(Office& office, const DocumentSearchArgs& args)
        : TransactionSearch(office, SearchKind::Of(args.searchType)) {
        // Replaces the caption that the base constructor took from the kind; the matching filter
        // is passed to List below.
        if (args.suspendedOnly)
            SetCaption("Suspended Order Search");
        // Tells the rows apart when a search covers several kinds: "EOI" mixes estimates, orders
        // and invoices.
        gList
            .AddComputed("TranTypeDescription", "Tran Type", FieldType::String,
                         [this] { return ExpandedType(tSearch.Get(Tran.TranType)); })
            .SetWidth(14);
        AddDocumentColumns();
        KeepCriteriaIn(office.Kept<KeptCriteria>());
        // Comes after the columns, so the calculated fields exist when the table opens. The kind
        // is resolved again because the base does not keep it.
        List({SearchKind::Of(args.searchType).Listed(), args.suspendedOnly ? "Suspended = TRUE" : ""});
        Arrange({}, {cbSaveCriteria});
    }
};

// Lists suppliers' documents. Here DebCredId is looked up in Creditors, where AddDocumentColumns
// looks it up in Debtors, so this class adds its own columns instead of calling that method.
class SupplierDocumentSearch : public TransactionSearch {
public:
    SupplierDocumentSearch(Office& office, const DocumentSearchArgs& args)
        : TransactionSearch(office, SearchKind::Of(args.searchType), kSupplierSide) {
        AddName(Supplier, Tran.DebCredId, Creditors.Company);
        AddName(SupplierPhone, Tran.DebCredId, Creditors.Phone);
        AddName(SupplierMobile, Tran.DebCredId, Creditors.Mobile);
        // Leaves out documents whose DebCredId names no row of Creditors. The test is on the row
        // and not on its name, so a supplier with a blank company name still shows.
        gList.ShowOnly([this] { return HasRow(Creditors, tSearch.Get(Tran.DebCredId)); });
        gList.Add(Supplier).SetWidth(26).SetGrows();
        AddColumns({{Tran.TranDate, "Order Date"}, {Tran.FinalisedDate, "Finalised Date"}});
        gList
            .AddComputed("POStatus", "P.O. Status", FieldType::String,
                         [this] { return ExpandedType(tSearch.Get(Tran.TranType)); })
            .SetWidth(18);
        gList.Add(Tran.OrderNo, "Supp. Order No").SetWidth(16);
        AddHiddenColumns({{SupplierPhone, "Supplier Phone"},
                          {SupplierMobile, "Supplier Mobile"},
                          {Derived::Staff},
                          {Tran.Reference},
                          {Tran.ParentTran, "Parent Tran"},
                          {Tran.ChildTran, "Child Tran"},
                          {Tran.RequiredDate, "Expected Date"},
                          {Tran.ExtraInfo, "Extra Info"}});
        KeepCriteriaIn(office.Kept<KeptSupplierCriteria>());
        // With unreceivedOnly, a document whose AllocNo is 1 or 2 is left out, while one with 0 or
        // 3 stays.
        List({SearchKind::Of(args.searchType).Listed(),
              args.unreceivedOnly ? "((AllocNo <> 1) and (AllocNo <> 2))" : ""});
        Arrange({}, {cbSaveCriteria});
    }
};

}  // namespace

void RegisterTransactionSearches(WindowRegistry& registry) {
    registry.Add<DocumentSearch>(Windows::DocumentSearch);
    registry.Add<SupplierDocumentSearch>(Windows::SupplierDocumentSearch);
}

}  // namespace kovra

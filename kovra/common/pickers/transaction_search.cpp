/*
 * Resolves a search type to the kinds of document it covers, and builds the common part of the
 * dialogs that list them. The constructor sets up the table and the number column; a derived class
 * then adds its own columns and calls List, which opens the table on its conditions. AddName feeds
 * a calculated field from names_ and notes the same column in columns_, so that what the grid
 * shows and what a search looks through stay in step.
 */
#include "kovra/common/pickers/transaction_search.h"

#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/documents/tran_kinds.h"

namespace kovra {
namespace {

// Those over several kinds. Each other search is of the state of a kind with its own letters.
const SearchKind kCombinedSearches[] = {
    {"EOI", "Customer Transaction Search", "Tran No", {TranKind::Estimate, TranKind::Order, TranKind::Invoice}},
    {"DCALL", "Customer Credits Search", "Credit No", {TranKind::CustomerCredit, TranKind::FinalCustomerCredit}},
    {"POD",
     "Customer Transaction Search",
     "Tran No",
     {TranKind::Order, TranKind::Invoice, TranKind::CustomerCredit, TranKind::FinalCustomerCredit}},
    {"STR",
     "Stock Transfer Search",
     "Transfer No",
     {TranKind::FinalStockTransfer, TranKind::FinalMultipleTransfer, TranKind::FinalCompleteTransfer}},
    {"LFPO", "Purchase Order Search", "Purchase No", {TranKind::PurchaseOrder, TranKind::FinalPurchaseOrder}},
    {"POC",
     "Supplier Transaction Search",
     "Tran No",
     {TranKind::PurchaseOrder, TranKind::FinalPurchaseOrder, TranKind::SupplierCredit, TranKind::FinalSupplierCredit}},
};

constexpr Derived::Text Customer{"Customer"};
constexpr Derived::Text CustomerSurname{"CustomerSurname"};
constexpr Derived::Text CustomerMobile{"CustomerMobile"};
constexpr Derived::Text Client{"Client"};
constexpr Derived::Text ClientMobile{"ClientMobile"};
constexpr Derived::Text BranchName{"BranchName"};

// Past what a table's cache holds of documents, so that each miss reads on as far as the file is read at once.
constexpr int kRowsReadOn = 1024;

// A document's number, in plain digits.
constexpr const char* kNumberPicture = "0;-0";

}  // namespace

// Combined types are matched first, so one listed there does not reach the kinds table. "LFPO"
// gives a search over two kinds, while a type found in the kinds table gives one whose only kind
// is the type itself. A state without a search caption is refused like an unknown type.
SearchKind SearchKind::Of(const QString& searchType) {
    for (const SearchKind& kind : kCombinedSearches) {
        if (searchType == kind.searchType)
            return kind;
    }
    const DocumentKind* kind = FindKind(searchType);
    const KindState* state = kind ? kind->StateOf(searchType) : nullptr;
    if (!state || !state->search)
        throw std::logic_error("Unknown kind of document search");
    return {searchType, state->search, state->number, {searchType}};
}

// An index counts only when the id is the first field of its key. Columns are compared by address,
// so pass the member of Tran itself, not a copy. The shortest key wins, and the earlier index on a
// tie: with keys of 3, 2 and 2 fields the second is returned.
const TableIndex* TransactionSearch::IndexBy(const Column<int>& id) {
    const TableIndex* shortest = nullptr;
    for (const TableIndex* index : Tran.Indexes()) {
        if (index->Key().front() == &id && (!shortest || index->Key().size() < shortest->Key().size()))
            shortest = index;
    }
    return shortest;
}

TransactionSearch::TransactionSearch(Office& office, const SearchKind& kind, const SearchSide& side)
    : SearchDialog(office, side.window, kind.caption) {
    // Added here and not in AddDocumentColumns, because the supplier search shows staff too but
    // does not call that method.
    AddName(Derived::Staff, Tran.StaffId, Codes.Description);
    SetPreferredSize(940, 480);
    SetRows(tSearch, Tran.TranNo);
    // A search reads on through the list, which may hold every document: the more of the file one read lock
    // takes in, the fewer it takes.
    tSearch.SetLocalReadSize(kRowsReadOn);
    gList.Add(Tran.TranNo, kind.numberCaption).SetFormat(kNumberPicture);
    // The same picture as the grid column's, so that a search compares the number as it is shown.
    columns_.AddNumber(Tran.TranNo.Name(), Tran.primary, kNumberPicture);
    FocusTypedNumber();
    // The section ends in the search type, so each type remembers its own position: "POD" on the
    // customer side uses "DebtorTranSearch_POD".
    RememberPosition(side.positionOption, QString(side.positionSection) + kind.searchType);
}

void TransactionSearch::AddDocumentColumns() {
    AddName(Customer, Tran.DebCredId, Debtors.Company);
    AddName(CustomerSurname, Tran.DebCredId, Debtors.Surname);
    AddName(CustomerMobile, Tran.DebCredId, Debtors.Mobile);
    AddName(Client, Tran.ClientId, Clients.Company);
    AddName(ClientMobile, Tran.ClientId, Clients.Mobile);
    AddName(BranchName, Tran.BranchId, Branch.Name);
    gList.Add(Customer).SetWidth(26).SetGrows();
    AddHiddenColumns(
        {{CustomerSurname, "Surname"}, {CustomerMobile, "Customer Mobile"}, {Client}, {ClientMobile, "Client Mobile"}});
    gList.Add(Tran.TranDate, "Order Date");
    gList.Add(Tran.RequiredDate, "Required Date").Hide();
    gList.Add(Tran.FinalisedDate, "Finalised");
    // Without these notes the dates would be described as texts of the table.
    for (const TableColumn<Date>* date : {&Tran.TranDate, &Tran.RequiredDate, &Tran.FinalisedDate})
        columns_.AddDate(date->Name());
    gList.Add(Derived::Staff).SetWidth(14);
    gList.Add(BranchName, "Branch").Hide();
    gList.Add(Tran.JobNo, "Job No").SetWidth(12);
    gList.Add(Tran.Reference).Hide();
    gList.Add(Tran.OrderNo, "Customer Order No").SetWidth(16);
    AddHiddenColumns({{Tran.ColourSelectionNo, "Colour Selection"},
                      {Tran.ParentTran, "Parent Tran"},
                      {Tran.ChildTran, "Child Tran"},
                      {Tran.DeliveryAddress, "Delivery Address"},
                      {Tran.TranTotal, "Tran Total"}});
}

// Both handlers hold a reference to kept, so it must outlive the dialog; the derived classes pass
// an object that the office keeps.
void TransactionSearch::KeepCriteriaIn(KeptCriteria& kept) {
    AfterShow += [this, &kept] {
        cbSaveCriteria.SetValue(kept.wanted);
        if (kept.wanted) {
            pFind.eSearch.SetValue(kept.text);
            pFind.eSearch.Typing();
        }
    };
    // The text is stored even when the box is unticked, but the next dialog puts it back only if
    // wanted is true.
    BeforeClose += [this, &kept] { kept = {cbSaveCriteria.Checked(), pFind.eSearch.Text()}; };
}

// The names are forgotten while the table is closed, so rows read after it opens again get their
// names afresh.
void TransactionSearch::List(const Conditions& conditions) {
    const WaitCursor busy;
    tSearch.Close();
    names_.Forget();
    FilterRows(tSearch, conditions);
    tSearch.Open();
}

// The handler keeps a reference to id, so it must be a lasting column such as Tran.StaffId.
// Without an index by that id the field still shows its names, but no name lookup is noted for
// searches.
void TransactionSearch::AddName(const Derived::Text& field, const Column<int>& id, const TableColumn<QString>& name) {
    const NameCache::Slot names = names_.Add(name);
    tSearch.AddCalculated(field, [this, &id, names] { return names.Of(tSearch.Get(id)); });
    if (const TableIndex* byId = IndexBy(id))
        columns_.AddName(field.Name(), *byId, name);
}

}  // namespace kovra

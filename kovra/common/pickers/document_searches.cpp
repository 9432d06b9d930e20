// The searches of the document windows: for a document, a saved delivery address, and a text template.
// Each is a search dialog registered under its key. A search of one state of a kind takes its letters and captions
// from the kinds table (document_kinds.h); the few over several kinds are listed here.

#include <QScopeGuard>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/components/data/key_walks.h"
#include "kovra/common/frames/search_dialog.h"
#include "kovra/common/pickers/pickers.h"
#include "kovra/common/pickers/search_columns.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/procs/search/document_words.h"
#include "kovra/procs/search/name_cache.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// A search of one state of a kind, or of several kinds at once.
struct SearchKind {
    QString searchType;
    QString caption;
    QString numberCaption;
    QStringList kinds;
};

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

SearchKind KindOf(const QString& searchType) {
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

Condition IsOfKind(const SearchKind& kind) {
    return Condition::In("TranType", {kind.kinds.begin(), kind.kinds.end()});
}

// Customers' and suppliers' documents are searched in windows of their own, each with its own settings.
struct SearchSide {
    const char* window;
    const Option<bool>& positionOption;
    const char* positionSection;  // followed by the kind of search
};
constexpr SearchSide kCustomerSide{Windows::DocumentSearch.name, Options::RememberCustomerTransactions,
                                   "DebtorTranSearch_"};
constexpr SearchSide kSupplierSide{Windows::SupplierDocumentSearch.name, Options::RememberSupplierTransactions,
                                   "CreditorTranSearch_"};

constexpr Derived::Text Customer{"Customer"};
constexpr Derived::Text CustomerSurname{"CustomerSurname"};
constexpr Derived::Text CustomerMobile{"CustomerMobile"};
constexpr Derived::Text Client{"Client"};
constexpr Derived::Text ClientMobile{"ClientMobile"};
constexpr Derived::Text BranchName{"BranchName"};
constexpr Derived::Text Supplier{"Supplier"};
constexpr Derived::Text SupplierPhone{"SupplierPhone"};
constexpr Derived::Text SupplierMobile{"SupplierMobile"};

// The search text that the user has asked to keep for the rest of the run.
struct KeptCriteria {
    bool wanted = false;
    QString text;
};
struct KeptSupplierCriteria : KeptCriteria {};

// Past what a table's cache holds of documents, so that each miss reads on as far as the file is read at once.
constexpr int kRowsReadOn = 1024;

// A document found through the indexes is read by itself, which costs as much as reading this many in order.
constexpr int kRowsPerLoneRead = 8;

// A document's number, in plain digits.
constexpr const char* kNumberPicture = "0;-0";

// The index of the documents by an id that names another table's row; null without one.
const TableIndex* IndexBy(const Column<int>& id) {
    const TableIndex* shortest = nullptr;
    for (const TableIndex* index : Tran.Indexes()) {
        if (index->Key().front() == &id && (!shortest || index->Key().size() < shortest->Key().size()))
            shortest = index;
    }
    return shortest;
}

// The documents are read straight from their table, and names only for the rows that are shown or searched, so the
// first rows come as quickly from a long list as from a short one.
class TransactionSearch : public SearchDialog {
public:
    TranKey Result() { return TranKeyOf(tSearch); }

protected:
    TransactionSearch(Office& office, const SearchKind& kind, const SearchSide& side = kCustomerSide)
        : SearchDialog(office, side.window, kind.caption) {
        AddName(Derived::Staff, Tran.StaffId, Codes.Description);
        SetPreferredSize(940, 480);
        SetRows(tSearch, Tran.TranNo);
        // A search reads on through the list, which may hold every document: the more of the file one read lock
        // takes in, the fewer it takes.
        tSearch.SetLocalReadSize(kRowsReadOn);
        gList.Add(Tran.TranNo, kind.numberCaption).SetFormat(kNumberPicture);
        columns_.AddNumber(Tran.TranNo.Name(), Tran.primary, kNumberPicture);
        RememberPosition(side.positionOption, QString(side.positionSection) + kind.searchType);
    }

    void AddDocumentColumns() {
        AddName(Customer, Tran.DebCredId, Debtors.Company);
        AddName(CustomerSurname, Tran.DebCredId, Debtors.Surname);
        AddName(CustomerMobile, Tran.DebCredId, Debtors.Mobile);
        AddName(Client, Tran.ClientId, Clients.Company);
        AddName(ClientMobile, Tran.ClientId, Clients.Mobile);
        AddName(BranchName, Tran.BranchId, Branch.Name);
        gList.Add(Customer).SetWidth(26).SetGrows();
        AddHiddenColumns({{CustomerSurname, "Surname"},
                          {CustomerMobile, "Customer Mobile"},
                          {Client},
                          {ClientMobile, "Client Mobile"}});
        gList.Add(Tran.TranDate, "Order Date");
        gList.Add(Tran.RequiredDate, "Required Date").Hide();
        gList.Add(Tran.FinalisedDate, "Finalised");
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

    void KeepCriteriaIn(KeptCriteria& kept) {
        AfterShow += [this, &kept] {
            cbSaveCriteria.SetValue(kept.wanted);
            if (kept.wanted) {
                pFind.eSearch.SetValue(kept.text);
                pFind.eSearch.Typing();
            }
        };
        BeforeClose += [this, &kept] { kept = {cbSaveCriteria.Checked(), pFind.eSearch.Text()}; };
    }

    // Opens the list afresh on the documents that meet these conditions.
    void List(const Conditions& conditions) {
        const WaitCursor busy;
        tSearch.Close();
        names_.Forget();
        FilterRows(tSearch, conditions);
        tSearch.Open();
    }

    // A search passes the same few names thousands of times, so each row that they come from is read once, with all
    // of its names.
    void AddName(const Derived::Text& field, const Column<int>& id, const TableColumn<QString>& name) {
        const NameCache::Slot names = names_.Add(name);
        tSearch.AddCalculated(field, [this, &id, names] { return names.Of(tSearch.Get(id)); });
        if (const TableIndex* byId = IndexBy(id))
            columns_.AddName(field.Name(), *byId, name);
    }

    // Whether the id names a row of the table, whatever its names hold.
    bool HasRow(const TableSchema& table, int id) { return names_.HasRow(table, id); }

    CompanyTable tSearch{company_, Tran};
    CheckBox cbSaveCriteria{"cbSaveCriteria", "Save Search Criteria"};

    // Which documents may hold a search's words, found without reading them, and how the list's columns show them.
    DocumentWords& Words() { return words_; }
    std::vector<SearchColumn> SearchColumnsOf(const std::vector<GridColumn*>& columns) const {
        return columns_.Of(columns);
    }

private:
    NameCache names_{company_};
    SearchColumns columns_{Tran};
    DocumentWords words_{company_, tSearch, [this](const TableColumn<QString>& name, const auto& visit) {
                             names_.ForEachKnown(name, visit);
                         }};
};

class DocumentSearch : public TransactionSearch {
public:
    DocumentSearch(Office& office, const DocumentSearchArgs& args)
        : TransactionSearch(office, KindOf(args.searchType)) {
        if (args.suspendedOnly)
            SetCaption("Suspended Order Search");
        gList
            .AddComputed("TranTypeDescription", "Tran Type", FieldType::String,
                         [this] { return ExpandedType(tSearch.Get(Tran.TranType)); })
            .SetWidth(14);
        AddDocumentColumns();
        KeepCriteriaIn(office.Kept<KeptCriteria>());
        List({IsOfKind(KindOf(args.searchType)), args.suspendedOnly ? "Suspended = TRUE" : ""});
        Arrange({}, {cbSaveCriteria});
    }
};

class SupplierDocumentSearch : public TransactionSearch {
public:
    SupplierDocumentSearch(Office& office, const DocumentSearchArgs& args)
        : TransactionSearch(office, KindOf(args.searchType), kSupplierSide) {
        AddName(Supplier, Tran.DebCredId, Creditors.Company);
        AddName(SupplierPhone, Tran.DebCredId, Creditors.Phone);
        AddName(SupplierMobile, Tran.DebCredId, Creditors.Mobile);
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
        List({IsOfKind(KindOf(args.searchType)), args.unreceivedOnly ? "((AllocNo <> 1) and (AllocNo <> 2))" : ""});
        Arrange({}, {cbSaveCriteria});
    }
};

// There are many invoices, so it lists the recent ones, and keeps its list while that is locked.
class InvoiceSearch : public TransactionSearch {
public:
    explicit InvoiceSearch(Office& office) : TransactionSearch(office, KindOf(TranKind::Invoice)) {
        gList.ShowOnly([this] { return Listed(); });
        gList.SetSkim(
            {.walk = [this](const Bookmark& after, const RowSkim::Visit& visit) { return Walk(after, visit); },
             .mayHold = [this](const QStringList& words,
                               const std::vector<GridColumn*>& columns) { return MayHold(words, columns); },
             .runs = [this](const Bookmark& after, const RowSkim::MayHold& mayHold, const RowSkim::Passed& passed,
                            const RowSkim::Visit& visit) { return Walk(after, mayHold, passed, visit); }});
        AddDocumentColumns();
        KeepCriteriaIn(criteria_);
        pmRefresh.Add("pmRefreshRecent", "Refresh Recent Invoices", [this] { Load(Recent()); });
        pmRefresh.Add("pmRefreshAll", "Refresh All Invoices", [this] { bLoadAll.Clicked(); });
        bRefresh.SetIcon("view-refresh").SetHint("Refresh the list").SetSplitMenu(pmRefresh);
        pmSearchFilter.SetChecked(false);
        cbLock.SetValue(true);
        Remember(cbLock);
        tSearch.BeforeOpen += [] { NoteTime("InvSearchStartTime"); };
        tSearch.AfterOpen += [] { NoteTime("InvSearchEndTime"); };
        BeforeShow += [this] {
            finalisedAfter_ = Recent();
            if (!tSearch.Active() || !cbLock.Checked())
                Load(finalisedAfter_);
        };
        Arrange({}, {bLoadAll, bRefresh, cbLock, cbSaveCriteria});
    }

private:
    static constexpr int kRecentDays = 400;

    static Date Recent() { return Today() - kRecentDays; }
    static void NoteTime(const QString& key) {
        UserSettings().WriteString("TimeTest", key, FormatDateTime("hh:nn:ss:zzz", Now()));
    }

    void Load(Date finalisedAfter) {
        finalisedAfter_ = finalisedAfter;
        lastInvoiceNo_ = company_.Last(Tran.iTranType, {TranKind::Invoice}).Get(Tran.TranNo);
        NoteUnfinished();
        List({Equals("TranType", TranKind::Invoice), Compared("FinalisedDate", ">", finalisedAfter)});
    }

    void NoteUnfinished() {
        unfinished_.clear();
        unfinishedRecords_ = RecordSet();
        CompanyTable documents(company_, Tran.iTranType);
        documents.Open();
        unfinishedKnown_ = true;
        for (const char* kind : {TranKind::Order, TranKind::Estimate, TranKind::PortalOrder}) {
            documents.SetRange({kind});
            documents.ForEach([&] { unfinished_.insert(documents.RecordID()); });
            unfinishedKnown_ =
                unfinishedKnown_ && dovudu::ForEachRecordOfText(documents, Tran.iTType.Name(), kind,
                                                                [this](int record) { unfinishedRecords_.Add(record); });
        }
    }

    // The few invoices that the walk has read lie far apart, so each is read by itself, not with those after it.
    bool Walk(const Bookmark& after, const RowSkim::Visit& visit) {
        tSearch.SetBookmarkReadsAlone(true);
        const auto restore = qScopeGuard([&] { tSearch.SetBookmarkReadsAlone(false); });
        return dovudu::ForEachShownRow(tSearch, after, visit);
    }
    bool Walk(const Bookmark& after, const RowSkim::MayHold& mayHold, const RowSkim::Passed& passed,
              const RowSkim::Visit& visit) {
        tSearch.SetBookmarkReadsAlone(true);
        const auto restore = qScopeGuard([&] { tSearch.SetBookmarkReadsAlone(false); });
        return dovudu::ForEachShownRun(tSearch, after, mayHold, passed, visit);
    }

    // False only for an invoice that the list shows and that cannot hold every word: one whose customer row is there,
    // that was an invoice at the loading, and that none of the columns can show the words in. Those that may be
    // hidden are read, as every row was.
    RowSkim::MayHold MayHold(const QStringList& words, const std::vector<GridColumn*>& columns) {
        std::optional<RecordSet> read = Words().MayHold(words, SearchColumnsOf(columns));
        if (!unfinishedKnown_ || !read || read->Count() > tSearch.RecordCount() / kRowsPerLoneRead)
            return nullptr;
        const std::optional<RecordSet> ownerless = Words().WithoutRow(*IndexBy(Tran.DebCredId), Debtors.Company);
        const auto add = [&](int record) { read->Add(record); };
        if (!ownerless || !dovudu::ForEachRecordOfNumbers(tSearch, Tran.primary.Name(), qint64(lastInvoiceNo_) + 1,
                                                          std::numeric_limits<qint64>::max(), add))
            return nullptr;
        read->Add(*ownerless);
        read->Add(unfinishedRecords_);
        return [read = std::move(*read)](int record) { return read.Has(record); };
    }

    // Not an invoice that has come since the loading, nor one whose customer row is gone. A customer known by a
    // surname alone has no company name, and its invoices are listed all the same.
    bool Listed() {
        return tSearch.Get(Tran.TranNo) <= lastInvoiceNo_ && !unfinished_.contains(tSearch.RecordID()) &&
               HasRow(Debtors, tSearch.Get(Tran.DebCredId));
    }

    Date finalisedAfter_;
    int lastInvoiceNo_ = 0;
    std::unordered_set<int> unfinished_;  // the record ids of the documents that may have become invoices since
    RecordSet unfinishedRecords_;         // the same, by their numbers in the file
    bool unfinishedKnown_ = false;
    KeptCriteria criteria_;
    Button bLoadAll{"bLoadAll", "Load All", [this] { Load(Date(1900, 1, 1)); }};
    Button bRefresh{"bRefresh", {}, [this] { Load(finalisedAfter_); }};
    Menu pmRefresh;
    CheckBox cbLock{"cbLock", "Lock Invoice Search List"};
};

class AddressSearch : public SearchDialog {
public:
    AddressSearch(Office& office, const AddressOwner& owner)
        : SearchDialog(office, Windows::AddressSearch.name, "Delivery Address Search"),
          qSearch(company_,
                  "SELECT DAddressId, DAddress FROM DelAddress WHERE DAType = :Type AND DebCredId = :DCId "
                  "ORDER BY DAddress",
                  {{"Type", owner.type}, {"DCId", owner.accountId}}) {
        SetRows(qSearch, DelAddress.DAddressId);
        gList.SetTools({.sorting = false});
        gList.Add(DelAddress.DAddress, "Delivery Address").SetWidth(50).SetGrows();
        Arrange();
    }

    QString Result() { return qSearch.Get(DelAddress.DAddress); }

private:
    CompanyQuery qSearch;
};

class TextTemplateSearch : public SearchDialog {
public:
    explicit TextTemplateSearch(Office& office)
        : SearchDialog(office, Windows::TextTemplateSearch.name, "Text Item Template Search") {
        SetRows(tTemplates, TextItemTemplates.TextItemId);
        gList.SetTools({.sorting = false});
        gList.Add(TextItemTemplates.Description).SetWidth(50).SetGrows();
        Arrange();
    }

    QString Result() { return tTemplates.Get(TextItemTemplates.TextItem); }

private:
    CompanyTable& tTemplates = Table(TextItemTemplates.iDescription);
};

}  // namespace

void RegisterDocumentSearches(WindowRegistry& registry) {
    registry.Add<DocumentSearch>(Windows::DocumentSearch);
    registry.Add(Windows::InvoiceSearch, [](Office& office, const DocumentSearchArgs&) {
        InvoiceSearch& search = office.Kept<InvoiceSearch>();
        return search.ShowModal() ? std::optional(search.Result()) : std::nullopt;
    });
    registry.Add<SupplierDocumentSearch>(Windows::SupplierDocumentSearch);
    registry.Add<AddressSearch>(Windows::AddressSearch);
    registry.Add<TextTemplateSearch>(Windows::TextTemplateSearch);
}

}  // namespace kovra

// The searches of the document windows: for a document, a saved delivery address, and a text template.

#include "kovra/common/frames/search_dialog.h"
#include "kovra/common/pickers/pickers.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

struct SearchKind {
    const char* searchType;
    const char* caption;
    const char* numberCaption;
    const char* kinds = nullptr;  // where it is more than searchType itself
};
constexpr SearchKind kSearchKinds[] = {
    {"LES", "Customer Estimate Search", "Estimate No"},
    {"DES", "Customer Deleted Estimate Search", "Estimate No"},
    {"WPO", "Customer Web Portal Order Search", "WP Order No"},
    {"DWP", "Deleted Customer Web Portal Order Search", "WP Order No"},
    {"LOR", "Customer Order Search", "Order No"},
    {"DOR", "Customer Deleted Order Search", "Order No"},
    {"LIN", "Customer Invoice Search", "Invoice No"},
    {"EOI", "Customer Transaction Search", "Tran No", "LES','LOR','LIN"},
    {"LDC", "Customer Credits Search", "Credit No"},
    {"DDC", "Customer Deleted Credits Search", "Credit No"},
    {"FDC", "Finalised Customer Credits Search", "Credit No"},
    {"DCALL", "Customer Credits Search", "Credit No", "LDC','FDC"},
    {"LPC", "Customer Problem Costing Search", "Problem No"},
    {"FPC", "Finalised Problem Costing Search", "Problem No"},
    {"POD", "Customer Transaction Search", "Tran No", "LOR','LIN','LDC','FDC"},
    {"LMT", "Stock Transfer (Multiple Location) Search", "Transfer No"},
    {"LCT", "Stock Transfer (Complete Location) Search", "Transfer No"},
    {"STR", "Stock Transfer Search", "Transfer No", "FST','FMT','FCT"},
};

const SearchKind& KindOf(const QString& searchType) {
    for (const SearchKind& kind : kSearchKinds) {
        if (searchType == kind.searchType)
            return kind;
    }
    throw std::logic_error("Unknown kind of document search");
}

constexpr char kDocuments[] = R"(
    SELECT Tran.TranNo, Tran.TranType, Tran.TranDate, Tran.RequiredDate, Tran.FinalisedDate, Tran.JobNo, Tran.Reference,
        Tran.OrderNo, Tran.ColourSelectionNo, Tran.ParentTran, Tran.ChildTran, Tran.DeliveryAddress, Tran.TranTotal,
        Debtors.Company AS Customer, Debtors.Surname AS CustomerSurname, Debtors.Mobile AS CustomerMobile,
        Clients.Company AS Client, Clients.Mobile AS ClientMobile, SCode.Description AS Staff, Branch.Name AS BranchName
    FROM Tran %1 JOIN Debtors ON Debtors.DebtorId = Tran.DebCredId
        LEFT OUTER JOIN Clients ON Clients.ClientId = Tran.ClientId
        LEFT OUTER JOIN Codes SCode ON SCode.CodeId = Tran.StaffId
        LEFT OUTER JOIN Branch ON Branch.BranchId = Tran.BranchId
    WHERE %2 ORDER BY Tran.TranNo)";

// The search text that the user has asked to keep for the rest of the run.
struct KeptCriteria {
    bool wanted = false;
    QString text;
};

class TransactionSearch : public SearchDialog {
public:
    TranKey Result() { return TranKeyOf(qSearch); }

protected:
    TransactionSearch(Office& office, const SearchKind& kind, const QString& sql)
        : SearchDialog(office, Windows::DocumentSearch.name, kind.caption), qSearch(company_, sql) {
        SetPreferredSize(940, 480);
        SetRows(qSearch, Tran.TranNo);
        gList.Add(Tran.TranNo, kind.numberCaption).SetFormat("0;-0");
        RememberPosition(Options::RememberCustomerTransactions, QString("DebtorTranSearch_") + kind.searchType);
    }

    void AddDocumentColumns() {
        using Text = Column<QString>;
        gList.Add(Text{"Customer"}).SetWidth(26).SetGrows();
        AddHiddenColumns({{Text{"CustomerSurname"}, "Surname"},
                          {Text{"CustomerMobile"}, "Customer Mobile"},
                          {Text{"Client"}},
                          {Text{"ClientMobile"}, "Client Mobile"}});
        gList.Add(Tran.TranDate, "Order Date");
        gList.Add(Tran.RequiredDate, "Required Date").Hide();
        gList.Add(Tran.FinalisedDate, "Finalised");
        gList.Add(Text{"Staff"}).SetWidth(14);
        gList.Add(Text{"BranchName"}, "Branch").Hide();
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

    CompanyQuery qSearch;
    CheckBox cbSaveCriteria{"cbSaveCriteria", "Save Search Criteria"};
};

class DocumentSearch : public TransactionSearch {
public:
    DocumentSearch(Office& office, const DocumentSearchArgs& args)
        : TransactionSearch(office, KindOf(args.searchType), Sql(args)) {
        if (args.suspendedOnly)
            SetCaption("Suspended Order Search");
        gList
            .AddComputed("TranTypeDescription", "Tran Type", FieldType::String,
                         [this] { return ExpandedType(qSearch.Get(Tran.TranType)); })
            .SetWidth(14);
        AddDocumentColumns();
        KeepCriteriaIn(office.Kept<KeptCriteria>());
        Arrange({}, {cbSaveCriteria});
    }

private:
    static QString Sql(const DocumentSearchArgs& args) {
        const SearchKind& kind = KindOf(args.searchType);
        const QString ofKind = QString("Tran.TranType IN ('%1')").arg(kind.kinds ? kind.kinds : kind.searchType);
        return QString(kDocuments).arg("LEFT OUTER", ofKind + (args.suspendedOnly ? " AND Tran.Suspended = TRUE" : ""));
    }
};

// There are many invoices, so it lists the recent ones, and keeps its list while that is locked.
class InvoiceSearch : public TransactionSearch {
public:
    explicit InvoiceSearch(Office& office)
        : TransactionSearch(
              office, KindOf(TranKind::Invoice),
              QString(kDocuments).arg("INNER", "Tran.TranType = 'LIN' AND Tran.FinalisedDate > :FinDate")) {
        AddDocumentColumns();
        KeepCriteriaIn(criteria_);
        pmRefresh.Add("pmRefreshRecent", "Refresh Recent Invoices", [this] { Load(Recent()); });
        pmRefresh.Add("pmRefreshAll", "Refresh All Invoices", [this] { bLoadAll.Clicked(); });
        bRefresh.SetIcon("view-refresh").SetHint("Refresh the list").SetSplitMenu(pmRefresh);
        cbLock.SetValue(true);
        Remember(cbLock);
        qSearch.BeforeOpen += [] { NoteTime("InvSearchStartTime"); };
        qSearch.AfterOpen += [] { NoteTime("InvSearchEndTime"); };
        BeforeShow += [this] {
            if (!qSearch.Active() || !cbLock.Checked())
                Load(Recent());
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
        const WaitCursor busy;
        qSearch.Close();
        qSearch.SetParam("FinDate", finalisedAfter).Open();
    }

    KeptCriteria criteria_;
    Button bLoadAll{"bLoadAll", "Load All", [this] { Load(Date(1900, 1, 1)); }};
    Button bRefresh{"bRefresh", {}, [this] { Reload(qSearch); }};
    Menu pmRefresh;
    CheckBox cbLock{"cbLock", "Lock Invoice Search List"};
};

class AddressSearch : public SearchDialog {
public:
    AddressSearch(Office& office, const AddressOwner& owner)
        : SearchDialog(office, Windows::AddressSearch.name, "Delivery Address Search"),
          qSearch(company_, "SELECT DAddressId, DAddress FROM DelAddress WHERE DebCredId = :DCId ORDER BY DAddress",
                  {{"DCId", owner.accountId}}) {
        SetRows(qSearch, DelAddress.DAddressId);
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
    registry.Add<AddressSearch>(Windows::AddressSearch);
    registry.Add<TextTemplateSearch>(Windows::TextTemplateSearch);
}

}  // namespace kovra

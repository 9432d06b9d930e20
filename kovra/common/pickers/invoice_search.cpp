// The search of the finalised invoices, which the invoice viewer opens.

#include <QScopeGuard>

#include "engine/components/data/key_walks.h"
#include "kovra/common/pickers/pickers.h"
#include "kovra/common/pickers/transaction_search.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/procs/search/invoice_words.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

// There are many invoices, so it lists the recent ones, and keeps its list while that is locked.
class InvoiceSearch : public TransactionSearch {
public:
    explicit InvoiceSearch(Office& office) : TransactionSearch(office, SearchKind::Of(TranKind::Invoice)) {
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
        invoices_.Load();
        List({Equals("TranType", TranKind::Invoice), Compared("FinalisedDate", ">", finalisedAfter)});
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

    // False only for an invoice that the list shows and that cannot hold every word. Those that may be hidden are
    // read, as every row was.
    RowSkim::MayHold MayHold(const QStringList& words, const std::vector<GridColumn*>& columns) {
        std::optional<RecordSet> read = invoices_.MayHold(words, SearchColumnsOf(columns));
        if (!read)
            return nullptr;
        return [read = std::move(*read)](int record) { return read.Has(record); };
    }

    // Not an invoice that has come since the loading, nor one whose customer row is gone. A customer known by a
    // surname alone has no company name, and its invoices are listed all the same.
    bool Listed() {
        return invoices_.WasInvoice(tSearch.Get(Tran.TranNo), tSearch.RecordID()) &&
               HasRow(Debtors, tSearch.Get(Tran.DebCredId));
    }

    Date finalisedAfter_;
    InvoiceWords invoices_{company_, tSearch, Words(), *IndexBy(Tran.DebCredId)};
    KeptCriteria criteria_;
    Button bLoadAll{"bLoadAll", "Load All", [this] { Load(Date(1900, 1, 1)); }};
    Button bRefresh{"bRefresh", {}, [this] { Load(finalisedAfter_); }};
    Menu pmRefresh;
    CheckBox cbLock{"cbLock", "Lock Invoice Search List"};
};

}  // namespace

void RegisterInvoiceSearch(WindowRegistry& registry) {
    registry.Add(Windows::InvoiceSearch, [](Office& office, const DocumentSearchArgs&) {
        InvoiceSearch& search = office.Kept<InvoiceSearch>();
        return search.ShowModal() ? std::optional(search.Result()) : std::nullopt;
    });
}

}  // namespace kovra

/*
 * Narrows a search in a loaded invoice list to the rows worth reading. Load notes the last invoice
 * number and the documents that are not yet invoices; MayHold takes the rows that words_ finds and
 * adds those that may have changed since. Until Load has run, MayHold gives none.
 */
#include "kovra/procs/search/invoice_words.h"

#include <limits>

#include "engine/components/data/key_walks.h"
#include "kovra/procs/company.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/kinds.h"

namespace kovra {

InvoiceWords::InvoiceWords(Company& company, CompanyTable& invoices, DocumentWords& words, const TableIndex& byCustomer)
    : company_(company), invoices_(invoices), words_(words), byCustomer_(byCustomer) {}

void InvoiceWords::Load() {
    lastInvoiceNo_ = company_.Last(Tran.iTranType, {TranKind::Invoice}).Get(Tran.TranNo);
    unfinished_.clear();
    unfinishedRecords_ = RecordSet();
    CompanyTable documents(company_, Tran.iTranType);
    documents.Open();
    unfinishedKnown_ = true;
    for (const char* kind : {TranKind::Order, TranKind::Estimate, TranKind::PortalOrder}) {
        documents.SetRange({kind});
        documents.ForEach([&] { unfinished_.insert(documents.RecordID()); });
        // Once a walk fails, the later ones are skipped, but unfinished_ is still filled for each
        // kind: WasInvoice goes on working while MayHold gives none.
        unfinishedKnown_ =
            unfinishedKnown_ && dovudu::ForEachRecordOfText(documents, Tran.iTType.Name(), kind,
                                                            [this](int record) { unfinishedRecords_.Add(record); });
    }
}

std::optional<RecordSet> InvoiceWords::MayHold(const QStringList& words, std::span<const SearchColumn> columns) {
    // An invoice found through the indexes is read by itself, which costs as much as reading this many in order.
    constexpr int kRowsPerLoneRead = 8;
    std::optional<RecordSet> read = words_.MayHold(words, columns);
    // Of 8000 rows, 1000 found may pass and 1001 may not; below 8 rows, only an empty find passes.
    // The rows added further down do not count towards this limit.
    if (!unfinishedKnown_ || !read || read->Count() > invoices_.RecordCount() / kRowsPerLoneRead)
        return std::nullopt;
    // After MayHold, which has read the customers' names for the same search.
    const std::optional<RecordSet> ownerless = words_.WithoutRow(byCustomer_, Debtors.Company);
    const auto add = [&](int record) { read->Add(record); };
    // Widened before the addition, as the largest int plus one would overflow.
    if (!ownerless || !dovudu::ForEachRecordOfNumbers(invoices_, Tran.primary.Name(), qint64(lastInvoiceNo_) + 1,
                                                      std::numeric_limits<qint64>::max(), add))
        return std::nullopt;
    read->Add(*ownerless);
    read->Add(unfinishedRecords_);
    return read;
}

}  // namespace kovra

#pragma once

// Which invoices of a list may hold the words of a search, without reading them. The list shows the invoices as they
// were when it was loaded, while the table goes on changing under it, so the rows that it may hide are read too.

#include <QStringList>
#include <optional>
#include <span>
#include <unordered_set>

#include "kovra/procs/company/datasets.h"
#include "kovra/procs/search/document_words.h"
#include "kovra/procs/search/record_set.h"
#include "kovra/procs/search/search_column.h"

namespace kovra {

class Company;

// A list of invoices shows a row when it was an invoice at the loading (its number is not past the last invoice's
// then, and it is not one of the documents that were then orders, estimates or portal orders, and may have become
// invoices since) and its customer row is there. Every other row that its table walk gives is hidden.
class InvoiceWords {
public:
    // `invoices` is the list's table, which `words` finds rows of; `byCustomer` its index by the customer's id.
    InvoiceWords(Company& company, CompanyTable& invoices, DocumentWords& words, const TableIndex& byCustomer);

    // Notes the invoices as they are now, for the list that is about to be loaded.
    void Load();
    // Whether the document, by its number and its record in the table, was an invoice at the loading.
    bool WasInvoice(int tranNo, int record) const { return tranNo <= lastInvoiceNo_ && !unfinished_.contains(record); }

    // The rows that may hold every word in one of the columns, with every row that the list may hide: those that have
    // come since the loading, those that may have been orders then, and those whose customer row may be gone. None
    // when it cannot tell (a word may stand where no index finds it, or an index cannot be walked), or when so many
    // invoices may hold the words that reading each by itself would cost more than reading them all in order.
    std::optional<RecordSet> MayHold(const QStringList& words, std::span<const SearchColumn> columns);

private:
    Company& company_;
    CompanyTable& invoices_;
    DocumentWords& words_;
    const TableIndex& byCustomer_;
    int lastInvoiceNo_ = 0;
    std::unordered_set<int> unfinished_;  // the record ids of the documents that may have become invoices since
    RecordSet unfinishedRecords_;         // the same, by their numbers in the file
    bool unfinishedKnown_ = false;
};

}  // namespace kovra

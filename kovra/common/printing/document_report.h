#pragma once

#include <memory>
#include <vector>

#include "kovra/common/printing/print_kind.h"
#include "kovra/procs/company/datasets.h"
#include "platform/dataset/memory_dataset.h"
#include "platform/report/report.h"

namespace kovra {

// The report of one document, in the company's design. It reads through tables of its own, each by its primary key, so
// it moves no window's row and takes no longer in a large company. Of a missing document all datasets are empty.
class DocumentReport {
public:
    DocumentReport(Company& company, const PrintKind& kind, const TranKey& document,
                   Recipient recipient = Recipient::Customer);
    ~DocumentReport();

    report::Report& Report() { return report_; }
    // Lays the company's reprint picture, or else the word, under every sheet.
    void AddRePrintX();

    // For the kind's `fill`.
    Company& Books() const { return company_; }
    const TranKey& Document() const { return document_; }
    Recipient GetRecipient() const { return recipient_; }
    // Each adds a dataset under the name by which designs know it.
    CompanyTable& AddRows(const QString& name, const TableSchema& table, const Key& key);
    // The row whose key is in the current row of `master`.
    CompanyTable& AddLinkedRow(const QString& name, const TableSchema& table, Dataset& master, FieldNames masterFields);
    MemoryDataset& AddMemoryRows(const QString& name);
    void Set(const QString& variable, Value value) { report_.SetVariable(variable, std::move(value)); }

private:
    template <typename T, typename... Args>
    T& Add(const QString& name, Args&&... args);

    Company& company_;
    TranKey document_;
    Recipient recipient_;
    std::vector<std::unique_ptr<Dataset>> datasets_;
    report::Report report_;
};

}  // namespace kovra

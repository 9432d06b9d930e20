#pragma once

#include <memory>
#include <vector>

#include "kovra/common/reports/filter_panel.h"
#include "kovra/procs/company/datasets.h"
#include "platform/dataset/memory_dataset.h"
#include "platform/report/report.h"

namespace kovra {

// The datasets and variables of one run of a report. They are this run's own, and go with it.
//
// Each dataset is offered to the design under `name`, unless that is empty. It is given closed, so that fields can be
// added, and is opened by Open.
class ReportData {
public:
    // The designer needs only the fields: then the filters are not asked, and a query reads no rows.
    enum class Extent { Rows, FieldsOnly };

    ReportData(const FilterPanel& filters, report::Report& report, Extent extent);
    ~ReportData();
    ReportData(const ReportData&) = delete;
    ReportData& operator=(const ReportData&) = delete;

    Company& company;
    const FilterPanel& filters;

    // The conditions that the filters have written.
    Conditions Where() const;
    // `select` ends before the WHERE clause, and `order` (with any GROUP BY) follows it.
    Dataset& Query(const QString& name, const QString& select, const Conditions& conditions, const QString& order);
    Dataset& Table(const QString& name, const TableIndex& index, const Conditions& conditions = {});
    // The rows whose index begins with `masterFields` of the master's current row.
    Dataset& Detail(const QString& name, const TableIndex& index, Dataset& master, FieldNames masterFields,
                    const Conditions& conditions = {});
    // A copy of the rows of `source`, to be sorted or added to.
    MemoryDataset& WorkRows(const QString& name, Dataset& source);
    // Rows that the report adds itself, from typed columns or from field definitions. The designer gets them empty.
    MemoryDataset& WorkRows(const QString& name, const std::vector<AnyColumn>& columns);
    MemoryDataset& WorkRows(const QString& name, FieldDefs columns);

    // False for the designer, which needs the fields and no rows worked out.
    bool WantsRows() const { return extent_ == Extent::Rows; }
    // For work done row by row: moves the progress bar, by a count done of a total or by a percentage.
    void Progress(qint64 done, qint64 total) const;
    void Progress(int percent) { report_.OnProgress(percent); }
    // Says which pass the rows are on, where the window has a status text.
    void Status(const QString& text) const {
        if (onStatus)
            onStatus(text);
    }
    std::function<void(const QString&)> onStatus;

    void SetVariable(const QString& name, Value value) { report_.SetVariable(name, std::move(value)); }

    void Open();

private:
    template <typename T>
    T& Add(const QString& name, std::unique_ptr<T> dataset);

    report::Report& report_;
    Extent extent_;
    std::vector<std::unique_ptr<Dataset>> datasets_;  // masters before their details
};

}  // namespace kovra

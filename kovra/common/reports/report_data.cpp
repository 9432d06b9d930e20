/*
 * Makes the datasets for one run of a report and owns them until it is destroyed. Query, Table,
 * Detail and WorkRows all end in Add, which stores the dataset and offers it to the report. They
 * return it by reference for the caller to finish, and Open then opens the datasets in the order
 * they were added. The extent decides whether Where and Query pass on real conditions or the run
 * is for the fields alone.
 */
#include "kovra/common/reports/report_data.h"

#include "kovra/common/kovra_window.h"

namespace kovra {

ReportData::ReportData(const FilterPanel& filters, report::Report& report, Extent extent)
    : company(filters.GetOffice().Books()), filters(filters), report_(report), extent_(extent) {}

ReportData::~ReportData() {
    // Taken from the back, so that a detail goes before the master it points to; a vector by
    // itself promises no such order.
    while (!datasets_.empty())
        datasets_.pop_back();
}

template <typename T>
T& ReportData::Add(const QString& name, std::unique_ptr<T> dataset) {
    T& added = *dataset;
    datasets_.push_back(std::move(dataset));
    if (!name.isEmpty())
        report_.AddDataset(name, added);
    return added;
}

Conditions ReportData::Where() const {
    return extent_ == Extent::Rows ? filters.Where() : Conditions();
}

Dataset& ReportData::Query(const QString& name, const QString& select, const Conditions& conditions,
                           const QString& order) {
    Condition::Parameters parameters;
    // For the fields alone the statement ends in "WHERE 1 = 0", which yields the columns without
    // rows, and no parameters are gathered. Without conditions there is no WHERE at all.
    const QString where = extent_ == Extent::Rows ? AllOf(conditions).SqlText(parameters) : "1 = 0";
    const QString sql = select + (where.isEmpty() ? QString() : " WHERE " + where) + ' ' + order;
    CompanyQuery& query = Add(name, std::make_unique<CompanyQuery>(company, sql));
    for (const auto& [parameter, value] : parameters)
        query.SetParam(parameter, value);
    query.OnQueryProgress += [this](int percent, bool&) { report_.OnProgress(percent); };
    return query;
}

Dataset& ReportData::Table(const QString& name, const TableIndex& index, const Conditions& conditions) {
    CompanyTable& table = Add(name, std::make_unique<CompanyTable>(company, index));
    FilterRows(table, {AllOf(conditions)});
    return table;
}

Dataset& ReportData::Detail(const QString& name, const TableIndex& index, Dataset& master, FieldNames masterFields,
                            const Conditions& conditions) {
    // The master must have been added earlier, since both Open and the destructor rely on that
    // order.
    Dataset& table = Table(name, index, conditions);
    table.SetMaster(&master, std::move(masterFields));
    return table;
}

MemoryDataset& ReportData::WorkRows(const QString& name, Dataset& source) {
    MemoryDataset& rows = Add(name, std::make_unique<MemoryDataset>());
    // Opened here, ahead of Open, because the copy needs the rows now. Fields must therefore be
    // added to `source` before this call.
    source.Open();
    rows.Load(source);
    return rows;
}

MemoryDataset& ReportData::WorkRows(const QString& name, const std::vector<AnyColumn>& columns) {
    return Add(name, std::make_unique<MemoryDataset>(columns));
}

MemoryDataset& ReportData::WorkRows(const QString& name, FieldDefs columns) {
    return Add(name, std::make_unique<MemoryDataset>(std::move(columns)));
}

void ReportData::Progress(qint64 done, qint64 total) const {
    // 50 of 200 gives 25, 7 of 3 is held at 100, and a total of 0 gives 0 instead of a division by
    // zero.
    report_.OnProgress(total > 0 ? static_cast<int>(std::min(done, total) * 100 / total) : 0);
}

void ReportData::Open() {
    for (const auto& dataset : datasets_)
        dataset->SetActive(true);
}

}  // namespace kovra

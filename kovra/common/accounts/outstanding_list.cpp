/*
 * Filters a table of documents, adds up chosen columns over the rows that remain, and prints or
 * opens what is listed. A derived window gathers conditions in its Refresh and passes them to
 * Show, which returns the sums for it to display. The grid and the report read the same table, so
 * a printed copy has the rows last filtered.
 */
#include "kovra/common/accounts/outstanding_list.h"

#include "kovra/common/kind_windows.h"
#include "kovra/procs/accounts/allocations.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"
#include "platform/report/builders/list_design.h"

namespace kovra {
namespace {

report::Design ListOf(const char* title, const std::vector<std::pair<QString, QString>>& columns,
                      const QStringList& summed) {
    std::vector<report::TableColumn> printed;
    for (const auto& [heading, field] : columns) {
        // The kind of column follows from the field: a name ending in "Date" prints as a date,
        // others as text, and a summed field becomes money with a total whatever its name.
        report::TableColumn column =
            field.endsWith("Date") ? report::DateColumn(heading, field) : report::TextColumn(heading, field, 24);
        if (summed.contains(field))
            column = report::MoneyColumn(heading, field, 24).Summed();
        printed.push_back(column);
    }
    // The design must have at least two columns, with the account's name second.
    printed[1].width = 0;  // the account's name takes what is left
    return report::ListDesign({.title = title, .dataset = "Outstanding", .landscape = true, .columns = printed});
}

}  // namespace

OutstandingList::OutstandingList(Office& office, const QString& name, const QString& caption,
                                 const Condition& firstFilter, const Design& design)
    : KovraWindow(office, name, caption),
      tTran(Table(Tran, firstFilter)),
      print_(company_, design.reportName, ListOf(design.title, design.columns, design.summed)) {
    print_.AddDataset("Outstanding", tTran);
    gOutstanding.Activated += [this] { OpenDocument(); };
    pmGrid_.Add("pmCustomise", "Customise Columns", [this] { gOutstanding.ChooseColumns(); });
    pmGrid_.PopUpOn(gOutstanding);
}

std::vector<double> OutstandingList::Show(const Conditions& conditions, Dataset::RecordFilter keep,
                                          const std::vector<AnyColumn>& summed) {
    const WaitCursor busy;
    {
        const ControlsDisabled still(tTran);
        // Filtering is off while the two parts change, so rows are not tested against a new
        // function and an old text.
        tTran.SetFiltered(false);
        // `keep` stays with the table after Show returns, so whatever it captures must live as
        // long as the filter.
        tTran.SetOnFilterRecord(std::move(keep));
        tTran.SetFilter(FilterText(conditions));
        tTran.SetFiltered(true);
    }
    std::vector<double> sums(summed.size());
    tTran.ForEach([&] {
        for (size_t n = 0; n < summed.size(); ++n)
            sums[n] += tTran.FieldOf(summed[n]).AsFloat();
    });
    // The summing pass ends on the last row, so the list is put back at its top.
    tTran.First();
    for (double& sum : sums)
        sum = Round2(sum);
    return sums;
}

// Works on the current row. If 70.00 is left on it, an invoice counts 70.00 and a credit -70.00,
// so that credits lower a sum.
double OutstandingList::OwingOn(bool credit) {
    const double owing = LeftOwing(company_, TranKeyOf(tTran), tTran.Get(Tran.TranTotal));
    return credit ? -owing : owing;
}

void OutstandingList::OpenDocument() {
    if (tTran.IsEmpty())
        return;
    OpenInWindowOfKind(office_, TranKeyOf(tTran));
}

QString MoneyText(double amount) {
    return FormatMoney(Round2(amount)).trimmed();
}

}  // namespace kovra

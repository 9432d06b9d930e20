#pragma once

// The frame of the lists of what is still owing, which customers and suppliers share: a filtered table with totals
// under it, and its print. It is a frame of its own rather than the enquiries', though its boxes are the enquiries'
// filters, each carrying its column.

#include "kovra/common/accounts/enquiry_print.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/reports/filters.h"

namespace kovra {

// What is still owing on the documents of customers or of suppliers: a list of Tran rows seen through the conditions
// that Refresh gathers, most from the filters, with totals beneath it and a printed copy. A double click opens a
// document in the window of its kind. Each side adds its inputs and columns.
class OutstandingList : public KovraWindow {
protected:
    struct Design {
        const char* reportName;
        const char* title;
        std::vector<std::pair<QString, QString>> columns;  // heading, field
        QStringList summed;                                // fields with a sum
    };
    OutstandingList(Office& office, const QString& name, const QString& caption, const Condition& firstFilter,
                    const Design& design);

    // Filters the rows, lets `keep` pass over each that the filter passes, and gives the sum of each column.
    std::vector<double> Show(const Conditions& conditions, Dataset::RecordFilter keep,
                             const std::vector<AnyColumn>& summed);
    // The document's LeftOwing, negative for a credit.
    double OwingOn(bool credit);

    CompanyTable& tTran;
    FilterPanel filters_{office_, *this};
    Grid gOutstanding{"gOutstandingView", tTran};
    EnquiryPrint print_;
    Button bRefresh{"bRefresh", "&Refresh", [this] { Refresh(); }};

private:
    virtual void Refresh() = 0;
    void OpenDocument();

    Menu pmGrid_;
};

// A figure beneath the list.
QString MoneyText(double amount);

}  // namespace kovra

// The sales of a month by manufacturer and customer group, with what the goods cost and the gross profit.

#include "kovra/reports/sales/analysis_rows.h"
#include "kovra/reports/sales/sales_filters.h"
#include "kovra/reports/sales/sales_reports.h"
#include "platform/report/builders/matrix_design.h"

namespace kovra {
namespace {

using namespace report;

// Filters -------------------------------------------------------------------------------------------------------------

void CheckMonth(const FilterPanel& filters) {
    // AnalyseSales builds the first day of the month from eYear and eMonth, so a report without a
    // month has no period to read and is refused here.
    if (filters["eMonth"].IsEmpty())
        filters["eMonth"].Refuse("Please choose a month.");
}

// Designs -------------------------------------------------------------------------------------------------------------

std::vector<MatrixColumn> GroupColumns() {
    // The headings are the variables DebCode1 to DebCode9, which AnalyseSales sets from the ticked
    // groups. A column without a group gets an empty text, so its condition fails: with three
    // groups ticked, columns 4 to 9 drop out. The second value is the suffix of the field names,
    // so column 3 reads SMTD3, CMTD3 and so on.
    std::vector<MatrixColumn> columns;
    for (int n = 1; n <= kGroupColumns; ++n) {
        const QString variable = "DebCode" + QString::number(n);
        columns.push_back({'[' + variable + ']', QString::number(n), variable + " != ''"});
    }
    columns.push_back({"Total", "T"});
    return columns;
}

// The # gives way to the suffix of the column, so the profit of column 2 is SMTD2 - CMTD2 and that
// of the total is SMTDT - CMTDT. The YTD fields exist in the rows only with yearToDate, so their
// measures must stay behind the same flag.
std::vector<MatrixMeasure> Measures(bool yearToDate) {
    std::vector<MatrixMeasure> measures{{"Sales MTD", "SMTD#"}, {"Costs MTD", "CMTD#"}, {"G.P. MTD", "SMTD# - CMTD#"}};
    if (yearToDate)
        measures.insert(measures.end(),
                        {{"Sales YTD", "SYTD#"}, {"Costs YTD", "CYTD#"}, {"G.P. YTD", "SYTD# - CYTD#"}});
    return measures;
}

Figures SummaryFigures(bool yearToDate) {
    // Pairs the month's variable with the year's, such as smSales and sySales. The month analysis
    // never sets the sy variables, so it must not name them.
    const auto line = [yearToDate](const QString& label, const QString& name) {
        FigureLine figures{label, {"sm" + name}};
        if (yearToDate)
            figures.values.push_back("sy" + name);
        return figures;
    };
    Figures figures{
        .lines = {line("Total sales this month :", "Sales"), line("Plus text items this month :", "Text"),
                  line("Plus handling charges this month :", "Hand"), line("Plus delivery charges this month :", "Del"),
                  line("Less total costs this month :", "Costs"), line("Less discounts this month :", "Disc")}};
    FigureLine profit{.label = "Gross Profit this month :", .ruleAbove = true};
    for (const QString& prefix : yearToDate ? QStringList{"sm", "sy"} : QStringList{"sm"}) {
        // Every %1 takes the prefix. Discounts come off along with the costs: sales 1000, text 50,
        // delivery 30, costs 700 and discounts 20 give 1080 - 720 = 360.
        profit.values.push_back(QString("(%1Sales + %1Text + %1Hand + %1Del) - (%1Costs + %1Disc)").arg(prefix));
    }
    figures.lines.push_back(profit);
    if (yearToDate)
        figures.valueLabels = {"this year :"};
    return figures;
}

Design AnalysisDesign(bool yearToDate) {
    const QString title = "Monthly Sales Analysis - [saMonth] [saYear]";
    // The year to date rows carry the name themselves; the month rows hold just ManCodeId, and the
    // name comes from the Manufacturers rows that Analysis links to them.
    const QString label = yearToDate ? "Manufacturer" : "Manufacturers.Description";
    Matrix sales{.title = title,
                 .aside = "[xBranch]",
                 .dataset = "Sales",
                 .label = label,
                 .columns = GroupColumns(),
                 .measures = Measures(yearToDate),
                 .totalLabel = "Sales Totals",
                 .landscape = true};

    QString summaryLabel = "Manufacturer";
    if (!yearToDate) {
        // The month rows have no Manufacturer field, so the label is chosen by key. The numbers
        // must match the summary keys in analysis_rows.cpp; delivery, -2, is left to the last
        // branch.
        summaryLabel =
            "ManCodeId == -99 ? 'Text Items' : ManCodeId == -4 ? 'Handling Charges' : "
            "ManCodeId == -3 ? 'Discounts Given' : 'Delivery Charges'";
    }
    std::vector<MatrixMeasure> summaryMeasures{{"Sales MTD", "SMTD#"}};
    if (yearToDate)
        summaryMeasures.push_back({"Sales YTD", "SYTD#"});
    Matrix summary{.title = title,
                   .aside = "[xBranch]",
                   .dataset = "Summary",
                   .label = summaryLabel,
                   .columns = GroupColumns(),
                   .measures = summaryMeasures,
                   .summaryTitle = "Monthly Sales Anaysis Summary - [saMonth] [saYear]",
                   .summary = {SummaryFigures(yearToDate)},
                   .landscape = true};
    return InSequence({MatrixPage(sales), MatrixPage(summary)});
}

// yearToDate goes to the rows and to the design alike, since the fields that AnalyseSales creates
// have to be the ones the design names.
ReportDefinition Analysis(const char* window, const QString& caption, const QString& name, bool yearToDate) {
    return {
        .window = window,
        .caption = caption,
        .name = name,
        .filters = {Filters::TickList{.name = "lbDebCode",
                                      .title = "Customer Groups",
                                      .list = Lists::CustomerGroups,
                                      .ticked = true,
                                      .allHint = yearToDate ? QString() : "Select all debtors",
                                      .noneHint = "Unselect all debtors"},
                    Filters::Manufacturer({}), Filters::Branch({}), LedgerMonthBoxes(), Filters::AccountType()},
        .focus = "eManCode",
        .check = CheckMonth,
        .rows =
            [yearToDate](ReportData& data) {
                MemoryDataset& sales = AnalyseSales(data, yearToDate);
                if (!yearToDate)
                    data.Detail("Manufacturers", Codes, sales, "ManCodeId",
                                {Equals("CodeType", CodeKind::Manufacturer)});
            },
        .design = [yearToDate] { return AnalysisDesign(yearToDate); },
    };
}

}  // namespace

Reports SalesAnalysisReports() {
    return {
        Analysis("frSalesAnalysis", "Sales Analysis Report", "Sales Analysis Report", true),
        Analysis("frMonthAnalysis", "Monthly Analysis Report", "Monthly Sales Analysis Report", false),
    };
}

}  // namespace kovra

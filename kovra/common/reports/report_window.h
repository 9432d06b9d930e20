#pragma once

#include "kovra/common/kovra_window.h"
#include "kovra/common/reports/filters.h"
#include "kovra/common/reports/report_data.h"

namespace kovra {

// A variable of the design that holds what a control shows.
struct ReportVariable {
    QString name;
    QString control;
    QString dateFormat;  // for a date that is not to look as it does in its box
};

// All that one report window differs in from the others. docs/reports.md has an example.
struct ReportDefinition {
    using Rows = std::function<void(ReportData&)>;

    const char* window;  // its key in the registry
    QString caption;
    QString name;     // under which its designs and its printer are kept; empty: the caption
    QString section;  // of the user's settings; empty: the window's name
    std::vector<Filter> filters;
    QString focus;  // empty: the first control
    bool functionKeys = true;
    std::function<void(const FilterPanel&)> check;  // after the filters' own checks; refuses by throwing
    bool refusesWithErrors = false;                 // in an error box, not an information box
    Rows rows;                                      // adds the datasets, and the variables that must be worked out
    std::vector<ReportVariable> variables;
    std::function<report::Design()> design;
    QString status;  // when given, the name of a text over the progress bar that says which pass the rows are on
    QString closeCaption = "&Close";
    bool accelerators = true;       // false: Print, Preview and Design are captioned without them
    std::vector<QWidget*> outputs;  // further buttons, between Preview and Design, made by the window
};

// Filters over the buttons Print (F5), Preview (F6) and Design (F7). Each run reads the company afresh.
class ReportWindow : public KovraWindow {
public:
    // Offers the stored designs of the report, if there are any.
    ReportWindow(Office& office, ReportDefinition definition);

protected:
    // For a window that runs its report more than once.
    virtual void Print();
    virtual void Preview();
    virtual std::unique_ptr<ReportData> BuildForDesigner();
    // Fills the report, which can be prepared while the result lives.
    std::unique_ptr<ReportData> Build(const ReportDefinition::Rows& rows,
                                      ReportData::Extent extent = ReportData::Extent::Rows);

    FilterPanel filters_{office_, *this};
    report::Report report_;
    QLabel* status_ = nullptr;
    ProgressBar pb{"pb"};
    Button bPrint{"bPrint", "&Print", [this] { Run([this] { Print(); }); }};
    Button bPreview{"bPreview", "Pre&view", [this] { Run([this] { Preview(); }); }};
    Button bDesign{"bDesign", "&Design", [this] { Design(); }};

private:
    void Run(const Action& output);
    void Design();
    void SetVariables();

    const ReportDefinition definition_;
};

void AddReports(WindowRegistry& registry, const std::vector<ReportDefinition>& definitions);

}  // namespace kovra

#pragma once

// The designs that users have changed, kept in FReports under the report's name for the whole company. A transaction
// document has at most one, which replaces its built-in design. A list report has any number, told apart by their
// descriptions.

#include "kovra/procs/company.h"
#include "platform/forms/window/guard.h"
#include "platform/report/report.h"

namespace kovra {

enum class ReportKind { Document, List };

// Of a list report the user chooses one or keeps the original; nothing is asked when there is none, and one that cannot
// be read throws. Such a design of a document is passed over.
void LoadModifiedReportX(Company& company, report::Report& report, ReportKind kind);
// Lets the user choose, or says that there is nothing to choose from.
void CheckAndLoadModifiedReportX(Company& company, report::Report& report);

// Stores a document's design.
void SaveReportDesignX(Company& company, const QString& reportName, const report::Design& design);
// Asks for the description under which to store a list report's design; false when the user cancelled. With `folderId`
// it is a custom report of that folder, found by its name.
bool SaveListDesign(Company& company, const QString& reportName, const report::Design& design, int folderId = 0);

// Runs the designer, whose Save stores the design. `buildData` fills the report's datasets for its preview.
void DesignReport(Company& company, report::Report& report, ReportKind kind, Action buildData = {});

}  // namespace kovra

#pragma once

#include <vector>

#include "kovra/procs/documents/document_entry.h"

// The rules of entering a project, without its windows: the checks of its customer, its parts and sections, and the
// values of its item lines. The customer is checked by the header checks of every document, and an item line takes
// its item's values and its prices with and without tax by the rules of every document's lines.
namespace kovra::ProjectEntry {

// The project's header (a row of pmsProjects, whose customer is DebtorId) and an item line, for the header checks.
DocumentEntry Of(Company& company, Dataset& project, Dataset& line, EntryOptions options);

// When the customer is left: one in query, or over the limit where the company enforces it, is dropped; the user is
// told of the limit where they want that; then an empty branch (where it comes from the customer) and an empty sales
// person are filled from the customer.
void CustomerChosen(const DocumentEntry& entry);
// When the sales person is left: an empty branch is filled, where it comes from the sales person.
void SalespersonChosen(const DocumentEntry& entry);

// The first variation of a project, added after its first save when it has none, so that lines have one to belong to.
void AddFirstVariation(Company& company, const QString& projectId, const Date& start);
// At most one part of a project is its main part: the others lose the mark. A part that another workstation holds
// keeps it, and the walk goes on.
void ClearOtherMainParts(Company& company, const QString& projectId, int mainPartNo);
// Before a part of the project (a row of pmsProjectParts) is saved: refuses one without a number; a main part takes
// the mark from the others.
void CheckPart(Company& company, const QString& projectId, Dataset& part);

// Adds a section after the last of the part, at this place among the tabs, and gives its number.
int AddSection(Company& company, const QString& projectId, int partNo, const QString& name, int order);
// Stores the sections' places: the first of these numbers is at 0.
void StoreSectionOrder(Company& company, const QString& projectId, int partNo, const std::vector<int>& sectionNos);

// The boxes a section's summary mode keeps: a collapsed section ("C") its description and group number, an expanded
// one ("E") its group number, and one with no summary ("N") neither.
struct SummaryBoxes {
    bool description = false;
    bool group = false;
};
SummaryBoxes SummaryKeeps(const QString& mode);

// Item lines (rows of pmsProjectDetails) ------------------------------------------------------------------------------

// What a line takes when an item is chosen for the project's customer: a text line only its unit; a stock item its
// description, shade, unit and the customer's prices as a document's line does, its cost, and the summary type "S"
// when it has none.
Changes ItemValues(Company& company, const Dataset& line, int stockId, int debtorId);
// What a line takes when a labour rate is chosen: its description, cost and price, with the labour tax.
Changes LabourValues(Company& company, int labourRateId);
// The other price, after the price before tax or the one with tax has changed, at the line's rate.
Changes FollowingPrice(Company& company, const Dataset& line, const Column<double>& changed);
// Whether a shade can be chosen for the line: only a stock item's line takes one, not an empty, a text or a labour
// line.
bool TakesShade(const Dataset& line);
// Before a line is saved: refuses an item of stock without a shade; then its number, DefQty and the three amounts.
void WorkOutLine(Company& company, Dataset& line);

}  // namespace kovra::ProjectEntry

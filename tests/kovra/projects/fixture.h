/*
 * Sets up a small office for the project tests and gives them helpers that store projects,
 * variations, parts, sections and lines. The helpers write straight to the tables of the base
 * class's `company`, so a test can state a project without going through the editor's windows.
 * They do not look for a parent row, so a line can be stored without its part or section. Values
 * passed by the test are added last with `+` and replace the defaults. TearDown then checks that
 * no message is left open and that the books agree.
 */
#pragma once

#include "kovra/common/pickers/pickers.h"
#include "kovra/procs/projects/projects.h"
#include "kovra/procs/settings.h"
#include "kovra/projects/project_rules.h"
#include "kovra/projects/projects.h"
#include "platform/core/xprocs.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace kovra {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A builder, Acme, for whom Slate ($50 a metre, one shade) and Onyx ($80, two shades) are laid at $40 a metre. Tax is
// 10 per cent on everything, labour too. Every test ends with the books checker.
class ProjectTest : public OfficeTest {
protected:
    ProjectTest() {
        // The pickers and the project windows must be registered before a test can open a window
        // that uses them.
        RegisterPickers(registry);
        RegisterProjectWindows(registry);
        // Labour has a tax setting of its own; at 10 it matches the factor of 1.1 in Stocked and
        // Labour below.
        company.ChangeSettings(System, {{System.GSTLabour, 10.0}});
        // A line may carry a type outside these four, as the editor's tests do with X, and then
        // falls under no summary row.
        for (const auto& [code, description] : {std::pair("S", "Stock"), std::pair("G", "Grout"),
                                                std::pair("A", "Adhesives"), std::pair("L", "Labour Rates")})
            company.Insert(pmsSummaryTypes, {{pmsSummaryTypes.SummaryType, QString(code)},
                                             {pmsSummaryTypes.Description, QString(description)}});
        slate = AddItem(company, {.description = "Slate"});
        onyx = AddItem(company, {.description = "Onyx", .retail = 80, .shades = {{"A1", 10}, {"B2", 30}}});
        // The database gives the rate its number, so it is read back from the inserted row for
        // Labour to use.
        laying = company
                     .Insert(pmsLabourRates, {{pmsLabourRates.Description, QString("Laying")},
                                              {pmsLabourRates.EstCost, 25.0},
                                              {pmsLabourRates.Price, 40.0},
                                              {pmsLabourRates.RateUnit, QString("m²")}})
                     .Get(pmsLabourRates.LabourRateId);
    }

    void TearDown() override {
        // A message that a test did not expect would otherwise pass unseen.
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }

    // "87.5 free, 12.5 held"
    std::string Holding(int stockId, const QString& shade = "A1") {
        // Reads the stored row anew, so the text reflects what other workstations have written
        // too.
        const Records row = company.Find(Shades, {stockId, shade});
        return QString("%1 free, %2 held").arg(row.Get(Shades.InStock)).arg(row.Get(Shades.OnHold)).toStdString();
    }

    // A project of Acme's with its first variation, as the editor leaves it.
    void AddProject(const QString& id, const Changes& more = {}) {
        company.Insert(pmsProjects, Changes{{pmsProjects.ProjectID, id},
                                            {pmsProjects.Description, QString("Town houses")},
                                            {pmsProjects.Status, QString("C")},
                                            {pmsProjects.DebtorId, acme}} +
                                        more);
        // The first variation is the default, and AddLine puts lines on it unless told otherwise.
        AddVariation(id, 1, "Original Project Details", true);
    }
    // A variation is not the default unless asked for, and asking does not take the mark from
    // another; the window does that, not this helper.
    void AddVariation(const QString& id, int number, const QString& description, bool isDefault = false) {
        company.Insert(pmsProjectVariations, {{pmsProjectVariations.ProjectID, id},
                                              {pmsProjectVariations.VariationNo, number},
                                              {pmsProjectVariations.VarDate, Date(2024, 3, 1)},
                                              {pmsProjectVariations.Description, description},
                                              {pmsProjectVariations.DefaultV, isDefault}});
    }
    // Parts start without the main mark, so a project built here has no main part until a test
    // sets one.
    void AddPart(const QString& id, int partNo, const QString& description) {
        company.Insert(pmsProjectParts, {{pmsProjectParts.ProjectID, id},
                                         {pmsProjectParts.PartNo, partNo},
                                         {pmsProjectParts.Description, description},
                                         {pmsProjectParts.MainPart, QString("N")}});
    }
    // SectionOrder counts from 0 where section numbers count from 1.
    void AddSection(const QString& id, int partNo, int sectionNo, const QString& name, const Changes& more = {}) {
        company.Insert(pmsProjectSections, Changes{{pmsProjectSections.ProjectID, id},
                                                   {pmsProjectSections.PartNo, partNo},
                                                   {pmsProjectSections.SectionNo, sectionNo},
                                                   {pmsProjectSections.SectionName, name},
                                                   {pmsProjectSections.SectionOrder, sectionNo - 1}} +
                                               more);
    }
    // A line as the section editor saves it: its amounts worked out by the line rule.
    void AddLine(const QString& id, int partNo, int sectionNo, const Changes& values) {
        const auto& line = pmsProjectDetails;
        // Numbering by count holds as long as lines are added and not deleted: after a deletion in
        // the middle, the next number could already be taken.
        const int lineNo = company.Range(line, {id, partNo, sectionNo}).Count() + 1;
        Records row = company.Insert(line, Changes{{line.ProjectID, id},
                                                   {line.PartNo, partNo},
                                                   {line.SectionNo, sectionNo},
                                                   {line.LineNo, lineNo},
                                                   {line.SummaryType, QString("S")},
                                                   {line.VariationNo, 1}} +
                                               values);
        // Taken from the stored row and not from `values`, which for a text line has no quantity.
        row.Update({{line.DefQty, row.Get(line.Qty)}});
        // The amounts depend on whether the company enters prices with tax, so a test must change
        // that setting before it adds lines.
        const LineAmounts amounts = ProjectLineAmounts(company, row, IncludeGST(company));
        row.Update({{line.LinePrice, amounts.linePrice},
                    {line.LineTax, amounts.lineTax},
                    {line.LinePriceInc, amounts.linePriceInc}});
    }
    // `price` is before tax and `discount` is in per cent. PriceInc is rounded to the cent, so
    // 47.77 becomes 52.55, and amounts worked out from it can differ by a cent from those worked
    // out from `price`.
    Changes Stocked(int stockId, const QString& shade, double qty, double price, double discount = 0) {
        const auto& line = pmsProjectDetails;
        return {{line.ItemID, stockId},    {line.Shade, shade},
                {line.Unit, QString("M")}, {line.Qty, qty},
                {line.Price, price},       {line.PriceInc, Round2(price * 1.1)},
                {line.Discount, discount}, {line.Description, company.Lookup(Stock.Description, {stockId})}};
    }
    // Labour has no shade and so holds no stock. Its own SummaryType replaces the S that AddLine
    // would give.
    Changes Labour(double qty, double price = 40) {
        const auto& line = pmsProjectDetails;
        return {{line.ItemID, laying},
                {line.ItemType, QString("L")},
                {line.SummaryType, QString("L")},
                {line.Qty, qty},
                {line.Price, price},
                {line.PriceInc, Round2(price * 1.1)},
                {line.Description, QString("Laying")}};
    }

    // Keeps the printed jobs, whose text and pages the print tests read back.
    FakePrinters printers;
    // Initialised before the constructor's body runs, as `company` in the base class already
    // exists; the other ids are filled in by the body.
    const int acme = AddCustomer(company, "Acme");
    int slate = 0;
    int onyx = 0;
    int laying = 0;
};

}  // namespace kovra

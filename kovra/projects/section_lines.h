#pragma once

#include <functional>

#include "kovra/common/office.h"
#include "kovra/procs/company.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/projects/projects.h"
#include "platform/forms/grid/grid.h"

namespace kovra {

// The grid of a section's item lines and their entry: F3 and F4 choose an item, a labour rate, a shade or a summary
// type, and the prices follow each other. What a line takes and what is worked out before it is saved are the rules
// of kovra/procs/projects/project_entry.h. The section editor says which section is shown and when it is read only.
class SectionLines {
public:
    // What the lines ask of the window that shows them.
    struct Section {
        std::function<int()> number;      // of the section shown, which a new line belongs to
        std::function<bool()> converted;  // a converted section's lines are only read
        std::function<bool()> any;        // whether the part has a section to add a line to
    };

    // `lines` are the window's table of item lines, ranged to the section shown.
    SectionLines(Office& office, Company& company, CompanyTable& lines, const ProjectPartArgs& args, Section section);

    Grid& View() { return gDetailView; }

    // The customer whose prices an item takes, and the variation a new line belongs to.
    void SetCustomer(int debtorId) { debtorId_ = debtorId; }
    void SetDefaultVariation(int variationNo) { defaultVar_ = variationNo; }
    // A converted section's lines can be neither added, changed nor deleted.
    void ShowConverted(bool converted);

private:
    Choices Variations();
    void LineKey(KeyPress& press);
    void DropSummaryTypes();
    void StartLineEdit();
    void Fill(const Changes& values);
    void ChooseItem();
    void ChooseLabour();
    void ChooseShade();
    void FollowPrice(const Column<double>& changed);
    void CheckAndWorkOut();

    Office& office_;
    Company& company_;
    CompanyTable& tLines;
    const ProjectPartArgs args_;
    Section section_;
    int debtorId_ = 0;
    int defaultVar_ = 1;
    bool calcGst_ = true;
    Grid gDetailView{"gDetailView", tLines};
};

}  // namespace kovra

#pragma once

#include <functional>

#include "kovra/procs/company.h"
#include "kovra/procs/company/datasets.h"
#include "platform/forms/forms.h"

namespace kovra {

// The summary boxes of the section shown and its notes: how the section is summed up on paper, stored as soon as it is
// changed. Which boxes a summary mode keeps is a rule of kovra/procs/projects/project_entry.h; the section editor says
// which section is shown.
class SectionSummary {
public:
    // `sections` are the window's table of sections, on the one shown; `any` says whether the part has a section.
    SectionSummary(CompanyTable& sections, std::function<bool()> any);

    LayoutItem Boxes();
    // Shows the current section of the table; a converted one is only read.
    void Show();

private:
    bool Converted() const;
    void EnableSummary();
    void WriteSection(const Changes& changes);
    void EditNotes();
    void ColourNotes();

    CompanyTable& tSections;
    std::function<bool()> any_;
    bool loading_ = false;
    ComboBox eSummaryType{"eSummaryType"};
    TextEdit eSSDescription{"eSSDescription"};
    NumberEdit eSummaryGroup{"eSummaryGroup", ",0;-0"};
    Button bNotes{"bNotes", "Notes", [this] { EditNotes(); }};
};

}  // namespace kovra

#pragma once

#include "kovra/procs/company.h"
#include "kovra/projects/project_rules.h"
#include "platform/forms/controls/list_box.h"

namespace kovra {

// The parts of a project as headings, each followed by the sections that are offered, in their tab order, with a tick
// before each section: "Name<tab>part<tab>section". A heading has no tick and its third column is "//Group".
class SectionList : public CheckList {
public:
    using CheckList::CheckList;

    // Fills the list afresh, every section ticked.
    void Fill(Company& company, const QString& projectId, const std::function<bool(const Records& section)>& offered);
    // In the order of the list.
    std::vector<SectionKey> Ticked() const;
    bool AnyTicked() const { return !Ticked().empty(); }
    // Ticks or unticks every section.
    void TickAll(bool ticked);

private:
    std::vector<std::optional<SectionKey>> keys_;  // none for a heading
};

}  // namespace kovra

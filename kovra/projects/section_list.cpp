/*
 * Lays out a project's parts and sections as one tick list, with keys_ beside it holding one entry
 * for each row, so that a row's index finds its section. A heading's entry is empty, which is how
 * the other methods pass over it. Rows and entries must therefore be added together, in the same
 * order.
 */
#include "kovra/projects/section_list.h"

#include "kovra/schema/project_tables.h"

namespace kovra {

void SectionList::Fill(Company& company, const QString& projectId,
                       const std::function<bool(const Records& section)>& offered) {
    Clear();
    keys_.clear();
    SetTabStops({32, 40});
    for (const Records& part : company.Range(pmsProjectParts, {projectId})) {
        const int partNo = part.Get(pmsProjectParts.PartNo);
        // This looks at the stored sections, not the offered ones: part 2 shows its number even if
        // `offered` refuses all its sections.
        const bool hasSections = company.Exists(pmsProjectSections, {projectId, partNo});
        Add(QStringList{part.Get(pmsProjectParts.Description), hasSections ? QString::number(partNo) : QString(),
                        "//Group"}
                .join('\t'));
        QListWidgetItem* heading = item(count() - 1);
        heading->setFlags(Qt::ItemIsEnabled);
        // An invalid value removes the check box; an unchecked state would still draw an empty
        // one.
        heading->setData(Qt::CheckStateRole, QVariant());
        QFont bold = font();
        bold.setBold(true);
        heading->setFont(bold);
        keys_.emplace_back();
        for (const Records& section : company.Range(pmsProjectSections.iSectionOrder, {projectId, partNo})) {
            if (!offered(section))
                continue;
            const int sectionNo = section.Get(pmsProjectSections.SectionNo);
            Add(QStringList{section.Get(pmsProjectSections.SectionName), QString::number(partNo),
                            QString::number(sectionNo)}
                    .join('\t'),
                {}, true);
            keys_.push_back(SectionKey{partNo, sectionNo});
        }
    }
}

void SectionList::TickAll(bool ticked) {
    for (int index = 0; index < count(); ++index) {
        if (keys_.at(index))
            SetChecked(index, ticked);
    }
}

std::vector<SectionKey> SectionList::Ticked() const {
    std::vector<SectionKey> ticked;
    for (int index = 0; index < count(); ++index) {
        if (keys_.at(index) && Checked(index))
            ticked.push_back(*keys_.at(index));
    }
    return ticked;
}

}  // namespace kovra

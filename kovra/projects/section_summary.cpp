/*
 * Shows the summary settings of the current section and writes a user's change straight back to
 * the table. Show fills the boxes with loading_ set, which keeps the handlers from storing values
 * that were only just read. The summary type decides which of the other boxes can be used, and a
 * converted section closes them.
 */
#include "kovra/projects/section_summary.h"

#include <QScopedValueRollback>

#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/procs/projects/project_entry.h"

namespace kovra {
namespace {

const auto& Section = pmsProjectSections;

}  // namespace

SectionSummary::SectionSummary(CompanyTable& sections, std::function<bool()> any)
    : tSections(sections), any_(std::move(any)) {
    eSummaryType.SetChoices({{"None", "N"}, {"Expanded", "E"}, {"Collapsed", "C"}});
    eSSDescription.SetWidth(40);
    eSummaryGroup.SetWhole();
    eSummaryGroup.SetWidth(6);
    eSummaryType.UserChanged += [this] {
        EnableSummary();
        if (loading_)
            return;
        const QString type = eSummaryType.AsString();
        // A type that keeps no group loses both description and group. They are cleared before the
        // write below, so the stored section loses them in the same post.
        if (!ProjectEntry::SummaryKeeps(type).group) {
            eSSDescription.Clear();
            eSummaryGroup.Clear();
        }
        // A blank type is stored as "N", the value of "None".
        WriteSection({{Section.SummaryType, type.isEmpty() ? QString("N") : type},
                      {Section.SummaryDescription, eSSDescription.AsString()},
                      {Section.SummaryGroup, eSummaryGroup.AsInteger()}});
    };
    eSSDescription.UserChanged += [this] { WriteSection({{Section.SummaryDescription, eSSDescription.AsString()}}); };
    eSummaryGroup.UserChanged += [this] { WriteSection({{Section.SummaryGroup, eSummaryGroup.AsInteger()}}); };
    bNotes.SetHint("Notes of the section");
}

LayoutItem SectionSummary::Boxes() {
    return Across{"Summary Type", &eSummaryType,  "Description", &eSSDescription,
                  "Group #",      &eSummaryGroup, &bNotes,       Stretch};
}

void SectionSummary::Show() {
    const QScopedValueRollback loading(loading_, true);
    eSummaryType.SetValue(tSections.Get(Section.SummaryType));
    eSSDescription.SetValue(tSections.Get(Section.SummaryDescription));
    eSummaryGroup.SetValue(tSections.Get(Section.SummaryGroup));
    // Comes after the type is set, because it reads the type from the box and not from the table.
    EnableSummary();
    ColourNotes();
    const bool converted = Converted();
    eSummaryType.setEnabled(!converted);
    bNotes.setEnabled(!converted);
    if (converted) {
        eSSDescription.setEnabled(false);
        eSummaryGroup.setEnabled(false);
    }
}

bool SectionSummary::Converted() const {
    return tSections.Get(Section.Converted);
}

void SectionSummary::EnableSummary() {
    const ProjectEntry::SummaryBoxes keeps = ProjectEntry::SummaryKeeps(eSummaryType.AsString());
    eSSDescription.setEnabled(keeps.description && !Converted());
    eSummaryGroup.setEnabled(keeps.group && !Converted());
}

// Writes the section, with any notes that wait in its edit.
void SectionSummary::WriteSection(const Changes& changes) {
    // An empty table has no section to write to.
    if (loading_ || tSections.IsEmpty())
        return;
    // An edit already open is kept, so notes waiting in it are posted along with these changes.
    if (!tSections.Editing())
        tSections.Edit();
    for (const Change& change : changes)
        tSections.FieldOf(change.column).SetValue(change.value);
    tSections.Post();
}

void SectionSummary::EditNotes() {
    if (!any_())
        return;
    EditMemo("Project Section Notes", tSections.FieldOf(Section.Notes));
    ColourNotes();
}

void SectionSummary::ColourNotes() {
    const bool noted = !tSections.Get(Section.Notes).isEmpty();
    // An empty style sheet gives the button its normal look back.
    bNotes.setStyleSheet(noted ? "QPushButton { background-color: red; color: white; }" : QString());
}

}  // namespace kovra

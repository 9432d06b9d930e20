/*
 * Keeps the list of project summary types and the dialog that edits one of them. The list asks for
 * the dialog with the code of the chosen row; the dialog answers with the code it saved, which the
 * list takes as the result of the edit. Project lines refer to a type by its code, and that
 * governs both when a type can be deleted and when its code can be typed.
 */
#include "kovra/common/frames/list_window.h"
#include "kovra/common/frames/record_dialog.h"
#include "kovra/procs/in_use.h"
#include "kovra/projects/projects.h"

namespace kovra {
namespace {

class SummaryTypeList : public ListWindow {
public:
    SummaryTypeList(Office& office, const char* name) : ListWindow(office, name, "Project Summary Types") {
        SetRows(tList, pmsSummaryTypes.SummaryType);
        AddStandardTypes();
        gList.Add(pmsSummaryTypes.SummaryType, "Summary Type");
        gList.Add(pmsSummaryTypes.Description);
        SearchByPrefix({{"Description", pmsSummaryTypes.Description, &pmsSummaryTypes.iDescription},
                        {"Summary Type", pmsSummaryTypes.SummaryType, &pmsSummaryTypes.primary}});
        EditWith([this](const Value& code) { return Value(office_.Ask(Windows::SummaryTypeRecord, {code})); });
        AddDeleteButton({.what = "the summary type",
                         .name = [this] { return tList.Get(pmsSummaryTypes.Description); },
                         .inUse =
                             [this] {
                                 // A type stays as long as a project line carries its code; the
                                 // empty text means there is no objection.
                                 return CodeIsInUse(company_, pmsProjectDetails.SummaryType, CurrentKey().AsString())
                                            ? "This summary type is in use and cannot be deleted."
                                            : QString();
                             }});
        Arrange();
    }

private:
    // Runs whenever the list is built, so a deleted S or L is back at the next opening. A code
    // that is found is left alone, which keeps a description the user has changed.
    void AddStandardTypes() {
        for (const auto& [code, description] : {std::pair("S", "Stock"), std::pair("L", "Labour Rates")}) {
            if (!tList.FindKey(code))
                tList.AppendRecord({code, description});
        }
    }

    CompanyTable& tList = Table(pmsSummaryTypes);
};

class SummaryTypeDialog : public RecordDialog {
public:
    SummaryTypeDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::SummaryTypeRecord.name, "Project Summary Type Maintenance",
                       pmsSummaryTypes.Description, args) {
        Require(pmsSummaryTypes.SummaryType, "A summary type must be entered.");
        Require(pmsSummaryTypes.Description, "A summary type description must be entered.");
        tRecord.OnNewRecord += [this, code = args.id] { tRecord[pmsSummaryTypes.SummaryType]->SetValue(code); };
        BeforeShow += [this] {
            // The code is open to typing only while the record is new: project lines hold the code
            // itself, so changing it later would cut them off from their type.
            eSummaryType.SetReadOnly(!tRecord.Inserting());
            if (!eSummaryType.IsEmpty())
                tRecord[pmsSummaryTypes.Description]->FocusControl();
        };
        // The pattern takes a single letter or digit at most.
        Arrange(Form{
            {"Labour Code", eSummaryType.SetPattern("[A-Za-z0-9]?").SetWidth(3)},
            {"Description", Box(pmsSummaryTypes.Description)},
        });
    }

    QString Result() const { return SavedKey().AsString(); }

private:
    TextEdit eSummaryType{"eSummaryType", tRecord[pmsSummaryTypes.SummaryType]};
};

}  // namespace

void RegisterSummaryTypes(WindowRegistry& registry) {
    registry.AddChild<SummaryTypeList>("fpmsSummaryTypes");
    registry.Add<SummaryTypeDialog>(Windows::SummaryTypeRecord);
}

}  // namespace kovra

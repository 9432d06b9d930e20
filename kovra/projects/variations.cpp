// A project's variations, its status, and its site address: small dialogs of the project editor.
// The variation list is no ListWindow: it has no search box, its buttons sit under the grid, and it opens on New.

#include "kovra/common/frames/record_dialog.h"
#include "kovra/common/frames/row_deletion.h"
#include "kovra/projects/project_texts.h"
#include "kovra/projects/projects.h"

namespace kovra {
namespace {

const auto& Variation = pmsProjectVariations;
// Names the calculated field that StatusDialog adds to its project table; the column is not read
// from the database.
constexpr Column<QString> StatusDesc{"StatusDesc"};

// New and Edit share one path and differ only in the number they pass: 0 asks VariationDialog for
// a new record, another number for that variation of the project.
class VariationList : public KovraWindow {
public:
    VariationList(Office& office, const QString& projectId)
        : KovraWindow(office, Windows::ProjectVariations.name, "Project Variations for : " + projectId),
          projectId_(projectId),
          tVariations(Table(Variation.primary, Equals("ProjectID", projectId))) {
        gCodesView.Add(Variation.VariationNo, "Variation No").SetWidth(10).SetAlignment(Qt::AlignCenter);
        gCodesView.Add(Variation.VarDate, "Date").SetWidth(11);
        gCodesView.Add(Variation.Description, "Description").SetGrows();
        gCodesView.Add(Variation.DefaultV, "Default").SetWidth(8);
        gCodesView.SetTools({.sorting = false, .customising = false});
        gCodesView.Activated += [this] { Edit(tVariations.Get(Variation.VariationNo)); };
        OnKey(Qt::Key_Return, [this] { Edit(tVariations.Get(Variation.VariationNo)); });
        Stack{&gCodesView, Buttons{&bNew, &bEdit, &bDelete, Stretch, &CloseButton()}}.AttachTo(this);
        SetFirstFocus(bNew);
        SetPreferredSize(560, 360);
    }

private:
    void Edit(int variationNo) {
        office_.Ask(Windows::ProjectVariationRecord, {projectId_, variationNo});
        // The dialog writes through its own table, so the rows are read again before the cursor is
        // put back by variation number.
        Reload(tVariations);
        tVariations.Locate(Variation.VariationNo, {variationNo});
    }

    void Delete() {
        if (tVariations.IsEmpty())
            return;
        DeleteRow(office_, tVariations,
                  {.what = "the variation",
                   .name = [this] { return tVariations.Get(Variation.Description); },
                   .inUse =
                       [this] {
                           // Only this project's lines count: another project's variation of that number differs.
                           const int number = tVariations.Get(Variation.VariationNo);
                           // The first test asks by number alone, across projects, and only a hit
                           // leads to the walk through this project's lines. If number 3 is used
                           // in another project only, the first test succeeds, UsedHere fails and
                           // the variation can be deleted.
                           return company_.Exists(pmsProjectDetails.iVariationNo, {number}) && UsedHere(number)
                                      ? QString("This variation number is in use and cannot be deleted.")
                                      : QString();
                       }});
    }

    // The range is bounded by the project id alone, so it covers the project's lines whatever
    // their variation, and the walk stops at the first match.
    bool UsedHere(int number) {
        for (const Records& line : company_.Range(pmsProjectDetails, {projectId_})) {
            if (line.Get(pmsProjectDetails.VariationNo) == number)
                return true;
        }
        return false;
    }

    const QString projectId_;
    // Declared ahead of the grid, which takes this reference in its own initialiser; members are
    // built in the order of declaration.
    CompanyTable& tVariations;
    Grid gCodesView{"gCodesView", tVariations};
    Button bNew{"bNew", "&New", [this] { Edit(0); }};
    Button bEdit{"bEdit", "&Edit", [this] { Edit(tVariations.Get(Variation.VariationNo)); }};
    Button bDelete{"bDelete", "&Delete", [this] { Delete(); }};
};

// A variation is keyed by project and number together, so the base class gets empty arguments and
// the dialog finds or appends the record itself. Saving then runs in two steps: Number() before
// the post, RemoveDefaultFlag() after it.
class VariationDialog : public RecordDialog {
public:
    VariationDialog(Office& office, const VariationArgs& args)
        : RecordDialog(office, Windows::ProjectVariationRecord.name, "Project Variations Maintenance",
                       Variation.Description, {}),
          args_(args) {
        // Drops the handlers already on BeforeShow, so that the one below alone decides which
        // record is opened. It has to come before the addition, or it would remove that one too.
        BeforeShow.Clear();
        BeforeShow += [this] {
            // Number 0 goes straight to a new record without a lookup. A number that is no longer
            // found also ends in a new record, not in an error.
            if (args_.variationNo == 0 || !tRecord.FindKey(Values{args_.projectId, args_.variationNo}))
                tRecord.Append();
            FocusWidget(eDescription);
        };
        // The project id is half of the key and has no box in the dialog, so it has to be filled
        // in here.
        tRecord.OnNewRecord += [this] { tRecord.Set(Variation.ProjectID, args_.projectId); };
        Require(Variation.Description, "A variation description must be entered.");
        Require(Variation.VarDate, "A variation date must be entered.");
        // The number is given at the post and not at the append, so a dialog that is cancelled
        // uses none up.
        tRecord.BeforePost += [this] { Number(); };
        tRecord.AfterPost += [this] { RemoveDefaultFlag(); };
        eVariationNo.setEnabled(false);
        Arrange(Form{{"Variation No", &eVariationNo},
                     {"Description", &eDescription},
                     {"Variation Date", &eVarDate},
                     {"", &cbDefault}});
    }

private:
    void Number() {
        // A variation that already has a number keeps it through later edits; project lines refer
        // to it.
        if (tRecord.Get(Variation.VariationNo) != 0)
            return;
        // Numbers run within a project, and the next is the last plus one. With 1, 2 and 5 present
        // the new one is 6: gaps are not filled. A project without variations gives an empty
        // result, and numbering starts at 1.
        const Records last = company_.Last(Variation.primary, {args_.projectId});
        tRecord.Set(Variation.VariationNo, last ? last.Get(Variation.VariationNo) + 1 : 1);
    }

    // At most one variation of a project is its default.
    void RemoveDefaultFlag() {
        // Saving a variation without the tick changes no other row, so a project may well have no
        // default at all.
        if (!tRecord.Get(Variation.DefaultV))
            return;
        const int saved = tRecord.Get(Variation.VariationNo);
        for (Records other = company_.Range(Variation, {args_.projectId}); other; other.Next()) {
            // The walk comes after the post and meets the saved row too; without the test on its
            // number it would clear the flag just set. Rows without the flag are passed over to
            // spare a needless write.
            if (other.Get(Variation.VariationNo) == saved || !other.Get(Variation.DefaultV))
                continue;
            try {
                other.Update({{Variation.DefaultV, false}});
            } catch (const std::exception&) {
                // Another workstation holds it; the walk goes on.
            }
        }
    }

    const VariationArgs args_;
    Label eVariationNo{"eVariationNo", tRecord[Variation.VariationNo]};
    TextEdit eDescription{"eDescription", tRecord[Variation.Description]};
    DateEdit eVarDate{"eVarDate", tRecord[Variation.VarDate]};
    CheckBox cbDefault{"cbDefault", "Default Variation", tRecord[Variation.DefaultV]};
};

// The radio group is bound to the status field of the project record, so a choice changes the
// record in memory; OK posts it and Cancel drops it.
class StatusDialog : public KovraWindow {
public:
    StatusDialog(Office& office, const QString& projectId)
        : KovraWindow(office, Windows::ProjectStatus.name, "Project Status"), projectId_(projectId) {
        tProject.AddCalculated(StatusDesc, [this] { return ProjectStatusText(tProject.Get(pmsProjects.Status)); });
        eCurrent.setEnabled(false);
        BeforeShow += [this] {
            // The text is set once, before the window shows, and is not bound to the field. It
            // therefore goes on showing the stored status while the user picks another.
            if (tProject.FindKey(Values{projectId_}))
                eCurrent.setText(tProject.Get(StatusDesc));
        };
        BeforeAccept += [this] {
            // OK with a record that is not being edited has nothing to post and just closes the
            // window.
            if (tProject.Editing())
                tProject.Post();
        };
        BeforeReject += [this] { tProject.Cancel(); };
        Stack{Form{{"Current Status", &eCurrent}}, &rgStatus, Buttons{Stretch, &OkButton(), &CancelButton()}}.AttachTo(
            this);
        SetPreferredSize(360, 0);
    }

private:
    const QString projectId_;
    CompanyTable& tProject = Table(pmsProjects);
    QLineEdit eCurrent;
    RadioGroup rgStatus{"rgStatus", "Choose A New Status", tProject[pmsProjects.Status], ProjectStatusChoices(), 2};
};

// Edits the address fields of an existing project.
class DetailsDialog : public RecordDialog {
public:
    DetailsDialog(Office& office, const QString& projectId)
        : RecordDialog(office, Windows::ProjectDetails.name, "Project Details", pmsProjects.Address1,
                       {.id = projectId}) {
        BeforeShow.Clear();
        BeforeShow += [this, projectId] {
            // The table is narrowed to the one project, in place of the opening steps cleared
            // above, so the bound boxes show its row.
            FilterRows(tRecord, {Equals("ProjectID", projectId)});
            FocusWidget(eAddress1);
        };
        Arrange(Group{"Project Address", Form{{"Address 1", &eAddress1},
                                              {"Address 2", Box(pmsProjects.Address2)},
                                              {"Town/Suburb", Box(pmsProjects.Town)},
                                              {"Post Code", Box(pmsProjects.PostCode)}}});
    }

private:
    TextEdit eAddress1{"eAddress1", tRecord[pmsProjects.Address1]};
};

}  // namespace

void RegisterVariations(WindowRegistry& registry) {
    registry.Add<VariationList>(Windows::ProjectVariations);
    registry.Add<VariationDialog>(Windows::ProjectVariationRecord);
    registry.Add<StatusDialog>(Windows::ProjectStatus);
    registry.Add<DetailsDialog>(Windows::ProjectDetails);
}

}  // namespace kovra

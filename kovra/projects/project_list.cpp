/*
 * Shows the projects as a list with a view box for their status, and opens the project editor for
 * the chosen row or for a new project. The constructor adds the calculated fields first, because
 * the columns it declares next refer to them. A change of view runs through ShowView, which
 * replaces the row filter on the shared table tProjects. The two edit buttons leave a flag that
 * the editor callback reads afterwards.
 */
#include "kovra/common/frames/list_window.h"
#include "kovra/projects/project_texts.h"
#include "kovra/projects/projects.h"

namespace kovra {
namespace {

constexpr Column<QString> StatusDesc{"StatusDesc"};
constexpr Column<QString> Customer{"Customer"};
constexpr Column<QString> StaffName{"StaffName"};
constexpr Column<QString> Client{"Client"};
constexpr Column<QString> BranchName{"BranchName"};
constexpr Column<QString> Address{"Address"};
constexpr char kMoney[] = "$,0.00;-$,0.00";

class ProjectList : public ListWindow {
public:
    explicit ProjectList(Office& office) : ListWindow(office, "fpmsProjects", "Project Management System") {
        AddFields();
        SetRows(tProjects, pmsProjects.ProjectID);
        gList.setObjectName("gCodesView");
        AddColumns({{pmsProjects.ProjectID, "Project ID"},
                    {StatusDesc, "Status"},
                    {Customer, "Customer"},
                    {pmsProjects.Description, "Description"},
                    {pmsProjects.StartDate, "Start Date"},
                    {pmsProjects.CompletedDate, "Completed Date"},
                    {pmsProjects.TotalCost, "Total Cost", kMoney},
                    {pmsProjects.TotalCharge, "Total Charge", kMoney},
                    {pmsProjects.TotalGST, "Total GST", kMoney},
                    {StaffName, "Staff"}});
        AddHiddenColumns({{pmsProjects.Notes, "Notes"},
                          {pmsProjects.LockProjectParts, "Lock Parts"},
                          {pmsProjects.Referal, "Referal"},
                          {pmsProjects.DebtorId, "Customer"},
                          {Client, "Client"},
                          {pmsProjects.ClientId, "Client Id"},
                          {pmsProjects.Address1, "Address 1"},
                          {pmsProjects.Address2, "Address 2"},
                          {pmsProjects.Town, "Suburb/Town"},
                          {pmsProjects.PostCode, "Post Code"},
                          {BranchName, "Branch"},
                          {pmsProjects.TaxTotal, "Tax Total", kMoney},
                          {pmsProjects.TranTotal, "Project Total", kMoney},
                          {Address, "Address"}});
        RememberLayout(gList);
        SearchByText("Project Management System");
        // The list is read again whatever the editor's result, and Edit does nothing without a row.
        bNew.Clicked += [this] { editing_ = false; };
        // Both buttons lead to the same callback, so this flag tells it whether a null key means
        // that no row is chosen or that a new project is wanted.
        bEdit.Clicked += [this] { editing_ = true; };
        EditWith([this](const Value& key) {
            if (key.IsNull() && editing_)
                return Value();
            // Without a result from the editor the key that was passed in is returned, so the
            // caller gets the same key back.
            const std::optional<QString> saved = office_.Ask(Windows::ProjectRecord, key.AsString());
            return Value(saved.value_or(key.AsString()));
        });
        // Despite its caption, this button keeps the row and changes its status.
        AddRowButton("bDelete", "&Delete", [this] { MarkUnsuccessful(); });
        // The first view is set before the Changed handler is attached, so this assignment does
        // not run ShowView.
        eView.SetIndex(0);
        eView.Changed += [this] { ShowView(); };
        eView.Exit += [this] {
            if (eView.Index() < 0)
                eView.SetIndex(0);
        };
        Remember(eView);
        Arrange({"&View", &eView});
        SetPreferredSize(1100, 520);
    }

private:
    // The names are looked up from the ids in the project's row, so the lists show text while the
    // table stores ids.
    void AddFields() {
        tProjects.AddCalculated(StatusDesc, [this] { return ProjectStatusText(tProjects.Get(pmsProjects.Status)); });
        tProjects.AddCalculated(
            Customer, [this] { return company_.Lookup(Debtors.Company, {tProjects.Get(pmsProjects.DebtorId)}); });
        tProjects.AddCalculated(
            StaffName, [this] { return company_.Lookup(Codes.Description, {tProjects.Get(pmsProjects.StaffId)}); });
        tProjects.AddCalculated(
            Client, [this] { return company_.Lookup(Clients.Company, {tProjects.Get(pmsProjects.ClientId)}); });
        tProjects.AddCalculated(BranchName,
                                [this] { return company_.Lookup(Branch.Name, {tProjects.Get(pmsProjects.BranchId)}); });
        tProjects.AddCalculated(Address, [this] { return ProjectAddress(tProjects); });
    }

    // View 0 shows all projects and later views follow kProjectStatuses, shifted by one: view 3
    // filters on the code at position 2. ProjectViewChoices must therefore keep one entry ahead of
    // the statuses, in the same order. An index of -1, with nothing chosen, counts as view 0.
    void ShowView() {
        const int view = std::max(eView.Index(), 0);
        if (view == 0)
            return FilterRows(tProjects, {});
        FilterRows(tProjects, {Equals("Status", QString(kProjectStatuses[view - 1].code))});
    }

    void MarkUnsuccessful() {
        const QString id = CurrentKey().AsString();
        if (!Question("Are you sure you want to mark the project \"" + id + "\" as unsuccessful ?"))
            return;
        // Nothing is written before the question is answered with yes. The status then goes
        // through Edit, Set and Post on the current row.
        tProjects.Edit();
        tProjects.Set(pmsProjects.Status, QString("U"));
        tProjects.Post();
    }

    CompanyTable& tProjects = Table(pmsProjects);
    bool editing_ = false;
    ComboBox eView{"eView", ProjectViewChoices()};
};

}  // namespace

void RegisterProjectList(WindowRegistry& registry) {
    // The key is the same text that the constructor gives to ListWindow, so keep the two equal.
    registry.AddChild<ProjectList>("fpmsProjects");
}

}  // namespace kovra

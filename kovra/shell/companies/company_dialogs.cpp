/*
 * Lets the user choose a company to open, name a new one, or edit the details of the current one.
 * ChooseCompany returns the folder picked from the list or by browsing, and nothing when the
 * dialog is cancelled. AskForNewCompany works out a name and a folder but does not make the folder
 * itself. The details window edits the Regist table, and closes only after its OK or Cancel
 * handler has run to the end.
 */
#include "kovra/shell/companies/company_dialogs.h"

#include "kovra/common/kovra_window.h"
#include "kovra/shell/companies/new_folder.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

constexpr char kFolderTitle[] = "Select a Folder For The New Company";

class OpenCompanyDialog : public Window {
public:
    explicit OpenCompanyDialog(const Installation& installation)
        : Window("fCompOpen", "Choose Company To Open"), installation_(installation) {
        KeepStateIn(UserSettings(), objectName());
        SetPreferredSize(520, 260);
        SetDefaultButton(bLive);
        lbCompanies.Changed += [this] { ShowChoice(); };
        lbCompanies.DoubleClicked += [this] { bLive.click(); };
        Stack{
            lbCompanies,
            Form{{"Folder", lFolder}, {"Archive Folder", lArchive}},
            Buttons{bBrowse, Stretch, bLive, bArchive, CancelButton()},
        }
            .AttachTo(this);

        // Only live companies enter the list. An archive is reached through the live company whose
        // name it carries.
        for (const ListedCompany& company : companies_) {
            if (company.type == "LIVE")
                lbCompanies.Add(company.name, company.folder);
        }
        lbCompanies.setCurrentRow(0);
        // Called directly as well, so that the labels and the archive button are also set when the
        // list is empty and there is no row to select.
        ShowChoice();
    }

    const QString& Folder() const { return folder_; }

private:
    // An archive is tied to its company by name alone, ignoring case: for "Acme" the entry "ACME -
    // archive" is found. Without such an entry the archive folder is empty and its button is
    // disabled.
    void ShowChoice() {
        const QString archiveName = lbCompanies.CurrentText() + " - Archive";
        const auto archive = std::ranges::find_if(companies_, [&](const ListedCompany& company) {
            return company.name.compare(archiveName, Qt::CaseInsensitive) == 0;
        });
        lFolder.SetText(lbCompanies.CurrentValue().AsString());
        lArchive.SetText(archive == companies_.end() ? QString() : archive->folder);
        bArchive.setEnabled(!lArchive.Text().isEmpty());
    }

    // The check comes before the dialog is accepted, so pressing Live Data with nothing listed
    // gives the message and leaves the dialog open.
    void Choose(const QString& folder) {
        if (folder.isEmpty())
            throw UserError("Please choose a company to open.");
        folder_ = folder;
        Accept();
    }

    void Browse() {
        const std::optional<QString> folder = ChooseFolder(kFolderTitle, installation_.HomeFolder());
        if (!folder)
            return;
        // A folder is listed only after it has passed this check. The company takes the name of
        // its folder, so D:/Data/Acme is listed as Acme.
        if (!IsCompanyFolder(*folder))
            throw UserError(kNoCompanyThere);
        installation_.AddOrMoveCompany({FileNameOf(NormalizePath(*folder)), *folder});
        Choose(*folder);
    }

    // Must stay ahead of companies_, which is read through it; members are initialised in the
    // order of declaration.
    const Installation& installation_;
    const std::vector<ListedCompany> companies_ = installation_.Companies();
    QString folder_;
    ListBox lbCompanies{"lbCompanies"};
    Label lFolder{"lFolder"};
    Label lArchive{"lArchive"};
    Button bBrowse{"bBrowse", "&Browse", [this] { Browse(); }};
    Button bLive{"bLive", "&Live Data", [this] { Choose(lFolder.Text()); }};
    Button bArchive{"bArchive", "&Archive Data", [this] { Choose(lArchive.Text()); }};
};

class CompanyDetails : public KovraWindow {
public:
    explicit CompanyDetails(Office& office) : KovraWindow(office, "fCompany", "Company Details") {
        SetPreferredSize(443, 0);
        const auto box = [this](const AnyColumn& column) { return Bound(tRegist.FieldOf(column)); };
        Stack{
            Form{
                {"Company Name", box(Regist.Name)},
                {"Address", box(Regist.Address1)},
                {"", box(Regist.Address2)},
                {"Suburb/Town", box(Regist.Town), "Post Code", box(Regist.PCode)},
                {"Phone", box(Regist.Phone), "Fax", box(Regist.Fax)},
                {"Mobile", box(Regist.Mobile), "A.B.N", box(Regist.ABN)},
            },
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);

        tRegist.BeforePost += [this] { Check(); };
        // On first use the table has no row, so one is started for the boxes to edit.
        BeforeShow += [this] {
            if (tRegist.IsEmpty())
                tRegist.Insert();
        };
        // The flag is set after the post. If a check in BeforePost throws, it stays false and
        // BeforeClose still keeps the window open.
        BeforeAccept += [this] {
            if (tRegist.Editing())
                tRegist.Post();
            closeOK_ = true;
        };
        BeforeReject += [this] {
            tRegist.Cancel();
            closeOK_ = true;
        };
        BeforeClose += [this] {
            if (!closeOK_)
                throw Abort();
        };
    }

private:
    void Check() {
        RequireField(tRegist[Regist.Name], "A comapny name must be entered.");
        RequireField(tRegist[Regist.Address1], "A company address must be entered.");
        RequireField(tRegist[Regist.Town], "A suburb/town must be entered.");
        RequireField(tRegist[Regist.PCode], "A post code must be entered.");
        RequireField(tRegist[Regist.Phone], "A phone number must be entered.");
    }

    CompanyTable& tRegist = Table(Regist);
    bool closeOK_ = false;
};

}  // namespace

std::optional<QString> ChooseCompany(const Installation& installation) {
    OpenCompanyDialog dialog(installation);
    return dialog.ShowModal() ? std::optional(dialog.Folder()) : std::nullopt;
}

std::optional<ListedCompany> AskForNewCompany(const Installation& installation) {
    const std::optional<QString> parent = ChooseFolder(kFolderTitle, installation.HomeFolder());
    if (!parent)
        return std::nullopt;

    Window dialog("fCompName", "New Company Name");
    TextEdit eName("eName");
    Stack{Form{{"New Company Name", eName.SetWidth(35)}}, Buttons{dialog.OkButton(), dialog.CancelButton()}}.AttachTo(
        &dialog);
    QString name;
    // The name is checked while the dialog is still open, so a refused one can be corrected there.
    // The checked, trimmed name is kept in the local variable for use after the dialog closes.
    dialog.BeforeAccept += [&] { name = CheckedCompanyName(eName); };
    if (!dialog.ShowModal())
        return std::nullopt;
    // With the parent D:/Data and the name Acme, the folder is D:/Data/Acme.
    return ListedCompany{name, JoinPath(*parent, name)};
}

void RegisterCompanyDetails(WindowRegistry& registry) {
    registry.AddChild<CompanyDetails>("fCompany");
}

}  // namespace kovra

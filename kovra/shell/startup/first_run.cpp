#include "kovra/shell/startup/first_run.h"

#include <QDir>

#include "kovra/procs/company/login.h"
#include "kovra/procs/setup/aliases.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/procs/setup/installation.h"
#include "kovra/shell/companies/new_folder.h"
#include "kovra/shell/folder_button.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

Choices Months() {
    Choices months;
    for (int month = 1; month <= 12; ++month)
        months.emplace_back(FormatDateTime("mmmm", Date(2000, month, 1)), month);
    return months;
}

class SetUpDialog : public Window {
public:
    SetUpDialog() : Window("fSetUp", "Welcome to Kovra Zandor") {
        SetPreferredSize(520, 0);
        eFolder.SetValue(DataFolder());
        AddFolderButton(eFolder, "Select The Home Folder");
        eMonth.SetValue(Today().Month());
        eYear.SetWhole().SetNeverEmpty().SetRange(1990, 2200).SetValue(Today().Year());
        rgKind.Changed += [this] { gCompany.setEnabled(IsNewCompany()); };
        Stack{
            Heading("Set up this computer"),
            rgKind,
            Form{{"Home Folder", eFolder}},
            gCompany.With(Stack{
                Form{
                    {"Company Name", eName},
                    {"First Ledger Month", Across{eMonth.SetWidth(12), eYear.SetWidth(6), Stretch}},
                    {"Administrator Password", ePassword.SetPassword()},
                    {"Verify Password", eVerify.SetPassword()},
                },
                Paragraph(QString("The administrator logs on with the user name \"%1\".").arg(kAdministratorName)),
            }),
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);
        SetFirstFocus(eName);
        BeforeAccept += [this] { IsNewCompany() ? Create() : Join(); };
    }

    bool IsNewCompany() const { return rgKind.Index() == 0; }

private:
    QString HomeFolder() {
        const QString folder = NormalizePath(eFolder.AsString().trimmed());
        if (!QDir::isAbsolutePath(folder))
            eFolder.Refuse("The full path of the home folder must be entered.");
        return QDir::cleanPath(folder);
    }

    void Create() {
        const QString home = HomeFolder();
        if (Installation(home).Exists())
            eFolder.Refuse("This folder is a home folder already. Choose to use it, or enter another.");
        const QString name = CheckedCompanyName(eName);
        const QString folder = JoinPath(home, name);
        if (QFileInfo::exists(folder))
            eName.Refuse("The home folder already holds a folder of this name.");
        if (eMonth.IsEmpty())
            eMonth.Refuse("The first ledger month must be chosen.");
        if (ePassword.AsString().isEmpty())
            ePassword.Refuse("An administrator password must be entered.");
        if (ePassword.AsString() != eVerify.AsString())
            ePassword.Refuse("Passwords do not match.");

        const WaitCursor busy;
        FolderChanges changes(home);
        const Installation installation = Installation::Create(home, ePassword.AsString());
        CreateCompany(installation.ConnectionTo(folder),
                      {.name = name,
                       .administratorPassword = installation.AdministratorPassword(),
                       .ledgerMonth = Date(eYear.AsInteger(), eMonth.AsInteger(), 1)});
        installation.AddCompany({name, folder});
        SetAlias(kCompanyAlias, folder);
        SetAlias(kHomeAlias, home);  // last, since it is what marks the workstation as set up
        changes.Keep();
    }

    // With several companies to choose from, the start-up asks which.
    void Join() {
        const Installation installation(HomeFolder());
        if (!installation.Exists())
            eFolder.Refuse("This folder is not a Kovra Zandor home folder, or you may not read it.");
        std::vector<ListedCompany> companies = installation.Companies();
        std::erase_if(companies, [](const ListedCompany& company) { return company.type != "LIVE"; });
        SetAlias(kCompanyAlias, companies.size() == 1 ? companies.front().folder : QString());
        SetAlias(kHomeAlias, installation.HomeFolder());
    }

    RadioGroup rgKind{"rgKind", {}, Numbered({"Start a new company", "Use an existing home folder"})};
    TextEdit eFolder{"eFolder"};
    GroupBox gCompany{"gCompany", "New Company"};
    TextEdit eName{"eName"};
    ComboBox eMonth{"eMonth", Months()};
    NumberEdit eYear{"eYear", "0"};
    TextEdit ePassword{"ePassword"};
    TextEdit eVerify{"eVerify"};
};

}  // namespace

FirstRun SetUpWorkstation() {
    SetUpDialog dialog;
    if (!dialog.ShowModal())
        return FirstRun::Cancelled;
    return dialog.IsNewCompany() ? FirstRun::CreatedCompany : FirstRun::JoinedHome;
}

}  // namespace kovra

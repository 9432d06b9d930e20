// Opening, creating and closing companies.

#include <QDir>
#include <QScopeGuard>

#include "kovra/common/appearance.h"
#include "kovra/procs/company/declared_indexes.h"
#include "kovra/procs/setup/aliases.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/procs/setup/missing_tables.h"
#include "kovra/schema/tables.h"
#include "kovra/shell/companies/company_dialogs.h"
#include "kovra/shell/companies/new_folder.h"
#include "kovra/shell/main_window/company_open.h"
#include "kovra/shell/main_window/main_window.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

// Shows `message` before the error that `action` ends with.
void Explaining(const QString& message, const Action& action) {
    try {
        action();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception&) {
        ErrorInfo(message);
        throw;
    }
}

}  // namespace

void PrepareForLogon(Company& company) {
    // One look at each table's files tells both what is missing and whose index file is lost.
    const CompanyFiles files = LookAtCompanyFiles(company.Component());
    if (const QStringList missing = MissingTables(company, files.withoutData); !missing.isEmpty())
        throw UserError("The company in " + company.Folder() + " cannot be opened yet.\n" +
                        EarlierVersionAdvice(company.Folder(), missing, "it", "the company"));
    // A query, unlike a company table, would use a table that its lost index file left without declared indexes.
    MakeLostIndexesAgain(company.Component(), files.indexLost);
    Explaining("Unable to access security files.", [&] {
        for (const TableSchema* table : SecurityTables())
            company.All(*table);
    });
    CheckPriceTypes(company);
}

// Gives the company ready for a logon, or throws.
std::unique_ptr<Company> MainWindow::Connect(const QString& folder) {
    const WaitCursor busy;
    Connection connection = installation_.ConnectionTo(folder);
    std::unique_ptr<Company> company;
    if (server_) {
        try {
            company = std::make_unique<Company>(Connection{folder, connection.tablePassword, server_}, prompts_);
        } catch (const std::exception&) {
            ErrorInfo("There was a problem connecting to the remote database server.");
            server_.reset();
        }
    }
    if (!company) {
        if (!IsCompanyFolder(folder))
            throw UserError(kNoCompanyThere);
        company = std::make_unique<Company>(connection, prompts_);
    }
    PrepareForLogon(*company);
    return company;
}

// Takes it in place of the open one, with nobody logged on. Null leaves none open.
void MainWindow::Adopt(std::unique_ptr<Company> company) {
    host_.CloseAll();
    if (company)
        SetAlias(alias_, company->Folder());
    office_.reset();
    company_ = std::move(company);
    SetApplicationStyle(company_ ? StoredStyle(*company_) : StyleChoice());
    RenewOffice();
}

// What an office keeps, such as a search dialog, was made for the rights of one user.
void MainWindow::RenewOffice() {
    office_ = company_ ? std::make_unique<Office>(*company_, host_, registry_) : nullptr;
    ShowState();
}

bool MainWindow::OpenFirstCompany() {
    QString folder = DOVuduAlias(alias_);
    while (folder.isEmpty() || !Guard([&] { Adopt(Connect(folder)); })) {
        const std::optional<QString> chosen = ChooseCompany(installation_);
        if (!chosen)
            return false;
        folder = *chosen;
    }
    return true;
}

void MainWindow::OpenCompany() {
    if (const std::optional<QString> folder = ChooseCompany(installation_)) {
        Adopt(Connect(*folder));
        CheckArchiveFolder();
        Logon();
    }
}

void MainWindow::NewCompany() {
    const std::optional<ListedCompany> listed = AskForNewCompany(installation_);
    if (!listed)
        return;
    host_.CloseAll();
    if (!QFileInfo(listed->folder).isDir())
        CreateNewCompany(*listed);
    else if (Question("This folder already exists. Would you like to try opening an existing company ?"))
        OpenExistingCompany(*listed);
}

void MainWindow::OpenExistingCompany(const ListedCompany& listed) {
    if (!IsCompanyFolder(listed.folder))
        throw UserError(kNoCompanyThere);
    Explaining("There was an error opening the existing company data files.", [&] {
        installation_.AddOrMoveCompany(listed);
        Adopt(Connect(listed.folder));
    });
    Logon();
    Information("The existing company data files have been successfully opened.");
}

// Its tables are made here and not on a server, so here is where it is opened.
void MainWindow::CreateNewCompany(const ListedCompany& listed) {
    std::unique_ptr<Company> company;
    {
        FolderChanges changes(listed.folder);
        if (!QDir().mkdir(listed.folder))
            throw UserError("Could not create the new company folder.");
        Explaining("There was an error creating the new company data files.", [&] {
            const WaitCursor busy;
            const auto hide = qScopeGuard([this] { status_.HideProgress(); });
            const Connection connection = installation_.ConnectionTo(listed.folder);
            CreateCompany(connection, {listed.name, installation_.AdministratorPassword()},
                          [this](int done, int total) { status_.ShowProgress(done, total); });
            installation_.AddCompany(listed);
            company = std::make_unique<Company>(connection, prompts_);
        });
        changes.Keep();
    }
    Adopt(std::move(company));
    LogonAsCreator();
    Information("The new company data files have been successfully created.");
}

void MainWindow::CloseCompany() {
    if (Question("Close the current company ?"))
        Adopt(nullptr);
}

void MainWindow::CheckArchiveFolder() const {
    const QString folder = NormalizePath(company_->Setting(System.ArchiveDataPath));
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        Information("There was a problem connecting to the archive database. Please contact your support.");
}

}  // namespace kovra

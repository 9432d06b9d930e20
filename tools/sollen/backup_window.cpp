#include "tools/sollen/backup_window.h"

#include "tools/sollen/backup.h"

namespace kovra {
namespace {

constexpr char kZipFilter[] = "Backups (*.zip)";

Button* Browse(const QString& name, std::function<std::optional<QString>()> choose, TextEdit& box) {
    return NewButton(name, "...", [choose = std::move(choose), &box] {
        if (const std::optional<QString> path = choose())
            box.SetValue(*path);
    });
}

}  // namespace

BackupWindow::BackupWindow(const Installation& installation)
    : Window("fSollen", "Kovra Zandor Backup"), installation_(installation), companies_(installation.Companies()) {
    Choices choices;
    for (std::size_t i = 0; i < companies_.size(); ++i)
        choices.push_back({companies_[i].name, static_cast<int>(i)});
    cbCompany.SetChoices(choices);
    if (!companies_.empty())
        cbCompany.SetIndex(0);
    ePassword.SetPassword();
    eRestorePassword.SetPassword();

    Stack{
        Group{
            "Back Up A Company",
            Stack{Form{
                      {"Company", &cbCompany},
                      {"Backup File", Across{eBackupFile, Browse(
                                                              "bBrowseBackup",
                                                              [] { return ChooseFileToSave("Back Up To", kZipFilter); },
                                                              eBackupFile)}},
                      {"Password", ePassword},
                  },
                  Paragraph("With a password the backup is encrypted, and cannot be restored without it."),
                  Buttons{bBackup}}},
        Group{"Restore A Backup",
              Stack{Form{
                        {"Backup File",
                         Across{eRestoreFile,
                                Browse(
                                    "bBrowseRestore", [] { return ChooseFileToOpen("Restore From", kZipFilter); },
                                    eRestoreFile)}},
                        {"Password", eRestorePassword},
                        {"Restore Into",
                         Across{eRestoreFolder,
                                Browse(
                                    "bBrowseFolder", [] { return ChooseFolder("Restore Into A New Folder"); },
                                    eRestoreFolder)}},
                    },
                    Buttons{bRestore}}},
        lStatus,
        Stretch,
        Buttons{CloseButton()},
    }
        .AttachTo(this);
    SetPreferredSize(640, 420);
}

void BackupWindow::Tell(const QString& text) {
    lStatus.SetText(text);
}

void BackupWindow::BackUp() {
    CommitEditor();
    const int chosen = cbCompany.Index();
    if (chosen < 0)
        return Information("Please choose the company to back up.");
    const QString file = eBackupFile.GetValue().AsString();
    if (file.isEmpty())
        return Information("Please choose the file to back up to.");
    const ListedCompany& company = companies_[chosen];
    Tell("Backing up " + company.name + "...");
    try {
        const WaitCursor busy;
        BackUpCompany(installation_.ConnectionTo(company.folder), file, ePassword.GetValue().AsString());
    } catch (...) {
        Tell("The backup failed.");
        throw;
    }
    Tell(company.name + " has been backed up to " + file + '.');
}

void BackupWindow::Restore() {
    CommitEditor();
    const QString file = eRestoreFile.GetValue().AsString();
    const QString folder = eRestoreFolder.GetValue().AsString();
    if (file.isEmpty())
        return Information("Please choose the backup to restore.");
    Tell("Restoring " + file + "...");
    try {
        const WaitCursor busy;
        RestoreCompany(file, installation_.ConnectionTo(folder), eRestorePassword.GetValue().AsString());
    } catch (...) {
        Tell("The restore failed.");
        throw;
    }
    Tell("The backup has been restored into " + folder + '.');
}

}  // namespace kovra

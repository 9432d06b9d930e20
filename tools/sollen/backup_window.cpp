/*
 * Lets the user back a company up to an archive or restore one into a folder, and reports the
 * outcome in a status line. The constructor fills the company list once from the installation and
 * lays out the two groups. Each action reads its fields, stops with a message when a needed choice
 * is missing, then calls BackUpCompany or RestoreCompany under a wait cursor. Failures change the
 * status line and are thrown on to the caller.
 */
#include "tools/sollen/backup_window.h"

#include "kovra/procs/setup/missing_tables.h"
#include "tools/sollen/backup.h"

namespace kovra {
namespace {

constexpr char kZipFilter[] = "Backups (*.zip)";

// The button keeps a reference to `box`, so the box must outlive every click; here the boxes are
// members of the window. When `choose` returns no path, the box keeps its text.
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
    // Each choice carries its place in companies_, 0 for the first, and BackUp looks the company
    // up there by the combo's index. Sorting or filtering one list without the other would back up
    // the wrong company.
    for (std::size_t i = 0; i < companies_.size(); ++i)
        choices.push_back({companies_[i].name, static_cast<int>(i)});
    cbCompany.SetChoices(choices);
    if (!companies_.empty())
        cbCompany.SetIndex(0);
    ePassword.SetPassword();
    eRestorePassword.SetPassword();
    lStatus.setWordWrap(true);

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
    // A long report wraps, and the window grows to show it whole rather than squeeze the groups above it. The layout
    // is brought up to date first, since it measures the label's new lines only then.
    layout()->activate();
    // The window only grows: at 640 by 420, a layout needing 460 makes it 640 by 460, while one
    // needing 400 changes nothing.
    if (const int needed = layout()->totalHeightForWidth(width()); needed > height())
        resize(width(), needed);
}

void BackupWindow::BackUp() {
    CommitEditor();
    const int chosen = cbCompany.Index();
    // With no companies the constructor selects nothing, so a negative index has to stop here,
    // before it reaches companies_.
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
        // Replaces the "Backing up" text, which would otherwise stay after the error. The wait
        // cursor is already gone, as its scope ended with the try block.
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
    // Declared outside the try block because the report after it still needs the names.
    QStringList lacking;
    try {
        const WaitCursor busy;
        lacking = RestoreCompany(file, installation_.ConnectionTo(folder), eRestorePassword.GetValue().AsString());
    } catch (...) {
        Tell("The restore failed.");
        throw;
    }
    const QString restored = "The backup has been restored into " + folder + '.';
    // Missing tables don't mean failure: the restore has succeeded, and their names only add
    // advice below the same message.
    if (lacking.isEmpty())
        return Tell(restored);
    Tell(restored + '\n' + EarlierVersionAdvice(folder, lacking, "the restored company", "the backup"));
}

}  // namespace kovra

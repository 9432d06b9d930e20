#pragma once

#include "kovra/procs/setup/installation.h"
#include "platform/forms/forms.h"

namespace kovra {

using namespace platform;

// The one window of Sollen: backs a company of the home list up to a ZIP archive, and restores one into a new folder.
class BackupWindow : public Window {
public:
    explicit BackupWindow(const Installation& installation);

private:
    void BackUp();
    void Restore();
    void Tell(const QString& text);

    const Installation& installation_;
    std::vector<ListedCompany> companies_;

    ComboBox cbCompany{"cbCompany"};
    TextEdit eBackupFile{"eBackupFile"};
    TextEdit ePassword{"ePassword"};
    Button bBackup{"bBackup", "&Back Up", [this] { BackUp(); }};
    TextEdit eRestoreFile{"eRestoreFile"};
    TextEdit eRestorePassword{"eRestorePassword"};
    TextEdit eRestoreFolder{"eRestoreFolder"};
    Button bRestore{"bRestore", "&Restore", [this] { Restore(); }};
    Label lStatus{"lStatus", "Choose a company to back up, or a backup to restore."};
};

}  // namespace kovra

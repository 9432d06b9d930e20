#pragma once

#include <QStringList>

#include "platform/forms/editors/editor.h"

namespace kovra {

// The name in `box`, which must be fit to name one folder inside another; else the box refuses it.
QString CheckedCompanyName(platform::Editor& box);

// Takes away whatever is added to a folder while this lives, and the folder itself if it was not there, unless kept.
class FolderChanges {
public:
    explicit FolderChanges(const QString& folder);
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    void Keep() { kept_ = true; }

private:
    QString folder_;
    QStringList entries_;         // that it held before
    QStringList missingFolders_;  // it and its parents, innermost first
    bool kept_ = false;
};

}  // namespace kovra

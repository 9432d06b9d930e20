/*
 * Fetches the published version file and compares its build with the running one to fill the
 * status pane. Start returns at once, and the download later calls Arrived, or shows a message if
 * it fails.
 */
#include "kovra/shell/update/update.h"
#include "kovra/shell/update/update_source.h"
#include "platform/core/paths.h"
#include "platform/forms/window/prompts.h"

namespace kovra {

UpdateNotice::UpdateNotice(StatusPane& pane, QString runningVersion)
    : pane_(pane), runningVersion_(std::move(runningVersion)) {}

void UpdateNotice::Skip() {
    pane_.SetText({});
}

void UpdateNotice::Start(const Company& company, const Installation& installation) {
    const UpdateSource source = UpdateSource::Of(installation);
    if (!source.IsSet())
        return Skip();
    // Kept for Arrived, which reads the file after Start has returned.
    folder_ = UpdateFolder(company);
    dlVersion.Start(source.AddressOf(kVersionFile), JoinPath(folder_, kVersionFile),
                    {.done = [this] { Arrived(); },
                     .failed = [](const QString& error) { platform::Information(error + " (EC:V)"); }});
}

void UpdateNotice::Arrived() {
    pane_.show();
    // Build 1234 against a published 1240 announces an update. A version file without a build
    // reads as 0, which is never newer.
    if (BuildOf(runningVersion_) < ReadVersionFile(folder_).build) {
        pane_.SetText("A new update is available");
        pane_.setToolTip(
            "A new update for Kovra Zandor is available\nfor download. Go to \"Kovra Zandor Update\"\n"
            "on the Help menu.");
    } else {
        pane_.SetText("Your version is up to date");
        pane_.setToolTip({});
    }
}

}  // namespace kovra

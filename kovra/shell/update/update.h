#pragma once

#include <functional>

#include "kovra/common/window_registry.h"
#include "kovra/procs/setup/version.h"
#include "platform/forms/controls/progress.h"
#include "platform/services/download.h"

namespace kovra {

class Company;
class Installation;

namespace Windows {
inline constexpr DialogKey<> KovraUpdate{"fKovraUpdate"};
}  // namespace Windows

struct UpdateSetup {
    QString runningVersion = kProgramFileVersion;
    // Once the installer has started, so that it can replace the program's files; by default the main window closes.
    std::function<void()> endProgram;
};

// The update window "fKovraUpdate": a web update fetches the newest build into the company's update folder and starts
// it; a local update starts the one that another workstation fetched.
void RegisterUpdateWindow(WindowRegistry& registry, UpdateSetup setup = {});

// Tells in the status pane, once after start-up, whether a newer build is published. Without a server in the
// installation's settings nothing is fetched and the pane stays empty.
class UpdateNotice {
public:
    explicit UpdateNotice(StatusPane& pane, QString runningVersion = kProgramFileVersion);
    void Start(const Company& company, const Installation& installation);
    void Skip();  // the user does not want the check

private:
    void Arrived();

    StatusPane& pane_;
    const QString runningVersion_;
    QString folder_;
    platform::Download dlVersion;
};

}  // namespace kovra

#include "kovra/shell/startup/startup.h"

#include <optional>

#include "kovra/common/appearance.h"
#include "kovra/procs/setup/aliases.h"
#include "kovra/shell/companies/connection_settings.h"
#include "kovra/shell/startup/engine_wording.h"
#include "kovra/shell/startup/first_run.h"
#include "kovra/shell/startup/notices.h"
#include "platform/core/xprocs.h"
#include "platform/forms/window/guard.h"

namespace kovra {
namespace {

QString AliasIn(const QStringList& arguments) {
    QString alias = kCompanyAlias;
    for (const QString& argument : arguments) {
        const auto [key, value] = strPairKeyValue(argument);
        if (key.compare("ALIAS", Qt::CaseInsensitive) == 0 && !value.isEmpty())
            alias = value;
    }
    return alias;
}

// A home folder on a share that is out of reach must not be taken for a reason to set up another.
void CheckHome(const Installation& installation) {
    if (!installation.Exists()) {
        throw UserError(
            "Error occured initializing security. Execution Ending.\nCheck network and database.\n\n"
            "The home folder " +
            installation.HomeFolder() + " could not be read.");
    }
}

}  // namespace

std::unique_ptr<MainWindow> StartKovra(const QStringList& arguments) {
    // The program's words for what the user can mend without the engine's terms, for as long as the program runs.
    static const platform::ErrorExplainer engineWording{[](const std::exception& failure) -> std::optional<QString> {
        QString words = EngineWording(failure);
        return words.isEmpty() ? std::nullopt : std::optional<QString>(std::move(words));
    }};
    SetApplicationStyle({});
    std::optional<FirstRun> firstRun;
    if (DOVuduAlias(kHomeAlias).isEmpty())
        firstRun = SetUpWorkstation();
    if (firstRun == FirstRun::Cancelled)
        return nullptr;

    const Installation installation = Installation::Current();
    CheckHome(installation);
    if (arguments.value(0).compare("LOCAL", Qt::CaseInsensitive) == 0)
        UseLocalConnection(installation);

    std::unique_ptr<QWidget> splash = ShowSplash();
    auto window = std::make_unique<MainWindow>(installation, AliasIn(arguments));
    if (!window->OpenFirstCompany())
        return nullptr;
    splash.reset();

    if (!(firstRun == FirstRun::CreatedCompany && window->LogonAsCreator()) && !window->Logon())
        return nullptr;
    window->ShowAlone();
    return window;
}

}  // namespace kovra

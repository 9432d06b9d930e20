#include "kovra/shell/startup/engine_wording.h"

#include <filesystem>

#include "engine/base/ended_session.h"
#include "engine/base/errors.h"

namespace kovra {
namespace {

// What became of what the user was saving when the server ended the session.
QString WorkWording(const std::string& cause) {
    if (cause == dovudu::kTransactionLost)
        return " What you were saving when it stopped has not been saved: do it again.";
    if (cause == dovudu::kCommitInDoubt)
        return " Kovra cannot tell whether what you were saving when it stopped was saved. Look for it (a sale in the "
               "customer's invoices, for instance) before you enter it again, so that it is not entered twice.";
    return {};
}

}  // namespace

QString EngineWording(const std::exception& failure) {
    const auto* engine = dynamic_cast<const dovudu::EDOVUDUEngineError*>(&failure);
    if (!engine)
        return {};
    switch (engine->ErrorCode()) {
        case dovudu::kErrorSessionEnded: {
            const dovudu::ErrorContext& context = engine->Context();
            const QString what = context.message == dovudu::kSessionRemovedByAdministrator
                                     ? "The administrator of the Kovra server ended this workstation's connection"
                                 : context.message == dovudu::kSessionExpired
                                     ? "This workstation was cut off from the Kovra server for longer than the server "
                                       "waits for it"
                                     : "The Kovra server was restarted";
            return QString(
                       "%1, and Kovra has to connect to it again.%2\n\nClose this window and open it again, then "
                       "carry on.")
                .arg(what, WorkWording(context.cause));
        }
        case dovudu::DOVUDU_REMOTECOMMLOST:
            if (engine->Context().cause != dovudu::kCommitInDoubt)
                return {};
            return QString("The connection to the Kovra server was lost while you were saving.%1")
                .arg(WorkWording(engine->Context().cause));
        case dovudu::kErrorTransactionLost:
            return "The connection to the Kovra server was lost while you were saving, and nothing of it has been "
                   "saved.\n\nDo it again.";
        case dovudu::kErrorLockFileChanged:
            return "Another program removed, replaced or cut the company's lock file while Kovra was working, so this "
                   "Kovra can save nothing more. What was saved before is kept.\n\n"
                   "Close Kovra and start it again, then check whether what you were saving was saved.";
        case dovudu::kErrorTableFileChanged:
            return QString(
                       "Another program removed, replaced or cut the company's file %1 while Kovra was working: "
                       "a copy, sync or restore tool working in the company's folder does this. What you were "
                       "saving has not been saved, and this Kovra can read and save nothing more of it.\n\n"
                       "Stop that program from working in the folder while Kovra runs. Close Kovra and start it "
                       "again, then check whether what you were saving was saved.")
                .arg(QString::fromStdString(std::filesystem::path(engine->Context().tableName).filename().string()));
        default: return {};
    }
}

}  // namespace kovra

#include "kovra/shell/startup/engine_wording.h"

#include <filesystem>

#include "engine/base/errors.h"

namespace kovra {

QString EngineWording(const std::exception& failure) {
    const auto* engine = dynamic_cast<const dovudu::EDOVUDUEngineError*>(&failure);
    if (!engine)
        return {};
    switch (engine->ErrorCode()) {
        case dovudu::kErrorSessionEnded:
            return QString(
                       "The Kovra server was restarted, and Kovra has to connect to it again.%1\n\n"
                       "Close this window and open it again, then carry on.")
                .arg(engine->Context().cause.empty()
                         ? QString()
                         : QString(" What you were saving when it stopped has not been saved: do it again."));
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

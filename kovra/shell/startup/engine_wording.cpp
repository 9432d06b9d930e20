#include "kovra/shell/startup/engine_wording.h"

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
        default: return {};
    }
}

}  // namespace kovra

#include "kovra/common/lock_conflicts.h"

#include "engine/base/errors.h"
#include "platform/forms/window/prompts.h"

namespace kovra {

using namespace platform;

void RetryWhenLocked(Dataset& rows, const QString& table) {
    rows.OnEditError += [&rows, table](const std::exception& error, ErrorAction& action) {
        const auto* engine = dynamic_cast<const dovudu::EDOVUDUEngineError*>(&error);
        if (!engine)
            return;
        const auto ask = [](const QString& locked) {
            const bool again = Question("The " + locked + " you are trying to edit is currently locked, do you want to try and edit this record again ?");
            return again ? ErrorAction::Retry : ErrorAction::Abort;
        };
        switch (engine->ErrorCode()) {
            case dovudu::DOVUDU_RECLOCKFAILED: action = ask("record"); break;
            case dovudu::DOVUDU_LOCKED: action = ask(table + " table"); break;
            case dovudu::DOVUDU_KEYORRECDELETED:
                rows.Refresh();
                action = rows.IsEmpty() ? ErrorAction::Abort : ErrorAction::Retry;
                break;
            default: ErrorInfo(error.what()), action = ErrorAction::Abort;
        }
    };
}

}  // namespace kovra

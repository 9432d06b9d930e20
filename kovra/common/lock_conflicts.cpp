/*
 * Decides what follows when an edit fails, by the engine's error code. Locks are put to the user,
 * a changed or deleted row is read again, and other engine errors are shown and end the edit.
 */
#include "kovra/common/lock_conflicts.h"

#include "engine/base/errors.h"
#include "platform/forms/window/prompts.h"

namespace kovra {

using namespace platform;

namespace {

// When the row has gone, another one is current now, which the user did not ask to edit.
ErrorAction ReadAgain(Dataset& rows) {
    // The bookmark is taken before the refresh, which may leave another row current. Only if both
    // bookmarks match is the edit tried again.
    const Bookmark wanted = rows.GetBookmark();
    rows.Refresh();
    return !rows.IsEmpty() && rows.CompareBookmarks(rows.GetBookmark(), wanted) == 0 ? ErrorAction::Retry
                                                                                     : ErrorAction::Abort;
}

}  // namespace

// The handler stays attached to `rows` and refers to it, but keeps its own copy of `table`.
void RetryWhenLocked(Dataset& rows, const QString& table) {
    rows.OnEditError += [&rows, table](const std::exception& error, ErrorAction& action) {
        const auto* engine = dynamic_cast<const dovudu::EDOVUDUEngineError*>(&error);
        // Errors from elsewhere leave `action` as it was.
        if (!engine)
            return;
        const auto ask = [](const QString& locked) {
            const bool again = Question(
                "The " + locked +
                " you are trying to edit is currently locked, do you want to try and edit this record again ?");
            return again ? ErrorAction::Retry : ErrorAction::Abort;
        };
        switch (engine->ErrorCode()) {
            case dovudu::DOVUDU_RECLOCKFAILED: action = ask("record"); break;
            case dovudu::DOVUDU_LOCKED: action = ask(table + " table"); break;
            case dovudu::DOVUDU_KEYORRECDELETED: action = ReadAgain(rows); break;
            default: ErrorInfo(error.what()), action = ErrorAction::Abort;
        }
    };
}

}  // namespace kovra

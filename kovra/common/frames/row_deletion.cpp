/*
 * Deletes the current row of a list in a fixed order: refusal, question, removal, then a fresh
 * read of the rows and the look-up lists. A refusal or a No returns before anything is removed.
 */
#include "kovra/common/frames/row_deletion.h"

#include "kovra/common/kovra_window.h"

namespace kovra {

bool DeleteRow(Office& office, Dataset& rows, const RowDeletion& deletion) {
    const QString refusal = deletion.inUse ? deletion.inUse() : QString();
    if (!refusal.isEmpty()) {
        deletion.refusedAs == platform::MessageKind::Information ? Information(refusal) : ErrorInfo(refusal);
        return false;
    }
    // `name` is called unchecked here, so a deletion without a question of its own must set it.
    const bool confirmed = deletion.question.isEmpty() ? ConfirmDelete(deletion.what, deletion.name(),
                                                                       deletion.detail ? deletion.detail() : QString())
                                                       : Question(deletion.question);
    if (!confirmed)
        return false;
    // `remove` replaces the plain delete altogether, so it has to take the row away itself.
    if (deletion.remove)
        deletion.remove();
    else
        rows.Delete();
    Reload(rows);
    office.RefreshLists();
    return true;
}

bool ConfirmDelete(const QString& what, const QString& name, const QString& detail) {
    return Question("Are you sure you want to delete " + what + " \"" + name + '"' + detail + " ?");
}

}  // namespace kovra

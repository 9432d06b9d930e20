#pragma once

// How a row of a list is deleted. List windows bring it as their Delete button; a window that lists rows in a layout
// of its own calls it the same way, so that every list refuses, asks, deletes and reads afresh alike.

#include <QString>
#include <functional>

#include "kovra/common/office.h"
#include "platform/dataset/dataset.h"
#include "platform/forms/window/prompts.h"

namespace kovra {

// It is refused while `inUse` gives a reason (or throws one), asked about, removed, and then the rows are read afresh
// and every look-up list too.
struct RowDeletion {
    QString what;  // "the branch"
    std::function<QString()> name;
    std::function<QString()> inUse;                                  // none: the row may always go
    platform::MessageKind refusedAs = platform::MessageKind::Error;  // or Information
    std::function<QString()> detail;                                 // after the name in the question
    QString question;              // asked as it stands, where the question is not of that form
    std::function<void()> remove;  // by default the current row is deleted
};

// Deletes the current row of `rows` as `deletion` says. False where it was refused or the user said no.
bool DeleteRow(Office& office, Dataset& rows, const RowDeletion& deletion);

// Asks: Are you sure you want to delete <what> "<name>"<detail> ?
bool ConfirmDelete(const QString& what, const QString& name, const QString& detail = {});

}  // namespace kovra

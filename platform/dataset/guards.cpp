/*
 * Puts a dataset back in order when a scope or a row edit ends, normally or by an exception. The
 * guards note how many exceptions are in flight when they are made, and TidyUp compares that count
 * to tell the two cases apart. EditRow and AppendRow differ in how the row starts and share the
 * rest.
 */
#include "platform/dataset/guards.h"

#include <QDebug>

namespace platform {
namespace {

// An error that is already on its way is the one to report; a second one from tidying up is only logged.
void TidyUp(int exceptionsAtStart, const std::function<void()>& tidy) {
    // Without a new exception, an error from tidying may leave the destructor; during unwinding
    // that would end the program.
    if (std::uncaught_exceptions() == exceptionsAtStart)
        return tidy();
    try {
        tidy();
    } catch (const std::exception& error) {
        qWarning() << "While recovering from an error:" << error.what();
    }
}

void FillAndPost(Dataset& dataset, const std::function<void()>& fill) {
    try {
        fill();
        dataset.Post();
    } catch (...) {
        dataset.Cancel();
        throw;
    }
}

}  // namespace

ControlsDisabled::~ControlsDisabled() noexcept(false) {
    TidyUp(exceptions_, [this] { dataset_.EnableControls(); });
}

// still_ is destroyed after the destructor's body, so controls are enabled once the old row is
// current again. That also happens if CheckBrowseMode throws here.
KeepPlace::KeepPlace(Dataset& dataset) : dataset_(dataset), still_(dataset) {
    dataset.CheckBrowseMode();
    place_ = dataset.GetBookmark();
}

KeepPlace::~KeepPlace() noexcept(false) {
    const bool failed = std::uncaught_exceptions() != exceptions_;
    TidyUp(exceptions_, [&] {
        if (failed)
            dataset_.Cancel();
        if (dataset_.Active())
            dataset_.GotoBookmark(place_);
    });
}

void EditRow(Dataset& dataset, const std::function<void()>& fill) {
    dataset.Edit();
    FillAndPost(dataset, fill);
}

void AppendRow(Dataset& dataset, const std::function<void()>& fill) {
    dataset.Append();
    FillAndPost(dataset, fill);
}

void CopyFields(const Dataset& from, Dataset& to, const FieldNames& except) {
    for (Field* target : to.Fields()) {
        const Field* source = from.FindField(target->Name());
        if (source && target->CanModify() && !except.contains(target->Name(), Qt::CaseInsensitive))
            target->SetValue(source->AsValue());
    }
}

}  // namespace platform

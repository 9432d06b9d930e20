#pragma once

#include "platform/dataset/dataset.h"

namespace platform {

// Keeps controls and details still while code walks or changes a dataset.
class ControlsDisabled {
public:
    explicit ControlsDisabled(Dataset& dataset) : dataset_(dataset) { dataset_.DisableControls(); }
    ~ControlsDisabled() noexcept(false);
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    Dataset& dataset_;
    int exceptions_ = std::uncaught_exceptions();
};

// The same, and at the end goes back to the row that was current, if it is still there. When an error ends the scope,
// an edit that was left pending is cancelled.
class KeepPlace {
public:
    explicit KeepPlace(Dataset& dataset);
    ~KeepPlace() noexcept(false);

private:
    Dataset& dataset_;
    Bookmark place_;
    ControlsDisabled still_;
    int exceptions_ = std::uncaught_exceptions();
};

// Edits the current row, or appends one, lets `fill` set its fields, and posts. If that throws, the row is cancelled.
void EditRow(Dataset& dataset, const std::function<void()>& fill);
void AppendRow(Dataset& dataset, const std::function<void()>& fill);

// Sets each stored field of `to` from the field of that name in `from`, but for auto-increment fields and `except`.
void CopyFields(const Dataset& from, Dataset& to, const FieldNames& except = {});

}  // namespace platform

#pragma once

#include <optional>

#include "platform/core/date_time.h"
#include "platform/forms/editors/line_editor.h"

namespace platform {

// A date, which may be empty.
//
// F12 gives today; Up and Down step a day, Page Up and Page Down a month, or with Ctrl a year; F3 opens a calendar.
// "5/" is the fifth of this month and "5/4/" the fifth of April this year; unbound, so is a single digit.
class DateEdit : public LineEditor {
public:
    explicit DateEdit(const QString& name);
    DateEdit(const QString& name, Field& field) : DateEdit(name) { Bind(field); }

    std::optional<Date> GetDate() const;

    void SetState(const QString& state) override { SetValue(ParseDate(state)); }

protected:
    void ShowValue() override;
    Value TypedValue() override;
    bool HandleKey(const KeyPress& press) override;

private:
    Date ExpandDate(const QString& typed) const;
    void OpenCalendar();
};

// A time of day, shown by the 24-hour clock unless a picture says otherwise ("h:nn am/pm"). It may be empty.
class TimeEdit : public LineEditor {
public:
    explicit TimeEdit(const QString& name);
    TimeEdit(const QString& name, Field& field) : TimeEdit(name) { Bind(field); }

    std::optional<Time> GetTime() const;
    TimeEdit& SetPicture(const QString& picture);

    void SetState(const QString& state) override { SetValue(ParseTime(state)); }

protected:
    void ShowValue() override;
    Value TypedValue() override;

private:
    QString picture_ = "hh:nn";
};

}  // namespace platform

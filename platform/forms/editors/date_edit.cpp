/*
 * Implements the date and time editors on top of LineEditor. ShowValue turns the value into text
 * and TypedValue turns text back into a value or refuses it. Step keys and the calendar skip that
 * path: they read the text as it stands and hand a finished date to Choose.
 */
#include "platform/forms/editors/date_edit.h"

#include <QCalendarWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/forms/editors/drop_down.h"

namespace platform {
namespace {

bool IsStepKey(Qt::Key key) {
    return key == Qt::Key_F12 || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

// Up and Page Up go to later dates, Down and Page Down to earlier ones. The modifiers matter only
// for the page keys: none steps a month, Ctrl a year, and any other combination returns the date
// unchanged.
Date Stepped(Date date, QKeyCombination key) {
    const int step = key.key() == Qt::Key_Up || key.key() == Qt::Key_PageUp ? 1 : -1;
    if (key.key() == Qt::Key_F12)
        return Today();
    if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down)
        return date + step;
    if (key.keyboardModifiers() == Qt::NoModifier)
        return date.AddMonths(step);
    return key.keyboardModifiers() == Qt::ControlModifier ? date.AddYears(step) : date;
}

}  // namespace

DateEdit::DateEdit(const QString& name) : LineEditor(name) {
    SetWidth(10);
    AddButton("view-calendar", "Calendar (F3)", Qt::Key_F3, [this] { OpenCalendar(); });
}

std::optional<Date> DateEdit::GetDate() const {
    return IsEmpty() ? std::nullopt : std::optional(GetValue().AsDate());
}

void DateEdit::ShowValue() {
    // A zero date is shown blank, just as null is.
    ShowText(IsEmpty() || GetValue().AsDate().IsZero() ? QString() : DateToStr(GetValue().AsDate()));
}

Value DateEdit::TypedValue() {
    const QString typed = text().trimmed();
    if (typed.isEmpty())
        return {};
    try {
        // Text that cannot be read surfaces as a UserError, whose message is passed on to Refuse.
        return ExpandDate(typed);
    } catch (const UserError& error) {
        Refuse(error.Message());
    }
}

Date DateEdit::ExpandDate(const QString& typed) const {
    // One or two digits and a separator, optionally followed by the same again. The second group
    // is captured for "5/4/" but not for "5/".
    static const QRegularExpression kShorthand(R"(^(\d{1,2})\D(?:(\d{1,2})\D)?$)");
    // Whole dates are tried first, so the shorthand applies only to text that ParseDate does not
    // accept.
    if (const std::optional<Date> date = ParseDate(typed))
        return *date;
    const Date today = Today();
    // In an unbound editor "5" is matched as if it were "5/".
    const QRegularExpressionMatch match = kShorthand.match(typed.size() == 1 && !BoundField() ? typed + '/' : typed);
    std::optional<Date> date;
    if (match.hasCaptured(2))
        date = ParseDate(typed.chopped(1));
    else if (match.hasMatch())
        date = Date::TryEncode(today.Year(), today.Month(), match.captured(1).toInt());
    // A day that this month lacks, such as "31/" in April, gives no date here, and the typed text
    // goes to StrToDate.
    return date ? *date : StrToDate(typed);
}

bool DateEdit::HandleKey(const KeyPress& press) {
    if (!IsStepKey(press.key.key()) || !Editable())
        return LineEditor::HandleKey(press);
    // On an empty editor every step key gives today, not only F12.
    if (text().trimmed().isEmpty())
        Choose(Today());
    else if (const std::optional<Date> date = ParseDate(text()))
        Choose(Stepped(*date, press.key));
    // The key is used up even when the text is no date and nothing was changed.
    return true;
}

void DateEdit::OpenCalendar() {
    if (!Editable())
        return;
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* calendar = new QCalendarWidget;
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Opens on the date in the text, committed or not, or on today if there is none.
    calendar->setSelectedDate(ParseDate(text()).value_or(Today()).ToQDate());
    (new QVBoxLayout(popup))->addWidget(calendar);
    popup->layout()->setContentsMargins({});

    const Action pick = Guarded([this, popup, calendar] {
        // Read before the popup closes, because closing it also leads to the deletion of the
        // calendar inside it.
        const Date picked(calendar->selectedDate());
        popup->close();
        Choose(picked);
    });
    connect(calendar, &QCalendarWidget::clicked, this, pick);
    // `clicked` covers the mouse; `activated` also covers Enter on the selected day.
    connect(calendar, &QCalendarWidget::activated, this, pick);
    ShowBelow(*popup, popup->sizeHint(), *this);
    calendar->setFocus();
}

TimeEdit::TimeEdit(const QString& name) : LineEditor(name) {
    SetWidth(11);
}

std::optional<Time> TimeEdit::GetTime() const {
    return IsEmpty() ? std::nullopt : std::optional(GetValue().AsTime());
}

TimeEdit& TimeEdit::SetPicture(const QString& picture) {
    picture_ = picture;
    ShowValue();
    return *this;
}

void TimeEdit::ShowValue() {
    // The formatter takes a date with the time, so a default date is supplied; picture_ decides
    // what is seen.
    ShowText(IsEmpty() ? QString() : FormatDateTime(picture_, DateTime({}, GetValue().AsTime())));
}

Value TimeEdit::TypedValue() {
    if (text().trimmed().isEmpty())
        return {};
    const std::optional<Time> time = ParseTime(text());
    // Refuse has to throw, since the line after it reads `time` without another test.
    if (!time)
        Refuse('"' + text() + "\" is not a valid time.");
    return *time;
}

}  // namespace platform

#include "platform/forms/editors/number_edit.h"

#include <QRegularExpressionValidator>
#include <cmath>

#include "platform/core/format.h"

namespace platform {

NumberEdit::NumberEdit(const QString& name, const QString& format) : LineEditor(name), format_(format) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetWidth(13);
    const QString symbol = QRegularExpression::escape(Display().currencySymbol);
    setValidator(new QRegularExpressionValidator(QRegularExpression("([^\\p{L}]|" + symbol + ")*"), this));
}

NumberEdit& NumberEdit::SetFormat(const QString& picture) {
    format_ = picture;
    ShowValue();
    return *this;
}

NumberEdit& NumberEdit::SetWhole() {
    whole_ = true;
    return *this;
}

NumberEdit& NumberEdit::SetRange(double least, double most) {
    least_ = least;
    most_ = most;
    return *this;
}

NumberEdit& NumberEdit::SetNeverEmpty() {
    neverEmpty_ = true;
    ShowValue();
    return *this;
}

void NumberEdit::SetState(const QString& state) {
    SetValue(ParseFloat(state));
}

void NumberEdit::ShowValue() {
    if (IsEmpty() && !neverEmpty_)
        ShowText({});
    else if (format_.isEmpty() && BoundField() && !IsEmpty())
        ShowText(BoundField()->DisplayText());
    else
        ShowText(FormatFloat(format_, AsFloat()));
}

Value NumberEdit::TypedValue() {
    const bool blank = text().trimmed().isEmpty();
    if (blank && !neverEmpty_)
        return {};
    const std::optional<double> number = blank ? 0 : ParseAmount(text());
    if (!number)
        Refuse('"' + text() + "\" is not a valid number.");
    const bool whole = whole_ || (BoundField() && IsWholeNumber(BoundField()->Type()));
    if (whole && *number != std::trunc(*number))
        Refuse("A whole number must be entered.");
    if (*number < least_ || *number > most_)
        Refuse("A number from " + FloatToStr(least_) + " to " + FloatToStr(most_) + " must be entered.");
    return *number;
}

MoneyEdit::MoneyEdit(const QString& name) : NumberEdit(name) {
    SetFormat(QString("\"%1\",0.00;-\"%1\",0.00").arg(Display().currencySymbol));
    SetNeverEmpty();
}

}  // namespace platform

#pragma once

#include "platform/forms/editors/line_editor.h"

namespace platform {

// Pictures for SetFormat.
inline constexpr char kWholeNumber[] = ",0;-,0";
inline constexpr char kTwoDecimals[] = ",0.00;-,0.00";
inline constexpr char kFourDecimals[] = ",0.0000;-,0.0000";

// A number, at the right. Without a format of its own it shows as its field does.
class NumberEdit : public LineEditor {
public:
    explicit NumberEdit(const QString& name, const QString& format = {});
    NumberEdit(const QString& name, Field& field, const QString& format = {}) : NumberEdit(name, format) {
        Bind(field);
    }

    NumberEdit& SetFormat(const QString& picture);
    // Refuses fractions, as a bound editor does when its field holds whole numbers.
    NumberEdit& SetWhole();
    NumberEdit& SetRange(double least, double most);
    // An emptied box gives 0 and not null.
    NumberEdit& SetNeverEmpty();

    QString StateKey() const override { return NameWith("Value"); }
    void SetState(const QString& state) override;

protected:
    void ShowValue() override;
    Value TypedValue() override;

private:
    QString format_;
    double least_ = std::numeric_limits<double>::lowest();
    double most_ = std::numeric_limits<double>::max();
    bool whole_ = false;
    bool neverEmpty_ = false;
};

// An amount with the currency symbol; never empty.
class MoneyEdit : public NumberEdit {
public:
    explicit MoneyEdit(const QString& name);
    MoneyEdit(const QString& name, Field& field) : MoneyEdit(name) { Bind(field); }
};

}  // namespace platform

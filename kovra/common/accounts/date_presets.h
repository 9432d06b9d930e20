#pragma once

#include "kovra/procs/company.h"
#include "platform/forms/forms.h"

namespace kovra {

// The stretches of time that a button beside two date boxes offers. Weeks start on Sunday, quarters on the first of
// January, April, July and October; the financial year runs from 1 July to 30 June.
enum class DatePresets {
    Short,   // today, this week, this month, this financial year, and clearing both
    Full,    // those, the three before each, and clearing both
    Closed,  // the last whole month, quarter and financial year; no clearing
};

// The button; it sets both boxes and nothing else.
platform::Button* DatePresetButton(platform::DateEdit& from, platform::DateEdit& to, DatePresets offered);

// From and to of a preset at `today`; nothing for "Clear". For tests.
std::optional<std::pair<Date, Date>> DatePreset(const QString& caption, Date today);

}  // namespace kovra
